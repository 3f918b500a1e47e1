#pragma once

#include "grid/GridEntity.h"

// A spider web that slows the first player walking through it, until an explosion tears it.
class GridEntity_Web : public GridEntity
{
public:
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }
    // Tears an intact web; false for one torn already.
    bool Destroy(bool immediate) override;

protected:
    void LoadGraphics() override;
};
