#pragma once

#include "grid/GridEntity.h"

// A cell of the wall ring. The backdrop paints the walls, so a wall only blocks; in the item
// dungeon the walls are bricks drawn cell by cell.
class GridEntity_Wall : public GridEntity
{
public:
    // In the item dungeon: a low brick under another solid cell, a full one elsewhere.
    void PostInit() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }

protected:
    void LoadGraphics() override;
};
