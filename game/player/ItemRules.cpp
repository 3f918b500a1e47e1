/*
 * Keeps the table of item rules and answers questions about it. A row ties a collectible or
 * trinket to the stats it adds, the tear flags it sets, and optionally a rolled shot effect and a
 * change of look. One static table, built on first use, holds the built-in rows followed by those
 * that Add appends; Find looks rows up, and ShotChances and ShotLooks hand them out sorted by
 * rank. The results point into that shared table, so RemoveAdded must not run while a caller still
 * uses an added row.
 */
#include "player/ItemRules.h"

#include <algorithm>
#include <iterator>

#include "core/ids/CollectibleIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/ExitDoorIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"

namespace {

using K = ItemKind;
using S = StatSum;
using T = ItemTest;

// Taking the named bit only, so a row cannot set a flag by its number.
constexpr uint64_t Bit(eTearFlagBit bit)
{
    // The parameter is the enum, and C++ turns no integer into an enum by itself, so Bit(4) does
    // not compile. Rows combine several flags with |, as the creep trail row does with
    // TearFlagSlow and TearFlagDarkSlowTint.
    return TearFlagBit(bit);
}

// A colour channel given in bytes.
constexpr float Byte(int32_t value)
{
    // The cast comes before the division; in integers any byte below 255 would give 0. Byte(50) is
    // about 0.196 and Byte(255) is 1.
    return static_cast<float>(value) / 255.0f;
}

// Sums walk the rows in this order, collectibles by id, then trinkets.
constexpr ItemRule kBuiltIn[] = {
    {K::Collectible, CollectibleTearRateUpA, {{S::TearRate, 1.0f, T::Both}}},
    {K::Collectible, CollectibleHomingPartner, {}, Bit(TearFlagSeekTarget), T::HasOrEffect},
    {K::Collectible, CollectibleDamageUpHalf, {{S::DamageUp, 0.5f}}},
    {K::Collectible, CollectibleReturningTears,
     {{S::RangeFlat, 1.0f, T::Both}, {S::FallFlat, 1.0f, T::Both}}, Bit(TearFlagReturnToOwner), T::HasOrEffect},
    {K::Collectible, CollectibleDarkDroplets, {{S::WeightedTears, 1.5f, T::Both}}},
    {K::Collectible, CollectibleDamageUpHeldA, {{S::DamageUp, 1.0f, T::Has}}},
    {K::Collectible, CollectibleGrowA,
     {{S::DamageUp, 0.3f, T::Both}, {S::RangeUp, 1.0f, T::Both}, {S::FallUp, 1.0f, T::Both},
         {S::SpeedUp, 1.0f, T::Both}}},
    {K::Collectible, CollectibleRangeUpA, {{S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, CollectibleSpeedUpA, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, CollectibleFrameDamageAura, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, CollectibleRangeUpB, {{S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, CollectibleRangeUpC, {{S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, CollectibleRangeUpD, {{S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, CollectibleTearRateUpB, {{S::TearRate, 1.0f}}},
    {K::Collectible, CollectibleLuckyPennyBoost, {{S::LuckHeld, 1.0f}}},
    {K::Collectible, CollectibleHeavyA, {}, Bit(TearFlagPassEnemies), T::Has, {},
     {.Rank = 3, .Variant = TearHeavy, .BloodVariant = TearHeavyBlood}},
    {K::Collectible, CollectibleBossPrizeD, {{S::DamageUp, 1.0f}}},
    {K::Collectible, CollectibleDealChance, {{S::DamageUp, 1.0f}}},
    {K::Collectible, CollectibleSlowTimeB, {{S::SpeedUp, 1.0f, T::Effect}}},
    {K::Collectible, CollectibleDamageAndSpeedA, {{S::DamageUp, 1.0f}, {S::SpeedUpFlat, 0.4f}}},
    {K::Collectible, CollectibleShrink,
     {{S::RangeUp, -1.0f, T::Both}, {S::FallUp, 3.0f, T::Both}, {S::SpeedUp, 1.0f, T::Both}}},
    {K::Collectible, CollectibleDamageAndSpeedB, {{S::DamageUp, 1.0f}, {S::SpeedUpFlat, 0.2f}}},
    {K::Collectible, CollectibleDamageAndRate, {{S::DamageUp, 0.5f}, {S::TearRate, 1.0f}}},
    {K::Collectible, CollectibleSpeedUpB, {{S::SpeedUpFlat, 0.3f}}},
    {K::Collectible, CollectibleSlowWhite, {}, 0, T::Has,
     {.Rank = 6, .Floor = 1, .Start = 4, .Factor = 0.2f, .Flags = Bit(TearFlagSlow), .Tints = true,
      .Tint = {2.0f, 2.0f, 2.0f, 1.0f}, .Offset = {Byte(50), Byte(50), Byte(50)}}},
    {K::Collectible, CollectibleTintedPrize,
     {{S::DamageUp, 1.0f, T::Has}, {S::WeightedTears, 0.2f}, {S::SpeedFlat, -0.2f}}},
    {K::Collectible, CollectibleAllStatsUp,
     {{S::DamageUp, 0.3f}, {S::WeightedTears, 0.2f}, {S::FallUp, 1.0f}, {S::SpeedUp, 1.0f}}},
    {K::Collectible, CollectibleSplittingTears, {}, Bit(TearFlagSplitSideways)},
    {K::Collectible, CollectiblePoison, {}, 0, T::Has,
     {.Rank = 8, .Floor = 1, .Start = 4, .Factor = 0.25f, .Flags = Bit(TearFlagPoison), .Tints = true,
      .Tint = {0.4f, 0.97f, 0.5f, 1.0f}}},
    {K::Collectible, CollectibleFreeze, {{S::FallUp, 1.0f, T::Both}}, 0, T::Has,
     {.Rank = 4, .Test = T::HasOrEffect, .Floor = 2, .Start = 5, .Factor = 0.15f, .Flags = Bit(TearFlagFreeze),
      .Tints = true, .Tint = {1.25f, 0.05f, 0.15f, 1.0f}}},
    {K::Collectible, CollectiblePassingTearsA, {}, Bit(TearFlagPassObstacles), T::HasOrEffect},
    {K::Collectible, CollectibleBloodPrizeA, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, CollectibleSmallerBody, {{S::TearRate, 1.0f, T::Both}, {S::SpeedUp, 1.0f, T::Both}}},
    {K::Collectible, CollectibleLargerBody, {{S::DamageUp, 0.3f, T::Both}, {S::FallUp, 1.0f, T::Both}}},
    {K::Collectible, CollectibleLowHealthBoost, {{S::SpeedUp, 1.0f, T::Effect}}},
    {K::Collectible, CollectibleMinibossDChampion, {{S::SpeedFlat, -0.2f}}},
    {K::Collectible, CollectibleSplitPrizeB, {}, Bit(TearFlagGrowInFlight)},
    {K::Collectible, CollectibleDamageUpSmallA, {{S::DamageUp, 0.3f}}},
    {K::Collectible, CollectibleShotAndMoveSpeed, {{S::ShotSpeed, 0.2f, T::Held}, {S::SpeedUp, 1.0f, T::Both}}},
    {K::Collectible, CollectiblePassingTearsB, {}, Bit(TearFlagPassObstacles)},
    {K::Collectible, CollectibleDamageAndShotSpeed, {{S::DamageUp, 1.0f}, {S::ShotSpeed, 0.23f}}},
    {K::Collectible, CollectibleBigClub, {}, Bit(TearFlagPierceWhileStronger)},
    {K::Collectible, CollectibleShotSpeedUpA, {{S::ShotSpeed, 0.16f}}},
    {K::Collectible, CollectibleHomingTears,
     {{S::WeightedTears, -0.4f}, {S::ShotSpeed, -0.25f}, {S::FallUp, 1.5f}}, Bit(TearFlagSeekTarget)},
    {K::Collectible, CollectibleRateAndShotSpeedA, {{S::TearRate, 1.0f}, {S::ShotSpeed, 0.16f}}},
    {K::Collectible, CollectiblePassingTearsC, {}, Bit(TearFlagPassObstacles)},
    {K::Collectible, CollectibleAllStatsSmall,
     {{S::DamageUp, 0.3f}, {S::WeightedTears, 0.2f}, {S::FallFlat, 1.0f}, {S::SpeedFlat, 0.2f}}},
    {K::Collectible, CollectibleCardMagician, {}, Bit(TearFlagSeekTarget), T::Effect},
    {K::Collectible, CollectibleDamageUpSmallB, {{S::DamageUp, 0.3f}}},
    {K::Collectible, CollectiblePlayingCard, {{S::ShotSpeed, 0.16f}}},
    {K::Collectible, CollectibleTearsUpA, {{S::WeightedTears, 0.4f}}},
    {K::Collectible, CollectibleDamageAndFall, {{S::DamageUp, 0.5f}, {S::FallUp, 1.0f}}},
    {K::Collectible, CollectibleCharm, {}, 0, T::Has,
     {.Rank = 9, .Floor = 1, .Start = 10, .Factor = 0.334f, .Flags = Bit(TearFlagCharm), .Tints = true,
      .Tint = {1.0f, 0.0f, 1.0f, 1.0f}, .Offset = {Byte(50), 0.0f, 0.0f}}},
    {K::Collectible, CollectibleConfuse, {{S::DamageUp, 0.3f, T::Both}}, 0, T::Has,
     {.Rank = 10, .Test = T::HasOrEffect, .Floor = 1, .Start = 10, .Factor = 0.334f, .Flags = Bit(TearFlagConfuse),
      .Tints = true, .Tint = {0.5f, 0.5f, 0.5f, 1.0f}}},
    {K::Collectible, CollectibleHeadless, {{S::DamageUp, 1.0f, T::Both}, {S::FireDelayFlat, -1.0f, T::HasOrEffect}}},
    {K::Collectible, CollectibleMoreChampions, {{S::DamageUp, 1.0f}}},
    {K::Collectible, CollectibleTearsHitShots, {{S::ShotSpeed, -0.15f}}},
    {K::Collectible, CollectibleFrameSpeedAura, {{S::TearHeight, -5.0f, T::HasOrEffect}}},
    {K::Collectible, CollectibleDamageUpHeldB, {{S::DamageUp, 1.0f, T::Has}}},
    {K::Collectible, CollectibleCountedB, {}, Bit(TearFlagGridRebound)},
    {K::Collectible, CollectibleSwirl, {{S::FireDelayFlat, -2.0f, T::Has}}},
    {K::Collectible, CollectibleFastBomb,
     {{S::FireDelayFlat, -1.0f, T::Has}, {S::TearHeight, 10.0f, T::Has}}, Bit(TearFlagCrossSplit)},
    {K::Collectible, CollectibleFear, {{S::FireDelayFlat, -1.0f, T::Has}}},
    {K::Collectible, CollectibleDarkHearts, {{S::DamageUp, 1.5f}, {S::SpeedFlat, 0.2f, T::Has}}},
    {K::Collectible, CollectibleFrameCreepTrail, {}, 0, T::Has,
     {.Rank = 7, .Floor = 1, .Start = 10, .Factor = 0.5f, .Flags = Bit(TearFlagSlow) | Bit(TearFlagDarkSlowTint),
      .Tints = true, .Tint = {0.15f, 0.15f, 0.15f, 1.0f}}},
    {K::Collectible, CollectibleSlowTimeA, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, CollectibleLongReach, {}, Bit(TearFlagPassObstacles) | Bit(TearFlagCircleOwner)},
    {K::Collectible, CollectibleGroundTear,
     {{S::DamageUp, 1.5f, T::Both}, {S::WeightedTears, -0.3f, T::Both}}, Bit(TearFlagPassEnemies), T::HasOrEffect},
    {K::Collectible, CollectibleLuckUpA, {{S::LuckHeld, 1.0f}}},
    {K::Collectible, CollectibleTearsAndShotSpeed, {{S::WeightedTears, 0.5f}, {S::ShotSpeed, 0.2f}}},
    {K::Collectible, CollectibleWarmGlowB, {}, Bit(TearFlagFire), T::HasOrEffect},
    {K::Collectible, CollectibleFearTear, {{S::DamageUp, 1.0f, T::Both}}},
    {K::Collectible, CollectibleDoubleSize, {}, Bit(TearFlagDwindle), T::HasOrEffect, {},
     {.Rank = 1, .Test = T::HasOrEffect, .Scale = 2.0f}},
    {K::Collectible, CollectibleRamming, {{S::SpeedLate, 0.25f, T::Zodiac}}},
    {K::Collectible, CollectibleGreenTint, {}, Bit(TearFlagPoison), T::Zodiac},
    {K::Collectible, CollectibleHeavyB, {{S::SpeedLate, 0.2f, T::Zodiac}}, Bit(TearFlagPassEnemies), T::Zodiac, {},
     {.Rank = 4, .Test = T::Zodiac, .Variant = TearHeavy, .BloodVariant = TearHeavyBlood}},
    {K::Collectible, CollectibleZodiacDamage,
     {{S::DamageUp, 0.5f}, {S::FireDelayFlat, -1.0f, T::Zodiac}, {S::TearHeight, -1.5f,
         T::Zodiac}, {S::SpeedLate, 0.1f, T::Zodiac}}},
    {K::Collectible, CollectibleQuarterSize,
     {{S::FireDelayFlat, -1.0f, T::Zodiac}}, Bit(TearFlagDoubleKnockback), T::Zodiac, {},
     {.Rank = 2, .Test = T::Zodiac, .Scale = 1.25f}},
    {K::Collectible, CollectibleShadowDroplets, {{S::ShotSpeed, -0.5f}}},
    {K::Collectible, CollectibleRockBreakerAlt, {{S::SpeedLate, -0.4f, T::Has}}},
    {K::Collectible, CollectiblePullingShots, {}, Bit(TearFlagPullEntities), T::Has, {},
     {.Rank = 8, .Test = T::HasOrEffect, .Variant = 3}},
    {K::Collectible, CollectibleGlowTear, {}, Bit(TearFlagCreep), T::HasOrEffect},
    {K::Collectible, CollectibleHaloSeekingTears,
     {{S::DamageUp, 0.5f}, {S::WeightedTears, -0.3f}, {S::ShotSpeed, -0.3f}, {S::RangeFlat,
         0.8f}, {S::FallFlat, 0.8f}}, Bit(TearFlagSeekTarget) | Bit(TearFlagHaloAura)},
    {K::Collectible, CollectibleLargeTears,
     {{S::ShotSpeed, -0.4f}, {S::RangeFlat, 0.5f}, {S::FallFlat, -0.5f}},
     Bit(TearFlagPassObstacles) | Bit(TearFlagPassEnemies)},
    {K::Collectible, CollectibleShotSpeedAndRange, {{S::ShotSpeed, 0.16f}, {S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, CollectiblePillShrink, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, CollectibleRateAndShotSpeedB, {{S::TearRate, 1.0f}, {S::ShotSpeed, 0.16f}}},
    {K::Collectible, CollectibleFrameDarkLook, {{S::TearRate, 1.0f}, {S::ShotSpeed, -0.16f}}},
    {K::Collectible, CollectibleLuckUpB, {{S::LuckHeld, 1.0f}}},
    {K::Collectible, CollectibleDamageAndRange, {{S::DamageUp, 1.0f}, {S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, CollectibleRangeAndLuck, {{S::RangeFlat, 1.0f}, {S::FallUp, 1.0f}, {S::LuckExtra, 1.0f}}},
    {K::Collectible, CollectibleTwoWay, {}, Bit(TearFlagPassObstacles), T::HasOrEffect},
    {K::Collectible, CollectibleTwinkle, {{S::DamageUp, 1.5f}}, Bit(TearFlagDoubleKnockback), T::Has, {},
     {.Rank = 5, .Variant = 13, .BloodVariant = 23}},
    {K::Collectible, CollectibleWrappingTears,
     {{S::RangeFlat, 1.5f}, {S::FallFlat, 1.5f}}, Bit(TearFlagPassObstacles) | Bit(TearFlagWrapAround)},
    {K::Collectible, CollectibleHeartMix, {{S::TearRate, 1.0f}, {S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, CollectibleHolyTear, {}, 0, T::Has,
     {.Rank = 5, .Test = T::HasOrEffect, .Floor = 2, .Start = 10, .Factor = 0.9f, .Flags = Bit(TearFlagBeamOnHit)}},
    {K::Collectible, CollectibleBigTears, {}, Bit(TearFlagPassObstacles), T::Has, {},
     {.Rank = 6, .Scale = 2.0f, .Variant = 14, .BloodVariant = 15}},
    {K::Collectible, CollectibleCountedC, {{S::TearRate, 1.0f}}},
    {K::Collectible, CollectiblePoisonTouchB, {}, 0, T::Has,
     {.Rank = 2, .Percent = 15, .Flags = Bit(TearFlagPoison) | Bit(TearFlagMark), .Tints = true, .TintsBombs = false,
      .Tint = {0.5f, 0.97f, 0.5f, 1.0f}}},
    {K::Collectible, CollectibleChargeKeeperA, {{S::WeightedTears, 0.7f}, {S::RangeFlat, 3.0f}, {S::FallFlat, 0.3f}}},
    {K::Collectible, CollectibleGuideBeam,
     {{S::WeightedTears, 0.5f}, {S::ShotSpeed, 0.16f}, {S::RangeUp, 1.0f}, {S::FallUp, 1.0f}},
         Bit(TearFlagRideOwnerBeam)},
    {K::Collectible, CollectibleMaw, {{S::DamageUp, 1.0f}}},
    {K::Collectible, CollectibleGlowCrown,
     {{S::ShotSpeed, -0.3f, T::Effect}, {S::RangeUp, 1.0f, T::Effect}, {S::FallUp, 1.0f,
         T::Effect}}, 0, T::Has, {},
     {.Rank = 7, .Test = T::Effect, .Variant = 18}},
    {K::Collectible, CollectibleDropperBoost, {{S::FireDelayFlat, -2.0f, T::Effect}}},
    {K::Collectible, CollectibleHighVoice, {{S::WeightedTears, 0.75f}}},
    {K::Collectible, CollectibleBatteryPack, {{S::LuckExtra, 1.0f}}},
    {K::Collectible, CollectibleChargedShot, {{S::SpeedFlat, -0.2f}}},
    {K::Collectible, CollectibleCrit, {{S::WeightedTears, 0.3f}}},
    {K::Collectible, CollectibleSecretSense, {{S::DamageUp, 0.3f}, {S::SpeedFlat, 0.1f}}},
    {K::Collectible, CollectibleLightTear, {{S::RangeFlat, 1.0f}, {S::FallFlat, 1.0f}}, Bit(TearFlagShardsOnLanding)},
    {K::Collectible, CollectibleRangeUpE, {{S::RangeFlat, 1.0f}, {S::FallFlat, 1.0f}}},
    {K::Collectible, CollectibleEmpoweringTears,
     {{S::RangeFlat, 1.0f}, {S::FallFlat, 1.0f}}, Bit(TearFlagPassEnemies) | Bit(TearFlagEmpowerOnFirstHit)},
    {K::Collectible, CollectibleSunTear, {{S::DamageUp, 0.3f}}},
    {K::Collectible, CollectibleFreeAim, {{S::WeightedTears, 0.35f}}},
    {K::Collectible, CollectibleLuckUpC, {{S::LuckExtra, 1.0f, T::Has}}},
    {K::Collectible, CollectibleLandingBeams, {}, Bit(TearFlagBeamsOnLanding)},
    {K::Collectible, CollectibleHitPoop, {{S::DamageFlat, 0.1f, T::Has}}},
    {K::Collectible, CollectibleLinkedTears, {}, Bit(TearFlagLinkNearestTear)},
    {K::Collectible, CollectibleRockTear, {}, Bit(TearFlagTearsCollide)},
    {K::Collectible, CollectibleLaserCarryingTears, {}, Bit(TearFlagCarryLaser)},
    {K::Collectible, CollectibleDrop, {}, Bit(TearFlagBounceOffFloor)},
    {K::Collectible, CollectibleBoneHeartB, {{S::TearRate, 1.0f}}},
    {K::Trinket, TrinketThrobbingTears, {}, Bit(TearFlagSizeThrob)},
    {K::Trinket, TrinketWavingTears, {{S::WeightedTears, 0.4f, T::Has}}, Bit(TearFlagSideWave)},
    {K::Trinket, TrinketLoopingTears, {}, Bit(TearFlagLoopPath)},
    {K::Trinket, TrinketTurnedTears, {}, Bit(TearFlagOrientByRotation)},
    {K::Trinket, TrinketTurningTears, {}, Bit(TearFlagRightAngleTurns)},
    {K::Trinket, TrinketPoison, {}, 0, T::Has,
     {.Rank = 1, .Floor = 1, .Start = 10, .Factor = 0.5f, .Flags = Bit(TearFlagPoison), .Tints = true,
      .TintsBombs = false, .Tint = {0.5f, 0.97f, 0.5f, 1.0f}}},
    {K::Trinket, TrinketHeavyPierce, {}, 0, T::Has,
     {.Rank = 3, .Floor = 1, .Start = 10, .Factor = 0.5f,
          .Flags = Bit(TearFlagPassObstacles) | Bit(TearFlagPassEnemies),
      .Tints = true, .Tint = {1.5f, 2.0f, 2.0f, 0.5f}, .Variant = TearHeavy}},
    {K::Trinket, TrinketHeavyMass, {}, Bit(TearFlagDoubleKnockback)},
    {K::Trinket, TrinketHoming, {}, Bit(TearFlagPassObstacles) | Bit(TearFlagBroadWave)},
};
// Taken from the array, so adding a row above needs no other edit here. It is also the index of
// the first added row and the count that RemoveAdded goes back to.
constexpr int32_t kBuiltInCount = static_cast<int32_t>(std::size(kBuiltIn));

// Rows below Count are in use, built-in ones first and added ones behind them. The array has a
// fixed size and rows are not moved, so the address of a row stays good even after more are added.
struct Table
{
    ItemRule Rows[kBuiltInCount + ItemRules::kAddedCapacity];
    // Stays between kBuiltInCount and the size of Rows once Storage has filled the table. All cuts
    // its span here, so this number alone decides which rows are seen.
    int32_t Count = 0;
};

// The one way to the table. A static inside the function is built at the first call, so code that
// runs during the start-up of another source file can use the rules without depending on the order
// in which globals are built. It returns a plain reference because Add and RemoveAdded write
// through it.
Table& Storage()
{
    // The lambda is called on the spot and only once; C++ makes other threads wait until the table
    // is built.
    static Table table = [] {
        Table t;
        // The constant rows are copied so that added ones can follow in the same array and one
        // span covers both. The order is kept, since sums walk it and ties in rank are settled by
        // it.
        std::copy(std::begin(kBuiltIn), std::end(kBuiltIn), t.Rows);
        t.Count = kBuiltInCount;
        return t;
    }();
    return table;
}

// The rows of a positive rank, sorted by it, as many as fit.
template <size_t N, class RankOf>
int32_t ByRank(const ItemRule* (&rows)[N], RankOf rankOf)
{
    // N comes from the caller's array and is also the limit. Only the first count entries are
    // written; those behind keep what the caller had there.
    int32_t count = 0;
    // An insertion sort done while the table is walked. The built-in looks arrive with ranks 3, 1,
    // 4, 2, 8, 5, 6, 7: after three rows the list is 1, 3, 4, then the 2 moves 3 and 4 up one
    // place, and so on while there is room.
    for (const ItemRule& rule : ItemRules::All())
    {
        const int32_t rank = rankOf(rule);
        // A rank of zero or less marks a row with nothing for this list. Once N rows are in, the
        // rest are passed over whatever their rank, so added rows, being last in the table, are
        // the first to be left out; the limits must grow with the number of ranked rows.
        if (rank <= 0 || count == static_cast<int32_t>(N))
            continue;
        int32_t at = count++;
        // The test of at comes first, so the slot before the array is never read. The strict
        // comparison leaves equal ranks in table order: an added rule that shares rank 5 with a
        // built-in one is placed after it.
        for (; at > 0 && rankOf(*rows[at - 1]) > rank; --at)
            rows[at] = rows[at - 1];
        // rule is a reference into the table, not a copy, so the stored pointer outlives the loop.
        rows[at] = &rule;
    }
    return count;
}

} // namespace

std::span<const ItemRule> ItemRules::All()
{
    // Covers the rows in use at the moment of the call. A span taken before Add does not include
    // the new row, and one taken before RemoveAdded still reaches the dropped rows, so take a
    // fresh one after each change.
    const Table& table = Storage();
    return {table.Rows, static_cast<size_t>(table.Count)};
}

const ItemRule* ItemRules::Find(ItemKind kind, int32_t id)
{
    // Goes through the rows in turn until kind and id both match. The kind is part of the key, so
    // a trinket and a collectible may use the same number.
    const std::span<const ItemRule> rows = All();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const ItemRule& rule) { return rule.Kind == kind && rule.Id == id; });
    return row == rows.end() ? nullptr : &*row;
}

bool ItemRules::Add(const ItemRule& rule)
{
    Table& table = Storage();
    // Both refusals come before any write, so a false leaves the table as it was. A built-in row
    // cannot be replaced this way, and a second Add of the same kind and id fails until
    // RemoveAdded has run. The cheap test for room comes first and saves the search.
    if (table.Count >= kBuiltInCount + kAddedCapacity || Find(rule.Kind, rule.Id) != nullptr)
        return false;
    // Writes to the first free slot and then raises Count, so the first rule added lands at index
    // kBuiltInCount. The table holds its own copy of the row.
    table.Rows[table.Count++] = rule;
    return true;
}

int32_t ItemRules::ShotChances(const ItemRule* (&rows)[kMaxShotChances])
{
    // The ten built-in chances carry ranks 1 to 10 with no repeats, from TrinketPoison to
    // CollectibleConfuse. GetTearHitParams makes rolls with the same floors, starts and factors,
    // in the same order, in its own code, so a change of numbers here does not reach that function
    // by itself.
    return ByRank(rows, [](const ItemRule& rule) { return rule.Shot.Rank; });
}

int32_t ItemRules::ShotLooks(const ItemRule* (&rows)[kMaxShotLooks])
{
    // The order matters for variants more than for scales: with CollectibleHeavyA at rank 3 and
    // CollectibleBigTears at 6, a caller that applies them in turn, each replacing the last, ends
    // on variant 14.
    return ByRank(rows, [](const ItemRule& rule) { return rule.Look.Rank; });
}

void ItemRules::RemoveAdded()
{
    // Only Count changes. The dropped rows stay in the array, out of reach of All, until later
    // calls to Add write over them, so a pointer kept to one would then show a different rule.
    // With nothing added the call changes nothing.
    Storage().Count = kBuiltInCount;
}
