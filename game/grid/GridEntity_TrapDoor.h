#pragma once

#include "grid/GridEntity.h"

// The way down to the next floor. It opens once the first player stands clear of it and takes
// the player down when stepped on; the void kind sends shockwaves through the room.
class GridEntity_TrapDoor : public GridEntity
{
public:
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }

protected:
    void LoadGraphics() override;

private:
    bool IsVoid(int32_t stage) const;
    bool IsBlocked(float distance) const;
    void UpdateOpening(bool blocked);
    void TryFallIn(float distance);
    void UpdateShockwave();
};
