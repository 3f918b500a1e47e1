/*
 * Works out the damage, size, height, colour, look and effect flags of one shot. GetTearHitParams
 * starts from the player's stats and lets held items, trinkets and temporary effects change them
 * one rule at a time. The order carries meaning: flags add up, sizes multiply, but a later look or
 * colour replaces an earlier one, and some damage rules start again from the base damage.
 * HasBloodLook settles early whether blood variants apply, and ApplyFinalTearRules has the last
 * word for plain tears. Many rules draw random numbers, so two calls can give different results.
 */
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"

#include <cmath>

#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "player/ItemRules.h"
#include "player/PlayerStatInputs.h"

namespace {

constexpr int32_t kBoneTearsPlayer = 16;
constexpr int32_t kTwinPlayer = 2;
// Items whose look is the blood tear, unless the small-tear item overrides them.
constexpr int32_t kBloodLookItems[] = {230, 229, 7, 138, 80, 183, 90, 399};
constexpr int32_t kBloodLookEffects[] = {34, 122, 126};
// Items whose look is the blood tear even with the small-tear item.
constexpr int32_t kStrongBloodLookItems[] = {440, 443, 462};
constexpr int32_t kBloodBabySkin = 13;
constexpr int32_t kDarkBabySkin = 21;
constexpr int32_t kEyeBabySkin = 54;

// Tear-flag bits the rules add.
constexpr uint64_t Bit(int32_t n)
{
    return 1ull << n;
}

// The roll of a luck rule: fires when Random() mod max(floor, start - int(k * luck)) is 0.
bool LuckRoll(int32_t floor, int32_t start, float factor, float luck)
{
    // With floor 1, start 10 and factor 1, luck 0 gives 1 in 10, luck 4 gives 1 in 6 and luck 9 or
    // more always hits. Negative luck lengthens the odds: -5 gives 1 in 15.
    const int32_t d = std::max(floor, start - static_cast<int32_t>(factor * luck));
    // A divisor of 0 or less counts as a hit without a draw, which also keeps the modulo valid.
    return d <= 0 || Random() % static_cast<uint32_t>(d) == 0;
}

void Tint(ColorMod& color, float r, float g, float b, float a)
{
    color.SetTint(r, g, b, a);
}

// The held items' chances, in their rows' rank order: each draws only while its item is held.
void TakeShotChances(const PlayerStatInputs& in, float luck, bool bombs, PlayerWeapons::TearParams& p)
{
    const ItemRule* rows[ItemRules::kMaxShotChances];
    const int32_t count = ItemRules::ShotChances(rows);
    for (int32_t i = 0; i < count; ++i)
    {
        const ShotChance& chance = rows[i]->Shot;
        if (in.Copies(*rows[i], chance.Test) == 0)
            continue;
        // A positive Percent is a flat chance that ignores luck: 25 hits on draws 0 to 24.
        // Otherwise the row's luck rule decides.
        const bool hit = chance.Percent > 0 ? Random() % 100 < static_cast<uint32_t>(chance.Percent)
                                            : LuckRoll(chance.Floor, chance.Start, chance.Factor, luck);
        if (!hit)
            continue;
        p.TearFlags |= chance.Flags;
        // Bombs take the tint only from rows that allow it, but the colour offset below is applied
        // to them as well.
        if (chance.Tints && (chance.TintsBombs || !bombs))
            Tint(p.TearColor, chance.Tint[0], chance.Tint[1], chance.Tint[2], chance.Tint[3]);
        if (chance.Tints)
            p.TearColor.SetOffset(chance.Offset[0], chance.Offset[1], chance.Offset[2]);
        // A negative variant means that the row leaves the look alone.
        if (chance.Variant >= 0)
            p.TearVariant = chance.Variant;
    }
}

void ClearOffset(ColorMod& color)
{
    color.SetOffset(0.0f, 0.0f, 0.0f);
}

void WholeColor(ColorMod& color, float r, float g, float b, float a)
{
    // The reset drops whatever colour changes earlier rules made, which a tint alone would not do.
    color.Reset();
    color.SetTint(r, g, b, a);
}

// The held items' looks in rank order: sizes multiply, the last variant stays.
void TakeShotLooks(const PlayerStatInputs& in, bool blood, PlayerWeapons::TearParams& p)
{
    const ItemRule* rows[ItemRules::kMaxShotLooks];
    const int32_t count = ItemRules::ShotLooks(rows);
    for (int32_t i = 0; i < count; ++i)
    {
        const ShotLook& look = rows[i]->Look;
        if (in.Copies(*rows[i], look.Test) == 0)
            continue;
        p.TearScale *= look.Scale;
        // The blood variant is used only when the shot is already bloody and the row has one;
        // otherwise the plain variant stands.
        if (look.Variant >= 0)
            p.TearVariant = blood && look.BloodVariant >= 0 ? look.BloodVariant : look.Variant;
    }
}

} // namespace

// A negative tearDisplacement means the left eye. damageScale feeds only the size formula, not
// TearDamage, so a caller that wants scaled damage must multiply it itself, as SwingKnife does
// with its charge factor.
PlayerWeapons::TearParams PlayerWeapons::GetTearHitParams(int32_t weaponType, float damageScale,
                                                          int32_t tearDisplacement)
{
    const float luck = m_stats.Luck;
    const float damage = m_stats.Damage;
    auto has = [this](int32_t id) { return m_inventory.HasCollectible(id); };
    auto effect = [this](int32_t id) { return m_effects.HasCollectibleEffect(id); };
    auto hasOrEffect = [&](int32_t id) { return has(id) || effect(id); };
    const PlayerStatInputs in(m_owner, m_owner.StatSubject());
    auto zodiac = [&in](int32_t id) { return in.Subject().ZodiacEffect == id; };
    TearParams p;
    p.TearColor = m_stats.TearColor;
    p.TearVariant = TearRegular;
    p.TearDamage = damage;
    p.TearHeight = m_stats.TearHeight;
    p.TearFlags = m_stats.TearFlags;
    const float scaled = damage * damageScale;
    // Size grows more slowly than damage at first: a scaled damage of 4 gives 0.15 * 2 + 0.04 * 4
    // + 0.6 = 1.06, and 0 damage still gives 0.6.
    p.TearScale = 0.15f * std::sqrt(scaled) + 0.04f * scaled + 0.6f;
    bool blood = false;
    const bool bombs = weaponType == WeaponTypeBombs;

    // An eye rule fires for the left eye, or by chance when both eyes can shoot it.
    auto eyeRule = [&]() {
        // The left eye passes without using a random draw. For other shots the cases below toss a
        // coin, and with none of them the rule does not fire.
        if (tearDisplacement < 0)
            return true;
        if (m_owner.GetPlayerType() == kTwinPlayer || has(CollectibleTwin) || !HasWeaponType(WeaponTypeTears) || has(CollectibleLowHealthCharge))
            return (Random() & 1u) == 0;
        return false;
    };
    // Reads blood when it is called, so a rule below the blood eye item sees the change made
    // there.
    auto bloodVariant = [&](int32_t plain, int32_t bloody) { return blood ? bloody : plain; };

    // Must run before the blood look is settled, since a heavy variant chosen here becomes its
    // bloody form there.
    TakeShotChances(in, luck, bombs, p);
    if (hasOrEffect(CollectibleRandomFlag))
    {
        const int32_t bit = static_cast<int32_t>(Random() % 60);
        // The draw covers bits 0 to 59; a draw of 40 adds no flag at all.
        if (bit != 40)
            p.TearFlags |= Bit(bit);
    }
    // Both size items together give 0.5 * 1.5 = 0.75.
    if (has(CollectibleSmallTears))
        p.TearScale *= 0.5f;
    if (has(CollectibleLargeTears))
        p.TearScale *= 1.5f;
    if (HasBloodLook(tearDisplacement))
    {
        p.TearVariant = p.TearVariant == TearHeavy ? TearHeavyBlood : TearBlood;
        blood = true;
    }
    if (has(CollectibleGroundedTears) && (weaponType == WeaponTypeTears || weaponType == WeaponTypeChargedBurst))
    {
        p.TearFlags |= Bit(TearFlagHoverMergeBurst);
        p.TearVariant = 36;
    }
    if (has(CollectibleDimmer) && Random() % 20 == 0)
    {
        p.TearFlags |= Bit(TearFlagLastingConfusion);
        p.TearVariant = bloodVariant(24, 25);
    }
    // The chance is 15 out of 100 minus luck: 15 percent at luck 0, 30 percent at luck 50 and
    // certain from luck 85. The dark hearts' colour wins when both items are held.
    if ((has(CollectibleFear) || has(CollectibleDarkHearts)) &&
        Random() % static_cast<uint32_t>(std::max(1, 100 - static_cast<int32_t>(luck))) < 15)
    {
        if (has(CollectibleDarkHearts))
        {
            Tint(p.TearColor, 100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f);
            ClearOffset(p.TearColor);
        }
        else
        {
            Tint(p.TearColor, 1.0f, 1.0f, 116.0f / 255.0f, 1.0f);
            p.TearColor.SetOffset(43.0f / 255.0f, 37.0f / 255.0f, 0.0f);
        }
        p.TearFlags |= Bit(TearFlagFear);
    }
    if (m_owner.Variant == PlayerCoopBaby && in.Subject().BabySkin == kDarkBabySkin)
    {
        // Only the flag depends on the draw; the double size and the black colour apply to every
        // shot of this baby.
        if (Random() % 30 == 0)
            p.TearFlags |= Bit(TearFlagFear);
        p.TearScale *= 2.0f;
        Tint(p.TearColor, 0.0f, 0.0f, 0.0f, 1.0f);
        ClearOffset(p.TearColor);
    }
    if (has(CollectibleBloodEye) && eyeRule())
    {
        p.TearDamage += 2.0f;
        // A shot that is already bloody keeps its variant, so a heavy blood tear is not turned
        // into a plain one.
        if (!blood)
            p.TearVariant = TearBlood;
        blood = true;
    }
    if (has(CollectibleSunTear) && Random() % 4 == 0)
    {
        p.TearFlags |= Bit(TearFlagBreakObstacles);
        Tint(p.TearColor, 1.0f, 1.0f, 0.1f, 1.0f);
    }
    if (has(CollectibleAltRockFourthB) && eyeRule())
    {
        Tint(p.TearColor, 1.0f, 0.0f, 0.0f, 1.0f);
        ClearOffset(p.TearColor);
        p.TearDamage += 1.0f;
        p.TearScale *= 1.25f;
        p.TearHeight -= 10.0f;
    }
    // Runs after the last rule that can set blood, because the looks choose between plain and
    // blood variants by it.
    TakeShotLooks(in, blood, p);
    if (has(CollectibleBloodClot) && LuckRoll(1, 30, 2.0f, luck))
    {
        // Multiplies what has been built up so far: a base of 3.5 with the blood eye's 2 becomes
        // 16.5.
        p.TearDamage *= 3.0f;
        p.TearFlags |= Bit(TearFlagSlayAndScatter);
        p.TearVariant = 31;
    }
    const bool stickyItem = has(CollectibleClingingTears) && Random() % 5 == 0;
    // The trinket's roll is drawn only when the item's roll has failed. Holding the trinket also
    // gives an even chance of seeking, whichever of the two made the tear stick.
    if (stickyItem || (m_inventory.HasTrinket(TrinketSticky) && Random() % 10 == 0))
    {
        p.TearFlags |= Bit(TearFlagClingAndRepeat);
        p.TearVariant = 26;
        if (m_inventory.HasTrinket(TrinketSticky) && (Random() & 1u) == 0)
            p.TearFlags |= Bit(TearFlagSeekTarget);
    }
    if (has(CollectibleStickyExplosive) && Random() % 4 == 0)
    {
        p.TearFlags |= Bit(TearFlagStickAndDetonate);
        const int32_t v = p.TearVariant;
        // Only the basic looks are swapped for the sticky one. A special look from an earlier rule
        // stays and is darkened instead.
        if (v == TearRegular || v == TearBlood || v == TearHeavy || v == TearHeavyBlood)
            p.TearVariant = 19;
        else
        {
            Tint(p.TearColor, 0.2f, 0.09f, 0.065f, 1.0f);
            ClearOffset(p.TearColor);
        }
    }
    // From here several items set the look outright, and the last one that applies wins: with the
    // rock tear and the warm glow, the shot ends up with variant 5.
    if (hasOrEffect(CollectibleTearsHitShots))
        p.TearVariant = 10;
    if (has(CollectibleLightTear))
        p.TearVariant = TearBone;
    if (has(CollectibleShrinkShot) && Random() % 10 == 0)
    {
        p.TearFlags |= Bit(TearFlagShrink);
        p.TearVariant = bloodVariant(16, 17);
        // Weapons other than tears get the colour as well, so the effect does not rest on the tear
        // variant alone.
        if (weaponType != WeaponTypeTears)
            WholeColor(p.TearColor, 0.6f, 0.7f, 1.0f, 1.0f);
    }
    if (has(CollectibleRockTear))
        p.TearVariant = bloodVariant(33, 34);
    if (hasOrEffect(CollectibleWarmGlowB))
        p.TearVariant = 5;
    if (hasOrEffect(CollectibleGlowTear))
        p.TearVariant = 7;
    if (hasOrEffect(CollectibleFearTear))
    {
        // Luck counts for little here: 1 in 3 at luck 0, 1 in 2 at luck 10 and certain from luck
        // 20.
        if (LuckRoll(1, 3, 0.1f, luck))
            p.TearFlags |= Bit(TearFlagFear);
        p.TearVariant = 6;
    }
    if (hasOrEffect(CollectibleKeeperDropB) || (m_owner.Variant == PlayerCoopBaby && in.Subject().BabySkin == kEyeBabySkin))
    {
        p.TearFlags |= Bit(TearFlagRarePickupOnHit);
        p.TearVariant = TearEyeShot;
    }
    if (hasOrEffect(CollectibleGroundTear))
        p.TearVariant = TearCoinSpin;
    if (m_inventory.HasTrinket(TrinketBurn) && Random() % 10 == 0)
    {
        p.TearFlags |= Bit(TearFlagGridRebound);
        Tint(p.TearColor, 1.0f, 1.0f, 0.8f, 1.0f);
        p.TearColor.SetOffset(0.1f, 0.1f, 0.1f);
    }
    if (has(CollectibleGreenTint) || zodiac(CollectibleGreenTint))
    {
        Tint(p.TearColor, 50.0f / 255.0f, 1.0f, 50.0f / 255.0f, 1.0f);
        ClearOffset(p.TearColor);
    }
    if (hasOrEffect(CollectiblePiercing) && LuckRoll(1, 10, 1.0f, luck))
    {
        // Sets the damage from the base, dropping earlier bonuses. The next two rules do the same,
        // so the last one to hit decides: with a base of 5 this gives 16, but a heavy trinket hit
        // after it leaves 10.
        p.TearDamage = damage * 3.2f;
        p.TearVariant = 2;
    }
    if (m_inventory.HasTrinket(TrinketHeavy) && LuckRoll(1, 33, 1.0f, luck))
    {
        p.TearDamage = damage * 2.0f;
        p.TearFlags |= Bit(TearFlagPoison);
        p.TearVariant = 30;
    }
    if (has(CollectibleCrit) && LuckRoll(1, 15, 1.0f, luck))
    {
        p.TearDamage = damage * 4.0f;
        p.TearVariant = 28;
    }
    // The floor of 2 caps this at an even chance, reached at luck 5.
    if (has(CollectibleHighArc) && LuckRoll(2, 7, 1.0f, luck))
    {
        p.TearHeight *= 2.0f;
        p.TearFlags |= Bit(TearFlagSpawnAlliesOnHit);
        p.TearVariant = 27;
    }
    if (m_inventory.HasTrinket(TrinketHoming) && LuckRoll(1, 10, 1.0f, luck))
        p.TearFlags |= Bit(TearFlagSeekTarget);
    // The floor of 5 caps this at 1 in 5 from luck 15 on, against 1 in 20 at luck 0.
    if (has(CollectibleBlackTear) && LuckRoll(5, 20, 1.0f, luck))
    {
        p.TearFlags |= Bit(TearFlagSlayOnContact);
        WholeColor(p.TearColor, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (weaponType == WeaponTypeBombs || weaponType == WeaponTypeTargetMark)
        p.TearFlags |= GetBombFlags();
    // Kept last so that its choice of look replaces those made by the item rules above.
    if (weaponType == WeaponTypeTears)
        ApplyFinalTearRules(p);
    return p;
}

// The small-tear item switches off the ordinary blood items, the baby skin and the effects. The
// stronger items still count, as does the twin item for the left eye.
bool PlayerWeapons::HasBloodLook(int32_t tearDisplacement) const
{
    auto any = [this](const auto& ids) {
        for (int32_t id : ids)
            if (m_inventory.HasCollectible(id))
                return true;
        return false;
    };
    if (!m_inventory.HasCollectible(CollectibleSmallTears))
    {
        if (any(kBloodLookItems) || (m_owner.Variant == PlayerCoopBaby && m_owner.StatSubject().BabySkin == kBloodBabySkin))
            return true;
        for (int32_t id : kBloodLookEffects)
            if (m_effects.HasCollectibleEffect(id))
                return true;
    }
    return any(kStrongBloodLookItems) || (m_inventory.HasCollectible(CollectibleTwin) && tearDisplacement < 0);
}

void PlayerWeapons::ApplyFinalTearRules(TearParams& p) const
{
    // Guided tears keep their size. For others both factors can apply, giving 0.4 * 1.2 = 0.48.
    if ((p.TearFlags & Bit(TearFlagGuided)) == 0)
    {
        if ((p.TearFlags & Bit(TearFlagDetonate)) != 0)
            p.TearScale *= 0.4f;
        if ((p.TearFlags & Bit(TearFlagCrossSplit)) != 0)
            p.TearScale *= 1.2f;
    }
    if (m_inventory.HasCollectible(CollectibleSpear))
    {
        // The spear replaces any look chosen so far. The beam and laser items come before the
        // scatter item, so the light trail wins when both kinds are held.
        p.TearVariant = TearTrailRed;
        if (m_inventory.HasCollectible(CollectibleBeam) || m_inventory.HasCollectible(CollectibleLaserA) || m_inventory.HasCollectible(CollectibleLaserB))
            p.TearVariant = TearTrailLight;
        else if (m_inventory.HasCollectible(CollectibleFewerScatterShots))
            p.TearVariant = TearTrailBomb;
        p.TearScale *= 1.71f;
    }
    else if (m_owner.GetPlayerType() == kBoneTearsPlayer && p.TearVariant != TearCoinSpin)
        p.TearVariant = TearBone;
}
