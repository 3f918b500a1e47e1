/*
 * Plays the player's extra animations, holds items over the head and draws the figure each frame.
 * An animation runs either on the body sprite or on a copy of it, and two flags record which.
 * Render uses that state to choose between one whole sprite and separate layers that costumes can
 * replace. The item animations fill HeldItemSprite, which is drawn at the hands only while a
 * holding animation shows it. Last come the script callback, the label for a player outside the
 * view, the charge bar and the trail.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/Font.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/CardPillIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "player/PlayerLabelDrawLog.h"
#include "player/PlayerManager.h"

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
constexpr int32_t kTeleportSound = 215;
constexpr int32_t kHappySound = 268;
constexpr int32_t kSadSound = 267;
// The item's picture with a sparkle; layer 0 takes the picture.
constexpr const char* kHeldItemSprite = "gfx/characters/helditem.anm2";
constexpr int32_t kHeldItemLayer = 0;
// Cards and pills over the head: the sparkle plays on the main track, the item on the overlay.
constexpr const char* kCardsAndPillsSprite = "gfx/ui/ui_cardspills.anm2";
// How far above the lifting hands a held pickup and a held card or pill float.
constexpr float kHeldPickupLift = -4.0f;
constexpr float kHeldCardLift = -12.0f;
// The tarot cards' fronts are numbered from 1; the special cards after the runes follow on.
constexpr int32_t kFrontsAfterRunes = 11;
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
    // The layer's colour is shared state of the sprite, so it is saved here and put back after
    // drawing; otherwise the red would stay on in later frames.
    const ColorMod own = layer->Color;
    if (pulse >= 0.0f)
        layer->Color = ColorMod::FromRGB(1.0f, 1.0f - pulse, 1.0f - pulse);
    sprite.RenderLayer(layerId, position);
    layer->Color = own;
}

} // namespace

// Runs the animation on the body sprite itself. The copy is cleared and the overlay removed, so
// nothing of an earlier animation shows through.
void Entity_Player::PlayExtraAnimation(const std::string& name)
{
    ExtraAnimSprite.Reset();
    m_sprite.RemoveOverlay();
    m_sprite.PlaybackSpeed = 1.0f;
    if (m_sprite.GetAnimationData(name) != nullptr)
        m_sprite.Play(name, true);
    ExtraAnimOnBody = true;
    ExtraAnimOnCopy = false;
}

// Runs the animation on a copy taken of the body sprite as it is now, which leaves the body's own
// animation untouched. Setting both flags keeps body and copy from being marked together.
void Entity_Player::StartExtraAnimation(const std::string& name)
{
    ExtraAnimSprite = m_sprite;
    ExtraAnimSprite.PlaybackSpeed = 1.0f;
    if (ExtraAnimSprite.GetAnimationData(name) != nullptr)
        ExtraAnimSprite.Play(name, true);
    ExtraAnimOnBody = false;
    ExtraAnimOnCopy = true;
}

void Entity_Player::StopExtraAnimation()
{
    ExtraAnimOnBody = false;
    ExtraAnimOnCopy = false;
}

// Needs the lift to be the current extra animation and still in progress; once it has played out,
// the answer is false.
bool Entity_Player::IsLiftingItem() const
{
    return !IsExtraAnimationFinished() && ExtraAnimSprite.MainAnimation.GetName() == "LiftItem" &&
           !ExtraAnimSprite.IsFinished("LiftItem");
}

// Judges by the animation's name alone and does not ask whether it is still running;
// IsFullSpriteRendering checks that first.
bool Entity_Player::IsHoldingItem() const
{
    const std::string_view name = ExtraAnimSprite.MainAnimation.GetName();
    return name == "Pickup" || name == "LiftItem" || name == "HideItem" || name == "UseItem";
}

bool Entity_Player::IsHeldItemVisible() const
{
    if (!IsHoldingItem())
        return false;
    // Null frame 0 of the animation marks where the hands hold the item, and its visibility
    // decides for each frame.
    const AnmFrame* held = ExtraAnimSprite.GetCurrentNullFrame(0);
    return held != nullptr && held->Visible;
}

// Any running extra animation draws the whole figure, except a holding one during frames that hide
// the item: there the separate layers return.
bool Entity_Player::IsFullSpriteRendering() const
{
    if (IsExtraAnimationFinished())
        return false;
    return !IsHoldingItem() || IsHeldItemVisible();
}

// Takes away the controls and the collision while the player falls, and starts the fall at state 1
// with its frame count at 0.
void Entity_Player::AnimatePitfallIn()
{
    PlayExtraAnimation("FallIn");
    ControlsEnabled = false;
    SetEntityCollisionClass(EntityCollisionClass::None);
    m_pitFallState = 1;
    m_pitFallFrames = 0;
}

void Entity_Player::AnimatePitfallOut()
{
    // Only the state and the animation change here; the controls and collision class taken by
    // AnimatePitfallIn stay as they are.
    m_pitFallState = 3;
    PlayExtraAnimation("JumpOut");
}

void Entity_Player::AnimateTeleport(bool up)
{
    // Only the way up has a sound.
    if (up)
        Run::PlaySound(kTeleportSound, 1.0f, 2, false, 1.0f);
    PlayExtraAnimation(up ? "TeleportUp" : "TeleportDown");
}

void Entity_Player::AnimateHappy()
{
    Run::PlaySound(kHappySound, 1.0f, 2, false, 1.0f);
    PlayExtraAnimation("Happy");
}

void Entity_Player::AnimateSad()
{
    Run::PlaySound(kSadSound, 1.0f, 2, false, 1.0f);
    PlayExtraAnimation("Sad");
}

void Entity_Player::AnimateCollectible(int32_t id, const std::string& animation, const std::string& sparkle)
{
    // Without a configuration or a matching item the picture is empty, and HoldUpItem then plays
    // the gesture with nothing in the hands.
    const ItemConfig::Item* item = m_itemConfig != nullptr ? m_itemConfig->GetCollectible(id) : nullptr;
    HoldUpItem(item != nullptr ? item->GfxFileName : std::string(), animation, sparkle);
}

void Entity_Player::AnimateTrinket(int32_t id, const std::string& animation, const std::string& sparkle)
{
    const ItemConfig::Item* item = m_itemConfig != nullptr ? m_itemConfig->GetTrinket(id) : nullptr;
    HoldUpItem(item != nullptr ? item->GfxFileName : std::string(), animation, sparkle);
}

void Entity_Player::HoldUpItem(const std::string& picture, const std::string& animation, const std::string& sparkle)
{
    // Starts before the picture is checked, so a missing picture or a failed load still leaves the
    // player making the gesture.
    StartExtraAnimation(animation);
    HeldItemSprite.Reset();
    if (picture.empty())
        return;
    if (!HeldItemSprite.Load(kHeldItemSprite, false))
        return;
    // The picture is swapped in before the graphics are loaded, which is why the load above is
    // told not to fetch them itself.
    HeldItemSprite.ReplaceSpritesheet(kHeldItemLayer, picture);
    HeldItemSprite.LoadGraphics();
    HeldItemSprite.Play(sparkle, true);
}

void Entity_Player::AnimatePickup(const ANM2& sprite, bool hideShadow)
{
    StartExtraAnimation("Pickup");
    // The pickup's current look is taken over by assignment, and the shadow is then blanked in
    // HeldItemSprite by setting its layer's colour to zero.
    HeldItemSprite = sprite;
    if (hideShadow)
        if (AnmLayerState* shadow = HeldItemSprite.GetLayerByName("shadow"))
            shadow->Color = ColorMod(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    HeldItemSprite.Offset = Vector2(0.0f, kHeldPickupLift);
}

// Scripts and modded pickups hand in any number: one below the first card or pill colour has no
// face to show (and the frame sum would overflow at the low end).
void Entity_Player::AnimateCard(int32_t id, const std::string& animation)
{
    if (id < 1)
    {
        Log(LOG_ERROR, "AnimateCard: %d is not a card id; nothing is held up\n", id);
        return;
    }
    if (id >= CardFirstModded)
    {
        // Cleared first, so that a failed setup shows no item left from before. The lifting
        // animation plays in either case.
        HeldItemSprite.Reset();
        if (Feedback().SetupCardSprite(id, HeldItemSprite))
            HeldItemSprite.Offset = Vector2(0.0f, kHeldCardLift);
        StartExtraAnimation(animation);
        return;
    }
    // Runes show one of three frames: 2 for the last rune, 1 from CardRuneSecondLook on and 0
    // below that. Other cards use their fronts, counted from frame 0: card 1 takes frame 0, and
    // cards after the runes subtract 11 from their number.
    if (id >= CardRuneFirst && id <= CardRuneLast)
        HoldUpCardOrPill("Runes", id == CardRuneLast ? 2 : (id >= CardRuneSecondLook ? 1 : 0), animation);
    else
        HoldUpCardOrPill("CardFronts", id < CardRuneFirst ? id - 1 : id - kFrontsAfterRunes, animation);
}

void Entity_Player::AnimatePill(int32_t colour, const std::string& animation)
{
    if (colour < 1)
    {
        Log(LOG_ERROR, "AnimatePill: %d is not a pill colour; nothing is held up\n", colour);
        return;
    }
    // Colours start at 1 and frames at 0, so colour 3 shows frame 2.
    HoldUpCardOrPill("Pills", colour - 1, animation);
}

void Entity_Player::HoldUpCardOrPill(const char* overlay, int32_t frame, const std::string& animation)
{
    HeldItemSprite.Reset();
    if (HeldItemSprite.Load(kCardsAndPillsSprite, true))
    {
        HeldItemSprite.Play("Sparkle", true);
        // The overlay is set to a single frame that picks the card or pill, while the sparkle
        // plays on the main track.
        HeldItemSprite.SetOverlayFrame(overlay, static_cast<float>(frame));
    }
    HeldItemSprite.Offset = Vector2(0.0f, kHeldCardLift);
    StartExtraAnimation(animation);
}

Vector2 Entity_Player::HeldItemOffset() const
{
    const AnmFrame* held = ExtraAnimSprite.GetCurrentNullFrame(0);
    if (held == nullptr)
        return Vector2();
    // Scaled like the body, so the item stays at the hands of a player drawn larger or smaller.
    return Vector2(held->XPosition * m_sprite.Scale.X, held->YPosition * m_sprite.Scale.Y);
}

void Entity_Player::Render(const Vector2& offset)
{
    if (!m_exists || !Visible)
        return;
    const Vector2 position = WorldToScreenPoint(Position + PositionOffset + GetFlyingOffset(), true) + offset;
    // Hidden for three counts out of six: a cooldown of 14 leaves 2 and hides the player, while 15
    // leaves 3 and shows it. An extra animation, the fear challenge or the entity flag turns the
    // blinking off.
    const bool blinkHidden = m_damageCooldown > 0 && m_damageCooldown % kBlinkPeriod < kBlinkHidden &&
                             IsExtraAnimationFinished() && CurrentStepFacts().Challenge != ChallengeFear &&
                             !HasEntityFlags(EntityFlag::DrawDuringDamageBlink);
    // Leaving here also skips the script callback, the label and the charge bar for this frame,
    // and m_lastRenderPosition keeps its old value.
    if (blinkHidden)
        return;
    Entity* aim = Weapons.AimEntity.Get();
    // Drawn before the figure, so that the player covers it; an aim entity with a depth offset of
    // 0 or more comes after the figure instead.
    if (aim != nullptr && !aim->Visible && aim->DepthOffset < 0.0f)
        aim->GetSprite().Render(position + aim->PositionOffset);
    m_lastRenderPosition = position;
    if (Variant == PlayerCoopBaby)
        m_sprite.Render(position);
    else if (IsFullSpriteRendering())
    {
        // The whole figure in one: the copy while the extra animation plays on it.
        ANM2& whole = ExtraAnimOnCopy ? ExtraAnimSprite : m_sprite;
        m_sprite.RemoveOverlay();
        whole.RemoveOverlay();
        whole.Render(position);
        if (IsHoldingItem())
            HeldItemSprite.Render(position + HeldItemOffset());
    }
    else
    {
        // The item or either effect is enough. It removes the glow and the head, and with the head
        // the crowns, but body and top are still drawn.
        const bool headless = Inventory.HasCollectible(CollectibleHeadless) || m_effects.HasCollectibleEffect(kHeadlessEffects[0]) ||
                              m_effects.HasCollectibleEffect(kHeadlessEffects[1]);
        if (!headless)
            RenderGlow(position);
        // The order glow, body, head, top is the stacking order: each later part covers the ones
        // before it.
        RenderBody(position);
        if (!headless)
            RenderHead(position);
        RenderTop(position);
    }
    if (aim != nullptr && aim->DepthOffset >= 0.0f)
        aim->GetSprite().Render(position + aim->PositionOffset);
    LuaCallbacks::PostPlayerRender(this, offset);
    RenderOffscreenLabel(position);
    Weapons.UpdateChargeBar(position);
    // The trail gets the raw offset instead of the player's screen position.
    if (KeptTrail.GetCount() > 0 && Run::HasHallucination())
        KeptTrail.Render(offset);
}

void Entity_Player::RenderSlots(int32_t first, int32_t last, const Vector2& position)
{
    // Repeats the choice made in Render, so a direct call to one of the layer methods draws
    // nothing while the whole figure is shown.
    if (!Visible || IsFullSpriteRendering())
        return;
    const int32_t layers = static_cast<int32_t>(m_sprite.LayerStates.size());
    m_sprite.Offset = Vector2();
    // Slots beyond the body sprite's own layers are skipped, even if a costume fills them.
    for (int32_t slot = first; slot <= last && slot < layers; ++slot)
    {
        // The head pulses red while a charge builds, the full charge throbbing.
        float pulse = -1.0f;
        // A negative pulse means no tint, and only the charged head slot can get one. Testing the
        // maximum for more than 0 also keeps the division below from dividing by zero.
        if (slot == kChargedHeadSlot && Weapons.ChargeBarValue > 0 && Weapons.ChargeBarMax > 0)
        {
            // Half a charge, 30 of 60, gives 0.5 and takes green and blue down to half. At full
            // charge the sine moves the pulse between 0.5 and 1.
            pulse = static_cast<float>(Weapons.ChargeBarValue) / static_cast<float>(Weapons.ChargeBarMax);
            if (Weapons.ChargeBarValue >= Weapons.ChargeBarMax)
                pulse *= 0.75f + 0.25f * std::sin(0.1f * static_cast<float>(Run::ManagerFrameCount()));
        }
        // A costume in the slot replaces the body's layer instead of being drawn over it, and
        // LayerMap says which layer of the costume's sprite to use.
        if (PlayerCostumes::Entry* costume = Costumes.SlotEntry(slot))
            RenderSlotLayer(costume->Sprite, Costumes.LayerMap[slot].LayerIndex, pulse, position);
        else
            RenderSlotLayer(m_sprite, slot, pulse, position);
    }
}

void Entity_Player::RenderGlow(const Vector2& position)
{
    RenderSlots(kGlowSlot, kGlowSlot, position);
}

void Entity_Player::RenderBody(const Vector2& position)
{
    RenderSlots(kFirstBodySlot, kLastBodySlot, position);
}

void Entity_Player::RenderHead(const Vector2& position)
{
    RenderSlots(kFirstHeadSlot, kLastHeadSlot, position);
    // RenderSlots has its own guard, but the crowns are separate sprites and need the same test
    // here.
    if (!Visible || IsFullSpriteRendering())
        return;
    if (Inventory.HasCollectible(CollectibleDarkCrown) && DarkCrownSprite.Loaded)
        DarkCrownSprite.Render(position);
    if (Inventory.HasCollectible(CollectibleGlowCrown) && GlowCrownSprite.Loaded)
        GlowCrownSprite.Render(position);
}

void Entity_Player::RenderTop(const Vector2& position)
{
    RenderSlots(kTopSlot, kTopSlot, position);
}

// Moves the position to the nearest point inside the margins and derives fade, size and place from
// how far it moved. False means that the player is in view or barely outside, and then only Alpha
// has been written.
bool Entity_Player::PlaceOffscreenLabel(const Vector2& screenPosition, const Vector2& screenSize, float hudScale,
                                        Label& label)
{
    const float marginX = 22.0f * hudScale + 16.0f;
    const float marginY = 16.0f * hudScale + 12.0f;
    constexpr float kShiftDown = 10.0f;
    // At a scale of 1 the margins are 38 and 28. The upper bounds are never let below the lower
    // ones, as std::clamp requires, even on a very small screen.
    const Vector2 clamped(std::clamp(screenPosition.X, marginX, std::max(marginX, screenSize.X - marginX)),
                          std::clamp(screenPosition.Y, marginY + kShiftDown,
                                     std::max(marginY + kShiftDown, screenSize.Y - marginY + kShiftDown)));
    const float distance = (clamped - screenPosition).Length();
    // Invisible up to a distance of 10 and fully opaque from 30 on, so the label fades in rather
    // than popping up.
    label.Alpha = std::clamp((distance - 10.0f) / 20.0f, 0.0f, 1.0f);
    if (label.Alpha <= 0.0f)
        return false;
    // Runs from 0 at a distance of 30 to 1 at 280, shrinking the label from double to single size.
    // On a 480 wide screen a player at X 500 is moved to 442: the distance of 58 gives 0.112 and a
    // scale of 1.888.
    const float far = std::clamp((distance - 30.0f) / 250.0f, 0.0f, 1.0f);
    label.Scale = 2.0f - far;
    label.Position = Vector2(clamped.X, clamped.Y - (26.0f - 6.0f * far));
    return true;
}

// The position is where the player is drawn, the room's scroll already in it: a large room that
// scrolls must not move the player off the view a second time.
void Entity_Player::RenderOffscreenLabel(const Vector2& position)
{
    const PlayerManager* players = Run::Players();
    ZIRK::Graphics::Font* font = Run::DebugFont();
    // A player the manager does not list gets -1 and no label; index 0 is shown as P1.
    const int32_t index = players != nullptr ? players->GetPlayerIndex(this) : -1;
    Label label;
    if (index < 0 || font == nullptr ||
        !PlaceOffscreenLabel(position, Vector2(static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight)),
                             kHudScale, label))
        return;
    char text[16];
    std::snprintf(text, sizeof(text), "P%d", index + 1);
    PlayerLabelDrawLog::Write("label %s at %.2f,%.2f scale %.3f alpha %.3f", text, label.Position.X, label.Position.Y,
                              label.Scale, label.Alpha);
    // The width is measured at the label's scale, so that half of it centres the text on the
    // label's position.
    const float width = static_cast<float>(font->GetStringWidth(text)) * label.Scale;
    font->DrawStringScaled(text, label.Position.X - width * 0.5f, label.Position.Y, label.Scale, label.Scale,
                           ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, label.Alpha), 0, false);
}
