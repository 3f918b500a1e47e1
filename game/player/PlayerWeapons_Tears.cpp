/*
 * Spawns the tears of one shot, plus the extra tears that some shots bring along. FireTear packs
 * its switches into flags for FireTearInternal, which bends the velocity, has GetTearHitParams
 * work out the shot, spawns the tear and lets DressTear write the result onto it. TearCounter
 * counts the main shots and decides when the coin shot and the burst of FireEyeTearBurst join in,
 * while TearIndexCounter numbers the extra tears as well. The main tear is dressed first, then
 * adjusted for items, then updated once, and only then handed to the script callback.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerStatInputs.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

// Fire flags of FireTearInternal.
constexpr int32_t kFireNoEye = 1;
constexpr int32_t kFireNoBit40 = 2;
constexpr int32_t kFireNoStreakEnd = 4;
constexpr int32_t kFireBallNotBomb = 8;

constexpr int32_t kBorrowedEffect = 488;
constexpr float kDefaultTearHeight = -23.75f;
constexpr int32_t kCoinShotEvery = 20;
constexpr int32_t kTwinBurstEvery = 15;
constexpr int32_t kTwinBurstTears = 12;

Vector2 Rotate(const Vector2& v, float degrees)
{
    return v.Rotated(degrees);
}

// The drawn offset of a tear at height h when it does not accelerate down.
float DrawnOffset(float height, float acceleration)
{
    if (acceleration > 0.001f)
        return height;
    // The square counts only once the height passes -8.5. Without acceleration, a height of -23.75
    // gives -11.875 - 15 = -26.875, and a height of -5 gives -2.5 - 15 + 3.5 squared = -5.25.
    const float above = std::max(height + 8.5f, 0.0f);
    return 0.5f * height - 15.0f + above * above;
}

} // namespace

Entity_Tear* PlayerWeapons::FireTear(const Vector2& position, const Vector2& velocity, bool canBeEye,
                                     bool noTractorBeam, bool canTriggerStreakEnd)
{
    // Two of the switches are permissions while the flags are bans, hence the negations.
    // kFireBallNotBomb cannot be set from here, so a shot that comes out as TearTrailBomb stays
    // one.
    int32_t flags = 0;
    if (!canBeEye)
        flags |= kFireNoEye;
    if (noTractorBeam)
        flags |= kFireNoBit40;
    if (!canTriggerStreakEnd)
        flags |= kFireNoStreakEnd;
    return FireTearInternal(position, flags, nullptr, velocity);
}

// Shared by the main tear, the coin shot and the burst. It overwrites speed, damage, flags and
// scale, so changes meant for a single tear have to follow the call.
void PlayerWeapons::DressTear(Entity_Tear& tear, const TearParams& params, float fallingSpeed)
{
    tear.Height = params.TearHeight;
    // This reads the acceleration the tear has before the player's value is written further down,
    // so reordering the two can change where the tear is drawn.
    tear.PositionOffset.Y = DrawnOffset(params.TearHeight, tear.FallingAcceleration);
    tear.FallingSpeed = fallingSpeed;
    tear.CollisionDamage = params.TearDamage;
    tear.BaseDamage = params.TearDamage;
    tear.TearFlags = params.TearFlags;
    // The floor of 0.01 keeps the scale above zero, and the sprite takes the same value so that
    // both sizes agree.
    tear.Scale = tear.BaseScale = std::max(params.TearScale, 0.01f);
    tear.GetSprite().Scale = Vector2(tear.Scale, tear.Scale);
    tear.FallingAcceleration = m_stats.TearFallingAcceleration;
    tear.SetColor(params.TearColor, -1, 255, false, true);
    tear.SetParent(&m_owner);
}

Entity_Tear* PlayerWeapons::FireTearInternal(const Vector2& position, int32_t fireFlags, Entity*,
                                             const Vector2& givenVelocity)
{
    Vector2 velocity = givenVelocity;
    if (m_inventory.HasCollectible(CollectibleBloodEye))
    {
        // Comes before GetTearHitParams so that the shot is worked out from freshly evaluated
        // stats.
        m_owner.AddCacheFlags(0x1);
        m_owner.EvaluateItems();
    }
    if (m_inventory.HasCollectible(CollectibleSteadyAim) && m_stats.ShootHoldFrames > 0)
        velocity = Rotate(velocity, (16.0f * RandomFloat() - 8.0f) * static_cast<float>(m_stats.ShootHoldFrames / 90) / 3.0f);
    // Here the spread grows smoothly with the timer: at 20 of 40 it is up to 6 degrees to either
    // side. It adds to the turn above, and from ChargeTimerMax - 1 on there is none.
    if (ChargeTimer > 0 && ChargeTimer < ChargeTimerMax - 1)
        velocity = Rotate(velocity, (24.0f * RandomFloat() - 12.0f) * static_cast<float>(ChargeTimer) /
                                        static_cast<float>(ChargeTimerMax));
    const Vector2 origin = position + TearsOffset;

    // A charged shot hits harder for &m_owner shot only.
    const float savedDamage = m_stats.Damage;
    // With a MaxFireDelay of 10, a charge of 5 doubles the damage and a charge of 10 or more gives
    // the cap of 4. The delay must be above zero because it is the divisor.
    if (m_inventory.HasCollectible(CollectibleChargedTears) && !m_inventory.HasCollectible(CollectibleSmallTears) && m_stats.MaxFireDelay > 0)
        m_stats.Damage *= std::clamp(static_cast<float>(WeaponCharge) * 4.0f / static_cast<float>(m_stats.MaxFireDelay),
                                   0.1f, 4.0f);
    TearParams params = GetTearHitParams(WeaponTypeTears, 1.0f, EyeSide);
    // Put back as soon as the parameters are made, or the factor would pile up from shot to shot.
    m_stats.Damage = savedDamage;
    if (m_inventory.HasCollectible(CollectibleChargeKeeperA))
        params.TearFlags &= ~TearFlagBit(TearFlagPauseAndRelaunch);
    if ((fireFlags & kFireNoBit40) != 0)
        params.TearFlags &= ~TearFlagBit(TearFlagRideOwnerBeam);
    if ((fireFlags & kFireBallNotBomb) != 0 && params.TearVariant == TearTrailBomb)
        params.TearVariant = TearTrailRed;

    auto* tear = Entity_Tear::From(
        ActiveRoom().Spawn(EntTear, params.TearVariant, origin + velocity, velocity, &m_owner, 0, Random()));
    // Without a tear neither counter moves, and no extra tears or callback follow.
    if (tear == nullptr)
        return nullptr;
    DressTear(*tear, params, (params.TearFlags & TearFlagBit(TearFlagDoubleKnockback)) != 0 ? m_stats.TearFallingSpeed
                                                                     : 0.2f * RandomFloat() - m_stats.TearFallingSpeed);
    if ((fireFlags & kFireNoStreakEnd) != 0)
        tear->CanTriggerStreakEnd = false;
    // The intensity rises by an eighth per charge and stops at 1: a charge of 4 gives 0.5, 8 or
    // more gives 1.
    if (m_stats.DeadEyeCharge > 0)
        tear->DeadEyeIntensity = static_cast<float>(std::min(m_stats.DeadEyeCharge, 8)) * 0.125f;
    // The mass is tripled once, however many of these items are held.
    if (m_inventory.HasCollectible(CollectibleQuarterSize) || m_owner.StatSubject().ZodiacEffect == CollectibleQuarterSize || m_inventory.HasCollectible(CollectibleTwinkle) ||
        m_inventory.HasTrinket(TrinketHeavyMass))
        tear->Mass *= 3.0f;
    if (m_inventory.HasCollectible(CollectibleHomingTears))
        tear->HomingFriction = 0.7f;
    // The trinket is asked first, so holding both gives 3, not 2 or 6.
    if (m_inventory.HasTrinket(TrinketHeavyMass))
        tear->KnockbackMultiplier = 3.0f;
    else if (m_inventory.HasCollectible(CollectibleTwinkle))
        tear->KnockbackMultiplier = 2.0f;
    const int32_t variant = tear->Variant;
    if ((variant == TearTrailRed || variant == TearTrailLight || variant == TearTrailBomb) &&
        !m_inventory.HasCollectible(CollectibleLongReach))
    {
        tear->FallingAcceleration = 1.3f;
        // The height cancels out of the formula below, which comes to -17.8125 at shot speed 1 and
        // half that at shot speed 2. The default only keeps a zero height from dividing zero by
        // zero.
        const float height = m_stats.TearHeight != 0.0f ? m_stats.TearHeight : kDefaultTearHeight;
        tear->FallingSpeed = (0.75f * height / m_stats.ShotSpeed) * (-23.75f / height);
    }
    // Stands after the trail block because it replaces the falling values set there.
    if (m_inventory.HasCollectible(CollectibleDrop))
    {
        tear->FallingAcceleration = 3.0f;
        tear->FallingSpeed = -15.0f - m_stats.TearFallingSpeed;
    }
    tear->TearIndex = TearIndexCounter++;
    tear->Update();
    // The tear has already had one Update, so one step of its current velocity is taken back.
    tear->Position = tear->Position - tear->Velocity;
    // Only main shots count here, so the coin shot and the burst do not bring the next ones
    // closer.
    ++TearCounter;

    if (m_inventory.HasCollectible(CollectibleCoinShot) && TearCounter % kCoinShotEvery == 0)
    {
        // Works on a copy, made from the charged damage and the flags already filtered above.
        TearParams coinShot = params;
        coinShot.TearHeight -= 50.0f;
        coinShot.TearDamage *= 2.0f;
        coinShot.TearFlags |= TearFlagBit(TearFlagGridRebound);
        if (auto* extra = Entity_Tear::From(
                ActiveRoom().Spawn(EntTear, TearEyeShot, origin + velocity, velocity, &m_owner, 0, Random())))
        {
            DressTear(*extra, coinShot, 0.2f * RandomFloat() - m_stats.TearFallingSpeed);
            extra->CanTriggerStreakEnd = false;
            extra->TearIndex = TearIndexCounter++;
            extra->Update();
            extra->Position = extra->Position - extra->Velocity;
        }
        // The coin is an extra cost, not a condition: the shot also comes at zero coins, where
        // nothing is taken.
        if (m_owner.CoinCount() > 0)
            m_owner.GainCoins(-1);
    }
    if (m_inventory.HasCollectible(CollectibleTwin) && TearCounter % kTwinBurstEvery == 0)
        FireEyeTearBurst(origin, velocity);
    // The callback runs while the tear is still in play, before the eye below may take its place.
    LuaCallbacks::PostFireTear(tear);

    const bool holdsEyeShot = m_inventory.HasCollectible(CollectibleEyeShot) || m_actives.GetActiveItem(0) == CollectibleEyeShot ||
                              m_actives.GetActiveItem(1) == CollectibleEyeShot;
    if (holdsEyeShot && (fireFlags & kFireNoEye) == 0)
    {
        // The chance is one in d: 1 in 30 at luck 0, 1 in 25 at luck 5, and no better than 1 in 10
        // from luck 20 on. Negative luck makes it rarer, 1 in 40 at -10.
        const int32_t d = std::max(10, 30 - static_cast<int32_t>(m_stats.Luck));
        if (Random() % static_cast<uint32_t>(d) == 0)
        {
            // The eye starts from the plain position and the given velocity, without TearsOffset
            // or the random spread.
            if (Entity* eye = ActiveRoom().Spawn(EntEffect, EffectEyeShot, position, givenVelocity * 0.3f, nullptr,
                                                 0, Random()))
                eye->SetParent(&m_owner);
            tear->Remove();
        }
    }
    return tear;
}

void PlayerWeapons::FireEyeTearBurst(const Vector2& origin, const Vector2& velocity)
{
    const bool holdsFlat = m_inventory.HasCollectible(CollectibleExplodingTears) || m_actives.GetActiveItem(0) == CollectibleExplodingTears ||
                           m_actives.GetActiveItem(1) == CollectibleExplodingTears ||
                           (m_effects.HasCollectibleEffect(kBorrowedEffect) && m_actives.GetActiveItem(2) == CollectibleExplodingTears);
    for (int32_t i = 0; i < kTwinBurstTears; ++i)
    {
        // Asked anew for each tear, with the side opposite to the main shot's, so the doubled
        // damage and the scale below never build up over the loop.
        TearParams q = GetTearHitParams(WeaponTypeTears, 1.0f, -EyeSide);
        const float r = RandomFloat();
        const float a = 2.0f * static_cast<float>(M_PI) * RandomFloat();
        // Adds a push in a random direction, of up to 3.5, to the main shot's velocity, so the
        // tears fan out around its path.
        const Vector2 v = velocity + Vector2(std::cos(a), std::sin(a)) * (3.5f * r);
        auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, q.TearVariant, origin + v, v, &m_owner, 0,
                                                                   Random()));
        if (tear == nullptr)
            continue;
        q.TearDamage *= 2.0f;
        // A scale of 1 becomes either 0.9 to 0.95 or 1.3 to 1.35, giving a mix of small and large
        // tears.
        q.TearScale = (0.9f + 0.4f * static_cast<float>(Random() % 2) + 0.05f * RandomFloat()) * q.TearScale;
        DressTear(*tear, q, 0.2f * RandomFloat() - m_stats.TearFallingSpeed);
        tear->TearIndex = TearIndexCounter++;
        tear->CanTriggerStreakEnd = false;
        tear->Update();
        tear->Position = tear->Position - tear->Velocity;
        // Comes after the Update, so the first step still uses the values from DressTear. From
        // then on the falling speed lies between 10 below and 5 above the player's stat.
        if (!holdsFlat)
        {
            tear->FallingAcceleration = m_stats.TearFallingAcceleration + 0.5f;
            tear->FallingSpeed = m_stats.TearFallingSpeed - 15.0f * RandomFloat() + 5.0f;
        }
    }
}
