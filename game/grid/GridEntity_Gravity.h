#pragma once

#include "grid/GridEntity.h"

// A gravity cell of the item dungeon: the first player standing in it is pulled down.
class GridEntity_Gravity : public GridEntity
{
public:
    // Shows a floor tile only over a block or a wall.
    void PostInit() override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }

protected:
    void LoadGraphics() override;
};
