/*
 * Computes a player's damage and the matching tear poison damage from items, trinkets, effects,
 * forms and player type. Additive bonuses are summed first and put through a square root curve; a
 * type factor, flat additions and multipliers then follow in a fixed order. The poison value
 * splits off as a copy after the item steps and shares the later factor. Both results go into the
 * PlayerStats fields before the script callback runs, and the baby, challenge, debug and minimum
 * rules then work on those fields.
 */
#include "player/PlayerStats.h"

#include "player/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/LuaCallbacks.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/ExitDoorIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "player/PlayerStatInputs.h"

namespace {

// Items the trinket that rewards a set of items counts.
constexpr int32_t kSetRewardItems[] = {CollectibleSetRewardPiece, CollectibleShotSpeedAndRange,
                                       CollectibleLastHeartsBook, CollectibleCurseImmunity,
                                       CollectibleDarkHearts,     CollectibleDamageUpHeldB,
                                       CollectibleDealCertain};

// Damage factor 1 + m by player type; types past the table use none.
constexpr float kTypeDamageShare[] = {0.0f, 0.0f, 0.2f, 0.35f, 0.05f, -0.25f, 0.0f, 0.5f,  0.0f,
                                      0.0f, 0.0f, 0.2f, 1.0f,  0.0f,  0.2f,   0.0f, 0.5f, 0.0f};
// Taken from the table itself, so a longer table widens the range check in TypeFactor without
// another edit.
constexpr int32_t kTypeDamageCount = static_cast<int32_t>(std::size(kTypeDamageShare));

// A room familiar that strengthens the player when close.
constexpr int32_t kNearbyBoostFamiliar = 96;
// Square of 100 units, compared with a squared length so that no root is needed.
constexpr float kNearbyBoostRangeSquared = 10000.0f;

// These terms enter the sum before the smaller-body scaling in DamageUpSum, unlike those of
// LateDamageTerms.
float FlatDamageTerms(const PlayerStatInputs& in)
{
    float d = 0.0f;
    if (in.HasEffect(CollectibleDealActiveA))
        d += 2.0f;
    if (in.Form(5))
        d += 2.0f;
    if (in.Form(7))
        d -= 0.3f;
    in.RunHooks(ItemHook::DamageUp, d);
    if (in.EmptyBattery())
        d += 1.5f;
    if (in.FullBattery())
        d += 0.5f;
    if (in.IsBabySkin(13))
        d += 2.0f;
    else if (in.IsBabySkin(23))
        d += 1.0f;
    else if (in.IsBabySkin(54))
        d += 1.5f;
    // Grows with the square of the effect count: one gives 1.5, two give 6 and three give 13.5.
    const int32_t blood = in.EffectCount(CollectibleLowHealthBoost);
    return d + 1.5f * static_cast<float>(blood * blood);
}

float LateDamageTerms(const PlayerStats& stats, const PlayerStatInputs& in)
{
    float d = 0.0f;
    if (in.HasEffect(CollectibleRockBreakEffect))
        d += 0.7f;
    if (stats.StatTimers[PlayerStats::kDamageTimer] > 0)
        d += 2.0f;
    // Both kill effects give 0.5 per count and stop at 5, reached at ten. The caps are separate,
    // so together they can add 10.
    d += std::min(5.0f, 0.5f * static_cast<float>(in.EffectCount(CollectibleKillEffect)));
    d += std::min(5.0f, 0.5f * static_cast<float>(in.TrinketEffectCount(TrinketKillEffectA)));
    d += 1.2f * static_cast<float>(in.EffectCount(CollectibleDamagePerUse));
    d += 1.8f * static_cast<float>(in.TrinketEffectCount(TrinketHitEffect));
    if (in.Trinket(TrinketSetReward))
    {
        // The two trinkets add at most one each, while the items add their counts, so duplicates
        // raise the bonus. A set of 3 with a multiplier of 1 gives 0.6.
        int32_t set = (in.Trinket(TrinketSoulChance) ? 1 : 0) + (in.Trinket(TrinketFewerHearts) ? 1 : 0);
        for (int32_t id : kSetRewardItems)
            set += in.Count(id);
        d += 0.2f * static_cast<float>(in.FirstTrinketMultiplier()) * static_cast<float>(set);
    }
    in.RunHooks(ItemHook::DamageUpLate, d);
    return d;
}

float DamageUpSum(const PlayerStats& stats, const PlayerStatInputs& in)
{
    float d = FlatDamageTerms(in) + in.Sum(StatSum::DamageUp);
    d += in.Challenge().AddDamage;
    // Scales just what has been summed so far, turning 2 into 1.4; the late terms are added
    // afterwards at full value.
    if (in.Has(CollectibleSmallerBody) || in.HasEffect(CollectibleSmallerBody))
        d = 0.9f * d - 0.4f;
    return d + LateDamageTerms(stats, in);
}

// A share m becomes the factor 1 + m, so -0.25 gives 0.75. The range check keeps a type outside
// the table from indexing past its ends.
float TypeFactor(const PlayerStatInputs& in)
{
    if (in.PlayerType() == PlayerTypeLightHitter && in.HasEffect(CollectibleLowHealthBoost))
        return 1.0f;
    if (in.PlayerType() < 0 || in.PlayerType() >= kTypeDamageCount)
        return 1.0f;
    return 1.0f + kTypeDamageShare[in.PlayerType()];
}

// Order matters: the flat additions come first so that the multipliers below scale them too.
float ItemDamage(const PlayerStatInputs& in, float damage)
{
    if (in.Trinket(TrinketDamageUp))
        damage += 2.0f * static_cast<float>(in.FirstTrinketMultiplier());
    in.AddSteps(StatSum::DamageFlat, damage);
    if (in.Has(CollectibleChargedTears) && in.Has(CollectibleSmallTears))
        damage += 5.0f;
    if (in.HasNullEffect(NullItemCardSpirit))
        damage += 7.0f;
    if (in.Weapon(WeaponTypeSwingingKnife) && in.Has(CollectibleKnife))
        damage += 4.0f;
    if (in.Has(CollectibleDoubleSize) || in.HasEffect(CollectibleDoubleSize))
        damage *= 2.0f;
    if (in.Has(CollectibleGlowCrown) && in.HasEffect(CollectibleGlowCrown))
        damage *= 2.0f;
    // Turns 3.5 into 9.05; the factors further down scale the added 1 as well.
    if (in.Has(CollectibleHomingTears))
        damage = 2.3f * damage + 1.0f;
    if (in.Has(CollectibleFlyTearsBoost))
        damage *= 0.65f;
    in.RunHooks(ItemHook::Damage, damage);
    if (in.PlayerType() == PlayerTypeBeamBorn && in.Weapon(WeaponTypeBloodBeam) && !in.Has(CollectibleBeam) &&
        in.Has(CollectibleTearChain))
        damage *= 0.5f;
    if (in.Weapon(WeaponTypeBloodBeam) && in.Has(CollectibleLaserA))
        damage *= 1.5f;
    if (in.Has(CollectibleSpear))
        damage *= 1.3125f;
    return damage;
}

int32_t NearbyBoostFamiliars(const PlayerView& player)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return 0;
    int32_t near = 0;
    for (Entity* entity : list->QueryType(EntFamiliar, kNearbyBoostFamiliar, -1, false, false))
        if ((entity->Position - player.Position).LengthSquared() < kNearbyBoostRangeSquared)
            ++near;
    return near;
}

// Applied to the damage and its poison copy alike.
float SharedFactor(const PlayerView& player, const PlayerStats& stats, const PlayerStatInputs& in)
{
    float factor = 1.0f;
    // However many of these conditions hold, the 1.5 is applied once.
    if (in.Has(CollectibleDamageUpHalf) || (in.HasEffect(CollectibleDealActiveA) && in.Has(CollectibleDamageUpHeldA)) ||
        in.Has(CollectibleAltRockSecondB) || in.HasEffect(CollectibleAltRockSecondB))
        factor *= 1.5f;
    if (in.Has(CollectibleShadowDroplets))
        factor *= 2.0f;
    if (in.Has(CollectibleSmallTears))
        factor *= 0.2f;
    in.RunHooks(ItemHook::DamageFactor, factor);
    // The room is searched just when the item is held. Its copies make no difference, but
    // familiars in reach multiply: two give 1.5 * 1.5 = 2.25.
    if (in.Count(CollectibleNearbyBoostFamiliar) > 0)
        for (int32_t i = NearbyBoostFamiliars(player); i > 0; --i)
            factor *= 1.5f;
    return factor * stats.StatMultipliers[PlayerStats::kDamageFactor];
}

} // namespace

void PlayerStats::EvaluateDamage(PlayerView& player, const PlayerStatInputs& in)
{
    // An empty sum gives 3.5 and a sum of 1 about 5.19. The inner max keeps the root defined once
    // the sum drops below about -0.83.
    float damage = 3.5f * std::sqrt(std::max(0.0f, 1.2f * DamageUpSum(*this, in) + 1.0f));
    // Starting from 3.5, the club gives 15 alone but 8.5 beside a multi-shot item.
    if (in.Has(CollectibleBigClub))
        damage = in.Has(CollectibleTripleShot) || in.Has(CollectibleQuadShot) || in.HasEffect(CollectibleTripleShot)
                     ? damage + 5.0f
                     : (damage + 4.0f) * 2.0f;
    damage *= TypeFactor(in);
    if (in.IsBabySkin(57))
        damage *= 1.5f;
    if (in.PlayerType() == PlayerTypeRandomStats)
        damage += StatModifiers[PlayerStats::kDamageStep];
    damage += ActiveDamageBonus;
    // This minimum comes before ItemDamage, so its multipliers start from at least 0.5.
    damage = std::max(0.5f, damage + static_cast<float>(StatSteps[PlayerStats::kDamageStep]));
    damage = ItemDamage(in, damage);
    // Copied before the exploding tears bonus, because some weapons gain 40 damage from it while
    // the poison gains 4 either way.
    float poison = damage;
    if (in.Has(CollectibleExplodingTears))
    {
        const bool heavyWeapon = in.Weapon(WeaponTypeTears) || in.Weapon(WeaponTypeChargedBurst) ||
                                 in.Weapon(WeaponTypeBombs) || in.Weapon(WeaponTypeTargetMark);
        damage += heavyWeapon ? 40.0f : 4.0f;
        poison += 4.0f;
    }
    const float factor = SharedFactor(player, *this, in);
    damage *= factor;
    poison *= factor;
    // Each pass works on the excess left by the one before, so the gain compounds: 5.5 becomes
    // 6.16, then about 7.04. The poison grows by the excess of the damage, not by its own.
    if (in.Trinket(TrinketStatStretch) && damage > 3.5f)
        for (int32_t i = 0; i < in.TrinketMultiplier(); ++i)
        {
            damage += 0.33f * (damage - 3.5f);
            poison += 0.33f * (damage - 3.5f);
        }
    // Stored before the callback so that scripts find the new values; from there on the fields
    // count, not the locals.
    Damage = damage;
    TearPoisonDamage = poison;
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheDamage);
    if (in.IsBaby() && !in.FirstPlayerCanShoot())
        Damage = 3.5f;
    // Acts as a lower bound of 100. It precedes the baby halving, which would bring that bound
    // down to 50.
    if (in.IsMainPlayer() && in.Challenge().MaxDamage)
        Damage = std::max(Damage, 100.0f);
    if (in.IsBaby())
        Damage *= 0.5f;
    if (in.Facts().HasDebugFlag(4))
    {
        Damage += 40.0f;
        TearPoisonDamage += 40.0f;
    }
    // Repeated at the very end because the callback and the halving can both take the values below
    // the minimum.
    Damage = std::max(Damage, 0.5f);
    TearPoisonDamage = std::max(TearPoisonDamage, 0.5f);
}
