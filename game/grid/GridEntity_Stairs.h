#pragma once

#include "grid/GridEntity.h"

// The stairs down into the crawl space. They open while the first player keeps away and take
// the player down when stepped on; the floor remembers where to come back.
class GridEntity_Stairs : public GridEntity
{
public:
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }

protected:
    void LoadGraphics() override;

private:
    void UpdateOpening(float distance);
    void TryGoDown(float distance);
};
