#pragma once

#include "entity/WorldServices.h"

// The room the running game holds; null while no game runs.
class GameWorld final : public WorldServices
{
public:
    RoomServices* CurrentRoom() override;
};
