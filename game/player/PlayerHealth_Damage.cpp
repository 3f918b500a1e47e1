/*
 * Charges a hit to one kind of heart. LoseHearts is the entry: soul halves above the highest bone
 * heart pay first, then a bone heart breaks, else red hearts pay; a red-first hit goes straight to
 * the red ones. Soul and bone payments drop what they cannot cover instead of passing it on.
 */
#include "player/PlayerHealth.h"

#include <algorithm>

#include "core/ids/EntityTypeIds.h"
#include "core/ids/DamageIds.h"
#include "entity/FloorServices.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"

namespace {

constexpr uint32_t kHitRedHearts = 1u << 5;

} // namespace

void PlayerHealth::LoseHearts(int32_t hearts, uint32_t flags)
{
    const bool redHeartsTrinket = Owner != nullptr && Owner->GetInventory().HasTrinket(TrinketRedHeartsFirst);
    // With Hearts at 2 a hit of 1 qualifies but a hit of 2 does not; above 2 any hit does, and so
    // does any red half when MaxHearts is 0.
    const bool redFirst = ((flags & kHitRedHearts) != 0 || redHeartsTrinket) &&
                          ((MaxHearts <= 0 && Hearts > 0) || (Hearts >= 2 && (hearts == 1 || Hearts > 2)));
    const int32_t soulHalves = SoulHalvesThatPay();
    if (soulHalves > 0 && !redFirst)
        return PayWithSoulHearts(std::min(hearts, soulHalves));
    // True once the top bone heart holds a red half: MaxHearts 4 and one bone heart give 5, so at
    // 5 or 6 red pays and at 4 the bone heart breaks.
    const bool boneFull = Hearts >= MaxHearts + 2 * BoneHearts - 1;
    if (BoneHearts > 0 && !boneFull && !redFirst)
        return BreakBoneHeart(hearts, flags);
    PayWithRedHearts(hearts, flags);
}

// The soul halves above the highest bone heart: only those can pay before a bone heart breaks.
int32_t PlayerHealth::SoulHalvesThatPay() const
{
    const int32_t soul = SoulHearts;
    if (BoneHearts <= 0)
        return soul;
    int32_t halves = 0;
    // With soul 3 and one bone heart at slot 1, top is slot 2, a half worth 1; the walk stops at
    // slot 1, so 1 half can pay.
    const int32_t top = (soul + 1) / 2 + BoneHearts - 1;
    for (int32_t slot = top; slot >= 0 && !IsBoneHeart(slot); --slot)
        halves += slot == top && soul % 2 != 0 ? 1 : 2;
    return std::min(halves, soul);
}

void PlayerHealth::PayWithSoulHearts(int32_t hearts)
{
    const int32_t soul = SoulHearts;
    for (int32_t half = soul; half > soul - hearts; --half)
    {
        if (!IsBlackHeart(half))
            continue;
        RemoveBlackHeart(half);
        if (Owner != nullptr)
            Owner->AnswerBlackHeartPaid();
    }
    // The eternal heart steps in only when this hit would take the last of everything: soul 1, hit
    // 1 and eternal 1 leave the soul half in place.
    if (EternalHearts > 0 && Hearts <= 0 && BoneHearts <= 0 && soul - hearts <= 0)
    {
        hearts = std::max(0, hearts - EternalHearts);
        EternalHearts = 0;
    }
    SoulHearts -= hearts;
    NormaliseBlackHearts();
}

void PlayerHealth::BreakBoneHeart(int32_t hearts, uint32_t flags)
{
    if (EternalHearts > 0 && Hearts <= 0 && SoulHearts <= 0 && BoneHearts <= 1)
    {
        hearts = std::max(0, hearts - EternalHearts);
        EternalHearts = 0;
        if (hearts == 0)
            return;
    }
    // One whole bone heart goes whatever the size of the hit.
    --BoneHearts;
    NormaliseBoneHearts(GetHeartLimit());
    if (Type() == PlayerTypeBoneHalf && (flags & kHitRedHearts) == 0)
        Floor().RecordRedHeartDamage();
    if (Owner != nullptr)
        Owner->AnswerBoneHeartBroken();
}

void PlayerHealth::PayWithRedHearts(int32_t hearts, uint32_t flags)
{
    const bool boneFull = Hearts >= MaxHearts + 2 * BoneHearts - 1;
    // Keeps the hit within the red of the top bone heart: 1 half for odd Hearts, 2 for even.
    if (BoneHearts > 0 && boneFull)
        hearts = std::min(hearts, Hearts % 2 != 0 ? 1 : 2);
    if (EternalHearts > 0)
    {
        hearts = std::max(0, hearts - EternalHearts);
        EternalHearts = 0;
    }
    AddHearts(-hearts);
    if ((flags & kHitRedHearts) == 0 && hearts > 0 && Hearts < MaxHearts)
        Floor().RecordRedHeartDamage();
}
