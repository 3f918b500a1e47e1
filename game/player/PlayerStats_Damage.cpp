#include "player/PlayerStats.h"

#include "player/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "player/PlayerStatInputs.h"

namespace {

// Items the trinket that rewards a set of items counts.
constexpr int32_t kSetRewardItems[] = {344, 339, 262, 260, 230, 216, 215};

// Damage factor 1 + m by player type; types past the table use none.
constexpr float kTypeDamageShare[] = {0.0f, 0.0f, 0.2f, 0.35f, 0.05f, -0.25f, 0.0f, 0.5f,  0.0f,
                                      0.0f, 0.0f, 0.2f, 1.0f,  0.0f,  0.2f,   0.0f, 0.5f, 0.0f};
constexpr int32_t kTypeDamageCount = static_cast<int32_t>(std::size(kTypeDamageShare));

// A room familiar that strengthens the player when close.
constexpr int32_t kNearbyBoostFamiliar = 96;
constexpr float kNearbyBoostRangeSquared = 10000.0f;

float FlatDamageTerms(const PlayerStatInputs& in)
{
    float d = 0.0f;
    if (in.HasEffect(34))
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
    const int32_t blood = in.EffectCount(122);
    return d + 1.5f * static_cast<float>(blood * blood);
}

float LateDamageTerms(const PlayerStats& stats, const PlayerStatInputs& in)
{
    float d = 0.0f;
    if (in.HasEffect(83))
        d += 0.7f;
    if (stats.StatTimers[PlayerStats::kDamageTimer] > 0)
        d += 2.0f;
    d += std::min(5.0f, 0.5f * static_cast<float>(in.EffectCount(411)));
    d += std::min(5.0f, 0.5f * static_cast<float>(in.TrinketEffectCount(58)));
    d += 1.2f * static_cast<float>(in.EffectCount(126));
    d += 1.8f * static_cast<float>(in.TrinketEffectCount(40));
    if (in.Trinket(80))
    {
        int32_t set = (in.Trinket(17) ? 1 : 0) + (in.Trinket(22) ? 1 : 0);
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
    if (in.Has(120) || in.HasEffect(120))
        d = 0.9f * d - 0.4f;
    return d + LateDamageTerms(stats, in);
}

float TypeFactor(const PlayerStatInputs& in)
{
    if (in.PlayerType() == PlayerTypeLightHitter && in.HasEffect(122))
        return 1.0f;
    if (in.PlayerType() < 0 || in.PlayerType() >= kTypeDamageCount)
        return 1.0f;
    return 1.0f + kTypeDamageShare[in.PlayerType()];
}

float ItemDamage(const PlayerStatInputs& in, float damage)
{
    if (in.Trinket(35))
        damage += 2.0f * static_cast<float>(in.FirstTrinketMultiplier());
    in.AddSteps(StatSum::DamageFlat, damage);
    if (in.Has(69) && in.Has(330))
        damage += 5.0f;
    if (in.HasNullEffect(41))
        damage += 7.0f;
    if (in.Weapon(WeaponTypeSwingingKnife) && in.Has(114))
        damage += 4.0f;
    if (in.Has(261) || in.HasEffect(261))
        damage *= 2.0f;
    if (in.Has(415) && in.HasEffect(415))
        damage *= 2.0f;
    if (in.Has(182))
        damage = 2.3f * damage + 1.0f;
    if (in.Has(152))
        damage *= 0.65f;
    in.RunHooks(ItemHook::Damage, damage);
    if (in.PlayerType() == PlayerTypeBeamBorn && in.Weapon(WeaponTypeBloodBeam) && !in.Has(118) && in.Has(329))
        damage *= 0.5f;
    if (in.Weapon(WeaponTypeBloodBeam) && in.Has(68))
        damage *= 1.5f;
    if (in.Has(531))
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
    if (in.Has(4) || (in.HasEffect(34) && in.Has(7)) || in.Has(12) || in.HasEffect(12))
        factor *= 1.5f;
    if (in.Has(310))
        factor *= 2.0f;
    if (in.Has(330))
        factor *= 0.2f;
    in.RunHooks(ItemHook::DamageFactor, factor);
    if (in.Count(417) > 0)
        for (int32_t i = NearbyBoostFamiliars(player); i > 0; --i)
            factor *= 1.5f;
    return factor * stats.StatMultipliers[PlayerStats::kDamageFactor];
}

} // namespace

void PlayerStats::EvaluateDamage(PlayerView& player, const PlayerStatInputs& in)
{
    float damage = 3.5f * std::sqrt(std::max(0.0f, 1.2f * DamageUpSum(*this, in) + 1.0f));
    if (in.Has(169))
        damage = in.Has(2) || in.Has(153) || in.HasEffect(2) ? damage + 5.0f : (damage + 4.0f) * 2.0f;
    damage *= TypeFactor(in);
    if (in.IsBabySkin(57))
        damage *= 1.5f;
    if (in.PlayerType() == PlayerTypeRandomStats)
        damage += StatModifiers[PlayerStats::kDamageStep];
    damage += ActiveDamageBonus;
    damage = std::max(0.5f, damage + static_cast<float>(StatSteps[PlayerStats::kDamageStep]));
    damage = ItemDamage(in, damage);
    float poison = damage;
    if (in.Has(149))
    {
        const bool heavyWeapon = in.Weapon(WeaponTypeTears) || in.Weapon(WeaponTypeChargedBurst) ||
                                 in.Weapon(WeaponTypeBombs) || in.Weapon(WeaponTypeTargetMark);
        damage += heavyWeapon ? 40.0f : 4.0f;
        poison += 4.0f;
    }
    const float factor = SharedFactor(player, *this, in);
    damage *= factor;
    poison *= factor;
    if (in.Trinket(92) && damage > 3.5f)
        for (int32_t i = 0; i < in.TrinketMultiplier(); ++i)
        {
            damage += 0.33f * (damage - 3.5f);
            poison += 0.33f * (damage - 3.5f);
        }
    Damage = damage;
    TearPoisonDamage = poison;
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheDamage);
    if (in.IsBaby() && !in.FirstPlayerCanShoot())
        Damage = 3.5f;
    if (in.IsMainPlayer() && in.Challenge().MaxDamage)
        Damage = std::max(Damage, 100.0f);
    if (in.IsBaby())
        Damage *= 0.5f;
    if (in.Facts().HasDebugFlag(4))
    {
        Damage += 40.0f;
        TearPoisonDamage += 40.0f;
    }
    Damage = std::max(Damage, 0.5f);
    TearPoisonDamage = std::max(TearPoisonDamage, 0.5f);
}
