/*
 * Derives how far tears fly and how fast the player moves. For range, a Flight value starts from
 * plain tears and passes through type, state and item steps that change its height, fall speed and
 * acceleration; a more negative height means a longer range. For movement, a capped sum of bonuses
 * is added to 1 and then adjusted by items, effects and multipliers. Both evaluations store their
 * fields, run the script callback and apply the final limits afterwards.
 */
#include "player/PlayerStats.h"

#include "player/PlayerView.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "core/LuaCallbacks.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"
#include "player/PlayerStatInputs.h"

namespace {

// Speed added to 1 by player type; types past the table add none, and the randomized type
// adds its drawn modifier.
constexpr float kTypeBaseSpeed[] = {0.0f, -0.15f, 0.3f,  0.0f, 0.1f, 0.23f, 0.1f,   0.25f, 0.0f,
                                    0.0f, 0.0f,   0.25f, 0.1f, 0.0f, -0.15f, 0.0f, 0.0f,  0.3f};
// Follows the table's length and bounds the lookup in TypeBaseSpeed.
constexpr int32_t kTypeBaseSpeedCount = static_cast<int32_t>(std::size(kTypeBaseSpeed));

// Serves as the starting height and as the threshold past which the stretching trinket acts.
constexpr float kPlainTearHeight = -23.75f;

// Working values handed by reference from step to step; the player's fields are written once the
// steps are done.
struct Flight
{
    float Height = kPlainTearHeight;
    float Fall = 0.0f;
    float Accel = 0.0f;
};

// The first match wins, and the items are tested before the types, so a player holding one of them
// gets no type adjustment. The 18 added for the first item raises the starting -23.75 to -5.75, a
// much shorter range.
void ApplyTypeRange(const PlayerStats& stats, const PlayerStatInputs& in, Flight& f)
{
    if (in.Has(CollectibleDarkDroplets) || in.HasEffect(CollectibleDarkDroplets))
    {
        f.Height += 18.0f;
        f.Fall += 0.76f;
    }
    else if (in.Has(CollectibleChargedShot))
    {
        f.Height += 18.0f;
        f.Fall += 2.0f;
    }
    else if (in.PlayerType() == PlayerTypeQuick || in.PlayerType() == PlayerTypeExtraLife ||
             in.PlayerType() == PlayerTypeBeamBorn)
        f.Height += 6.0f;
    else if (in.PlayerType() == PlayerTypeSharpShot)
        f.Height += 5.0f;
    else if (in.PlayerType() == PlayerTypeRandomStats)
        f.Height += stats.StatModifiers[PlayerStats::kRangeStep];
}

void ApplyStateRange(const PlayerStats& stats, const PlayerStatInputs& in, Flight& f)
{
    if (in.PlayerType() == PlayerTypeBeamBorn)
        f.Fall -= 1.0f;
    if (stats.StatTimers[PlayerStats::kShotSpeedTimer] > 0)
    {
        f.Height -= 5.0f;
        f.Fall += 0.5f;
    }
    if (in.EmptyBattery())
    {
        f.Height -= 1.0f;
        f.Fall += 1.0f;
    }
    if (in.FullBattery())
    {
        f.Height -= 0.5f;
        f.Fall += 0.5f;
    }
    if (in.HasEffect(CollectibleDarkCrown))
    {
        f.Height -= 1.0f;
        f.Fall += 1.0f;
    }
    if (in.HasNullEffect(NullItemCardSpirit))
        f.Height -= 30.0f;
    // Height and fall speed go through separate hooks, both before the fall speed is folded into
    // the height.
    in.RunHooks(ItemHook::TearHeight, f.Height);
    in.RunHooks(ItemHook::TearFall, f.Fall);
    f.Height -= 0.5f * static_cast<float>(stats.StatSteps[PlayerStats::kRangeStep]);
    // Must follow the fall changes above, since it turns them into height: a fall of 2 lowers the
    // height by 1. Fall changes made later in ApplyItemRange do not feed back into it.
    f.Height -= 0.5f * f.Fall;
}

void ApplyItemRange(const PlayerStats& stats, const PlayerStatInputs& in, Flight& f)
{
    const float tm0 = static_cast<float>(in.FirstTrinketMultiplier());
    // Overwrites the fall speed gathered so far, although its share in the height, added by
    // ApplyStateRange, remains.
    if (in.Has(CollectibleExplodingTears))
    {
        f.Accel = 0.6f;
        f.Fall = 13.0f;
    }
    in.AddSteps(StatSum::TearHeight, f.Height);
    // Comes after the exploding tears so that it shrinks their acceleration from 0.6 to 0.006;
    // without them the acceleration is 0 and stays so.
    if (in.Has(CollectibleLongReach))
    {
        f.Fall += 7.0f;
        f.Accel *= 0.01f;
    }
    if (in.Trinket(TrinketTurningTears) && in.Weapon(WeaponTypeTears))
        f.Height -= 10.0f * tm0;
    // Both trinkets can apply together, for 8 less height and 4 more fall at a multiplier of 1.
    for (int32_t trinket : std::initializer_list<int32_t>{TrinketLongSlowShots, TrinketHoming})
        if (in.Trinket(trinket))
        {
            f.Height -= 4.0f * tm0;
            f.Fall += 2.0f * tm0;
        }
    if (in.IsBabySkin(21))
        f.Height -= 5.0f;
    if (in.Challenge().BigRange)
    {
        f.Height -= 20.0f;
        f.Fall += 10.0f;
    }
    // At a multiplier of 1 the height doubles, -23.75 becoming -47.5, and the fall speed halves.
    if (in.Trinket(TrinketLongFlight))
    {
        f.Height *= 2.0f * tm0;
        f.Fall *= 0.5f * tm0;
    }
    f.Height *= stats.StatMultipliers[PlayerStats::kTearHeightFactor];
    // Works on the part beyond the plain height and compounds: -33.75 becomes -37.05, then about
    // -41.44.
    if (in.Trinket(TrinketStatStretch) && f.Height < kPlainTearHeight)
        for (int32_t i = 0; i < in.TrinketMultiplier(); ++i)
            f.Height += 0.33f * (f.Height - kPlainTearHeight);
}

float TypeBaseSpeed(const PlayerStats& stats, const PlayerStatInputs& in)
{
    // Returns before the table is read, so this type's drawn modifier replaces its row.
    if (in.PlayerType() == PlayerTypeRandomStats)
        return stats.StatModifiers[PlayerStats::kSpeedStep];
    if (in.PlayerType() < 0 || in.PlayerType() >= kTypeBaseSpeedCount)
        return 0.0f;
    return kTypeBaseSpeed[in.PlayerType()];
}

float ItemSpeed(const PlayerStats& stats, const PlayerStatInputs& in, float speed)
{
    if (in.EmptyBattery())
        speed += 0.5f;
    if (in.FullBattery())
        speed += 0.25f;
    if (in.HasEffect(CollectibleRampageHeadWalkA) || in.HasEffect(CollectibleRampageHeadWalkB))
        speed += 0.28f;
    if (in.Trinket(TrinketSpeedUp))
        speed += 0.15f * static_cast<float>(in.FirstTrinketMultiplier());
    if (stats.StatTimers[PlayerStats::kSpeedTimer] > 0)
        speed += 0.15f;
    if (in.HasEffect(CollectibleRockBreakEffect))
        speed -= 0.18f;
    if (in.Form(5))
        speed += 0.15f;
    if (in.Form(14))
        speed += 0.2f;
    // A lower bound at this point only; the subtractions further down can still take the speed
    // under 1.5.
    if (in.Has(CollectibleWalksThroughDoors) || in.Has(CollectibleAbsorbedShot))
        speed = std::max(speed, 1.5f);
    // The zodiac form costs 0.3 by itself, and the ramp is added just while the effect is active.
    if (in.Zodiac(CollectibleChargeHeadWalk))
    {
        speed -= 0.3f;
        if (in.HasEffect(CollectibleChargeHeadWalk))
            speed += stats.SpeedRamp;
    }
    in.AddSteps(StatSum::SpeedLate, speed);
    in.RunHooks(ItemHook::Speed, speed);
    if (in.HasNullEffect(NullItemCardSealed))
        speed += 0.5f;
    speed *= stats.StatMultipliers[PlayerStats::kSpeedFactor];
    // Compounds over the passes like the height: 1.5 becomes 1.665 after the first.
    if (in.Trinket(TrinketStatStretch) && speed > 1.0f)
        for (int32_t i = 0; i < in.TrinketMultiplier(); ++i)
            speed += 0.33f * (speed - 1.0f);
    if (in.Facts().Challenge == ChallengeFastMusic)
        speed *= 1.75f;
    // Taken off after the multipliers, so it costs a full 1 whatever they are.
    if (in.DailySpecialDate() == DateSlow)
        speed -= 1.0f;
    return speed;
}

} // namespace

void PlayerStats::EvaluateRange(PlayerView& player, const PlayerStatInputs& in)
{
    Flight f;
    ApplyTypeRange(*this, in, f);
    // One raising pill is worth 5 * 0.5 = 2.5 and one lowering pill costs 2. The flat sum stays
    // outside the factor of 5.
    const float r = 5.0f * (in.Sum(StatSum::RangeUp) + 0.5f * static_cast<float>(in.PillUses(12)) -
                            0.4f * static_cast<float>(in.PillUses(11))) +
                    in.Sum(StatSum::RangeFlat);
    f.Height -= r;
    f.Fall += 0.5f * in.Sum(StatSum::FallUp) + in.Sum(StatSum::FallFlat);
    ApplyStateRange(*this, in, f);
    ApplyItemRange(*this, in, f);
    TearHeight = f.Height;
    TearFallingSpeed = f.Fall;
    TearFallingAcceleration = f.Accel;
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheRange);
    // Applied after the callback, so a script cannot leave the height above -5.
    TearHeight = std::min(TearHeight, -5.0f);
}

void PlayerStats::EvaluateSpeed(PlayerView& player, const PlayerStatInputs& in)
{
    // Further copies add nothing, so this item is worth at most 0.6 below.
    const float m1 = std::min(1.0f, static_cast<float>(in.Count(CollectibleRangeUpA)));
    const float m2 =
        static_cast<float>(std::min(1, in.Held(CollectibleLargerBody) + in.Count(CollectiblePoisonTouchA)));
    const float s = in.Sum(StatSum::SpeedUp) + 0.5f * static_cast<float>(in.PillUses(14)) -
                    0.4f * static_cast<float>(in.PillUses(13));
    // One raising pill adds 0.3 * 0.5 = 0.15, giving a speed of 1.15 when nothing else applies.
    const float u = 0.3f * s + 0.6f * m1 - 0.1f * m2 + TypeBaseSpeed(*this, in) + in.Sum(StatSum::SpeedUpFlat);
    // The cap holds the first group of bonuses to 1 in total but does not limit penalties; the
    // flat sum and the steps are added outside it.
    float speed = 1.0f + std::min(1.0f, u) + in.Sum(StatSum::SpeedFlat) +
                  0.2f * static_cast<float>(StatSteps[PlayerStats::kSpeedStep]);
    MoveSpeed = ItemSpeed(*this, in, speed);
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheSpeed);
    // Final limits, set after the callback so that they bind script changes too.
    MoveSpeed = std::clamp(MoveSpeed, 0.1f, 2.0f);
}
