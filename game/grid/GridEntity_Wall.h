#pragma once

#include "grid/GridEntity.h"

// A cell of the wall ring. The backdrop paints the walls, so a wall only blocks.
class GridEntity_Wall : public GridEntity
{
protected:
    void LoadGraphics() override;
};
