/*
 * Runs a player's extra animations either on its own sprite or on a copy of it, with one flag for
 * each way. Starting one way clears the other's flag, and StopExtraAnimation clears both. The
 * held-item queries go by the copy's animation name; together with the flags they decide whether
 * the figure is drawn as one sprite or slot by slot.
 */
#include "player/PlayerLook.h"

#include <string_view>

#include "core/Run.h"
#include "player/PlayerView.h"

namespace {

constexpr int32_t kTeleportSound = 215;
constexpr int32_t kHappySound = 268;
constexpr int32_t kSadSound = 267;

} // namespace

PlayerLook::PlayerLook(PlayerView& owner) : m_owner(owner)
{
}

void PlayerLook::PlayExtraAnimation(const std::string& name)
{
    ANM2& body = m_owner.GetSprite();
    ExtraAnimSprite.Reset();
    body.RemoveOverlay();
    body.PlaybackSpeed = 1.0f;
    if (body.GetAnimationData(name) != nullptr)
        body.Play(name, true);
    // The flag goes up even when the body has no animation of that name, and the figure then
    // counts as busy until StopExtraAnimation.
    ExtraAnimOnBody = true;
    ExtraAnimOnCopy = false;
}

void PlayerLook::StartExtraAnimation(const std::string& name)
{
    ExtraAnimSprite = m_owner.GetSprite();
    ExtraAnimSprite.PlaybackSpeed = 1.0f;
    if (ExtraAnimSprite.GetAnimationData(name) != nullptr)
        ExtraAnimSprite.Play(name, true);
    ExtraAnimOnBody = false;
    ExtraAnimOnCopy = true;
}

void PlayerLook::StopExtraAnimation()
{
    ExtraAnimOnBody = false;
    ExtraAnimOnCopy = false;
}

bool PlayerLook::IsLiftingItem() const
{
    return !IsExtraAnimationFinished() && ExtraAnimSprite.MainAnimation.GetName() == "LiftItem" &&
           !ExtraAnimSprite.IsFinished("LiftItem");
}

bool PlayerLook::IsHoldingItem() const
{
    // The name is read whichever flag is set, so IsFullSpriteRendering tests the flags before it
    // asks this.
    const std::string_view name = ExtraAnimSprite.MainAnimation.GetName();
    return name == "Pickup" || name == "LiftItem" || name == "HideItem" || name == "UseItem";
}

bool PlayerLook::IsHeldItemVisible() const
{
    if (!IsHoldingItem())
        return false;
    // Null frame 0 is also the point HeldItemOffset places the item by.
    const AnmFrame* held = ExtraAnimSprite.GetCurrentNullFrame(0);
    return held != nullptr && held->Visible;
}

bool PlayerLook::IsFullSpriteRendering() const
{
    if (IsExtraAnimationFinished())
        return false;
    return !IsHoldingItem() || IsHeldItemVisible();
}

void PlayerLook::AnimateTeleport(bool up)
{
    if (up)
        Run::PlaySound(kTeleportSound, 1.0f, 2, false, 1.0f);
    PlayExtraAnimation(up ? "TeleportUp" : "TeleportDown");
}

void PlayerLook::AnimateHappy()
{
    Run::PlaySound(kHappySound, 1.0f, 2, false, 1.0f);
    PlayExtraAnimation("Happy");
}

void PlayerLook::AnimateSad()
{
    Run::PlaySound(kSadSound, 1.0f, 2, false, 1.0f);
    PlayExtraAnimation("Sad");
}
