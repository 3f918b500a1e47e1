#include "player/Entity_Player.h"

#include <algorithm>

#include "Math/Random.h"
#include "Math/SaturatingAdd.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kHeartLimit = 24;
// Far past any heart count: what a script asks beyond it changes nothing but could overflow the
// sums and the products (three flies per two soul halves) that follow.
constexpr int32_t kHeartAmountLimit = 1000;
constexpr int32_t kSmallHeartLimit = 12;
// Containers above this many halves earn an achievement, as do this many soul halves.
constexpr int32_t kManyContainersHalves = 14;
constexpr int32_t kManySoulHalves = 8;
// Without the coin-heart item the coin-health type keeps at most this many container halves.
constexpr int32_t kCoinHealthMaxHalves = 4;
constexpr uint32_t kDamageCacheFlag = 0x1;

// The golden hearts' break: particles, coins and a freeze of the enemies close by.
constexpr int32_t kGoldParticleCount = 10;
constexpr float kGoldParticleBaseSpeed = 8.0f;
constexpr float kGoldParticleSpeedSpread = 12.0f;
constexpr int32_t kGoldCoinsBase = 3;
constexpr uint32_t kGoldCoinsSpread = 6;
constexpr float kGoldCoinReachBase = 0.33f;
constexpr float kGoldCoinReachSpread = 0.66f;
constexpr float kGoldFreezeRadius = 80.0f;
constexpr int32_t kGoldFreezeFrames = 180;
constexpr uint64_t kGoldTintEntityFlag = 1024;
constexpr int32_t kGoldTintFrames = 15;
constexpr int32_t kGoldTintPriority = 255;
constexpr const char* kGoldBreakSprite = "gfx/293.000_WaveBossCoins.anm2";

int32_t HeartAmount(int32_t amount)
{
    return std::clamp(amount, -kHeartAmountLimit, kHeartAmountLimit);
}

} // namespace

const ItemConfig* Entity_Player::Items() const
{
    return m_itemConfig != nullptr ? m_itemConfig : Run::ItemConfiguration();
}

int32_t Entity_Player::GetHeartLimit() const
{
    const bool small = Variant == PlayerCoopBaby || PlayerType == PlayerTypeBoneHalf || PlayerType == PlayerTypeSoulHalf;
    return small ? kSmallHeartLimit : kHeartLimit;
}

int32_t Entity_Player::GetEffectiveMaxHearts() const
{
    const bool boneless =
        PlayerType == PlayerTypeSoulOnly || PlayerType == PlayerTypeGhost || PlayerType == PlayerTypeSoulHalf;
    return Health.MaxHearts + (boneless ? 0 : 2 * Health.BoneHearts);
}

void Entity_Player::ReevaluateHeartDamage()
{
    if (!HasCollectible(CollectibleHeartsDamage))
        return;
    Stats.CacheFlags |= kDamageCacheFlag;
    EvaluateItems();
}

void Entity_Player::AddMaxHearts(int32_t amount, bool ignoreCap)
{
    amount = HeartAmount(amount);
    if (PlayerType == PlayerTypeGhost)
        return;
    if (PlayerType == PlayerTypeSoulOnly || PlayerType == PlayerTypeSoulHalf)
        return AddSoulHearts(amount);
    if (PlayerType == PlayerTypeBoneHalf)
        return AddBoneHearts(amount / 2);
    int32_t limit = GetHeartLimit();
    if (PlayerType == PlayerTypeCoinHealth)
        limit = !HasCollectible(CollectibleCoinHearts) ? kCoinHealthMaxHalves : ignoreCap ? limit : Health.MaxHearts;
    Health.MaxHearts = std::clamp(Health.MaxHearts + amount, 0, limit);
    const int32_t effective = GetEffectiveMaxHearts();
    if (Health.SoulHearts + effective > limit)
        Health.SoulHearts = std::max(limit - effective, 0);
    Health.Hearts = std::min(Health.Hearts, effective);
    if (Health.MaxHearts >= kManyContainersHalves)
        Run::UnlockAchievement(AchievementManyContainers);
    Health.NormaliseBlackHearts();
    ReevaluateHeartDamage();
    SpawnWaveBossCoins();
    Health.NormaliseBoneHearts(GetHeartLimit());
}

void Entity_Player::AddHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    if (PlayerType == PlayerTypeSoulOnly || PlayerType == PlayerTypeGhost)
        return;
    if (PlayerType == PlayerTypeSoulHalf && SubPlayer != nullptr)
        return SubPlayer->AddHearts(amount);
    if (PlayerType == PlayerTypeCoinHealth && amount % 2 != 0)
        amount += amount > 0 ? 1 : -1;
    Health.Hearts = std::clamp(Health.Hearts + amount, 0, Health.MaxHearts + 2 * Health.BoneHearts);
    ReevaluateHeartDamage();
    SpawnWaveBossCoins();
    Health.NormaliseBoneHearts(GetHeartLimit());
}

void Entity_Player::AddEternalHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    if (PlayerType == PlayerTypeGhost || PlayerType == PlayerTypeCoinHealth)
        return;
    Health.EternalHearts = std::max(Health.EternalHearts + amount, 0);
    if (Health.EternalHearts <= 1)
        return;
    Feedback().ReplayItemOverlay();
    const int32_t pairs = Health.EternalHearts - Health.EternalHearts % 2;
    AddMaxHearts(pairs, false);
    if (CurrentStepFacts().Challenge != ChallengeNoItemHearts)
        AddHearts(pairs);
    Health.EternalHearts %= 2;
}

void Entity_Player::AddSoulHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    if (PlayerType == PlayerTypeGhost)
    {
        if (amount > 0)
            Health.SoulHearts = 1;
        return;
    }
    if (PlayerType == PlayerTypeCoinHealth)
    {
        AddBlueFlies((3 * amount + 1) / 2, Position, nullptr);
        return;
    }
    if (PlayerType == PlayerTypeBoneHalf)
    {
        if (SubPlayer != nullptr)
            SubPlayer->AddSoulHearts(amount);
        return;
    }
    const int32_t limit = GetHeartLimit();
    const int32_t containers = Health.MaxHearts + 2 * Health.BoneHearts;
    Health.SoulHearts = std::max(Health.SoulHearts + amount, 0);
    if (Health.SoulHearts + containers > limit)
        Health.SoulHearts = limit - containers;
    if (Health.SoulHearts >= kManySoulHalves)
        Run::UnlockAchievement(AchievementManySoulHearts);
    Health.NormaliseBlackHearts();
    SpawnWaveBossCoins();
    Health.NormaliseBoneHearts(limit);
}

void Entity_Player::AddBlackHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    if (PlayerType == PlayerTypeGhost)
        return;
    if (PlayerType == PlayerTypeBoneHalf)
    {
        if (SubPlayer != nullptr)
            SubPlayer->AddBlackHearts(amount);
        return;
    }
    if (PlayerType == PlayerTypeCoinHealth)
    {
        AddBlueFlies((4 * amount + 1) / 2, Position, nullptr);
        return;
    }
    Health.MarkBlackHearts(amount, GetHeartLimit());
    AddSoulHearts(amount);
    SpawnWaveBossCoins();
    Health.NormaliseBoneHearts(GetHeartLimit());
}

void Entity_Player::RemoveBlackHeart(int32_t half)
{
    Health.RemoveBlackHeart(half);
    SpawnWaveBossCoins();
    Health.NormaliseBoneHearts(GetHeartLimit());
}

void Entity_Player::AddBoneHearts(int32_t amount)
{
    amount = HeartAmount(amount);
    if (PlayerType == PlayerTypeGhost)
        return;
    if (PlayerType == PlayerTypeCoinHealth)
    {
        if (amount >= 1)
            AddBlueFlies(2 * amount, Position, nullptr);
        return;
    }
    if (PlayerType == PlayerTypeSoulHalf)
    {
        if (SubPlayer != nullptr)
            SubPlayer->AddBoneHearts(amount);
        return;
    }
    if (amount < 0)
    {
        Health.BoneHearts = std::max(Health.BoneHearts + amount, 0);
        Health.Hearts = std::min(Health.Hearts, GetEffectiveMaxHearts());
        Health.NormaliseBoneHearts(GetHeartLimit());
        return;
    }
    Health.AddBoneHeartSlots(amount, GetHeartLimit());
}

void Entity_Player::AddGoldenHearts(int32_t amount)
{
    Health.GoldenHearts = std::clamp(ZIRK::Math::SaturatingAdd(Health.GoldenHearts, amount), 0, Health.FilledSlots());
    SpawnWaveBossCoins();
}

void Entity_Player::SetFullHearts()
{
    Health.Hearts = GetEffectiveMaxHearts();
    ReevaluateHeartDamage();
    SpawnWaveBossCoins();
    Health.NormaliseBoneHearts(GetHeartLimit());
}

void Entity_Player::AddJarHearts(int32_t amount)
{
    Health.JarHearts = std::clamp(ZIRK::Math::SaturatingAdd(Health.JarHearts, amount), 0, PlayerHealth::kMaxJarHearts);
    Actives.RefreshRequested = true;
    Feedback().RequestHudRefresh();
}

void Entity_Player::AddJarFlies(int32_t amount)
{
    JarFlies = std::clamp(ZIRK::Math::SaturatingAdd(JarFlies, amount), 0, kMaxJarFlies);
    Actives.RefreshRequested = true;
    Feedback().RequestHudRefresh();
}

bool Entity_Player::HasFullHearts() const
{
    return Health.Hearts >= GetEffectiveMaxHearts();
}

bool Entity_Player::HasFullHeartsAndSoulHearts() const
{
    return Health.Hearts + Health.SoulHearts >= Health.MaxHearts;
}

bool Entity_Player::CanPickRedHearts() const
{
    if (PlayerType == PlayerTypeSoulHalf && SubPlayer != nullptr)
        return !SubPlayer->HasFullHearts();
    return Health.Hearts < GetEffectiveMaxHearts();
}

bool Entity_Player::CanPickSoulHearts() const
{
    if (PlayerType == PlayerTypeBoneHalf)
        return SubPlayer != nullptr && SubPlayer->CanPickSoulHearts();
    const bool small = Variant == PlayerCoopBaby || PlayerType == PlayerTypeSoulHalf;
    return Health.MaxHearts + Health.SoulHearts + 2 * Health.BoneHearts < (small ? kSmallHeartLimit : kHeartLimit);
}

bool Entity_Player::CanPickBlackHearts() const
{
    if (PlayerType == PlayerTypeBoneHalf)
        return SubPlayer != nullptr && SubPlayer->CanPickBlackHearts();
    return CanPickSoulHearts() || Health.HasUnblackenedSoulHeart();
}

bool Entity_Player::CanPickBoneHearts() const
{
    if (PlayerType == PlayerTypeSoulHalf && SubPlayer != nullptr)
        return SubPlayer->CanPickBoneHearts();
    if (PlayerType == PlayerTypeGhost || PlayerType == PlayerTypeSoulHalf)
        return false;
    const bool small = Variant == PlayerCoopBaby || PlayerType == PlayerTypeBoneHalf;
    const int32_t limit = small ? kSmallHeartLimit : kHeartLimit;
    return (Health.MaxHearts + 1 + Health.SoulHearts + 2 * Health.BoneHearts) >> 1 < limit / 2;
}

bool Entity_Player::CanPickGoldenHearts() const
{
    return Health.GoldenHearts < Health.FilledSlots();
}

int32_t Entity_Player::GetExtraLives() const
{
    int32_t lives = PlayerType == PlayerTypeExtraLife ? 1 : 0;
    for (int32_t id : kExtraLifeCollectibles)
        lives += Inventory.CollectibleNum[id];
    return lives;
}

bool Entity_Player::CanPickupItem() const
{
    const std::string_view body = GetSprite().MainAnimation.GetName();
    if ((ExtraAnimOnBody || ExtraAnimOnCopy) && body != "Hit" && !IsHoldingItem())
        return false;
    return !IsDead() && body != "Death" && PickupBlockTimer < 1;
}

void Entity_Player::SpawnWaveBossCoins()
{
    if (IsDead())
        return;
    // The count is kept while no golden heart is held too, so that a new one does not crumble
    // for slots lost before it came.
    const int32_t filled = Health.FilledSlots();
    if (Health.GoldenHearts > 0 && filled < Health.GoldenHeartsShown)
        BreakGoldenHearts(Health.GoldenHeartsShown - filled);
    Health.GoldenHeartsShown = filled;
}

void Entity_Player::BreakGoldenHearts(int32_t lost)
{
    RoomServices& room = ActiveRoom();
    Run::PlaySound(SoundGoldenHeartBreak, 1.0f, 2, false, 1.0f);
    if (Entity* crumble = room.Spawn(EntEffect, EffectCrumble, Position, Vector2(), this, 0, Random()))
    {
        crumble->GetSprite().Load(kGoldBreakSprite, true);
        crumble->GetSprite().Play("CrumbleNoDebris", true);
        crumble->GetSprite().Update();
    }
    Health.GoldenHearts = std::max(Health.GoldenHearts - lost, 0);
    for (int32_t heart = 0; heart < lost; ++heart)
    {
        const float speed = kGoldParticleBaseSpeed + kGoldParticleSpeedSpread * RandomFloat();
        room.SpawnParticles(Position, EffectGoldParticle, kGoldParticleCount, speed);
        const int32_t coins = kGoldCoinsBase + static_cast<int32_t>(Random() % kGoldCoinsSpread);
        for (int32_t coin = 0; coin < coins; ++coin)
        {
            const Vector2 push = RandomVector() * (kGoldCoinReachBase + kGoldCoinReachSpread * RandomFloat());
            room.Spawn(EntPickup, PickupCoin, Position + push, push, this, 0, Random());
        }
    }
    FreezeEnemiesInGold();
}

void Entity_Player::FreezeEnemiesInGold()
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    const EntityRef source = EntityRef::FromEntity(this);
    const ColorMod gold(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.9f, 0.0f);
    for (Entity* enemy :
         entities->QueryRadius(Position, kGoldFreezeRadius, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        if (!enemy->IsVulnerableEnemy())
            continue;
        // A fresh freeze holds at once, whatever status wore off just before.
        enemy->SetStatusEffectCooldown(0);
        enemy->ShareStatusWithSegments();
        enemy->AddGoldFreeze(source, kGoldFreezeFrames);
        if (enemy->HasEntityFlags(kGoldTintEntityFlag))
            enemy->SetColor(gold, kGoldTintFrames, kGoldTintPriority, true, true);
    }
}
