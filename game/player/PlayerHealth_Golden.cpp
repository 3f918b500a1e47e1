/*
 * Keeps golden hearts in step with the filled heart slots and pays out when slots are lost.
 * AddGoldenHearts clamps the count, then SpawnWaveBossCoins compares the filled slots with
 * GoldenHeartsShown, the number seen last time, and passes any drop to BreakGoldenHearts. That
 * lowers the count, spawns particles and coins for each lost slot, and freezes enemies nearby. A
 * dead owner stops the comparison and leaves the stored number as it was.
 */
#include "player/PlayerHealth.h"

#include <algorithm>

#include "Math/Random.h"
#include "Math/SaturatingAdd.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "player/PlayerView.h"

using ZIRK::Math::Vector2;

namespace {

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

} // namespace

void PlayerHealth::AddGoldenHearts(int32_t amount)
{
    // The saturating sum cannot wrap before the clamp: 2 held plus 5 with 4 filled slots gives 4,
    // and a large negative amount gives 0. FilledSlots must not be negative, since std::clamp
    // needs its bounds in order.
    GoldenHearts = std::clamp(ZIRK::Math::SaturatingAdd(GoldenHearts, amount), 0, FilledSlots());
    SpawnWaveBossCoins();
}

void PlayerHealth::SpawnWaveBossCoins()
{
    if (Owner != nullptr && Owner->IsDead())
        return;
    // The count is kept while no golden heart is held too, so that a new one does not crumble
    // for slots lost before it came.
    const int32_t filled = FilledSlots();
    // With 5 slots seen last time and 3 filled now, 2 are lost.
    if (GoldenHearts > 0 && filled < GoldenHeartsShown)
        BreakGoldenHearts(GoldenHeartsShown - filled);
    GoldenHeartsShown = filled;
}

void PlayerHealth::BreakGoldenHearts(int32_t lost)
{
    // Without an owner there is no position to spawn anything at, so only the count drops.
    if (Owner == nullptr)
    {
        GoldenHearts = std::max(GoldenHearts - lost, 0);
        return;
    }
    PlayerView& owner = *Owner;
    RoomServices& room = ActiveRoom();
    Run::PlaySound(SoundGoldenHeartBreak, 1.0f, 2, false, 1.0f);
    if (Entity* crumble = room.Spawn(EntEffect, EffectCrumble, owner.Position, Vector2(), &owner, 0, Random()))
    {
        crumble->GetSprite().Load(kGoldBreakSprite, true);
        crumble->GetSprite().Play("CrumbleNoDebris", true);
        crumble->GetSprite().Update();
    }
    // The loss is counted in slots and can exceed the golden hearts held, hence the floor at 0.
    GoldenHearts = std::max(GoldenHearts - lost, 0);
    for (int32_t heart = 0; heart < lost; ++heart)
    {
        const float speed = kGoldParticleBaseSpeed + kGoldParticleSpeedSpread * RandomFloat();
        room.SpawnParticles(owner.Position, EffectGoldParticle, kGoldParticleCount, speed);
        // The remainder runs from 0 to 5, so each lost slot drops 3 to 8 coins.
        const int32_t coins = kGoldCoinsBase + static_cast<int32_t>(Random() % kGoldCoinsSpread);
        for (int32_t coin = 0; coin < coins; ++coin)
        {
            const Vector2 push = RandomVector() * (kGoldCoinReachBase + kGoldCoinReachSpread * RandomFloat());
            room.Spawn(EntPickup, PickupCoin, owner.Position + push, push, &owner, 0, Random());
        }
    }
    FreezeEnemiesInGold();
}

// Reads Owner without a check; BreakGoldenHearts calls it only past its own null test.
void PlayerHealth::FreezeEnemiesInGold()
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    const EntityRef source = EntityRef::FromEntity(Owner);
    const ColorMod gold(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.9f, 0.0f);
    for (Entity* enemy :
         entities->QueryRadius(Owner->Position, kGoldFreezeRadius, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        if (!enemy->IsVulnerableEnemy())
            continue;
        // A fresh freeze holds at once, whatever status wore off just before.
        enemy->SetStatusEffectCooldown(0);
        enemy->ShareStatusWithSegments();
        enemy->AddGoldFreeze(source, kGoldFreezeFrames);
        // Asked after AddGoldFreeze, so the tint depends on the flags the enemy carries once the
        // freeze has been applied.
        if (enemy->HasEntityFlags(kGoldTintEntityFlag))
            enemy->SetColor(gold, kGoldTintFrames, kGoldTintPriority, true, true);
    }
}
