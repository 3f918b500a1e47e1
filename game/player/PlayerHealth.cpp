/*
 * Reads the heart counts to decide what can still be picked up and which slots are filled, and
 * keeps the two bit masks in line with those counts. Halves become slots by rounding up, so a lone
 * half takes a whole slot. For the split character's halves, some checks are answered by the
 * linked player's hearts. MarkBlackHearts must run before the soul count grows, while the
 * normalise methods run after a count has changed.
 */
#include "player/PlayerHealth.h"

#include <algorithm>
#include <bit>

#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"

namespace {

constexpr int32_t kHeartLimit = 24;
constexpr int32_t kSmallHeartLimit = 12;

// The masks hold 32 hearts; marks beyond them are dropped instead of shifting past the word.
constexpr int32_t kMaskBits = 32;

bool TestBit(uint32_t mask, int32_t bit)
{
    return bit >= 0 && bit < kMaskBits && ((mask >> bit) & 1u) != 0;
}

void SetBit(uint32_t& mask, int32_t bit)
{
    if (bit >= 0 && bit < kMaskBits)
        mask |= 1u << bit;
}

void ClearBit(uint32_t& mask, int32_t bit)
{
    if (bit >= 0 && bit < kMaskBits)
        mask &= ~(1u << bit);
}

// The bits at index and above.
uint32_t BitsFrom(int32_t index)
{
    // Both ends are handled apart because shifting a 32-bit word by 32 is undefined. BitsFrom(3)
    // is every bit except 0, 1 and 2.
    return index <= 0 ? ~0u : index >= kMaskBits ? 0u : ~0u << index;
}

int32_t HalvesToSlots(int32_t halves)
{
    return (halves + 1) / 2;
}

} // namespace

// Assigning a fresh object resets every other field to its default, the jar and golden hearts
// included.
void PlayerHealth::Clear()
{
    *this = PlayerHealth(Owner);
}

int32_t PlayerHealth::Type() const
{
    return Owner != nullptr ? Owner->GetPlayerType() : 0;
}

bool PlayerHealth::IsCoopBaby() const
{
    return Owner != nullptr && Owner->Variant == PlayerCoopBaby;
}

bool PlayerHealth::Holds(int32_t collectible) const
{
    return Owner != nullptr && Owner->GetInventory().HasCollectible(collectible);
}

PlayerHealth* PlayerHealth::SubHealth() const
{
    return Owner != nullptr ? Owner->SubPlayerHealth() : nullptr;
}

int32_t PlayerHealth::GetHeartLimit() const
{
    const int32_t type = Type();
    const bool small = IsCoopBaby() || type == PlayerTypeBoneHalf || type == PlayerTypeSoulHalf;
    return small ? kSmallHeartLimit : kHeartLimit;
}

int32_t PlayerHealth::GetEffectiveMaxHearts() const
{
    const int32_t type = Type();
    const bool boneless = type == PlayerTypeSoulOnly || type == PlayerTypeGhost || type == PlayerTypeSoulHalf;
    // A bone heart holds two red halves, so 6 container halves and 2 bone hearts give 10.
    return MaxHearts + (boneless ? 0 : 2 * BoneHearts);
}

bool PlayerHealth::HasFullHearts() const
{
    return Hearts >= GetEffectiveMaxHearts();
}

bool PlayerHealth::HasFullHeartsAndSoulHearts() const
{
    // Soul halves make up for missing red ones: 4 red and 2 soul halves fill 6 container halves.
    return Hearts + SoulHearts >= MaxHearts;
}

bool PlayerHealth::CanPickRedHearts() const
{
    if (Type() == PlayerTypeSoulHalf)
        if (const PlayerHealth* sub = SubHealth())
            return !sub->HasFullHearts();
    return Hearts < GetEffectiveMaxHearts();
}

bool PlayerHealth::CanPickSoulHearts() const
{
    if (Type() == PlayerTypeBoneHalf)
    {
        const PlayerHealth* sub = SubHealth();
        // Without a linked player there is nowhere to put soul hearts, so none can be picked up.
        return sub != nullptr && sub->CanPickSoulHearts();
    }
    const bool small = IsCoopBaby() || Type() == PlayerTypeSoulHalf;
    // One free half is enough: with a limit of 24, 20 container and 3 soul halves still leave
    // room.
    return MaxHearts + SoulHearts + 2 * BoneHearts < (small ? kSmallHeartLimit : kHeartLimit);
}

bool PlayerHealth::CanPickBlackHearts() const
{
    if (Type() == PlayerTypeBoneHalf)
    {
        const PlayerHealth* sub = SubHealth();
        return sub != nullptr && sub->CanPickBlackHearts();
    }
    // Even with no room left, a black heart is of use while a soul heart can be turned black.
    return CanPickSoulHearts() || HasUnblackenedSoulHeart();
}

bool PlayerHealth::CanPickBoneHearts() const
{
    const int32_t type = Type();
    if (type == PlayerTypeSoulHalf)
        if (const PlayerHealth* sub = SubHealth())
            return sub->CanPickBoneHearts();
    // The soul half gets this far only when it has no linked hearts to ask.
    if (type == PlayerTypeGhost || type == PlayerTypeSoulHalf)
        return false;
    const bool small = IsCoopBaby() || type == PlayerTypeBoneHalf;
    const int32_t limit = small ? kSmallHeartLimit : kHeartLimit;
    // A bone heart needs a whole slot, so the used halves are rounded up: 20 container and 3 soul
    // halves fill all 12 slots of a limit of 24.
    return (MaxHearts + 1 + SoulHearts + 2 * BoneHearts) >> 1 < limit / 2;
}

bool PlayerHealth::CanPickGoldenHearts() const
{
    return GoldenHearts < FilledSlots();
}

bool PlayerHealth::IsBlackHeart(int32_t half) const
{
    return half >= 1 && half <= SoulHearts && half % 2 == 1 && TestBit(BlackHearts, (half - 1) / 2);
}

bool PlayerHealth::IsBoneHeart(int32_t slot) const
{
    return BoneHearts > 0 && TestBit(BoneHeartMask, slot);
}

int32_t PlayerHealth::FilledSlots() const
{
    // Red halves beyond the containers sit in bone hearts, which are counted on their own, so the
    // minimum avoids counting them twice. 8 red over 6 container halves, 3 soul halves and 1 bone
    // heart give 3 + 2 + 1 = 6.
    return HalvesToSlots(std::min(Hearts, MaxHearts)) + HalvesToSlots(SoulHearts) + BoneHearts;
}

void PlayerHealth::ClearBlackMark(int32_t half)
{
    if (half >= 0 && half <= SoulHearts)
        ClearBit(BlackHearts, half / 2);
}

void PlayerHealth::MarkBlackHearts(int32_t amount, int32_t limit)
{
    const int32_t rounded = SoulHearts + SoulHearts % 2;
    if (MaxHearts + 2 * BoneHearts + rounded < limit - 1)
    {
        const bool amountOdd = amount % 2 != 0;
        const bool soulOdd = SoulHearts % 2 != 0;
        // The range covers the hearts the new halves will touch. From 3 soul halves, adding 2
        // marks bit 2 only; adding 1 completes the second heart and marks bit 1. From 4, adding 1
        // opens a third heart, so high rounds up and bit 2 is marked.
        const int32_t high = (rounded + amount + (amountOdd && !soulOdd ? 1 : 0)) / 2;
        const int32_t low = (rounded + (amountOdd && soulOdd ? -1 : 0)) / 2;
        for (int32_t bit = low; bit < high; ++bit)
            SetBit(BlackHearts, bit);
        return;
    }
    int32_t blackened = 0;
    // Each heart turned black uses up two halves of the amount, so an amount of 3 blackens two
    // hearts if that many are left.
    for (int32_t half = rounded - 1; half > 0 && blackened < amount; half -= 2)
    {
        if (IsBlackHeart(half))
            continue;
        SetBit(BlackHearts, (half - 1) / 2);
        blackened += 2;
    }
}

void PlayerHealth::NormaliseBlackHearts()
{
    if (SoulHearts <= 0)
    {
        BlackHearts = 0;
        return;
    }
    const int32_t slots = HalvesToSlots(SoulHearts);
    // With 5 soul halves there are 3 slots. If bits 2 and 3 are set, bit 3 is dropped and counted,
    // bit 2 is already black, and the mark lands on bit 1. Marks that find no free heart
    // disappear.
    int32_t moved = std::popcount(BlackHearts & BitsFrom(slots));
    BlackHearts &= ~BitsFrom(slots);
    for (int32_t half = 2 * slots - 1; half > 0 && moved > 0; half -= 2)
    {
        if (TestBit(BlackHearts, (half - 1) / 2))
            continue;
        SetBit(BlackHearts, (half - 1) / 2);
        --moved;
    }
}

void PlayerHealth::NormaliseBoneHearts(int32_t limit)
{
    // Bone hearts give way to containers and soul hearts: with a limit of 24, 18 container and 3
    // soul halves take 11 slots and leave one.
    BoneHearts = std::min(BoneHearts, limit / 2 - ((MaxHearts + 1 + SoulHearts) >> 1));
    if (BoneHearts <= 0)
    {
        BoneHearts = 0;
        BoneHeartMask = 0;
        return;
    }
    const int32_t total = HalvesToSlots(SoulHearts) + BoneHearts;
    BoneHeartMask &= ~BitsFrom(total);
    int32_t marked = std::popcount(BoneHeartMask);
    // Missing marks are filled in from the top: with 4 soul halves, 2 bone hearts and an empty
    // mask, slots 3 and 2 are marked.
    for (int32_t slot = total - 1; slot >= 0 && marked < BoneHearts; --slot)
    {
        if (TestBit(BoneHeartMask, slot))
            continue;
        SetBit(BoneHeartMask, slot);
        ++marked;
    }
}

void PlayerHealth::AddBoneHeartSlots(int32_t amount, int32_t limit)
{
    const int32_t room = limit / 2 - ((MaxHearts + 2 * BoneHearts + 1 + SoulHearts) >> 1);
    const int32_t added = std::min(amount, room);
    if (added <= 0)
        return;
    // With 3 soul halves and 1 bone heart the first new slot is 3, so adding two sets bits 3 and
    // 4.
    const int32_t first = HalvesToSlots(SoulHearts) + BoneHearts;
    for (int32_t slot = first; slot < first + added; ++slot)
        SetBit(BoneHeartMask, slot);
    BoneHearts += added;
}

bool PlayerHealth::HasUnblackenedSoulHeart() const
{
    if (SoulHearts <= 1)
        return false;
    // A trailing single half is not looked at: with 3 soul halves only the first heart decides.
    for (int32_t half = 1; half < SoulHearts; half += 2)
        if (!IsBlackHeart(half))
            return true;
    return false;
}
