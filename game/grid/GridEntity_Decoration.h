#pragma once

#include "grid/GridEntity.h"

// A floor prop drawn from the room's decoration seed and its cell, so it looks the same on
// every visit; in the item dungeon a ladder piece. A room holds at most one puddle, and a
// puddle colours the first player's trail.
class GridEntity_Decoration : public GridEntity
{
public:
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }

protected:
    void LoadGraphics() override;

private:
    void LoadLadder();
    void LoadProp();
    // Redraws until the prop suits the backdrop and the room's puddles, at most twenty times.
    void ChooseProp(RNG& rng, int32_t backdrop);
    bool IsPuddle() const;
};
