/*
 * Works out how many frames pass between shots and how fast shots travel. For the delay, rate
 * bonuses are summed into one number, a curve turns that into a base delay, and weapon rules
 * followed by item rules reshape it; the result is truncated, offered to scripts, divided and held
 * at 1 or more. Shot speed is built in one method from additions, multipliers and late
 * corrections, with its limits applied after the script callback.
 */
#include "player/PlayerStats.h"

#include "player/PlayerView.h"

#include <algorithm>
#include <iterator>
#include <cmath>

#include "core/LuaCallbacks.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"
#include "player/PlayerStatInputs.h"

namespace {

// The tears-up items share one weight, as do the pills that raise and lower the rate.
constexpr float kTearRateShare = 0.7f;

// Steady aim halves the delay over this many frames, in three steps.
constexpr int32_t kSteadyAimStepFrames = 90;

// A higher sum means faster fire. One raising pill adds 0.7 * 0.5 = 0.35 and one lowering pill
// takes 0.28, while the weighted and later terms skip that shared weight.
float TearRateSum(const PlayerStats& stats, const PlayerStatInputs& in)
{
    float t = kTearRateShare * (0.5f * static_cast<float>(in.PillUses(16)) - 0.4f * static_cast<float>(in.PillUses(15)) +
                                in.Sum(StatSum::TearRate));
    t += in.Sum(StatSum::WeightedTears);
    t += 0.5f * static_cast<float>(stats.StatSteps[PlayerStats::kTearsStep]);
    if (in.Has(CollectibleSmallerBody) || in.HasEffect(CollectibleSmallerBody))
        t += 1.0f;
    if (in.EmptyBattery())
        t += 0.5f;
    if (in.HasEffect(CollectibleDarkCrown))
        t += 0.75f;
    if (in.FullBattery())
        t += 0.2f;
    if (in.PlayerType() == PlayerTypeSharpShot)
        t -= 0.1f;
    else if (in.PlayerType() == PlayerTypeBeamBorn)
        t += 0.5f;
    else if (in.PlayerType() == PlayerTypeRandomStats)
        t += stats.StatModifiers[PlayerStats::kTearsStep];
    if (in.PlayerType() == PlayerTypeUnlucky)
        t -= 2.0f;
    if (in.Form(7))
        t -= 0.3f;
    if (stats.StatTimers[PlayerStats::kFireDelayTimer] > 0)
        t += 1.0f;
    return t + 0.5f * static_cast<float>(stats.BonusTearSteps);
}

// Concave: 10 at t = 0, toward 5 for large t, rising linearly for negative t.
float BaseFireDelay(float t)
{
    // The limit of 5 is reached at about t = 1.82. Below about -0.77 the root stays at 0 and the
    // last term alone raises the delay, so t = -1 gives 22.
    return std::max(5.0f, 16.0f - 6.0f * std::sqrt(std::max(0.0f, 1.3f * t + 1.0f)) - 6.0f * std::min(t, 0.0f));
}

// The steps build on one another, so their order changes the result: the multi-shot rule turns 10
// into 24, and the weapon factor at the end multiplies that again.
float WeaponFireDelay(const PlayerStatInputs& in, float d)
{
    // Raises a delay of 10 to 25 for plain tears, but lowers it to 8 with another weapon or with
    // small tears.
    if (in.Has(CollectibleChargedTears))
        d *= in.Weapon(WeaponTypeTears) && !in.Has(CollectibleSmallTears) ? 2.5f : 0.8f;
    if (in.Has(CollectibleTripleShot) || in.Has(CollectibleQuadShot) || in.Has(CollectibleBigClub) ||
        in.HasEffect(CollectibleTripleShot))
        d = 2.1f * d + 3.0f;
    if (in.Trinket(TrinketFireRateUp))
        d -= 2.0f * static_cast<float>(in.FirstTrinketMultiplier());
    in.RunHooks(ItemHook::FireDelay, d);
    if (in.Has(CollectibleExplodingTears) && in.Weapon(WeaponTypeTears))
        d = 2.0f * d + 10.0f;
    if (in.Has(CollectibleSpear))
    {
        float extra = in.Has(CollectibleBeam) ? 20.0f : in.Has(CollectibleFewerScatterShots) ? 10.0f : 0.0f;
        if (in.Weapon(WeaponTypeChargedBurst))
            extra *= 0.5f;
        // The doubling is skipped where the exploding tears already doubled the delay. Plain tears
        // at 10 become 30 here.
        d = (!in.Has(CollectibleExplodingTears) && in.Weapon(WeaponTypeTears) ? 2.0f * d : d) + 10.0f + extra;
    }
    if (in.Weapon(WeaponTypeBloodBeam))
    {
        d *= 3.0f;
        // Combined with the factor above, this makes 3.75 in total.
        if (in.PlayerType() == PlayerTypeBeamBorn && !in.Has(CollectibleBeam))
            d *= 1.25f;
    }
    else if (in.Weapon(WeaponTypeBombs))
        d *= 2.5f;
    else if (in.Weapon(WeaponTypeSwingingKnife))
        d *= 2.0f;
    return d;
}

float ItemFireDelay(const PlayerStats& stats, const PlayerStatInputs& in, float d)
{
    in.AddSteps(StatSum::FireDelayFlat, d);
    if (in.Has(CollectibleShadowDroplets))
        d *= 2.0f;
    if (in.Weapon(WeaponTypeChargedBurst))
        d *= 4.3f;
    else if (in.Weapon(WeaponTypeCircleLaser) && in.Has(CollectibleScatterFew))
        d *= 3.1f;
    if (in.Has(CollectibleSmallTears))
    {
        // A delay of 10 becomes 1, and one under 6 turns negative; EvaluateFireDelay brings it
        // back to at least 1.
        d = (d - 6.0f) * 0.25f;
        if (in.Weapon(WeaponTypeBombs) && in.Has(CollectibleExplodingTears))
            d = 1.0f;
    }
    // Halves a delay of 4 or more and takes 2 off a shorter one: 10 becomes 5, 3 becomes 1.
    if (stats.ItemTimerD != 0)
        d -= std::max(2.0f, d * 0.5f);
    if (in.Trinket(TrinketStatStretch))
        for (int32_t i = 0; i < in.TrinketMultiplier(); ++i)
            d *= 0.8f;
    // Integer division makes the steps: below 90 frames nothing changes, 90 give a factor of about
    // 0.83, 180 about 0.67 and 270 one half.
    if (in.Has(CollectibleSteadyAim))
        d *= 1.0f - 0.5f * (static_cast<float>(stats.ShootHoldFrames / kSteadyAimStepFrames) / 3.0f);
    // The nonzero test guards the division. With 30 of 60 left, the delay is halved.
    if (in.Subject().ChargeTimer > 0 && in.Subject().ChargeTimerMax != 0)
        d *= 1.0f - static_cast<float>(in.Subject().ChargeTimer) / static_cast<float>(in.Subject().ChargeTimerMax);
    // Replaces whatever was worked out above, yet the challenge limit below still applies.
    if (in.IsBaby() && !in.FirstPlayerCanShoot())
        d = 10.0f;
    // Used as a lower bound on the delay, which makes it an upper bound on the rate of fire.
    if (in.IsMainPlayer() && in.Challenge().MinFireRate > 0.0f)
        d = std::max(d, in.Challenge().MinFireRate);
    return d;
}

} // namespace

void PlayerStats::EvaluateFireDelay(PlayerView& player, const PlayerStatInputs& in)
{
    float d = BaseFireDelay(TearRateSum(*this, in));
    d = ItemFireDelay(*this, in, WeaponFireDelay(in, d));
    MaxFireDelay = TruncateToInt(d);
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheFireDelay);
    // Divided after the callback, so scripts see the undivided delay and their changes are divided
    // too. The result is truncated again: 7 divided by 2 gives 3.
    const float divided = static_cast<float>(MaxFireDelay) / StatMultipliers[PlayerStats::kFireDelayDivisor];
    MaxFireDelay = std::max(1, TruncateToInt(divided));
}

void PlayerStats::EvaluateShotSpeed(PlayerView& player, const PlayerStatInputs& in)
{
    float speed = 1.0f + in.Sum(StatSum::ShotSpeed);
    speed += 0.2f * static_cast<float>(StatSteps[PlayerStats::kShotSpeedStep]);
    if (in.EmptyBattery())
        speed += 0.3f;
    if (in.FullBattery())
        speed += 0.1f;
    if (in.PlayerType() == PlayerTypeSharpShot)
        speed += 0.31f;
    else if (in.PlayerType() == PlayerTypeRandomStats)
        speed += StatModifiers[PlayerStats::kShotSpeedStep];
    if (StatTimers[PlayerStats::kShotSpeedTimer] > 0)
        speed += 0.5f;
    if (in.HasEffect(CollectibleDarkCrown))
        speed += 0.2f;
    if (in.HasNullEffect(NullItemCardSealed))
        speed -= 1.0f;
    if (in.Trinket(TrinketShotSpeedUp))
        speed += 0.5f * static_cast<float>(in.FirstTrinketMultiplier());
    if (in.Has(CollectibleReturningTears) || in.HasEffect(CollectibleReturningTears))
        speed *= 1.6f;
    if (in.IsBabySkin(21))
        speed *= 0.5f;
    // Subtracted after the multipliers, so they do not scale it.
    if (in.Trinket(TrinketLongSlowShots))
        speed -= 0.5f * static_cast<float>(in.FirstTrinketMultiplier());
    if (in.Trinket(TrinketStatStretch))
    {
        // Taken once before the loop, so the gain is linear: 1.5 with a multiplier of 2 becomes
        // 1.83.
        const float excess = speed - 1.0f;
        if (excess > 0.0f)
            for (int32_t i = 0; i < in.TrinketMultiplier(); ++i)
                speed += 0.33f * excess;
    }
    ShotSpeed = speed;
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheShotSpeed);
    // The flag caps the speed at 1, and the minimum of 0.6 below holds in any case.
    if (in.IsMainPlayer() && in.Challenge().MinShotSpeed)
        ShotSpeed = std::min(ShotSpeed, 1.0f);
    ShotSpeed = std::max(ShotSpeed, 0.6f);
}
