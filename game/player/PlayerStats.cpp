#include "player/PlayerStats.h"

#include "player/Entity_Player.h"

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
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/PlayerStatInputs.h"

namespace {

// The co-op baby skin that swings a knife.
constexpr int32_t kSwingingBabySkin = 57;

// The balancing item's constants: one float step below 0.15 and below 1/90.
constexpr float kBalanceSpeedStep = 0.1499999761581421f;
constexpr float kBalanceTearStep = 0.01111111044883728f;

constexpr int32_t kFlightItems[] = {185, 184, 181, 179, 159, 130, 82, 20};
constexpr int32_t kFlightEffects[] = {33, 20, 409};
constexpr int32_t kFlightForms[] = {0, 1, 8, 3, 14};

void SetWeapon(Entity_Player& player, int32_t type)
{
    player.WeaponTypes[type] = true;
}

void SetWeaponIf(Entity_Player& player, bool condition, int32_t type)
{
    if (condition)
        SetWeapon(player, type);
}

// The first line that holds decides the weapon kinds.
void SelectWeapons(Entity_Player& player, const PlayerStatInputs& in)
{
    const bool beamBorn = player.PlayerType == PlayerTypeBeamBorn;
    if (player.PlayerType == PlayerTypeBoneHalf || in.IsBabySkin(kSwingingBabySkin))
        SetWeapon(player, WeaponTypeSwingingKnife);
    else if (in.Has(CollectibleTargetMark))
    {
        SetWeapon(player, WeaponTypeTargetMark);
        SetWeaponIf(player, in.Has(CollectibleLaserA), WeaponTypeTechLaser);
    }
    else if (in.Has(CollectibleSpear))
    {
        SetWeapon(player, in.Has(CollectibleScatterFew) ? WeaponTypeChargedBurst : WeaponTypeTears);
        SetWeaponIf(player, in.Has(CollectibleKnife), WeaponTypeKnife);
    }
    else if (in.Has(CollectibleKnife))
    {
        SetWeapon(player, WeaponTypeKnife);
        SetWeaponIf(player, in.Has(CollectibleLaserA), WeaponTypeTechLaser);
        SetWeaponIf(player, in.Has(CollectibleFewerScatterShots), WeaponTypeBombs);
        SetWeaponIf(player, in.Has(CollectibleLaserB), WeaponTypeCircleLaser);
    }
    else if (in.Has(CollectibleFewerScatterShots))
    {
        SetWeapon(player, WeaponTypeBombs);
        SetWeaponIf(player, in.Has(CollectibleBeam), WeaponTypeBloodBeam);
        SetWeaponIf(player, in.Has(CollectibleLaserA), WeaponTypeTechLaser);
        SetWeaponIf(player, in.Has(CollectibleScatterFew), WeaponTypeChargedBurst);
    }
    else if ((in.Has(CollectibleBeam) || beamBorn) && !in.Has(CollectibleLaserB))
    {
        SetWeapon(player, WeaponTypeBloodBeam);
        SetWeaponIf(player, in.Has(CollectibleExplodingTears), WeaponTypeTears);
    }
    else if (in.Has(CollectibleLaserB))
    {
        SetWeapon(player, WeaponTypeCircleLaser);
        SetWeaponIf(player, in.Has(CollectibleLaserA), WeaponTypeTechLaser);
    }
    else if (in.Has(CollectibleLaserA))
        SetWeapon(player, WeaponTypeTechLaser);
    else if (in.Has(CollectibleTearChain))
        SetWeapon(player, WeaponTypeGuidedTear);
    else if (in.Has(CollectibleScatterFew))
        SetWeapon(player, WeaponTypeChargedBurst);
    else
        SetWeapon(player, WeaponTypeTears);
}

// Kinds that cannot fire together: the second of each pair gives way.
void ExcludeWeapons(Entity_Player& player)
{
    static constexpr int32_t kExclusions[][2] = {
        {WeaponTypeKnife, WeaponTypeBloodBeam},
        {WeaponTypeChargedBurst, WeaponTypeBombs},
        {WeaponTypeBloodBeam, WeaponTypeTechLaser},
    };
    for (const auto& pair : kExclusions)
        if (player.WeaponTypes[pair[0]] && player.WeaponTypes[pair[1]])
            player.WeaponTypes[pair[1]] = false;
}

bool FliesWith(const Entity_Player& player, const PlayerStatInputs& in)
{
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
    if (in.TrinketEffectCount(TrinketKillEffectC) > 0 || in.IsBaby())
        return true;
    return player.PlayerType == PlayerTypeGhost || player.PlayerType == PlayerTypeBeamBorn ||
           player.PlayerType == PlayerTypeSoulHalf;
}

bool WidensToBalance(const PlayerStats& stats, const PlayerStatInputs& in)
{
    return in.Zodiac(CollectibleBalancing) && (stats.CacheFlags & CacheBalanced) != 0;
}

} // namespace

void PlayerStats::Reset()
{
    *this = PlayerStats();
}

int32_t PlayerStats::TruncateToInt(float value)
{
    if (!(value > static_cast<float>(INT32_MIN)))
        return value != value ? 0 : INT32_MIN;
    if (value >= static_cast<float>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

void PlayerStats::EvaluateWeapon(Entity_Player& player, const PlayerStatInputs& in)
{
    bool before[Entity_Player::kWeaponTypeCount];
    std::copy(std::begin(player.WeaponTypes), std::end(player.WeaponTypes), before);
    std::fill(std::begin(player.WeaponTypes), std::end(player.WeaponTypes), false);
    SelectWeapons(player, in);
    ExcludeWeapons(player);
    LuaCallbacks::PostEvaluateItems(&player, CacheWeapon);
    if (!std::equal(std::begin(before), std::end(before), std::begin(player.WeaponTypes)))
        player.RemoveWeaponEntities();
}

void PlayerStats::EvaluateFlying(Entity_Player& player, const PlayerStatInputs& in)
{
    CanFly = FliesWith(player, in);
    LuaCallbacks::PostEvaluateItems(&player, CacheFlying);
    player.SetGridCollisionClass(CanFly ? EntityGridCollisionClass::Walls : EntityGridCollisionClass::Ground);
}

void PlayerStats::EvaluateLuck(Entity_Player& player, const PlayerStatInputs& in)
{
    // Whole steps: the item sums hold whole numbers here.
    const int32_t held = TruncateToInt(in.Sum(StatSum::LuckHeld)) + DonationLuck +
                         StatSteps[PlayerStats::kLuckStep] + in.PillUses(18) - in.PillUses(17);
    float luck = StatModifiers[PlayerStats::kLuckStep] + static_cast<float>(held) + in.Sum(StatSum::LuckExtra);
    if (in.Trinket(42))
        luck += static_cast<float>(in.FirstTrinketMultiplier());
    if (player.PlayerType == PlayerTypeExtraLife)
        luck -= 1.0f;
    if (player.PlayerType == PlayerTypeUnlucky)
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
    Luck = luck;
    LuaCallbacks::PostEvaluateItems(&player, CacheLuck);
}

void PlayerStats::Balance()
{
    const float fireDelay = static_cast<float>(std::max(MaxFireDelay, 1));
    const float b = 0.25f * ((MoveSpeed - 1.0f) / kBalanceSpeedStep + (Damage - 3.5f) +
                             (TearHeight + 23.75f) / -2.5f + (1.0f / fireDelay - 0.1f) / kBalanceTearStep);
    Damage = 3.5f + b;
    MoveSpeed = 1.0f + kBalanceSpeedStep * b;
    TearHeight = -23.75f - 2.5f * b;
    MaxFireDelay = TruncateToInt(1.0f / (kBalanceTearStep * b + 0.1f));
}

void PlayerStats::ClampAll()
{
    MoveSpeed = std::clamp(MoveSpeed, 0.1f, 2.0f);
    ShotSpeed = std::max(ShotSpeed, 0.6f);
    TearHeight = std::min(TearHeight, -5.0f);
    Damage = std::max(Damage, 0.5f);
    MaxFireDelay = std::max(MaxFireDelay, 1);
}

void PlayerStats::Evaluate(Entity_Player& player)
{
    using Step = void (PlayerStats::*)(Entity_Player&, const PlayerStatInputs&);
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
    const PlayerStatInputs in(player);
    if ((CacheFlags & CacheWeapon) != 0)
        EvaluateWeapon(player, in);
    if (WidensToBalance(*this, in))
        CacheFlags |= CacheBalanced;
    for (const StepRow& step : kSteps)
        if ((CacheFlags & step.Flag) != 0)
            (this->*step.Run)(player, in);
    if ((CacheFlags & CacheFamiliars) != 0 && in.IsMainPlayer())
        EvaluateFamiliars(player, in);
    if ((CacheFlags & CacheLuck) != 0)
        EvaluateLuck(player, in);
    if (WidensToBalance(*this, in))
        Balance();
    ClampAll();
    CacheFlags = 0;
}

