#include "player/Entity_Player.h"

#include <algorithm>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "Math/SaturatingAdd.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"

using ZIRK::Math::Vector2;

namespace {

// Coins at which the coin-heart item gives or takes a container.
constexpr int32_t kCoinHeartThresholds[] = {25, 50, 75, 99};
constexpr int32_t kManyCoins = 55;
constexpr int32_t kManyBlueFlies = 20;
// One call spawns at most this many flies (twice that with the doubling trinket), whatever a
// script asks: the room holds far fewer.
constexpr int32_t kMaxBlueFliesAdded = 1000;
constexpr int32_t kMaxBonusFamiliars = 3;
// Spawned allies start without this entity flag.
constexpr uint64_t kAllyClearedFlag = 4;

} // namespace

void Entity_Player::AddCoins(int32_t amount)
{
    if (PlayerType == PlayerTypeCoinHealth && amount > 0)
    {
        const int32_t before = Health.Hearts;
        Health.AddHearts(amount);
        amount = std::max(amount - (Health.Hearts - before) / 2, 0);
    }
    const int32_t old = Pocket.GetNumCoins();
    Pocket.AddCoins(amount);
    const int32_t coins = Pocket.GetNumCoins();
    if (Inventory.HasCollectible(CollectibleCoinDamage))
    {
        Stats.CacheFlags |= CacheDamage;
        EvaluateItems();
    }
    if (Inventory.HasCollectible(CollectibleCoinHearts))
    {
        for (int32_t threshold : kCoinHeartThresholds)
        {
            if (coins < threshold && threshold <= old)
            {
                Health.AddMaxHearts(-2, true);
                if (Health.Hearts < 1 && Health.SoulHearts < 1 && Health.BoneHearts < 1)
                    Kill();
            }
            if (old < threshold && threshold <= coins)
                Health.AddMaxHearts(2, true);
        }
    }
    if (coins >= kManyCoins)
        Run::UnlockAchievement(AchievementManyCoins);
    Feedback().RequestHudRefresh();
}

void Entity_Player::AddBombs(int32_t amount)
{
    Pocket.AddBombs(amount);
    Feedback().RequestHudRefresh();
}

void Entity_Player::AddKeys(int32_t amount)
{
    Pocket.AddKeys(amount);
    Feedback().RequestHudRefresh();
}

void Entity_Player::AddGoldenKey()
{
    Pocket.AddGoldenKey();
    Feedback().RequestHudRefresh();
}

void Entity_Player::RemoveGoldenKey()
{
    Pocket.RemoveGoldenKey();
    Feedback().RequestHudRefresh();
}

void Entity_Player::AddGoldenBomb()
{
    Pocket.AddGoldenBomb();
    Feedback().RequestHudRefresh();
}

void Entity_Player::RemoveGoldenBomb()
{
    Pocket.RemoveGoldenBomb();
    Feedback().RequestHudRefresh();
}

bool Entity_Player::TryUseKey()
{
    if (Pocket.HasGoldenKey())
        return true;
    if (!Pocket.TryUseKey())
        return false;
    Feedback().RequestHudRefresh();
    if (Inventory.CountsAsHoldingTrinket(TrinketKeyHeals))
    {
        Health.AddHearts(1);
        Run::PlaySound(SoundKeyHeal, 1.0f, 2, false, 1.0f);
        ActiveRoom().Spawn(EntEffect, EffectHeartGlow, Position, Vector2(), this, 0, Random());
    }
    return true;
}

Entity* Entity_Player::AddBlueFlies(int32_t count, const Vector2& position, Entity* target)
{
    count = std::clamp(count, -kMaxBlueFliesAdded, kMaxBlueFliesAdded);
    if (Inventory.CountsAsHoldingTrinket(TrinketDoubleFlies))
        count *= 2;
    NumBlueFlies = ZIRK::Math::SaturatingAdd(NumBlueFlies, count);
    Entity* last = nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        Entity* fly = ActiveRoom().Spawn(EntFamiliar, FamiliarAllyFly, position, Vector2(), this, 0, Random());
        if (fly == nullptr)
            continue;
        if (target != nullptr && !target->IsDead())
            fly->SetTarget(target);
        fly->ClearEntityFlags(kAllyClearedFlag);
        last = fly;
    }
    if (NumBlueFlies >= kManyBlueFlies)
        Run::UnlockAchievement(AchievementManyBlueFlies);
    return last;
}

void Entity_Player::AddBlueSpider(const Vector2& position)
{
    ++NumBlueSpiders;
    if (Entity* spider = ActiveRoom().Spawn(EntFamiliar, FamiliarAllySpider, position, Vector2(), this, 0, Random()))
        spider->ClearEntityFlags(kAllyClearedFlag);
}

void Entity_Player::ThrowBlueSpider(const Vector2& position, const Vector2& target)
{
    ++NumBlueSpiders;
    Entity_Familiar::ThrowBlueSpider(this, position, target);
}

void Entity_Player::AddPrettyFly()
{
    ++Inventory.CollectibleNum[CollectiblePrettyFly];
    Stats.CacheFlags |= CacheFamiliars;
    EvaluateItems();
    Run::PlaySound(SoundPrettyFly, 1.0f, 2, false, 1.0f);
    Look.PlayExtraAnimation("Happy");
}

void Entity_Player::LoseEarnedOrbital()
{
    BonusFamiliars = std::max(BonusFamiliars - 1, 0);
}

void Entity_Player::AddBonusFamiliar()
{
    if (BonusFamiliars >= kMaxBonusFamiliars)
        return;
    ++BonusFamiliars;
    Stats.CacheFlags |= CacheFamiliars;
    EvaluateItems();
}

Entity* Entity_Player::SpawnItemFamiliar(const Vector2& position)
{
    return ActiveRoom().Spawn(EntFamiliar, FamiliarItemSummon, position, Vector2(), this, 0, Random());
}
