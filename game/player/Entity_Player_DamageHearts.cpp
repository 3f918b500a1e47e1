/*
 * Answers the loss of two special kinds of heart. A black heart shows a giant book and uses the
 * book item. A broken bone heart throws fragments and a sound and, with the bone body item, a ring
 * of tears, after which the fire delay is worked out again.
 */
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
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "player/PlayerStats.h"
#include "weapons/Entity_Tear.h"

namespace {

constexpr int32_t kBoneFragmentCount = 8;
constexpr float kBoneBreakVolume = 0.7f;
constexpr float kBoneTearSpeed = 10.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// A broken bone heart throws a ring of bone tears with the bone body item.
void AnswerBoneBreak(Entity_Player& player)
{
    constexpr int32_t kBoneRingTears = 10;
    constexpr uint64_t kBoneTearFlag = TearFlagBit(TearFlagShardsOnLanding);
    if (!player.Inventory.HasCollectible(CollectibleBoneBody))
        return;
    const float turn = RandomFloat();
    for (int32_t i = 0; i < kBoneRingTears; ++i)
    {
        // Ten tears stand 36 degrees apart, and one random turn shifts them all: at 0.05 they
        // start at 18, 54 and 90 degrees.
        const float angle = (static_cast<float>(i) / kBoneRingTears + turn) * 360.0f * kDegrees;
        const ZIRK::Math::Vector2 velocity(std::cos(angle) * kBoneTearSpeed, std::sin(angle) * kBoneTearSpeed);
        Entity* spawned =
            ActiveRoom().Spawn(EntTear, TearBone, player.Position, velocity, &player, 0, Random());
        // The type is checked before the cast; a failed spawn costs one tear, not the ring.
        if (spawned == nullptr || spawned->Type != EntTear)
            continue;
        Entity_Tear& tear = static_cast<Entity_Tear&>(*spawned);
        // Fetched per tear, so each draws its own side.
        const PlayerWeapons::TearParams params =
            player.Weapons.GetTearHitParams(WeaponTypeTears, 1.0f, RandomInt(2) == 0 ? -1 : 1);
        tear.SetTearFlags(params.TearFlags | kBoneTearFlag);
        tear.SetScale(std::max(0.01f, 1.355f * params.TearScale));
        // A TearDamage of 3.5 gives 29.
        tear.SetCollisionDamage(2.0f * params.TearDamage + 22.0f);
        tear.SetHeight(params.TearHeight);
        tear.SetParent(&player);
        tear.Update();
    }
    // The step is counted before the evaluation that reads the flagged stat.
    ++player.Stats.BonusTearSteps;
    player.AddCacheFlags(CacheFireDelay);
    player.EvaluateItems();
}

} // namespace

// A black heart paid for by a hit reads from the book.
void Entity_Player::AnswerBlackHeartPaid()
{
    Feedback().PlayGiantBook(GiantBookBlackHeart, 0);
    Actives.UseActiveItem(*this, CollectibleBookUse, false, true, true, false);
}

void Entity_Player::AnswerBoneHeartBroken()
{
    ActiveRoom().SpawnParticles(Position, EffectBoneFragment, kBoneFragmentCount, 2.0f + 3.0f * RandomFloat());
    Run::PlaySound(SoundBoneBreak, kBoneBreakVolume, 2, false, 1.0f + 0.2f * RandomFloat());
    AnswerBoneBreak(*this);
}
