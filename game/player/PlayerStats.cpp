/*
 * Rebuilds a player's statistics from its belongings, running only the steps whose cache flags are
 * pending. Evaluate drives the work: weapons, the table of steps, familiars and luck, then the
 * balancing average, the limits and the clearing of the flags. The weapon, flying and luck steps
 * store their result before they call PostEvaluateItems, so mods can adjust it, and whatever
 * depends on the result comes after that call.
 */
#include "player/PlayerStats.h"

#include "player/PlayerView.h"

#include <algorithm>
#include <iterator>

#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/PlayerStatInputs.h"

namespace {

// The co-op baby skin that swings a knife.
constexpr int32_t kSwingingBabySkin = 57;

// The balancing item's constants: one float step below 0.15 and below 1/90.
constexpr float kBalanceSpeedStep = 0.1499999761581421f;
constexpr float kBalanceTearStep = 0.01111111044883728f;

// A counted copy of an id in kFlightItems gives flight, while an id in kFlightEffects needs its
// temporary effect to be running. 20 is in both lists and works either way.
constexpr int32_t kFlightItems[] = {185, 184, 181, 179, 159, 130, 82, 20};
constexpr int32_t kFlightEffects[] = {33, 20, 409};
constexpr int32_t kFlightForms[] = {0, 1, 8, 3, 14};

void SetWeapon(PlayerStats::WeaponKinds weapons, int32_t type)
{
    weapons[type] = true;
}

void SetWeaponIf(PlayerStats::WeaponKinds weapons, bool condition, int32_t type)
{
    if (condition)
        SetWeapon(weapons, type);
}

// The first line that holds decides the weapon kinds.
void SelectWeapons(PlayerStats::WeaponKinds weapons, const PlayerStatInputs& in)
{
    // This type stands in for the beam collectible only in the beam branch below; the bomb branch
    // asks for the collectible itself.
    const bool beamBorn = in.PlayerType() == PlayerTypeBeamBorn;
    // The player type and the baby skin come before the collectibles, so no held item changes the
    // weapon of these two.
    if (in.PlayerType() == PlayerTypeBoneHalf || in.IsBabySkin(kSwingingBabySkin))
        SetWeapon(weapons, WeaponTypeSwingingKnife);
    else if (in.Has(CollectibleTargetMark))
    {
        SetWeapon(weapons, WeaponTypeTargetMark);
        SetWeaponIf(weapons, in.Has(CollectibleLaserA), WeaponTypeTechLaser);
    }
    else if (in.Has(CollectibleSpear))
    {
        // The spear is tested before the knife, so with both held the knife joins the tears or the
        // charged burst instead of replacing them.
        SetWeapon(weapons, in.Has(CollectibleScatterFew) ? WeaponTypeChargedBurst : WeaponTypeTears);
        SetWeaponIf(weapons, in.Has(CollectibleKnife), WeaponTypeKnife);
    }
    else if (in.Has(CollectibleKnife))
    {
        SetWeapon(weapons, WeaponTypeKnife);
        SetWeaponIf(weapons, in.Has(CollectibleLaserA), WeaponTypeTechLaser);
        SetWeaponIf(weapons, in.Has(CollectibleFewerScatterShots), WeaponTypeBombs);
        SetWeaponIf(weapons, in.Has(CollectibleLaserB), WeaponTypeCircleLaser);
    }
    else if (in.Has(CollectibleFewerScatterShots))
    {
        // Several kinds may be set here and thinned out by ExcludeWeapons. Beam and laser A give
        // bombs, blood beam and tech laser, of which the tech laser is removed. With
        // CollectibleScatterFew alone, the charged burst removes the bombs.
        SetWeapon(weapons, WeaponTypeBombs);
        SetWeaponIf(weapons, in.Has(CollectibleBeam), WeaponTypeBloodBeam);
        SetWeaponIf(weapons, in.Has(CollectibleLaserA), WeaponTypeTechLaser);
        SetWeaponIf(weapons, in.Has(CollectibleScatterFew), WeaponTypeChargedBurst);
    }
    else if ((in.Has(CollectibleBeam) || beamBorn) && !in.Has(CollectibleLaserB))
    {
        // Not reached while CollectibleLaserB is held: beam and laser B together fall through to
        // the circle laser.
        SetWeapon(weapons, WeaponTypeBloodBeam);
        SetWeaponIf(weapons, in.Has(CollectibleExplodingTears), WeaponTypeTears);
    }
    else if (in.Has(CollectibleLaserB))
    {
        SetWeapon(weapons, WeaponTypeCircleLaser);
        SetWeaponIf(weapons, in.Has(CollectibleLaserA), WeaponTypeTechLaser);
    }
    else if (in.Has(CollectibleLaserA))
        SetWeapon(weapons, WeaponTypeTechLaser);
    else if (in.Has(CollectibleTearChain))
        SetWeapon(weapons, WeaponTypeGuidedTear);
    else if (in.Has(CollectibleScatterFew))
        SetWeapon(weapons, WeaponTypeChargedBurst);
    else
        SetWeapon(weapons, WeaponTypeTears);
}

// Kinds that cannot fire together: the second of each pair gives way.
void ExcludeWeapons(PlayerStats::WeaponKinds weapons)
{
    // The pairs are applied in order, and a kind that an earlier pair removed no longer excludes
    // another.
    static constexpr int32_t kExclusions[][2] = {
        {WeaponTypeKnife, WeaponTypeBloodBeam},
        {WeaponTypeChargedBurst, WeaponTypeBombs},
        {WeaponTypeBloodBeam, WeaponTypeTechLaser},
    };
    for (const auto& pair : kExclusions)
        if (weapons[pair[0]] && weapons[pair[1]])
            weapons[pair[1]] = false;
}

bool FliesWith(const PlayerStatInputs& in)
{
    // The card's temporary effect is added to the held copies, since one source of either sort is
    // enough.
    int32_t flightItems = in.EffectCount(CollectibleCardHermit);
    for (int32_t id : kFlightItems)
        flightItems += in.Count(id);
    if (flightItems > 0)
        return true;
    if (std::any_of(std::begin(kFlightForms), std::end(kFlightForms), [&](int32_t form) { return in.Form(form); }))
        return true;
    if (std::any_of(std::begin(kFlightEffects), std::end(kFlightEffects),
                    [&](int32_t id) { return in.HasEffect(id); }))
        return true;
    // A co-op baby flies whatever it holds.
    if (in.TrinketEffectCount(TrinketKillEffectC) > 0 || in.IsBaby())
        return true;
    return in.PlayerType() == PlayerTypeGhost || in.PlayerType() == PlayerTypeBeamBorn ||
           in.PlayerType() == PlayerTypeSoulHalf;
}

bool WidensToBalance(const PlayerStats& stats, const PlayerStatInputs& in)
{
    // When none of the four averaged statistics is pending, they are left as they are and Balance
    // does not run.
    return in.Zodiac(CollectibleBalancing) && (stats.CacheFlags & CacheBalanced) != 0;
}

} // namespace

void PlayerStats::Reset()
{
    *this = PlayerStats();
}

int32_t PlayerStats::TruncateToInt(float value)
{
    // Written as a negated comparison so that NaN, which fails every ordered comparison, lands
    // here as well and is then told apart by value != value.
    if (!(value > static_cast<float>(INT32_MIN)))
        return value != value ? 0 : INT32_MIN;
    // INT32_MAX has no exact float and converts to 2147483648, so >= is needed: that value no
    // longer fits and casting it would be undefined. Ordinary values lose their fraction, 2.9
    // giving 2 and -2.9 giving -2.
    if (value >= static_cast<float>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

void PlayerStats::EvaluateWeapon(PlayerView& player, const PlayerStatInputs& in, WeaponKinds weaponTypes)
{
    // The old kinds are kept because the span is cleared and refilled in place, and the comparison
    // at the end needs both sets.
    bool before[kWeaponTypeCount];
    std::copy(weaponTypes.begin(), weaponTypes.end(), before);
    std::fill(weaponTypes.begin(), weaponTypes.end(), false);
    SelectWeapons(weaponTypes, in);
    ExcludeWeapons(weaponTypes);
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheWeapon);
    // Compared after the callback, so a change made there counts too. If the same kinds come out
    // again, the weapon entities stay.
    if (!std::equal(weaponTypes.begin(), weaponTypes.end(), std::begin(before)))
        player.RemoveWeaponEntities();
}

void PlayerStats::EvaluateFlying(PlayerView& player, const PlayerStatInputs& in)
{
    CanFly = FliesWith(in);
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheFlying);
    // Set after the callback, so the collision class follows the flight the mods leave in CanFly.
    player.SetGridCollisionClass(CanFly ? EntityGridCollisionClass::Walls : EntityGridCollisionClass::Ground);
}

void PlayerStats::EvaluateLuck(PlayerView& player, const PlayerStatInputs& in)
{
    // Whole steps: the item sums hold whole numbers here.
    const int32_t held = TruncateToInt(in.Sum(StatSum::LuckHeld)) + DonationLuck +
                         StatSteps[PlayerStats::kLuckStep] + in.PillUses(18) - in.PillUses(17);
    // held is a whole number: an item sum of 2, donated luck 1, one luck step, one use of pill
    // effect 18 and two of 17 give 2 + 1 + 1 + 1 - 2 = 3. The modifier and LuckExtra are added as
    // floats outside the truncation, so their fractions survive.
    float luck = StatModifiers[PlayerStats::kLuckStep] + static_cast<float>(held) + in.Sum(StatSum::LuckExtra);
    // The bonus uses the first player's trinket multiplier, even when another player holds the
    // trinket.
    if (in.Trinket(TrinketTintedExtra))
        luck += static_cast<float>(in.FirstTrinketMultiplier());
    if (in.PlayerType() == PlayerTypeExtraLife)
        luck -= 1.0f;
    if (in.PlayerType() == PlayerTypeUnlucky)
        luck -= 2.0f;
    if (StatTimers[PlayerStats::kLuckTimer] >= 1)
        luck += 2.0f;
    if (in.EmptyBattery())
        luck += 2.0f;
    if (in.FullBattery())
        luck += 1.0f;
    if (in.DailySpecialDate() == DateLucky)
        luck += 50.0f;
    if (in.Facts().HasDebugFlag(9))
        luck += 50.0f;
    // ClampAll does not touch Luck, so it may be negative or very high.
    Luck = luck;
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheLuck);
}

void PlayerStats::Balance()
{
    // Balance runs before ClampAll, so MaxFireDelay may still be 0 or less here; the floor of 1
    // keeps the division below valid.
    const float fireDelay = static_cast<float>(std::max(MaxFireDelay, 1));
    // Each statistic is measured as its distance from the base value in steps of its own size, and
    // b is the mean of the four. Damage 7.5 with the rest at base gives (0 + 4 + 0 + 0) / 4 = 1.
    // Range grows as TearHeight falls, hence the negative divisor.
    const float b = 0.25f * ((MoveSpeed - 1.0f) / kBalanceSpeedStep + (Damage - 3.5f) +
                             (TearHeight + 23.75f) / -2.5f + (1.0f / fireDelay - 0.1f) / kBalanceTearStep);
    // The mean is turned back into each unit. With b = 1, damage is 4.5, speed about 1.15, tear
    // height -26.25 and the fire delay 9; with b = 0 the base values return.
    Damage = 3.5f + b;
    MoveSpeed = 1.0f + kBalanceSpeedStep * b;
    TearHeight = -23.75f - 2.5f * b;
    MaxFireDelay = TruncateToInt(1.0f / (kBalanceTearStep * b + 0.1f));
}

void PlayerStats::ClampAll()
{
    MoveSpeed = std::clamp(MoveSpeed, 0.1f, 2.0f);
    ShotSpeed = std::max(ShotSpeed, 0.6f);
    // Tear height is negative and a lower value means more range, so the shortest range is kept by
    // an upper limit.
    TearHeight = std::min(TearHeight, -5.0f);
    Damage = std::max(Damage, 0.5f);
    MaxFireDelay = std::max(MaxFireDelay, 1);
}

void PlayerStats::Evaluate(PlayerView& player, const PlayerStatInputs& in, WeaponKinds weaponTypes)
{
    using Step = void (PlayerStats::*)(PlayerView&, const PlayerStatInputs&);
    // Pairs a cache flag with the method that rebuilds its statistics; the order of the rows is
    // the order in which the steps run.
    struct StepRow
    {
        uint32_t Flag;
        Step Run;
    };
    // Steps 2 to 9 and 11 of the evaluation; the familiars come between flying and luck.
    static constexpr StepRow kSteps[] = {
        {CacheFireDelay, &PlayerStats::EvaluateFireDelay}, {CacheShotSpeed, &PlayerStats::EvaluateShotSpeed},
        {CacheDamage, &PlayerStats::EvaluateDamage},       {CacheRange, &PlayerStats::EvaluateRange},
        {CacheSpeed, &PlayerStats::EvaluateSpeed},         {CacheTearFlags, &PlayerStats::EvaluateTearFlags},
        {CacheTearColor, &PlayerStats::EvaluateColors},    {CacheFlying, &PlayerStats::EvaluateFlying},
    };
    if ((CacheFlags & CacheWeapon) != 0)
        EvaluateWeapon(player, in, weaponTypes);
    // One pending flag of the four pulls in the other three. Otherwise a freshly rebuilt damage
    // would be averaged with a speed, range and fire delay that are already averages, counting the
    // old bonuses again.
    if (WidensToBalance(*this, in))
        CacheFlags |= CacheBalanced;
    for (const StepRow& step : kSteps)
        if ((CacheFlags & step.Flag) != 0)
            (this->*step.Run)(player, in);
    // Co-op babies skip this step, but their familiar flag is still cleared at the end.
    if ((CacheFlags & CacheFamiliars) != 0 && in.IsMainPlayer())
        EvaluateFamiliars(player, in);
    if ((CacheFlags & CacheLuck) != 0)
        EvaluateLuck(player, in);
    // Averaged only now, when all four statistics have been rebuilt by their own steps.
    if (WidensToBalance(*this, in))
        Balance();
    // Comes after Balance, which can pass the limits: b = 8 gives a speed of about 2.2, cut here
    // to 2.0.
    ClampAll();
    // The flags stay set until here because the second balance test above still reads them.
    CacheFlags = 0;
}

