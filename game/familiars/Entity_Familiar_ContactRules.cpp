/*
 * Gives familiar variants their own side effects when they touch an enemy, after they have hurt
 * one and after they have stopped a shot. Each hook picks its rule by Variant and does nothing for
 * a variant it does not name. State, FireCooldown and Coins mean different things per variant:
 * wear or stored damage, a pause set by one contact and tested by the next, and a count of stopped
 * shots. The two breaking orbitals add to the same State from hits and from shots, so both hooks
 * test the limit.
 */
#include "familiars/Entity_Familiar.h"

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/PickupIds.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kStatusPause = 30;
constexpr int32_t kSparkOneIn = 100;
constexpr int32_t kSparkTintFrames = 30;
constexpr int32_t kBurstLimit = 30;
constexpr int32_t kBreakLimit = 6;
constexpr int32_t kBreakPerHit = 3;
constexpr int32_t kBreakPerShot = 2;
constexpr int32_t kBurstPerShot = 10;
constexpr float kPushSpeed = 10.0f;
constexpr int32_t kFearOneIn = 10;
constexpr int32_t kFearFrames = -150;
constexpr float kMarkShare = 0.2f;
constexpr int32_t kBookPause = 150;
constexpr int32_t kCloudPause = 210;
constexpr int32_t kCloudSound = 37;
constexpr int32_t kHeartAfterShots = 10;
constexpr float kHeartSpread = 40.0f;
// Indexed by the kind drawn in GiveRandomStatus, so the order must match its cases and there must
// be eight entries, one for each value of the three-bit draw.
constexpr int32_t kStatusFrames[] = {60, 40, 50, 150, 150, -150, 40, -150};
constexpr float kStatusDamage = 2.0f;
constexpr float kSlowValue = 0.9f;


ColorMod SlowingColor()
{
    return ColorMod(1.0f, 1.0f, 1.3f, 1.0f, 40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
}

// The orbital earned by taking hits bursts once it has taken enough; the player then earns it
// afresh.
void BurstWhenFull(Entity_Familiar& orbital)
{
    if (orbital.State < kBurstLimit)
        return;
    if (Entity* player = orbital.GetPlayer())
        player->LoseEarnedOrbital();
    orbital.Kill();
}

} // namespace

void Entity_Familiar::GiveRandomStatus(Entity& enemy)
{
    const EntityRef source = EntityRef::FromEntity(this);
    const uint32_t kind = Random() & 7u;
    const int32_t frames = kStatusFrames[kind];
    switch (kind)
    {
    case 0:
        enemy.AddSlowing(source, frames, kSlowValue, SlowingColor());
        break;
    case 1:
        enemy.AddPoison(source, frames, kStatusDamage);
        break;
    case 2:
        enemy.AddFreeze(source, frames);
        break;
    case 3:
        enemy.AddCharmed(frames);
        break;
    case 4:
        // The second draw adds 0 to 29 to the base of 150, which gives 150 to 179.
        enemy.AddConfusion(source, static_cast<int32_t>(Random() % 30) + frames, false);
        break;
    case 5:
        enemy.AddFear(source, frames);
        break;
    case 6:
        enemy.AddBurn(source, frames, kStatusDamage);
        break;
    default:
        enemy.AddShrink(source, frames);
        break;
    }
}

void Entity_Familiar::TouchWithOwnRule(Entity& other)
{
    if (!other.IsVulnerableEnemy())
        return;
    if ((Variant == FamiliarRuleStatusWanderer || Variant == FamiliarRuleStatusWandererB) && FireCooldown < 1)
    {
        GiveRandomStatus(other);
        // 3 to 5 times 30 gives 90, 120 or 150, and the wanderer hands out no further status until
        // this has fallen below 1.
        FireCooldown = static_cast<int32_t>(Random() % 3 + 3) * kStatusPause;
    }
    else if (Variant == FamiliarSparkLeaver && Random() % kSparkOneIn == 0)
    {
        if (Entity* spark = ActiveRoom().Spawn(EntEffect, EffectContactSpark, other.Position, Vector2(), this, 0, Random()))
            spark->SetParent(GetPlayer());
        SetColor(ColorMod(1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f), kSparkTintFrames, 1, true, false);
    }
}

void Entity_Familiar::AfterEnemyHit(Entity& enemy, float damage)
{
    switch (Variant)
    {
    case FamiliarTrailingBreeder:
        // The cast drops the fraction: a hit of 3.9 adds 3 and one below 1 adds nothing.
        State += static_cast<int32_t>(damage);
        break;
    case FamiliarBurstingOrbital:
        // Hits count 1 and stopped shots 10 against a limit of 30, so 30 hits, 3 shots, or 10 hits
        // and 2 shots fill it.
        State += 1;
        BurstWhenFull(*this);
        break;
    case FamiliarLaggingOrbital:
        // The push runs along the line from the player, not from the orbital, so the enemy is
        // driven away from the player. A missing player skips only the push; the wear below still
        // counts.
        if (const Entity* player = GetPlayer())
            enemy.AddVelocity((enemy.Position - player->Position).Normalized() * kPushSpeed);
        // Hits wear 3 and shots 2 against a limit of 6: two hits, three shots, or one hit and two
        // shots (7) break it.
        State += kBreakPerHit;
        if (State >= kBreakLimit)
            Kill();
        break;
    case FamiliarFearChaser:
        if (Random() % kFearOneIn == 0)
            enemy.AddFear(EntityRef::FromEntity(this), kFearFrames);
        break;
    case FamiliarMarkingOrbital:
        if (!enemy.IsBoss())
        {
            enemy.AddEntityFlags(EntityFlag::Bleeding);
            const Entity* player = GetPlayer();
            // With a shot damage of 3.5 and a multiplier of 1, the extra hit is 3.5 * 0.2 = 0.7.
            // Without a player it is 0.
            const float tear = player != nullptr ? player->ShotStatsNow().Damage : 0.0f;
            enemy.TakeDamage(tear * DamageMultiplier() * kMarkShare, 0, EntityRef::FromEntity(this), kStatusPause);
        }
        break;
    default:
        break;
    }
}

void Entity_Familiar::AfterShotBlocked()
{
    switch (Variant)
    {
    case FamiliarBookCarrier:
        if ((Random() & 3u) == 0 && FireCooldown <= 0)
        {
            m_sprite.Play("Hit", true);
            FireCooldown = kBookPause;
        }
        break;
    case FamiliarCloudCarrier:
        if (Random() % 5 == 0 && FireCooldown <= 0)
        {
            m_sprite.Play("Hit", true);
            FireCooldown = kCloudPause;
            Run::PlaySound(kCloudSound, 1.0f, 2, false, 1.0f);
        }
        break;
    case FamiliarShotCounterA:
        // Testing for equality makes the tenth stopped shot pay one heart and the later ones none.
        // ResetOnRoomLoad zeroes Coins, which allows another.
        if (++Coins == kHeartAfterShots)
        {
            const Entity* player = GetPlayer();
            const Vector2 near = player != nullptr
                                     ? ActiveRoom().FreePickupSpawnPosition(player->Position, kHeartSpread, false)
                                     : Position;
            ActiveRoom().Spawn(EntPickup, PickupHeart, near, Vector2(), this, HeartEternal, Random());
        }
        break;
    case FamiliarBurstingOrbital:
        State += kBurstPerShot;
        BurstWhenFull(*this);
        break;
    case FamiliarLaggingOrbital:
        State += kBreakPerShot;
        if (State >= kBreakLimit)
            Kill();
        break;
    default:
        break;
    }
}
