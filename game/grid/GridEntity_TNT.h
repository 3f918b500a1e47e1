#pragma once

#include "grid/GridEntity.h"

// A barrel of explosives: hits push it through its damage steps, and once at the last one it
// burns a fuse of three updates and explodes. An immediate destroy blows it out harmlessly.
class GridEntity_TNT : public GridEntity
{
public:
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }
    bool Hurt(int32_t damage) override;
    bool Destroy(bool immediate) override;

    // The fuse in updates; -1 once it can no longer burn.
    int32_t FrameCnt = 0;

protected:
    void LoadGraphics() override;

private:
    void UpdateFuse();
    void Explode();
    void DropTrinket(const ZIRK::Math::Vector2& position);
};
