// The active item that turns the player into another player type at random.
#include <algorithm>
#include <iterator>

#include "Math/RNG.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/ActiveLateIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
#include "items/ItemHistory.h"
#include "player/PlayerStats.h"

namespace {

// The achievement each player type waits for, by type; 0 for the types always open.
constexpr int32_t kTypeAchievements[] = {0, 1, 2, 3, 209, 42, 67, 79, 80, 81, 82, 80, 108, 199, 251, 340, 390, 390};

// Fills types with the player types open in this run and returns how many there are. The caller's
// array must have room for type 0 and every type below PlayerTypeSoulHalf, and the achievement
// table must reach as far.
int32_t EligibleTypes(int32_t* types)
{
    int32_t count = 0;
    // Type 0 is entered without a check, so the list is never empty and the caller's draw has at
    // least one choice.
    types[count++] = 0;
    // The linked pair's second half is never drawn: it only exists beside its first half.
    for (int32_t type = 1; type < PlayerTypeSoulHalf; ++type)
    {
        // Type 4, for example, waits for achievement 209, the fifth entry of the table.
        const int32_t achievement = kTypeAchievements[type];
        if (achievement == 0 || Run::IsAchievementUnlocked(achievement))
            types[count++] = type;
    }
    return count;
}

// The latest collectible taken that is still held, the type changer and the active item aside,
// is given up.
void GiveUpLatestItem(Entity_Player& player)
{
    const ItemHistory* history = Pools().RunItemHistory();
    if (history == nullptr)
        return;
    const auto& entries = history->GetEntries();
    // Walks back from the last entry. Items taken but since lost fail the HasCollectible test and
    // are passed over; if nothing qualifies, the player loses nothing.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    {
        const int32_t id = entry->ItemID;
        if (id != ActiveLateTypeChanger && id != player.GetActiveItem() && player.Inventory.HasCollectible(id))
        {
            player.RemoveCollectible(id);
            // Leaving at once limits the loss to one item and avoids going on through the history
            // after a removal.
            return;
        }
    }
}

// The health the new type can hold.
void FitHealthToType(Entity_Player& player)
{
    PlayerHealth& health = player.Health;
    // Reads the type already assigned, so this must run after PlayerType has changed. Types
    // without a case keep their health as it was.
    switch (player.PlayerType)
    {
    case PlayerTypeGhost:
        health.BoneHeartMask = 0;
        health.BoneHearts = 0;
        health.BlackHearts = 0;
        health.MaxHearts = health.Hearts = 0;
        health.SoulHearts = 1;
        break;
    case PlayerTypeCoinHealth:
        player.Health.AddMaxHearts(4, false);
        health.BoneHearts = 0;
        health.BlackHearts = 0;
        health.SoulHearts = 0;
        if (health.Hearts < 1)
            player.Health.AddHearts(1);
        break;
    case PlayerTypeSoulOnly:
        health.MaxHearts = health.Hearts = 0;
        // Soul hearts already held are kept; one is added only when there are none, so the change
        // does not leave the player without health.
        if (health.SoulHearts == 0)
            player.Health.AddSoulHearts(1);
        break;
    case PlayerTypeBoneHalf:
    {
        // Taken before the containers are cleared, at two units of MaxHearts for one bone heart: 6
        // becomes 3.
        const int32_t bones = health.MaxHearts / 2;
        health.MaxHearts = 0;
        if (bones > 0)
            player.Health.AddBoneHearts(bones);
        // Clamped after the containers are exchanged, so that the limit is that of the new health
        // and not the old.
        health.Hearts = std::min(health.Hearts, player.Health.GetEffectiveMaxHearts());
        health.BlackHearts = 0;
        health.SoulHearts = 0;
        // Covers a player who came with neither a full container nor a bone heart.
        if (health.BoneHearts == 0)
            player.Health.AddBoneHearts(1);
        break;
    }
    default:
        break;
    }
}

void ReloadTypeLook(Entity_Player& player)
{
    player.CoOp.InitSubPlayer();
    player.UpdateCanShoot();
    // Without a config the sprite loaded before stays, and the steps after it still run.
    if (player.GetConfig() == nullptr)
        Log(LOG_ASSERT, "Player Config invalid!\n");
    else
        player.GetSprite().Load(player.GetConfig()->Anm2Path, false);
    player.CoOp.UpdateSkinSprite();
    player.ResetColor();
}

} // namespace

// Gives up an item, draws the new type, then brings health, looks and stats into line with it, in
// that order. The present type is not taken out of the draw, so it can come up again.
void ChangePlayerTypeAtRandom(Entity_Player& player, const ActiveUse& use)
{
    int32_t types[std::size(kTypeAchievements)];
    const int32_t count = EligibleTypes(types);
    player.Costumes.RemoveSkin();
    GiveUpLatestItem(player);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    player.PlayerType = types[rng.RandomInt(static_cast<uint32_t>(count))];
    FitHealthToType(player);
    ReloadTypeLook(player);
    // All stats are marked because any of them may depend on the type; EvaluateItems must follow
    // to work them out.
    player.Stats.CacheFlags = PlayerStats::kAllCacheFlags;
    player.EvaluateItems();
    Feedback().PlayGiantBook(ActiveLateTypeChangerBook, 0);
    PlayUseAnimation(player, use);
}
