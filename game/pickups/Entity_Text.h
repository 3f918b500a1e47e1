#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A floating text, such as a damage number.
class Entity_Text : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;

    static constexpr uint32_t kTextSize = 256;

    char Text[kTextSize] = {};
};
