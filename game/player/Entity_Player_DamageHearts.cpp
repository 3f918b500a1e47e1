#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "player/PlayerStats.h"
#include "weapons/Entity_Tear.h"

namespace {

constexpr uint32_t kHitRedHearts = 1u << 5;
constexpr int32_t kBoneFragmentCount = 8;
constexpr float kBoneBreakVolume = 0.7f;
constexpr float kBoneTearSpeed = 10.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// A black heart paid for by a hit reads from the book.
void AnswerBlackHeart(Entity_Player& player)
{
    Feedback().PlayGiantBook(GiantBookBlackHeart, 0);
    player.Actives.UseActiveItem(player, CollectibleBookUse, false, true, true, false);
}

// A broken bone heart throws a ring of bone tears with the bone body item.
void AnswerBoneBreak(Entity_Player& player)
{
    constexpr int32_t kBoneRingTears = 10;
    constexpr uint64_t kBoneTearFlag = TearFlagBit(TearFlagShardsOnLanding);
    if (!player.HasCollectible(CollectibleBoneBody))
        return;
    const float turn = RandomFloat();
    for (int32_t i = 0; i < kBoneRingTears; ++i)
    {
        const float angle = (static_cast<float>(i) / kBoneRingTears + turn) * 360.0f * kDegrees;
        const ZIRK::Math::Vector2 velocity(std::cos(angle) * kBoneTearSpeed, std::sin(angle) * kBoneTearSpeed);
        Entity* spawned =
            ActiveRoom().Spawn(EntTear, TearBone, player.Position, velocity, &player, 0, Random());
        if (spawned == nullptr || spawned->Type != EntTear)
            continue;
        Entity_Tear& tear = static_cast<Entity_Tear&>(*spawned);
        const Entity_Player::TearParams params =
            player.GetTearHitParams(WeaponTypeTears, 1.0f, RandomInt(2) == 0 ? -1 : 1);
        tear.SetTearFlags(params.TearFlags | kBoneTearFlag);
        tear.SetScale(std::max(0.01f, 1.355f * params.TearScale));
        tear.SetCollisionDamage(2.0f * params.TearDamage + 22.0f);
        tear.SetHeight(params.TearHeight);
        tear.SetParent(&player);
        tear.Update();
    }
    ++player.Stats.BonusTearSteps;
    player.AddCacheFlags(CacheFireDelay);
    player.EvaluateItems();
}

} // namespace

// Soul and black hearts pay first, then a bone heart breaks, then red hearts pay; an eternal
// heart soaks up what would empty the last of them.
void Entity_Player::LoseHearts(int32_t hearts, uint32_t flags)
{
    const PlayerHealth& health = Health;
    const bool redFirst = ((flags & kHitRedHearts) != 0 || HasTrinket(TrinketRedHeartsFirst)) &&
                          ((health.MaxHearts <= 0 && health.Hearts > 0) ||
                           (health.Hearts >= 2 && (hearts == 1 || health.Hearts > 2)));
    const int32_t soulHalves = SoulHalvesThatPay();
    if (soulHalves > 0 && !redFirst)
        return PayWithSoulHearts(std::min(hearts, soulHalves));
    const bool boneFull = health.Hearts >= health.MaxHearts + 2 * health.BoneHearts - 1;
    if (health.BoneHearts > 0 && !boneFull && !redFirst)
        return BreakBoneHeart(hearts, flags);
    PayWithRedHearts(hearts, flags);
}

// The soul halves above the highest bone heart: only those can pay before a bone heart breaks.
int32_t Entity_Player::SoulHalvesThatPay() const
{
    const int32_t soul = Health.SoulHearts;
    if (Health.BoneHearts <= 0)
        return soul;
    int32_t halves = 0;
    const int32_t top = (soul + 1) / 2 + Health.BoneHearts - 1;
    for (int32_t slot = top; slot >= 0 && !IsBoneHeart(slot); --slot)
        halves += slot == top && soul % 2 != 0 ? 1 : 2;
    return std::min(halves, soul);
}

void Entity_Player::PayWithSoulHearts(int32_t hearts)
{
    const int32_t soul = Health.SoulHearts;
    for (int32_t half = soul; half > soul - hearts; --half)
    {
        if (!IsBlackHeart(half))
            continue;
        RemoveBlackHeart(half);
        AnswerBlackHeart(*this);
    }
    if (Health.EternalHearts > 0 && Health.Hearts <= 0 && Health.BoneHearts <= 0 && soul - hearts <= 0)
    {
        hearts = std::max(0, hearts - Health.EternalHearts);
        Health.EternalHearts = 0;
    }
    Health.SoulHearts -= hearts;
    Health.NormaliseBlackHearts();
}

void Entity_Player::BreakBoneHeart(int32_t hearts, uint32_t flags)
{
    if (Health.EternalHearts > 0 && Health.Hearts <= 0 && Health.SoulHearts <= 0 && Health.BoneHearts <= 1)
    {
        hearts = std::max(0, hearts - Health.EternalHearts);
        Health.EternalHearts = 0;
        if (hearts == 0)
            return;
    }
    --Health.BoneHearts;
    Health.NormaliseBoneHearts(GetHeartLimit());
    if (PlayerType == PlayerTypeBoneHalf && (flags & kHitRedHearts) == 0)
        Floor().RecordRedHeartDamage();
    ActiveRoom().SpawnParticles(Position, EffectBoneFragment, kBoneFragmentCount, 2.0f + 3.0f * RandomFloat());
    Run::PlaySound(SoundBoneBreak, kBoneBreakVolume, 2, false, 1.0f + 0.2f * RandomFloat());
    AnswerBoneBreak(*this);
}

void Entity_Player::PayWithRedHearts(int32_t hearts, uint32_t flags)
{
    const bool boneFull = Health.Hearts >= Health.MaxHearts + 2 * Health.BoneHearts - 1;
    if (Health.BoneHearts > 0 && boneFull)
        hearts = std::min(hearts, Health.Hearts % 2 != 0 ? 1 : 2);
    if (Health.EternalHearts > 0)
    {
        hearts = std::max(0, hearts - Health.EternalHearts);
        Health.EternalHearts = 0;
    }
    AddHearts(-hearts);
    if ((flags & kHitRedHearts) == 0 && hearts > 0 && Health.Hearts < Health.MaxHearts)
        Floor().RecordRedHeartDamage();
}
