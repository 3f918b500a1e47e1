#pragma once

#include "grid/GridEntity.h"

// A spike field: harmful while its spikes are up. The on/off kind raises and sinks them on a
// fixed cycle; every field of a room sinks for good once the room's plates are triggered.
class GridEntity_Spikes : public GridEntity
{
public:
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }

    // Updates until an on/off field switches.
    int32_t Timeout = 0;

protected:
    void LoadGraphics() override;

private:
    bool IsOnOff() const { return m_desc.Type == GridEntityType::SpikesOnOff; }
    void PlayRestAnimation();
    void Retract();
    void UpdateCycle();
};
