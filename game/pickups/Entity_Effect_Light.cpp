/*
 * Decides which effects light the room and with what colour, size and position. GiveLight picks
 * these by Variant and returns false for an effect that gives no light, while two helpers handle
 * light that depends on age or on neighbouring flames. The one thing that passes between calls is
 * facts.LitCells, in which small flames mark the grid cells they have taken.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>

#include "animation/AnmLayerFrame.h"
#include "core/ids/EffectIds.h"
#include "core/ids/RoomIds.h"

using ZIRK::Math::Vector2;

namespace {

// The stage and stage type whose flames burn red.
constexpr int32_t kRedFlameStage = StageEleven;
constexpr int32_t kRedFlameStageType = StageTypeFirstLook;

} // namespace

bool Entity_Effect::GiveLight(const EntityLight::Facts& facts, EntityLight& light) const
{
    const float sx = GetSpriteScale().X;
    const Vector2 withOffset = Position + PositionOffset;
    const ColorMod& spriteColor = GetSprite().Color;
    switch (Variant)
    {
    case EffectExplosion:
        return GiveBlastLight(light);
    case EffectDriftingMote:
        if (facts.Stage == kRedFlameStage && facts.StageType == kRedFlameStageType)
            return light.Give(EntityLight::Tint(1.0f, 0.5f, 0.5f, sx), 0.5f * sx, withOffset, 0.0f);
        return light.Give(EntityLight::Tint(0.4f, 0.6f, 1.0f, sx), 0.5f * sx, withOffset, 0.0f);
    case EffectSpark:
        // Subtype 0 stops here, before the light is touched.
        return SubType != 0 && light.Give(spriteColor, 0.5f * sx, withOffset, 0.0f);
    case EffectWhitePoopGlow:
    {
        // Without a frame to read the flicker from, the flash gives no light.
        const AnmLayerFrame* frame = GetSprite().MainAnimation.GetLayerFrame(0);
        // The frame's own alpha drives the flicker: at 0.5 the light's alpha is 3.2.
        return frame != nullptr &&
               light.Give(EntityLight::Tint(0.4f, 0.7f, 1.0f, 6.4f * frame->Color.Tint[3]), 1.0f, withOffset, 2.0f);
    }
    case EffectFlyingDroplet:
        // A dead droplet keeps a quarter of its glow.
        return light.Give(EntityLight::Tint(1.0f, 0.5f, 0.5f, IsDead() ? 0.25f : 1.0f) * spriteColor, 0.3f, Position,
                          0.0f);
    case EffectFire:
    case EffectOrangeFlame:
        return light.Give(EntityLight::Tint(1.0f, 0.5f, 0.2f, 1.0f), 1.0f, EntityLight::Raised(Position), 2.0f);
    case EffectBlueFlame:
        return light.Give(EntityLight::Tint(0.2f, 0.5f, 1.0f, spriteColor.Tint[3]), 1.0f, EntityLight::Raised(Position),
                          2.0f);
    case EffectSplash:
    case EffectGreenCreep:
        return GiveSmallFlameLight(facts, light);
    case EffectRedHalo:
        return light.Give(EntityLight::Tint(1.0f, 0.5f, 0.5f, 1.0f) * spriteColor, sx, withOffset, 0.0f);
    case EffectBeamSwirl:
    case EffectLargeRedPulse:
    {
        const AnmLayerFrame* frame = GetSprite().MainAnimation.GetLayerFrame(0);
        // A missing frame counts as unscaled here, so the light stays.
        const float frameScale = frame != nullptr ? frame->XScale : 1.0f;
        return light.Give(EntityLight::Tint(1.0f, 0.5f, 0.5f, 1.0f) * spriteColor, sx * frameScale, withOffset, 0.0f);
    }
    case EffectBrightFlash:
        return light.Give(EntityLight::Tint(1.0f, 1.0f, 1.0f, 1.0f), 4.0f, withOffset, 0.0f);
    default:
        return false;
    }
}

// A short white flash that fades slowly at first and then fast: the alpha is 1 at age 0, 0.75 at
// age 3 and 0 at age 6. From age 7 on the formula would go negative, hence the cut-off.
bool Entity_Effect::GiveBlastLight(EntityLight& light) const
{
    const int32_t age = GetFrameCount();
    if (age >= 7)
        return false;
    const float fade = static_cast<float>(age) / 6.0f;
    const float lift = 50.0f / 255.0f;
    return light.Give(ColorMod(1.0f, 1.0f, 1.0f, 1.0f - fade * fade, lift, lift, lift), 1.5f, Position, 0.0f);
}

// Gives a dim grey light, and only where the lighting alpha is above 0.5.
bool Entity_Effect::GiveSmallFlameLight(const EntityLight::Facts& facts, EntityLight& light) const
{
    if (facts.LightingAlpha <= 0.5f)
        return false;
    // One light a cell: a crowd of small flames would burn the map white.
    const int cell = facts.Grid != nullptr ? facts.Grid->GetGridIndex(Position) : -1;
    // The first flame to ask takes the cell and later ones get nothing. Cells are only ever set
    // here, so the caller has to clear them between passes. A position outside the grid skips the
    // limit, and the range check keeps the index valid.
    if (facts.LitCells != nullptr && cell >= 0 && cell < RoomGrid::kMaxGridSize)
    {
        if (facts.LitCells->test(cell))
            return false;
        facts.LitCells->set(cell);
    }
    const int32_t age = GetFrameCount();
    float alpha = GetSprite().Color.Tint[3];
    // Fades in over ten frames, so a flame of age 4 has 40 percent of its alpha.
    if (age < 10)
        alpha *= static_cast<float>(age) / 10.0f;
    // The floor of 0.5 holds up to a scaled size of 25; a size of 40 gives 0.8.
    const float scale = std::max(0.5f, Size * GetSpriteScale().X * 0.02f);
    return light.Give(EntityLight::Tint(0.5f, 0.5f, 0.5f, alpha), scale, Position, 0.0f);
}
