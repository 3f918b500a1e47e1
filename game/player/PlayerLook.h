#pragma once

#include <cstdint>
#include <string>

#include "Math/Vector2.h"
#include "animation/ANM2.h"

class PlayerView;

// How a player looks: the extra animations played on the body or on a copy of it, the item held
// up over the head, the crowns, and the drawing of the figure slot by slot with its label.
class PlayerLook
{
public:
    explicit PlayerLook(PlayerView& owner);

    // Extra animations (PlayerLook.cpp). Played on the body itself, or started on a copy of it
    // that the lifting and holding animations use.
    void PlayExtraAnimation(const std::string& name);
    void StartExtraAnimation(const std::string& name);
    void QueueExtraAnimation(const std::string& name) { QueuedExtraAnim = name; }
    void StopExtraAnimation();
    bool IsExtraAnimationFinished() const { return !ExtraAnimOnBody && !ExtraAnimOnCopy; }
    // The lifting animation still plays, which holds the shooting input back.
    bool IsLiftingItem() const;
    // An item is held up: the copy plays one of the lifting animations.
    bool IsHoldingItem() const;
    bool IsHeldItemVisible() const;
    // The figure draws as one sprite instead of slot by slot.
    bool IsFullSpriteRendering() const;
    void AnimateAppear() { PlayExtraAnimation("Appear"); }
    void AnimateTeleport(bool up);
    void AnimateHappy();
    void AnimateSad();

    // Holding up (PlayerLook_HeldItem.cpp). The copy of the figure plays animation and the
    // item's picture shows above it with sparkle. An id without a record lifts the empty hands.
    void AnimateCollectible(int32_t id, const std::string& animation, const std::string& sparkle);
    void AnimateTrinket(int32_t id, const std::string& animation, const std::string& sparkle);
    // Holds up a copy of the sprite; hideShadow blanks the copy's "shadow" layer.
    void AnimatePickup(const ANM2& sprite, bool hideShadow);
    // Holds up the card's front, or the look of its rune; a modded card shows the front its mod
    // draws, and lifts empty hands when none does.
    void AnimateCard(int32_t id, const std::string& animation);
    void AnimatePill(int32_t colour, const std::string& animation);
    // Where the held item floats from the feet, following the lifting figure.
    ZIRK::Math::Vector2 HeldItemOffset() const;

    // Drawing (PlayerLook_Render.cpp). True on the frames the blink after a hit hides the figure.
    bool HiddenByDamageBlink() const;
    // The figure at its screen position: whole, or slot by slot.
    void RenderFigure(const ZIRK::Math::Vector2& position);
    // The render passes: the glow, body, head and top slots of the body sprite.
    void RenderGlow(const ZIRK::Math::Vector2& position);
    void RenderBody(const ZIRK::Math::Vector2& position);
    void RenderHead(const ZIRK::Math::Vector2& position);
    void RenderTop(const ZIRK::Math::Vector2& position);
    // The off-screen label's place, alpha and scale for a screen position, or false while the
    // player is close enough to the view.
    struct Label
    {
        ZIRK::Math::Vector2 Position;
        float Alpha = 0.0f;
        float Scale = 1.0f;
    };
    static bool PlaceOffscreenLabel(const ZIRK::Math::Vector2& screenPosition, const ZIRK::Math::Vector2& screenSize,
                                    float hudScale, Label& label);
    // The label of the player at index in the run's list while it is off the view; position is
    // where the player is drawn.
    void RenderOffscreenLabel(const ZIRK::Math::Vector2& position, int32_t index);

    ANM2 ExtraAnimSprite;
    ANM2 GlowCrownSprite;
    ANM2 DarkCrownSprite;
    ANM2 HeldItemSprite;
    bool ExtraAnimOnBody = false;
    bool ExtraAnimOnCopy = false;
    std::string QueuedExtraAnim;

private:
    // The lifting animation with the item's picture over the head; an empty path shows none.
    void HoldUpItem(const std::string& picture, const std::string& animation, const std::string& sparkle);
    // The card and pill sprite over the head, sparkling, with the overlay that shows the item.
    void HoldUpCardOrPill(const char* overlay, int32_t frame, const std::string& animation);
    void RenderSlots(int32_t first, int32_t last, const ZIRK::Math::Vector2& position);

    PlayerView& m_owner;
};
