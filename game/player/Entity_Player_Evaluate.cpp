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
#include "player/PlayerStatSteps.h"

namespace {

// The co-op baby skin that swings a knife.
constexpr int32_t kSwingingBabySkin = 57;

// The balancing item's constants: one float step below 0.15 and below 1/90.
constexpr float kBalanceSpeedStep = 0.1499999761581421f;
constexpr float kBalanceTearStep = 0.01111111044883728f;

constexpr int32_t kFlightItems[] = {185, 184, 181, 179, 159, 130, 82, 20};
constexpr int32_t kFlightEffects[] = {33, 20, 409};
constexpr int32_t kFlightForms[] = {0, 1, 8, 3, 14};

// Collectibles whose copies count towards the tear-rate achievement, and the pill that does.
constexpr int32_t kTearRateItems[] = {1,   6,   32,  80,  90,  101, 120, 183, 196, 206, 222, 224, 228, 255,
                                      307, 309, 330, 341, 342, 370, 381, 394, 407, 438, 442, 443, 465};
constexpr int32_t kTearRateAchievementCount = 10;

constexpr int32_t kSlowMusicEffects[] = {232, 66};
constexpr float kSlowPitch = 0.7f;
constexpr float kFastPitch = 1.43f;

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

bool CanFly(const Entity_Player& player, const PlayerStatInputs& in)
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

bool WidensToBalance(const Entity_Player& player, const PlayerStatInputs& in)
{
    return in.Zodiac(CollectibleBalancing) && (player.Stats.CacheFlags & CacheBalanced) != 0;
}

using Step = void (*)(Entity_Player&, const PlayerStatInputs&);

struct StepRow
{
    uint32_t Flag;
    Step Run;
};

// Steps 2 to 9 and 11 of the evaluation; the familiars come between flying and luck.
constexpr StepRow kStatSteps[] = {
    {CacheFireDelay, PlayerStatSteps::FireDelay}, {CacheShotSpeed, PlayerStatSteps::ShotSpeed},
    {CacheDamage, PlayerStatSteps::Damage},       {CacheRange, PlayerStatSteps::Range},
    {CacheSpeed, PlayerStatSteps::Speed},         {CacheTearFlags, PlayerStatSteps::TearFlags},
    {CacheTearColor, PlayerStatSteps::Colors},    {CacheFlying, PlayerStatSteps::Flying},
};

} // namespace

int32_t PlayerStatSteps::TruncateToInt(float value)
{
    if (!(value > static_cast<float>(INT32_MIN)))
        return value != value ? 0 : INT32_MIN;
    if (value >= static_cast<float>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

void PlayerStatSteps::Weapon(Entity_Player& player, const PlayerStatInputs& in)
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

void PlayerStatSteps::Flying(Entity_Player& player, const PlayerStatInputs& in)
{
    player.Stats.CanFly = CanFly(player, in);
    LuaCallbacks::PostEvaluateItems(&player, CacheFlying);
    player.SetGridCollisionClass(player.Stats.CanFly ? EntityGridCollisionClass::Walls
                                                     : EntityGridCollisionClass::Ground);
}

void PlayerStatSteps::Luck(Entity_Player& player, const PlayerStatInputs& in)
{
    PlayerStats& stats = player.Stats;
    // Whole steps: the item sums hold whole numbers here.
    const int32_t held = TruncateToInt(in.Sum(StatSum::LuckHeld)) + stats.DonationLuck +
                         stats.StatSteps[PlayerStats::kLuckStep] + in.PillUses(18) - in.PillUses(17);
    float luck = stats.StatModifiers[PlayerStats::kLuckStep] + static_cast<float>(held) + in.Sum(StatSum::LuckExtra);
    if (in.Trinket(42))
        luck += static_cast<float>(in.FirstTrinketMultiplier());
    if (player.PlayerType == PlayerTypeExtraLife)
        luck -= 1.0f;
    if (player.PlayerType == PlayerTypeUnlucky)
        luck -= 2.0f;
    if (stats.StatTimers[PlayerStats::kLuckTimer] >= 1)
        luck += 2.0f;
    if (in.EmptyBattery())
        luck += 2.0f;
    if (in.FullBattery())
        luck += 1.0f;
    if (in.DailySpecialDate() == DateLucky)
        luck += 50.0f;
    if (in.Facts().HasDebugFlag(9))
        luck += 50.0f;
    stats.Luck = luck;
    LuaCallbacks::PostEvaluateItems(&player, CacheLuck);
}

void PlayerStatSteps::Balance(Entity_Player& player)
{
    PlayerStats& stats = player.Stats;
    const float fireDelay = static_cast<float>(std::max(stats.MaxFireDelay, 1));
    const float b = 0.25f * ((stats.MoveSpeed - 1.0f) / kBalanceSpeedStep + (stats.Damage - 3.5f) +
                             (stats.TearHeight + 23.75f) / -2.5f + (1.0f / fireDelay - 0.1f) / kBalanceTearStep);
    stats.Damage = 3.5f + b;
    stats.MoveSpeed = 1.0f + kBalanceSpeedStep * b;
    stats.TearHeight = -23.75f - 2.5f * b;
    stats.MaxFireDelay = TruncateToInt(1.0f / (kBalanceTearStep * b + 0.1f));
}

void PlayerStatSteps::ClampAll(Entity_Player& player)
{
    PlayerStats& stats = player.Stats;
    stats.MoveSpeed = std::clamp(stats.MoveSpeed, 0.1f, 2.0f);
    stats.ShotSpeed = std::max(stats.ShotSpeed, 0.6f);
    stats.TearHeight = std::min(stats.TearHeight, -5.0f);
    stats.Damage = std::max(stats.Damage, 0.5f);
    stats.MaxFireDelay = std::max(stats.MaxFireDelay, 1);
}

void PlayerStatSteps::EvaluatePending(Entity_Player& player)
{
    PlayerStats& stats = player.Stats;
    const PlayerStatInputs in(player);
    if ((stats.CacheFlags & CacheWeapon) != 0)
        Weapon(player, in);
    if (WidensToBalance(player, in))
        stats.CacheFlags |= CacheBalanced;
    for (const StepRow& step : kStatSteps)
        if ((stats.CacheFlags & step.Flag) != 0)
            step.Run(player, in);
    if ((stats.CacheFlags & CacheFamiliars) != 0 && in.IsMainPlayer())
        Familiars(player, in);
    if ((stats.CacheFlags & CacheLuck) != 0)
        Luck(player, in);
    if (WidensToBalance(player, in))
        Balance(player);
    ClampAll(player);
    stats.CacheFlags = 0;
}

void Entity_Player::EvaluateItems()
{
    PlayerStatSteps::EvaluatePending(*this);
}

void Entity_Player::RespawnFamiliars()
{
    Stats.CacheFlags |= CacheFamiliars;
    EvaluateItems();
}

float Entity_Player::GetMusicPitch() const
{
    if (std::any_of(std::begin(kSlowMusicEffects), std::end(kSlowMusicEffects),
                    [this](int32_t id) { return GetEffects().HasCollectibleEffect(id); }))
        return kSlowPitch;
    const StepFacts facts = CurrentStepFacts();
    if (facts.Challenge == ChallengeFastMusic)
        return kFastPitch;
    switch (facts.RoomWatchState)
    {
    case 1:
        return kSlowPitch;
    case 2:
        return kFastPitch;
    default:
        return 1.0f;
    }
}

void Entity_Player::CheckTearRateAchievement() const
{
    const PlayerStatInputs in(*this);
    int32_t copies = in.PillUses(PillEffectTearRate);
    for (int32_t id : kTearRateItems)
        copies += in.Count(id);
    if (copies >= kTearRateAchievementCount)
        Run::UnlockAchievement(AchievementManyTearsUps);
}
