#pragma once

#include <cstdint>

#include "animation/ANM2.h"
#include "grid/GridEntity.h"

// A burning pile of logs: it hurts what touches it and blocks shots until enough hits put it
// out, sometimes leaving a heart or a coin. One in forty burns red and shoots at the first
// player. Its flame shrinks with each hit and a few embers rise from it.
class GridEntity_Fire : public GridEntity
{
public:
    static constexpr int32_t kStateOut = 4;
    static constexpr int32_t kMaxEmbers = 5;
    static constexpr int32_t kShotCooldown = 84;

    struct Ember
    {
        float X = 0.0f;
        float Y = 0.0f;
        float VelocityX = 0.0f;
        float VelocityY = 0.0f;
        int32_t Age = 0;
        int32_t Lifetime = 0;
    };

    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    bool Hurt(int32_t damage) override;

    bool IsBurning() const { return m_desc.State < kStateOut; }
    int32_t GetEmberCount() const { return m_emberCount; }
    const Ember& GetEmber(int32_t index) const { return m_embers[index]; }

    ANM2 FlameSprite;
    // Updates until a red fire may shoot again.
    int32_t ShotCooldown = 0;
    // 0..2: which of the three log looks.
    int32_t AnimIndex = 0;
    ANM2 EmberSprite;

protected:
    void LoadGraphics() override;

private:
    void SetPath(int32_t value);
    void UpdateFlame();
    void TryShoot();
    void AddEmber();
    void MoveEmbers();
    void PutOut();

    // The live embers first, at most five.
    Ember m_embers[kMaxEmbers];
    int32_t m_emberCount = 0;
};
