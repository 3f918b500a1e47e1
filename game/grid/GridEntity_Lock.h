#pragma once

#include "grid/GridEntity.h"

// A key block: a wall until the first player walks into it with a key, which breaks it.
class GridEntity_Lock : public GridEntity
{
public:
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }

protected:
    void LoadGraphics() override;

private:
    void TryOpen();
    // One lock in ten leaves a coin or a heart.
    void DropPickup();
};
