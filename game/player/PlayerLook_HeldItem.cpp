#include "player/PlayerLook.h"

#include "System/Log.h"
#include "core/ids/CardPillIds.h"
#include "entity/FeedbackServices.h"
#include "items/ItemConfig.h"
#include "player/PlayerView.h"

using ZIRK::Math::Vector2;

namespace {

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

} // namespace

void PlayerLook::AnimateCollectible(int32_t id, const std::string& animation, const std::string& sparkle)
{
    const ItemConfig* items = m_owner.OwnItems();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    HoldUpItem(item != nullptr ? item->GfxFileName : std::string(), animation, sparkle);
}

void PlayerLook::AnimateTrinket(int32_t id, const std::string& animation, const std::string& sparkle)
{
    const ItemConfig* items = m_owner.OwnItems();
    const ItemConfig::Item* item = items != nullptr ? items->GetTrinket(id) : nullptr;
    HoldUpItem(item != nullptr ? item->GfxFileName : std::string(), animation, sparkle);
}

void PlayerLook::HoldUpItem(const std::string& picture, const std::string& animation, const std::string& sparkle)
{
    StartExtraAnimation(animation);
    HeldItemSprite.Reset();
    if (picture.empty())
        return;
    if (!HeldItemSprite.Load(kHeldItemSprite, false))
        return;
    HeldItemSprite.ReplaceSpritesheet(kHeldItemLayer, picture);
    HeldItemSprite.LoadGraphics();
    HeldItemSprite.Play(sparkle, true);
}

void PlayerLook::AnimatePickup(const ANM2& sprite, bool hideShadow)
{
    StartExtraAnimation("Pickup");
    HeldItemSprite = sprite;
    if (hideShadow)
        if (AnmLayerState* shadow = HeldItemSprite.GetLayerByName("shadow"))
            shadow->Color = ColorMod(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    HeldItemSprite.Offset = Vector2(0.0f, kHeldPickupLift);
}

// Scripts and modded pickups hand in any number: one below the first card or pill colour has no
// face to show (and the frame sum would overflow at the low end).
void PlayerLook::AnimateCard(int32_t id, const std::string& animation)
{
    if (id < 1)
    {
        Log(LOG_ERROR, "AnimateCard: %d is not a card id; nothing is held up\n", id);
        return;
    }
    if (id >= CardFirstModded)
    {
        HeldItemSprite.Reset();
        if (Feedback().SetupCardSprite(id, HeldItemSprite))
            HeldItemSprite.Offset = Vector2(0.0f, kHeldCardLift);
        StartExtraAnimation(animation);
        return;
    }
    if (id >= CardRuneFirst && id <= CardRuneLast)
        HoldUpCardOrPill("Runes", id == CardRuneLast ? 2 : (id >= CardRuneSecondLook ? 1 : 0), animation);
    else
        HoldUpCardOrPill("CardFronts", id < CardRuneFirst ? id - 1 : id - kFrontsAfterRunes, animation);
}

void PlayerLook::AnimatePill(int32_t colour, const std::string& animation)
{
    if (colour < 1)
    {
        Log(LOG_ERROR, "AnimatePill: %d is not a pill colour; nothing is held up\n", colour);
        return;
    }
    HoldUpCardOrPill("Pills", colour - 1, animation);
}

void PlayerLook::HoldUpCardOrPill(const char* overlay, int32_t frame, const std::string& animation)
{
    HeldItemSprite.Reset();
    if (HeldItemSprite.Load(kCardsAndPillsSprite, true))
    {
        HeldItemSprite.Play("Sparkle", true);
        HeldItemSprite.SetOverlayFrame(overlay, static_cast<float>(frame));
    }
    HeldItemSprite.Offset = Vector2(0.0f, kHeldCardLift);
    StartExtraAnimation(animation);
}

Vector2 PlayerLook::HeldItemOffset() const
{
    const AnmFrame* held = ExtraAnimSprite.GetCurrentNullFrame(0);
    if (held == nullptr)
        return Vector2();
    return Vector2(held->XPosition * m_owner.GetSprite().Scale.X, held->YPosition * m_owner.GetSprite().Scale.Y);
}
