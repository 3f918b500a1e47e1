/*
 * Keeps the costume sprites in step with the player's own sprite and chooses the animation and
 * frame they show. The methods walk the layer slots: LayerMap names the costume on a slot,
 * SlotEntry resolves it, and a slot without one is skipped. A costume may hold several slots, so
 * steps that must happen once per costume pass through IsFirstSlot, while layer values are written
 * slot by slot. PlayEffectWalks marks the costumes it drives as Played and ShowHeads passes over
 * marked ones, which keeps an effect's head from being overwritten.
 */
#include "player/PlayerCostumes.h"

#include <cmath>
#include <cstdio>

#include "animation/AnmLayerState.h"
#include "core/Run.h"
#include "core/ids/HoldingsIds.h"
#include "items/ItemConfig.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"

namespace {

// The head slot whose costume glows while an asked-for animation found no costume.
constexpr int32_t kPulsedHeadSlot = 4;
// A shield costume blinks while fewer frames than this are left.
constexpr int32_t kShieldBlinkFrames = 90;

constexpr const char* kHeadNames[] = {"HeadLeft", "HeadUp", "HeadRight", "HeadDown"};
constexpr const char* kWalkNames[] = {"WalkLeft", "WalkUp", "WalkRight", "WalkDown"};

bool HasAnimation(const ANM2& sprite, std::string_view name)
{
    return sprite.GetAnimationData(name) != nullptr;
}

// The name with a suffix, in a buffer the caller holds: the walk runs every frame.
std::string_view Suffixed(char (&buffer)[48], std::string_view name, const char* suffix)
{
    const int length =
        std::snprintf(buffer, sizeof(buffer), "%.*s%s", static_cast<int>(name.size()), name.data(), suffix);
    // snprintf returns the length before truncation, so a longer name is cut to the 47 characters
    // the buffer holds, and a negative error result gives an empty view.
    return std::string_view(buffer, length > 0 ? std::min(static_cast<size_t>(length), sizeof(buffer) - 1) : 0);
}

// How an effect's walk changes its costume's animation.
enum class WalkStart
{
    // Goes on running; another animation starts from its first frame.
    Running,
    // Another animation takes over at the frame the costume shows.
    SameFrame,
};

// Indices 0 left, 1 up, 2 right, anything else down.
const char* DirectionName(const char* const (&names)[4], int32_t direction)
{
    // The last name serves 3 as well as values out of range, such as -1, so the index stays inside
    // the array.
    return direction >= 0 && direction < 3 ? names[direction] : names[3];
}

} // namespace

// Null for a slot out of range, without a layer or with a costume index outside Entries. The
// result points into Entries itself, so changes through it reach the stored costume.
PlayerCostumes::Entry* PlayerCostumes::SlotEntry(int32_t slot)
{
    if (slot < 0 || slot >= kLayerSlots || LayerMap[slot].LayerIndex < 0)
        return nullptr;
    const int32_t index = LayerMap[slot].CostumeIndex;
    if (index < 0 || static_cast<size_t>(index) >= Entries.size())
        return nullptr;
    return &Entries[static_cast<size_t>(index)];
}

// A costume on slots 1 and 3 counts at slot 1 only. The slot is not range-checked here, so callers
// resolve it with SlotEntry first.
bool PlayerCostumes::IsFirstSlot(int32_t slot) const
{
    for (int32_t s = 0; s < slot; ++s)
        if (LayerMap[s].CostumeIndex == LayerMap[slot].CostumeIndex)
            return false;
    return true;
}

void PlayerCostumes::UpdateLooks(bool advance)
{
    const ANM2& own = m_owner.GetSprite();
    const int32_t ownLayers = static_cast<int32_t>(own.LayerStates.size());
    for (int32_t s = 0; s < kLayerSlots; ++s)
    {
        Entry* entry = SlotEntry(s);
        if (entry == nullptr)
            continue;
        // The colour is copied afresh on each call, so the glow below multiplies a clean tint
        // instead of darkening last frame's result further.
        entry->Sprite.Color = own.Color;
        entry->Sprite.Scale = own.Scale;
        AnmLayerState* layer = entry->Sprite.GetLayer(LayerMap[s].LayerIndex);
        // The slot number is also the layer number in the player's own sprite, while LayerIndex is
        // the layer inside the costume. Slots past the player's layers leave the costume's layer
        // scale alone.
        if (layer != nullptr && s < ownLayers)
            layer->Scale = own.LayerStates[s].Scale;
    }
    Entry* pulsed = AnimTimer > 0 ? SlotEntry(kPulsedHeadSlot) : nullptr;
    if (pulsed != nullptr)
    {
        // p swings between 0 and 1 about once in 63 frames. At 0 the tint is unchanged; at 1 the
        // second channel is down to a quarter and the third to zero.
        const float p = 0.5f + 0.5f * std::sin(0.1f * static_cast<float>(Run::ManagerFrameCount()));
        pulsed->Sprite.Color.Tint[1] *= 1.0f - 0.75f * p;
        pulsed->Sprite.Color.Tint[2] *= 1.0f - p;
    }
    // Without advance the colours and scales are still refreshed, but the animations stay on their
    // frames.
    if (!advance)
        return;
    // Updating once per slot would run a costume that holds two slots at double speed.
    for (int32_t s = 0; s < kLayerSlots; ++s)
        if (Entry* entry = SlotEntry(s); entry != nullptr && IsFirstSlot(s))
            entry->Sprite.Update();
}

// Body costumes of a flying player keep their downward walk running; otherwise they rest on the
// idle animation or, without one, on the walk's first frame.
void PlayerCostumes::StandStill()
{
    char buffer[48];
    for (int32_t s = 0; s < kLayerSlots; ++s)
    {
        Entry* entry = SlotEntry(s);
        if (entry == nullptr || !LayerMap[s].BodyLayer || !IsFirstSlot(s) || entry->IsFlying)
            continue;
        ANM2& sprite = entry->Sprite;
        const std::string_view overlay = Suffixed(buffer, "WalkDown", "_Overlay");
        if (m_owner.CanFly())
        {
            sprite.Play("WalkDown", false);
            if (entry->HasOverlay)
                sprite.PlayOverlay(overlay, false);
            continue;
        }
        if (HasAnimation(sprite, "WalkDown_Idle"))
            sprite.Play("WalkDown_Idle", false);
        else
            sprite.SetFrame("WalkDown", 0.0f);
        // The overlay has no idle form here, so it rests on its first frame in both cases.
        if (entry->HasOverlay)
            sprite.SetOverlayFrame(overlay, 0.0f);
    }
}

void PlayerCostumes::FollowWalk(std::string_view walk, bool holding)
{
    char buffer[48];
    for (int32_t s = 0; s < kLayerSlots; ++s)
    {
        Entry* entry = SlotEntry(s);
        if (entry == nullptr || !LayerMap[s].BodyLayer || !IsFirstSlot(s))
            continue;
        // The held item freezes every body costume where it stands.
        if (holding)
        {
            entry->Sprite.Stop();
            continue;
        }
        // Tested after the hold, so a held item stops flying costumes too, while the walk leaves
        // their animation alone.
        if (entry->IsFlying)
            continue;
        entry->Sprite.Play(walk, false);
        if (entry->HasOverlay)
            entry->Sprite.PlayOverlay(Suffixed(buffer, walk, "_Overlay"), false);
    }
}

// Works slot by slot without the first-slot test, because a looping head sets the frame of each
// slot's own layer.
void PlayerCostumes::ShowHeads(const std::string& headAnimation, int32_t headFrame, bool shootingFrame)
{
    char buffer[48];
    const float frame = static_cast<float>(headFrame);
    for (int32_t s = 0; s < kLayerSlots; ++s)
    {
        Entry* entry = SlotEntry(s);
        if (entry == nullptr || LayerMap[s].BodyLayer || entry->Played)
            continue;
        ANM2& sprite = entry->Sprite;
        const AnimationData* head = sprite.GetAnimationData(headAnimation);
        if (head == nullptr)
            continue;
        const std::string_view idle = Suffixed(buffer, headAnimation, "_Idle");
        if (head->Loop)
        {
            // A looping head runs on by itself; only this slot's layer is put on the head's frame.
            sprite.Play(headAnimation, false);
            sprite.SetLayerFrame(LayerMap[s].LayerIndex, headFrame);
        }
        else if (!shootingFrame && HasAnimation(sprite, idle))
            sprite.Play(idle, false);
        else
            sprite.SetFrame(headAnimation, frame);
        if (!entry->HasOverlay)
            continue;
        // This overwrites the buffer that idle points into, so idle must not be used from here on.
        const std::string_view overlay = Suffixed(buffer, headAnimation, "_Overlay");
        // HasOverlay does not promise an overlay for this particular head animation, so the lookup
        // may still find none, and then the overlay is left as it is.
        const AnimationData* over = sprite.GetAnimationData(overlay);
        if (over != nullptr && over->Loop)
            sprite.PlayOverlay(overlay, false);
        else if (over != nullptr)
            sprite.SetOverlayFrame(overlay, frame);
    }
}

// Needs no first-slot test, since giving a costume the same speed twice changes nothing.
void PlayerCostumes::SetWalkSpeed(float playbackSpeed)
{
    for (int32_t s = 0; s < kLayerSlots; ++s)
        if (Entry* entry = SlotEntry(s); entry != nullptr && LayerMap[s].BodyLayer)
            entry->Sprite.PlaybackSpeed = playbackSpeed;
}

// Chooses at most one walk, the first match in the order of the tests, then gives it to the
// costumes of that item on the matching body or head layer. The shimmer is tested separately for
// each costume.
void PlayerCostumes::PlayEffectWalks(int32_t movementDirection)
{
    // A null Name means that no effect asks for a walk.
    struct Walk
    {
        int32_t Id = 0;
        bool Body = false;
        const char* Name = nullptr;
        WalkStart Start = WalkStart::Running;
    };
    Walk walk;
    const TemporaryEffects& effects = m_owner.GetEffects();
    // These two are fetched as pointers because their Cooldown matters: the charge counts only
    // above 0, and the shield blinks below 90.
    const TemporaryEffect* charge = effects.GetCollectibleEffect(CollectibleChargeHeadWalk);
    const TemporaryEffect* shield = effects.GetCollectibleEffect(CollectibleShieldWalk);
    // Right, down and none read as the right side: the direction is taken unsigned.
    if (effects.HasCollectibleEffect(CollectibleSideHeadWalk))
        walk = {CollectibleSideHeadWalk, false,
                static_cast<uint32_t>(movementDirection) > 1u ? kHeadNames[2] : kHeadNames[0]};
    else if (effects.HasCollectibleEffect(CollectibleRampageHeadWalkA))
        walk = {CollectibleRampageHeadWalkA, false, DirectionName(kHeadNames, movementDirection), WalkStart::SameFrame};
    else if (effects.HasCollectibleEffect(CollectibleRampageHeadWalkB))
        walk = {CollectibleRampageHeadWalkB, false, DirectionName(kHeadNames, movementDirection), WalkStart::SameFrame};
    else if (charge != nullptr && charge->Cooldown > 0)
        walk = {CollectibleChargeHeadWalk, false, DirectionName(kHeadNames, movementDirection)};
    else if (shield != nullptr)
        walk = {CollectibleShieldWalk, true,
                shield->Cooldown < kShieldBlinkFrames ? "Blink" : DirectionName(kWalkNames, movementDirection)};
    for (int32_t s = 0; s < kLayerSlots; ++s)
    {
        Entry* entry = SlotEntry(s);
        if (entry == nullptr || entry->Item == nullptr || entry->Item->IsNull() || !IsFirstSlot(s))
            continue;
        const int32_t id = entry->Item->ID;
        const bool body = LayerMap[s].BodyLayer;
        if (id == CollectibleShimmerWalk && effects.HasCollectibleEffect(CollectibleShimmerWalk) &&
            HasAnimation(entry->Sprite, "Shimmer"))
        {
            entry->Played = true;
            entry->Sprite.Play("Shimmer", false);
        }
        // A costume drawn without the animation keeps what it shows.
        if (walk.Name == nullptr || id != walk.Id || body != walk.Body || !HasAnimation(entry->Sprite, walk.Name))
            continue;
        entry->Played = true;
        ANM2& sprite = entry->Sprite;
        if (walk.Start == WalkStart::SameFrame && !sprite.IsPlaying(walk.Name))
        {
            // The current frame is read before the switch, so a head turning from HeadLeft at
            // frame 5 goes on with HeadUp at frame 5.
            sprite.SetFrame(walk.Name, static_cast<float>(sprite.GetFrame()));
            // Playing is set by hand so the animation goes on from the frame just placed.
            sprite.MainAnimation.Playing = true;
        }
        else
            sprite.Play(walk.Name, false);
    }
}
