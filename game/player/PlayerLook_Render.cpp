/*
 * Draws the player figure and its off-screen label. RenderFigure picks one of three ways: a co-op
 * baby's body as it is, the whole sprite during an extra animation, or the passes for glow, body,
 * head and top. The passes all go through RenderSlots, which takes each slot from a costume if one
 * covers it and from the body if not. The label is placed by a static function that needs no
 * player, then logged and drawn.
 */
#include "player/PlayerLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/Font.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "entity/RoomServices.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerLabelDrawLog.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kGlowSlot = 0;
constexpr int32_t kFirstBodySlot = 1;
constexpr int32_t kLastBodySlot = 3;
constexpr int32_t kFirstHeadSlot = 4;
constexpr int32_t kLastHeadSlot = 10;
constexpr int32_t kTopSlot = 11;
constexpr int32_t kChargedHeadSlot = 4;
constexpr int32_t kBlinkPeriod = 6;
constexpr int32_t kBlinkHidden = 3;
constexpr int32_t kHeadlessEffects[] = {325, 206};
// Not built yet: the HUD scale the Manager keeps, which no option sets; the labels are placed
// for a scale of 1.
constexpr float kHudScale = 1.0f;

// One layer of a sprite, tinted for the charge pulse when pulse is 0 or more; its own colour
// comes back after.
void RenderSlotLayer(ANM2& sprite, int32_t layerId, float pulse, const Vector2& position)
{
    AnmLayerState* layer = sprite.GetLayer(layerId);
    if (layer == nullptr)
        return;
    // The tint replaces the layer's colour instead of mixing with it, so the old colour is put
    // back or the red would stay on the sprite.
    const ColorMod own = layer->Color;
    if (pulse >= 0.0f)
        layer->Color = ColorMod::FromRGB(1.0f, 1.0f - pulse, 1.0f - pulse);
    sprite.RenderLayer(layerId, position);
    layer->Color = own;
}

} // namespace

bool PlayerLook::HiddenByDamageBlink() const
{
    const int32_t cooldown = m_owner.GetDamageCooldown();
    // The remainder splits the cooldown into groups of six, the lower three hidden: at 8 the
    // remainder is 2 and the figure is hidden, at 9 it is 3 and the figure shows. A running extra
    // animation is never blinked away.
    return cooldown > 0 && cooldown % kBlinkPeriod < kBlinkHidden && IsExtraAnimationFinished() &&
           CurrentStepFacts().Challenge != ChallengeFear && !m_owner.HasEntityFlags(EntityFlag::DrawDuringDamageBlink);
}

void PlayerLook::RenderFigure(const Vector2& position)
{
    ANM2& body = m_owner.GetSprite();
    if (m_owner.Variant == PlayerCoopBaby)
        body.Render(position);
    else if (IsFullSpriteRendering())
    {
        // The whole figure in one: the copy while the extra animation plays on it.
        ANM2& whole = ExtraAnimOnCopy ? ExtraAnimSprite : body;
        // Both sprites lose their overlay, so the body has none left either while the copy is the
        // one drawn.
        body.RemoveOverlay();
        whole.RemoveOverlay();
        whole.Render(position);
        if (IsHoldingItem())
            HeldItemSprite.Render(position + HeldItemOffset());
    }
    else
    {
        const TemporaryEffects& effects = m_owner.GetEffects();
        const bool headless = m_owner.GetInventory().HasCollectible(CollectibleHeadless) ||
                              effects.HasCollectibleEffect(kHeadlessEffects[0]) ||
                              effects.HasCollectibleEffect(kHeadlessEffects[1]);
        // A headless figure skips the glow and the whole head pass, which also leaves out the
        // crowns, since RenderHead draws them.
        if (!headless)
            RenderGlow(position);
        RenderBody(position);
        if (!headless)
            RenderHead(position);
        RenderTop(position);
    }
}

void PlayerLook::RenderSlots(int32_t first, int32_t last, const Vector2& position)
{
    // The passes can be called on their own, so each one checks again that slot drawing applies.
    if (!m_owner.Visible || IsFullSpriteRendering())
        return;
    ANM2& body = m_owner.GetSprite();
    const int32_t charge = m_owner.ChargeBarValue();
    const int32_t full = m_owner.ChargeBarMax();
    PlayerCostumes& costumes = m_owner.GetCostumes();
    const int32_t layers = static_cast<int32_t>(body.LayerStates.size());
    body.Offset = Vector2();
    // The layer count bounds the loop because a body sprite may have fewer layers than the slot
    // ranges name.
    for (int32_t slot = first; slot <= last && slot < layers; ++slot)
    {
        // The head pulses red while a charge builds, the full charge throbbing.
        float pulse = -1.0f;
        if (slot == kChargedHeadSlot && charge > 0 && full > 0)
        {
            pulse = static_cast<float>(charge) / static_cast<float>(full);
            // At full charge the factor swings between 0.5 and 1. Below it the pulse is the plain
            // share: 30 of 60 gives 0.5, a tint of red 1, green 0.5 and blue 0.5.
            if (charge >= full)
                pulse *= 0.75f + 0.25f * std::sin(0.1f * static_cast<float>(Run::ManagerFrameCount()));
        }
        // A costume's layer number need not match the slot, so the layer map translates it.
        if (PlayerCostumes::Entry* costume = costumes.SlotEntry(slot))
            RenderSlotLayer(costume->Sprite, costumes.LayerMap[slot].LayerIndex, pulse, position);
        else
            RenderSlotLayer(body, slot, pulse, position);
    }
}

void PlayerLook::RenderGlow(const Vector2& position)
{
    RenderSlots(kGlowSlot, kGlowSlot, position);
}

void PlayerLook::RenderBody(const Vector2& position)
{
    RenderSlots(kFirstBodySlot, kLastBodySlot, position);
}

void PlayerLook::RenderHead(const Vector2& position)
{
    RenderSlots(kFirstHeadSlot, kLastHeadSlot, position);
    // The return inside RenderSlots does not end this method, so the crowns need the same check.
    if (!m_owner.Visible || IsFullSpriteRendering())
        return;
    const PlayerInventory& inventory = m_owner.GetInventory();
    if (inventory.HasCollectible(CollectibleDarkCrown) && DarkCrownSprite.Loaded)
        DarkCrownSprite.Render(position);
    if (inventory.HasCollectible(CollectibleGlowCrown) && GlowCrownSprite.Loaded)
        GlowCrownSprite.Render(position);
}

void PlayerLook::RenderTop(const Vector2& position)
{
    RenderSlots(kTopSlot, kTopSlot, position);
}

bool PlayerLook::PlaceOffscreenLabel(const Vector2& screenPosition, const Vector2& screenSize, float hudScale,
                                     Label& label)
{
    const float marginX = 22.0f * hudScale + 16.0f;
    const float marginY = 16.0f * hudScale + 12.0f;
    constexpr float kShiftDown = 10.0f;
    // The upper bounds are raised to at least the lower ones, because std::clamp needs them in
    // order and a small screen would otherwise cross them.
    const Vector2 clamped(std::clamp(screenPosition.X, marginX, std::max(marginX, screenSize.X - marginX)),
                          std::clamp(screenPosition.Y, marginY + kShiftDown,
                                     std::max(marginY + kShiftDown, screenSize.Y - marginY + kShiftDown)));
    const float distance = (clamped - screenPosition).Length();
    // Distance is how far the player lies beyond the margins. Up to 10 there is no label; from 10
    // to 30 it fades in, so 20 gives alpha 0.5.
    label.Alpha = std::clamp((distance - 10.0f) / 20.0f, 0.0f, 1.0f);
    if (label.Alpha <= 0.0f)
        return false;
    // From 30 to 280 the label shrinks from scale 2 to 1, and its lift above the clamped point
    // drops from 26 to 20. At distance 155, far is 0.5, the scale 1.5 and the lift 23.
    const float far = std::clamp((distance - 30.0f) / 250.0f, 0.0f, 1.0f);
    label.Scale = 2.0f - far;
    label.Position = Vector2(clamped.X, clamped.Y - (26.0f - 6.0f * far));
    return true;
}

// The position is where the player is drawn, the room's scroll already in it: a large room that
// scrolls must not move the player off the view a second time.
void PlayerLook::RenderOffscreenLabel(const Vector2& position, int32_t index)
{
    ZIRK::Graphics::Font* font = Run::DebugFont();
    Label label;
    // The placing runs last in the test, and label holds a usable place only when it returns true.
    if (index < 0 || font == nullptr ||
        !PlaceOffscreenLabel(position, Vector2(static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight)),
                             kHudScale, label))
        return;
    char text[16];
    std::snprintf(text, sizeof(text), "P%d", index + 1);
    PlayerLabelDrawLog::Write("label %s at %.2f,%.2f scale %.3f alpha %.3f", text, label.Position.X, label.Position.Y,
                              label.Scale, label.Alpha);
    // The width is taken at the drawn scale so that half of it centres the text on the label's X.
    const float width = static_cast<float>(font->GetStringWidth(text)) * label.Scale;
    font->DrawStringScaled(text, label.Position.X - width * 0.5f, label.Position.Y, label.Scale, label.Scale,
                           ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, label.Alpha), 0, false);
}
