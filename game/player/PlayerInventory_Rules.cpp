/*
 * Applies rules that read the holdings without changing them: the copy total, the run's history
 * entry, the set achievements and which trinkets are stuck in place. AddTrinket runs
 * CheckCollectibleAchievements after its slot step, so the sums already include the new trinket.
 * IsTrinketBound decides what DropTrinket may pick, while CanHoldTrinket decides whether a new
 * trinket may come in; both can depend on the current challenge and daily date.
 */
#include "player/PlayerInventory.h"

#include <initializer_list>
#include <iterator>
#include <numeric>

#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/TrinketIds.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemHistory.h"
#include "player/PlayerView.h"

namespace {

// Sums of copies held that earn an achievement: the items counted and the total needed.
struct SetAchievement
{
    int32_t Achievement;
    int32_t Needed;
    // A view only: copying the struct does not copy the ids.
    std::initializer_list<int32_t> Items;
};

// The ids index CollectibleNum without a check, so each must stay below kCollectibleCount. The set
// that takes the extra item must stay first.
const SetAchievement kSetAchievements[] = {
    {31, 2, {4, 42, 38}},
    {146, 2, {70, 13, 14, 240, 143}},
    {35, 3, {41, 39, 29, 552, 114, 31, 355, 195, 139, 30, 508, 199, 217, 102, 228, 439, 200}},
    {369, 2, {524, 395, 68, 152, 244}},
};
constexpr int32_t kSetWithTrinketsItems[] = {116, 63, 356};
constexpr int32_t kSetWithTrinketsTrinkets[] = {3, 72};
constexpr int32_t kSetWithTrinketsNeeded = 3;

} // namespace

int32_t PlayerInventory::CollectibleCount() const
{
    return std::accumulate(std::begin(CollectibleNum), std::end(CollectibleNum), 0);
}

bool PlayerInventory::RecordInHistory(int32_t id)
{
    ItemHistory* history = Pools().RunItemHistory();
    // Without a history the answer is false, the same as for an item not taken before.
    if (history == nullptr)
        return false;
    const StepFacts facts = CurrentStepFacts();
    ItemHistoryEntry entry;
    entry.Time = facts.FrameCount;
    entry.ItemID = id;
    entry.LevelStage = facts.Stage;
    entry.StageType = facts.StageType;
    entry.RoomType = ActiveRoom().RoomType();
    entry.ItemPoolType = Pools().LastItemPoolType();
    return history->Add(entry);
}

void PlayerInventory::CheckCollectibleAchievements(const PlayerView& player) const
{
    // Copies are summed, not distinct items: two copies of item 4 alone reach the first set's
    // total of 2. An item that is merely lent adds nothing, since only CollectibleNum is read.
    const auto copies = [this](std::initializer_list<int32_t> ids) {
        int32_t sum = 0;
        for (int32_t id : ids)
            sum += CollectibleNum[id];
        return sum;
    };
    bool first = true;
    for (const SetAchievement& set : kSetAchievements)
    {
        // The first set also counts one for holding any copy of this item.
        const int32_t extra = first && CollectibleNum[CollectibleManyLives] > 0 ? 1 : 0;
        first = false;
        if (copies(set.Items) + extra >= set.Needed)
            Run::UnlockAchievement(set.Achievement);
    }
    int32_t withTrinkets = 0;
    for (int32_t id : kSetWithTrinketsItems)
        withTrinkets += CollectibleNum[id];
    // HasTrinket accepts lent trinkets too and adds one for each id: one copy of 116 and both
    // trinkets make the 3 needed.
    for (int32_t trinket : kSetWithTrinketsTrinkets)
        withTrinkets += player.GetInventory().HasTrinket(trinket) ? 1 : 0;
    if (withTrinkets >= kSetWithTrinketsNeeded)
        Run::UnlockAchievement(AchievementSetWithTrinkets);
    player.CheckTearRateAchievement();
}

bool PlayerInventory::IsTrinketBound(int32_t id)
{
    const int32_t challenge = CurrentStepFacts().Challenge;
    // CanHoldTrinket spells out the same cases for the first slot, so a newly bound trinket has to
    // be added in both places.
    return id == TrinketBound || (id == TrinketCycle && challenge == ChallengeCycleBound) ||
           (id == TrinketDateBound && RunState().DailySpecialDate() == DateBoundTrinket);
}

bool PlayerInventory::CanHoldTrinket(const PlayerView& player, int32_t id) const
{
    const PlayerInventory& own = player.GetInventory();
    if (own.HasCollectible(CollectibleSecondTrinketA) || own.HasCollectible(CollectibleSecondTrinketB))
        return true;
    // Without a second-slot item the first slot is the sole usable one, so it alone decides.
    const int32_t held = Trinkets[0];
    if (held == TrinketBound && id != TrinketFreesBound)
        return false;
    // The incoming id makes no difference for these two; TrinketFreesBound releases TrinketBound
    // alone.
    return !(held == TrinketCycle && CurrentStepFacts().Challenge == ChallengeCycleBound) &&
           !(held == TrinketDateBound && RunState().DailySpecialDate() == DateBoundTrinket);
}
