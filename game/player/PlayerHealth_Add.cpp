/*
 * Changes the heart counts, with negative amounts taking hearts away. Each adder first clamps the
 * amount, then lets the player type refuse it, turn it into another kind or into flies, or pass it
 * to the linked player; what remains changes the counts here. Changed counts are then fitted under
 * the limit and the masks brought back in line. Adders call one another, so containers must grow
 * before the red hearts that fill them, and black marks must be set before their soul halves
 * arrive.
 */
#include "player/PlayerHealth.h"

#include <algorithm>

#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "player/PlayerStats.h"
#include "player/PlayerView.h"

namespace {

// Far past any heart count: what a script asks beyond it changes nothing but could overflow the
// sums and the products (three flies per two soul halves) that follow.
constexpr int32_t kHeartAmountLimit = 1000;
// Containers above this many halves earn an achievement, as do this many soul halves.
constexpr int32_t kManyContainersHalves = 14;
constexpr int32_t kManySoulHalves = 8;
// Without the coin-heart item the coin-health type keeps at most this many container halves.
constexpr int32_t kCoinHealthMaxHalves = 4;

int32_t HeartAmount(int32_t amount)
{
    return std::clamp(amount, -kHeartAmountLimit, kHeartAmountLimit);
}

} // namespace

// The coin-health type exists only with an owner, so its branches below reach the owner freely.
void PlayerHealth::ReevaluateHeartDamage()
{
    // Holds is true only with an owner, so Owner can be used below without a test.
    if (!Holds(CollectibleHeartsDamage))
        return;
    // The damage flag is raised before the evaluation, so that this run takes it into account.
    Owner->AddCacheFlags(CacheDamage);
    Owner->EvaluateItems();
}

void PlayerHealth::AddMaxHearts(int32_t amount, bool ignoreCap)
{
    amount = HeartAmount(amount);
    const int32_t type = Type();
    if (type == PlayerTypeGhost)
        return;
    if (type == PlayerTypeSoulOnly || type == PlayerTypeSoulHalf)
        return AddSoulHearts(amount);
    // Two container halves make one bone heart, and an odd half is dropped: 3 gives 1.
    if (type == PlayerTypeBoneHalf)
        return AddBoneHearts(amount / 2);
    int32_t limit = GetHeartLimit();
    // With the coin-heart item and no ignoreCap, the limit is the present count, so containers can
    // be lost but not gained.
    if (type == PlayerTypeCoinHealth)
        limit = !Holds(CollectibleCoinHearts) ? kCoinHealthMaxHalves : ignoreCap ? limit : MaxHearts;
    MaxHearts = std::clamp(MaxHearts + amount, 0, limit);
    const int32_t effective = GetEffectiveMaxHearts();
    // Containers push soul hearts out: at a limit of 24 without bone hearts, growing from 20 to 22
    // container halves cuts 4 soul halves to 2.
    if (SoulHearts + effective > limit)
        SoulHearts = std::max(limit - effective, 0);
    Hearts = std::min(Hearts, effective);
    if (MaxHearts >= kManyContainersHalves)
        Run::UnlockAchievement(AchievementManyContainers);
    // Runs after the soul hearts were cut, so marks above the new top move down instead of being
    // left there.
    NormaliseBlackHearts();
    ReevaluateHeartDamage();
    SpawnWaveBossCoins();
    // Takes the full limit again, because the local one may have been lowered by the coin rule.
    NormaliseBoneHearts(GetHeartLimit());
}

void PlayerHealth::AddHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    const int32_t type = Type();
    if (type == PlayerTypeSoulOnly || type == PlayerTypeGhost)
        return;
    // Without a linked player the soul half falls through and changes its own red hearts.
    if (type == PlayerTypeSoulHalf)
        if (PlayerHealth* sub = SubHealth())
            return sub->AddHearts(amount);
    // This type's red hearts change in whole hearts, so odd amounts grow away from zero: 1 becomes
    // 2 and -1 becomes -2.
    if (type == PlayerTypeCoinHealth && amount % 2 != 0)
        amount += amount > 0 ? 1 : -1;
    Hearts = std::clamp(Hearts + amount, 0, MaxHearts + 2 * BoneHearts);
    ReevaluateHeartDamage();
    SpawnWaveBossCoins();
    NormaliseBoneHearts(GetHeartLimit());
}

void PlayerHealth::AddEternalHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    if (Type() == PlayerTypeGhost || Type() == PlayerTypeCoinHealth)
        return;
    EternalHearts = std::max(EternalHearts + amount, 0);
    if (EternalHearts <= 1)
        return;
    Feedback().ReplayItemOverlay();
    // Two eternal hearts make one container: with 3 held, pairs is 2 and one stays behind.
    const int32_t pairs = EternalHearts - EternalHearts % 2;
    // Containers come first, since AddHearts caps the red hearts at what the containers and bone
    // hearts can hold. In the challenge tested below, the new container stays empty.
    AddMaxHearts(pairs, false);
    if (CurrentStepFacts().Challenge != ChallengeNoItemHearts)
        AddHearts(pairs);
    EternalHearts %= 2;
}

void PlayerHealth::AddSoulHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    const int32_t type = Type();
    if (type == PlayerTypeGhost)
    {
        // Any gain sets the count to one half, however large it is, and a loss is ignored.
        if (amount > 0)
            SoulHearts = 1;
        return;
    }
    if (type == PlayerTypeCoinHealth)
    {
        // Three flies for two halves, rounded up: 1 half gives 2 flies and 2 halves give 3.
        Owner->AddBlueFliesAt((3 * amount + 1) / 2, Owner->Position, nullptr);
        return;
    }
    if (type == PlayerTypeBoneHalf)
    {
        if (PlayerHealth* sub = SubHealth())
            sub->AddSoulHearts(amount);
        return;
    }
    const int32_t limit = GetHeartLimit();
    const int32_t containers = MaxHearts + 2 * BoneHearts;
    SoulHearts = std::max(SoulHearts + amount, 0);
    // What does not fit beside the containers and bone hearts is dropped.
    if (SoulHearts + containers > limit)
        SoulHearts = limit - containers;
    if (SoulHearts >= kManySoulHalves)
        Run::UnlockAchievement(AchievementManySoulHearts);
    NormaliseBlackHearts();
    SpawnWaveBossCoins();
    NormaliseBoneHearts(limit);
}

void PlayerHealth::AddBlackHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    const int32_t type = Type();
    if (type == PlayerTypeGhost)
        return;
    if (type == PlayerTypeBoneHalf)
    {
        if (PlayerHealth* sub = SubHealth())
            sub->AddBlackHearts(amount);
        return;
    }
    if (type == PlayerTypeCoinHealth)
    {
        // Two flies for each half, so 3 halves give 6.
        Owner->AddBlueFliesAt((4 * amount + 1) / 2, Owner->Position, nullptr);
        return;
    }
    // Marking reads the old soul count to find where the new halves will land, so it has to come
    // before the add. At a full limit it blackens hearts already held, and the add is then cut
    // back to the limit.
    MarkBlackHearts(amount, GetHeartLimit());
    AddSoulHearts(amount);
    SpawnWaveBossCoins();
    NormaliseBoneHearts(GetHeartLimit());
}

void PlayerHealth::RemoveBlackHeart(int32_t half)
{
    ClearBlackMark(half);
    SpawnWaveBossCoins();
    NormaliseBoneHearts(GetHeartLimit());
}

void PlayerHealth::AddBoneHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    const int32_t type = Type();
    if (type == PlayerTypeGhost)
        return;
    if (type == PlayerTypeCoinHealth)
    {
        if (amount >= 1)
            Owner->AddBlueFliesAt(2 * amount, Owner->Position, nullptr);
        return;
    }
    if (type == PlayerTypeSoulHalf)
    {
        if (PlayerHealth* sub = SubHealth())
            sub->AddBoneHearts(amount);
        return;
    }
    if (amount < 0)
    {
        // The bone hearts go first, so the lower maximum then takes away the red halves they held.
        BoneHearts = std::max(BoneHearts + amount, 0);
        Hearts = std::min(Hearts, GetEffectiveMaxHearts());
        NormaliseBoneHearts(GetHeartLimit());
        return;
    }
    // A gain is already limited to the free room and marks its own slots, so it needs no
    // normalising.
    AddBoneHeartSlots(amount, GetHeartLimit());
}

void PlayerHealth::ClearRedHearts()
{
    Hearts = MaxHearts = 0;
    if (PlayerHealth* sub = SubHealth())
        sub->Hearts = sub->MaxHearts = 0;
}

void PlayerHealth::ClearOtherHearts()
{
    // The masks are cleared along with the counts, so hearts gained later do not inherit old black
    // or bone marks.
    SoulHearts = 0;
    BlackHearts = 0;
    EternalHearts = 0;
    BoneHeartMask = 0;
    BoneHearts = 0;
}

void PlayerHealth::TurnEternalHeartIntoContainer()
{
    if (EternalHearts <= 0)
        return;
    // Whatever number was held, it is spent on a single container of two halves.
    EternalHearts = 0;
    Feedback().ReplayItemOverlay();
    AddMaxHearts(2, false);
    if (CurrentStepFacts().Challenge != ChallengeNoItemHearts)
        AddHearts(2);
}

void PlayerHealth::SetFullHearts()
{
    // For types that keep no red hearts in bone, the bone hearts add nothing to this maximum.
    Hearts = GetEffectiveMaxHearts();
    ReevaluateHeartDamage();
    SpawnWaveBossCoins();
    NormaliseBoneHearts(GetHeartLimit());
}
