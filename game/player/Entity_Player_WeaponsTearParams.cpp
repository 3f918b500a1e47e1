/*
 * Works out what one shot is like: damage, scale, height, flags, colour and variant.
 * GetTearHitParams copies the player's stats into a TearParams and then walks a fixed list of item
 * rules, many of them gated by a random roll. Flags pile up and scales multiply, but a tint or
 * variant written by a later rule replaces the earlier one, so the order of the blocks decides how
 * the shot looks. HasBloodLook supplies the blood state that several variants depend on, and
 * ApplyFinalTearRules has the last word when the weapon is tears.
 */
#include "player/Entity_Player.h"

#include <cmath>

#include "Math/Random.h"
#include "core/ids/WeaponIds.h"

namespace {

// Collectibles and trinkets that change a shot, named for what they do to it.
constexpr int32_t kPoisonTrinket = 30;
constexpr int32_t kPoisonMarkItem = 393;
constexpr int32_t kHeavyPierceTrinket = 31;
constexpr int32_t kFreezeItem = 110;
constexpr int32_t kHolyTearItem = 374;
constexpr int32_t kSlowWhiteItem = 89;
constexpr int32_t kSlowBlackItem = 231;
constexpr int32_t kPoisonItem = 103;
constexpr int32_t kCharmItem = 200;
constexpr int32_t kConfuseItem = 201;
constexpr int32_t kRandomFlagItem = 418;
constexpr int32_t kSmallTearsItem = 330;
constexpr int32_t kLargeTearsItem = 336;
// Not to be confused with kGroundTearItem: this one sets variant 36 and bit 57, the other sets
// TearGrounded.
constexpr int32_t kGroundedTearsItem = 532;
constexpr int32_t kSplashItem = 460;
constexpr int32_t kFearItem = 228;
constexpr int32_t kDarkFearItem = 230;
constexpr int32_t kBloodEyeItem = 154;
constexpr int32_t kSunTearItem = 463;
constexpr int32_t kRedEyeItem = 254;
constexpr int32_t kDoubleSizeItem = 261;
constexpr int32_t kQuarterSizeItem = 309;
constexpr int32_t kHeavyItemA = 48;
constexpr int32_t kHeavyItemB = 306;
constexpr int32_t kTwinkleItem = 359;
constexpr int32_t kBigTearsItem = 379;
constexpr int32_t kBoneEffect = 415;
constexpr int32_t kAttractorItem = 315;
constexpr int32_t kBloodClotItem = 496;
constexpr int32_t kStickyItem = 459;
constexpr int32_t kStickyTrinket = 98;
constexpr int32_t kExplosiveStickItem = 401;
constexpr int32_t kShieldTearItem = 213;
constexpr int32_t kLightTearItem = 453;
constexpr int32_t kShrinkItem = 398;
constexpr int32_t kRockTearItem = 529;
constexpr int32_t kFireTearItem = 257;
constexpr int32_t kGlowTearItem = 317;
constexpr int32_t kFearTearItem = 259;
constexpr int32_t kEyeTearItem = 429;
constexpr int32_t kGroundTearItem = 237;
constexpr int32_t kBurnTrinket = 99;
constexpr int32_t kGreenTintItem = 305;
constexpr int32_t kPiercingItem = 150;
constexpr int32_t kHeavyTrinket = 95;
constexpr int32_t kCritItem = 443;
constexpr int32_t kHighArcItem = 461;
constexpr int32_t kHomingTrinket = 96;
constexpr int32_t kBlackTearItem = 503;
constexpr int32_t kBeamBallItem = 531;
constexpr int32_t kBeamItem = 118;
constexpr int32_t kLaserItem = 68;
constexpr int32_t kRingLaserItem = 395;
constexpr int32_t kTearBombsItem = 52;
constexpr int32_t kBoneTearsPlayer = 16;
constexpr int32_t kTwinPlayer = 2;
constexpr int32_t kTwinItem = 444;
constexpr int32_t kStreamItem = 316;
// Items whose look is the blood tear, unless the small-tear item overrides them.
constexpr int32_t kBloodLookItems[] = {230, 229, 7, 138, 80, 183, 90, 399};
// Matched against the player's running collectible effects, so holding one of these items is not
// enough on its own.
constexpr int32_t kBloodLookEffects[] = {34, 122, 126};
// Items whose look is the blood tear even with the small-tear item.
constexpr int32_t kStrongBloodLookItems[] = {440, 443, 462};
constexpr int32_t kBloodBabySkin = 13;
constexpr int32_t kDarkBabySkin = 21;
constexpr int32_t kEyeBabySkin = 54;

// Tear-flag bits the rules add.
constexpr uint64_t Bit(int32_t n)
{
    // The 64-bit one matters: the rules use bits up to 60, and shifting a plain int that far is
    // undefined. n must stay within 0 to 63.
    return 1ull << n;
}

// The roll of a luck rule: fires when Random() mod max(floor, start - int(k * luck)) is 0.
bool LuckRoll(int32_t floor, int32_t start, float factor, float luck)
{
    // The product is cut toward zero before it is subtracted, so with start 10 and factor 0.5 a
    // luck of 5 takes off 2 and leaves 1 in 8. Luck of 18 brings d to 1, which fires every time; a
    // floor of 2 caps the chance at one half. Negative luck makes d grow: luck -4 gives 1 in 12.
    const int32_t d = std::max(floor, start - static_cast<int32_t>(factor * luck));
    // The test for d <= 0 comes first, so the modulo is never taken by zero.
    return d <= 0 || Random() % static_cast<uint32_t>(d) == 0;
}

void Tint(ColorMod& color, float r, float g, float b, float a)
{
    color.SetTint(r, g, b, a);
}

void ClearOffset(ColorMod& color)
{
    // Rules clear the offset after a tint so that one set earlier, such as by the white slow shot,
    // does not stay on.
    color.SetOffset(0.0f, 0.0f, 0.0f);
}

void WholeColor(ColorMod& color, float r, float g, float b, float a)
{
    color.Reset();
    color.SetTint(r, g, b, a);
}

} // namespace

Entity_Player::TearParams Entity_Player::GetTearHitParams(int32_t weaponType, float damageScale,
                                                          int32_t tearDisplacement)
{
    const float luck = Stats.Luck;
    const float damage = Stats.Damage;
    auto has = [this](int32_t id) { return HasCollectible(id); };
    auto effect = [this](int32_t id) { return m_effects.HasCollectibleEffect(id); };
    auto hasOrEffect = [&](int32_t id) { return has(id) || effect(id); };
    auto zodiac = [this](int32_t id) { return ZodiacEffect == id; };

    TearParams p;
    p.TearColor = Stats.TearColor;
    p.TearVariant = TearPlain;
    p.TearDamage = damage;
    p.TearHeight = Stats.TearHeight;
    p.TearFlags = Stats.TearFlags;
    const float scaled = damage * damageScale;
    // The size comes from the scaled damage, while TearDamage starts from the unscaled stat. A
    // damage of 4 at scale 1 gives 0.3 + 0.16 + 0.6 = 1.06. It is computed once, so damage added
    // by later rules does not enlarge the shot by itself.
    p.TearScale = 0.15f * std::sqrt(scaled) + 0.04f * scaled + 0.6f;
    bool blood = false;
    const bool bombs = weaponType == WeaponTypeBombs;

    // An eye rule fires for the left eye, or by chance when both eyes can shoot it.
    auto eyeRule = [&]() {
        if (tearDisplacement < 0)
            return true;
        // Each call flips its own coin, so with both eye items one shot may get one bonus and not
        // the other.
        if (PlayerType == kTwinPlayer || has(kTwinItem) || !HasWeaponType(WeaponTypeTears) || has(kStreamItem))
            return (Random() & 1u) == 0;
        return false;
    };
    // Reads blood at the moment of the call, so a rule above the blood eye item does not see the
    // change that item makes.
    auto bloodVariant = [&](int32_t plain, int32_t bloody) { return blood ? bloody : plain; };

    if (HasTrinket(kPoisonTrinket) && LuckRoll(1, 10, 0.5f, luck))
    {
        p.TearFlags |= Bit(4);
        // Bombs keep their tint but still get the flag, and their offset is cleared all the same.
        if (!bombs)
            Tint(p.TearColor, 0.5f, 0.97f, 0.5f, 1.0f);
        ClearOffset(p.TearColor);
    }
    if (has(kPoisonMarkItem) && Random() % 100 < 15)
    {
        p.TearFlags |= Bit(4) | Bit(39);
        if (!bombs)
            Tint(p.TearColor, 0.5f, 0.97f, 0.5f, 1.0f);
        ClearOffset(p.TearColor);
    }
    if (HasTrinket(kHeavyPierceTrinket) && LuckRoll(1, 10, 0.5f, luck))
    {
        p.TearFlags |= Bit(0) | Bit(1);
        Tint(p.TearColor, 1.5f, 2.0f, 2.0f, 0.5f);
        ClearOffset(p.TearColor);
        // The HasBloodLook block below turns this into the heavy blood variant, so it must be set
        // before that check.
        p.TearVariant = TearHeavy;
    }
    if (hasOrEffect(kFreezeItem) && LuckRoll(2, 5, 0.15f, luck))
    {
        p.TearFlags |= Bit(5);
        Tint(p.TearColor, 1.25f, 0.05f, 0.15f, 1.0f);
        ClearOffset(p.TearColor);
    }
    if (hasOrEffect(kHolyTearItem) && LuckRoll(2, 10, 0.9f, luck))
        p.TearFlags |= Bit(37);
    if (has(kSlowWhiteItem) && LuckRoll(1, 4, 0.2f, luck))
    {
        Tint(p.TearColor, 2.0f, 2.0f, 2.0f, 1.0f);
        p.TearColor.SetOffset(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f);
        p.TearFlags |= Bit(3);
    }
    if (has(kSlowBlackItem) && LuckRoll(1, 10, 0.5f, luck))
    {
        p.TearFlags |= Bit(3) | Bit(33);
        Tint(p.TearColor, 0.15f, 0.15f, 0.15f, 1.0f);
        ClearOffset(p.TearColor);
    }
    if (has(kPoisonItem) && LuckRoll(1, 4, 0.25f, luck))
    {
        p.TearFlags |= Bit(4);
        Tint(p.TearColor, 0.4f, 0.97f, 0.5f, 1.0f);
        ClearOffset(p.TearColor);
    }
    if (has(kCharmItem) && LuckRoll(1, 10, 0.334f, luck))
    {
        Tint(p.TearColor, 1.0f, 0.0f, 1.0f, 1.0f);
        p.TearColor.SetOffset(50.0f / 255.0f, 0.0f, 0.0f);
        p.TearFlags |= Bit(13);
    }
    if (hasOrEffect(kConfuseItem) && LuckRoll(1, 10, 0.334f, luck))
    {
        Tint(p.TearColor, 0.5f, 0.5f, 0.5f, 1.0f);
        ClearOffset(p.TearColor);
        p.TearFlags |= Bit(14);
    }
    if (hasOrEffect(kRandomFlagItem))
    {
        // Draws 0 to 59, each a possible flag. A 40 adds nothing, and bit 60, which
        // ApplyFinalTearRules tests, is never drawn.
        const int32_t bit = static_cast<int32_t>(Random() % 60);
        if (bit != 40)
            p.TearFlags |= Bit(bit);
    }
    if (has(kSmallTearsItem))
        p.TearScale *= 0.5f;
    if (has(kLargeTearsItem))
        p.TearScale *= 1.5f;
    if (HasBloodLook(tearDisplacement))
    {
        p.TearVariant = p.TearVariant == TearHeavy ? TearHeavyBlood : TearBlood;
        blood = true;
    }
    if (has(kGroundedTearsItem) && (weaponType == WeaponTypeTears || weaponType == WeaponTypeChargedBurst))
    {
        p.TearFlags |= Bit(57);
        p.TearVariant = 36;
    }
    if (has(kSplashItem) && Random() % 20 == 0)
    {
        p.TearFlags |= Bit(45);
        p.TearVariant = bloodVariant(24, 25);
    }
    // Luck shrinks the range of the draw while the 15 stays: luck 0 gives 15 in 100, luck 50 gives
    // 15 in 50, and from 85 up every shot passes. The max keeps the modulo from reaching zero.
    if ((has(kFearItem) || has(kDarkFearItem)) &&
        Random() % static_cast<uint32_t>(std::max(1, 100 - static_cast<int32_t>(luck))) < 15)
    {
        if (has(kDarkFearItem))
        {
            Tint(p.TearColor, 100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f);
            ClearOffset(p.TearColor);
        }
        else
        {
            Tint(p.TearColor, 1.0f, 1.0f, 116.0f / 255.0f, 1.0f);
            p.TearColor.SetOffset(43.0f / 255.0f, 37.0f / 255.0f, 0.0f);
        }
        p.TearFlags |= Bit(20);
    }
    if (Variant == PlayerCoopBaby && BabySkin == kDarkBabySkin)
    {
        if (Random() % 30 == 0)
            p.TearFlags |= Bit(20);
        p.TearScale *= 2.0f;
        Tint(p.TearColor, 0.0f, 0.0f, 0.0f, 1.0f);
        ClearOffset(p.TearColor);
    }
    if (has(kBloodEyeItem) && eyeRule())
    {
        p.TearDamage += 2.0f;
        // A shot that is bloody already keeps its variant, which may be the heavy blood or splash
        // one. Either way later rules now pick their bloody variants.
        if (!blood)
            p.TearVariant = TearBlood;
        blood = true;
    }
    if (has(kSunTearItem) && Random() % 4 == 0)
    {
        p.TearFlags |= Bit(48);
        Tint(p.TearColor, 1.0f, 1.0f, 0.1f, 1.0f);
    }
    if (has(kRedEyeItem) && eyeRule())
    {
        Tint(p.TearColor, 1.0f, 0.0f, 0.0f, 1.0f);
        ClearOffset(p.TearColor);
        p.TearDamage += 1.0f;
        p.TearScale *= 1.25f;
        // Lowering the height is how range grows; the purity item's range rule subtracts here too.
        p.TearHeight -= 10.0f;
    }
    if (hasOrEffect(kDoubleSizeItem))
        p.TearScale *= 2.0f;
    if (has(kQuarterSizeItem) || zodiac(kQuarterSizeItem))
        p.TearScale *= 1.25f;
    // From here on a variant is mostly set without looking at the one before, so with several of
    // these items held the lowest one in the code decides the look.
    if (has(kHeavyItemA) || has(kHeavyItemB) || zodiac(kHeavyItemB))
        p.TearVariant = bloodVariant(TearHeavy, TearHeavyBlood);
    if (has(kTwinkleItem))
        p.TearVariant = bloodVariant(13, 23);
    if (has(kBigTearsItem))
    {
        p.TearScale *= 2.0f;
        p.TearVariant = bloodVariant(14, 15);
    }
    if (effect(kBoneEffect))
        p.TearVariant = 18;
    if (hasOrEffect(kAttractorItem))
        p.TearVariant = 3;
    if (has(kBloodClotItem) && LuckRoll(1, 30, 2.0f, luck))
    {
        // Multiplies the running damage, so the eye items' bonuses are tripled too: 5 + 2 becomes
        // 21.
        p.TearDamage *= 3.0f;
        p.TearFlags |= Bit(52);
        p.TearVariant = 31;
    }
    const bool stickyItem = has(kStickyItem) && Random() % 5 == 0;
    // The trinket rolls only when the item's roll did not pass. With both, the chance is 1/5 + 4/5
    // * 1/10 = 28 percent.
    if (stickyItem || (HasTrinket(kStickyTrinket) && Random() % 10 == 0))
    {
        p.TearFlags |= Bit(46);
        p.TearVariant = 26;
        // Depends on holding the trinket, not on which roll passed, so it can also fire when the
        // item made the shot sticky.
        if (HasTrinket(kStickyTrinket) && (Random() & 1u) == 0)
            p.TearFlags |= Bit(2);
    }
    if (has(kExplosiveStickItem) && Random() % 4 == 0)
    {
        p.TearFlags |= Bit(35);
        const int32_t v = p.TearVariant;
        // Only the four basic variants give way to 19. A shot with a special look, such as the 26
        // set just above, keeps it and is darkened instead.
        if (v == TearPlain || v == TearBlood || v == TearHeavy || v == TearHeavyBlood)
            p.TearVariant = 19;
        else
        {
            Tint(p.TearColor, 0.2f, 0.09f, 0.065f, 1.0f);
            ClearOffset(p.TearColor);
        }
    }
    if (hasOrEffect(kShieldTearItem))
        p.TearVariant = 10;
    if (has(kLightTearItem))
        p.TearVariant = TearBone;
    if (has(kShrinkItem) && Random() % 10 == 0)
    {
        p.TearFlags |= Bit(41);
        p.TearVariant = bloodVariant(16, 17);
        if (weaponType != WeaponTypeTears)
            WholeColor(p.TearColor, 0.6f, 0.7f, 1.0f, 1.0f);
    }
    if (has(kRockTearItem))
        p.TearVariant = bloodVariant(33, 34);
    if (hasOrEffect(kFireTearItem))
        p.TearVariant = 5;
    if (hasOrEffect(kGlowTearItem))
        p.TearVariant = 7;
    if (hasOrEffect(kFearTearItem))
    {
        if (LuckRoll(1, 3, 0.1f, luck))
            p.TearFlags |= Bit(20);
        p.TearVariant = 6;
    }
    if (hasOrEffect(kEyeTearItem) || (Variant == PlayerCoopBaby && BabySkin == kEyeBabySkin))
    {
        p.TearFlags |= Bit(42);
        p.TearVariant = TearEyeShot;
    }
    if (hasOrEffect(kGroundTearItem))
        p.TearVariant = TearGrounded;
    if (HasTrinket(kBurnTrinket) && Random() % 10 == 0)
    {
        p.TearFlags |= Bit(19);
        Tint(p.TearColor, 1.0f, 1.0f, 0.8f, 1.0f);
        p.TearColor.SetOffset(0.1f, 0.1f, 0.1f);
    }
    if (has(kGreenTintItem) || zodiac(kGreenTintItem))
    {
        Tint(p.TearColor, 50.0f / 255.0f, 1.0f, 50.0f / 255.0f, 1.0f);
        ClearOffset(p.TearColor);
    }
    if (hasOrEffect(kPiercingItem) && LuckRoll(1, 10, 1.0f, luck))
    {
        // Starts again from the base damage, dropping bonuses added above. The next two rules do
        // the same, so the last to fire decides: with damage 5 and both this roll and the crit
        // roll passing, TearDamage ends at 20, not 64.
        p.TearDamage = damage * 3.2f;
        p.TearVariant = 2;
    }
    if (HasTrinket(kHeavyTrinket) && LuckRoll(1, 33, 1.0f, luck))
    {
        p.TearDamage = damage * 2.0f;
        p.TearFlags |= Bit(4);
        p.TearVariant = 30;
    }
    if (has(kCritItem) && LuckRoll(1, 15, 1.0f, luck))
    {
        p.TearDamage = damage * 4.0f;
        p.TearVariant = 28;
    }
    if (has(kHighArcItem) && LuckRoll(2, 7, 1.0f, luck))
    {
        p.TearHeight *= 2.0f;
        p.TearFlags |= Bit(47);
        p.TearVariant = 27;
    }
    if (HasTrinket(kHomingTrinket) && LuckRoll(1, 10, 1.0f, luck))
        p.TearFlags |= Bit(2);
    if (has(kBlackTearItem) && LuckRoll(5, 20, 1.0f, luck))
    {
        p.TearFlags |= Bit(54);
        WholeColor(p.TearColor, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (weaponType == WeaponTypeBombs || weaponType == WeaponTypeTargetMark)
        p.TearFlags |= GetBombFlags();
    // Must stay last: it tests the final flags and may replace the variant.
    if (weaponType == WeaponTypeTears)
        ApplyFinalTearRules(p);
    return p;
}

bool Entity_Player::HasBloodLook(int32_t tearDisplacement) const
{
    auto any = [this](const auto& ids) {
        for (int32_t id : ids)
            if (HasCollectible(id))
                return true;
        return false;
    };
    // The small-tear item blocks the item list, the baby skin and the effects, but not the strong
    // list or the twin item's left eye below.
    if (!HasCollectible(kSmallTearsItem))
    {
        if (any(kBloodLookItems) || (Variant == PlayerCoopBaby && BabySkin == kBloodBabySkin))
            return true;
        for (int32_t id : kBloodLookEffects)
            if (m_effects.HasCollectibleEffect(id))
                return true;
    }
    return any(kStrongBloodLookItems) || (HasCollectible(kTwinItem) && tearDisplacement < 0);
}

void Entity_Player::ApplyFinalTearRules(TearParams& p) const
{
    // Bit 60 switches both size factors off. With 12 and 18 set together the scale ends at 0.48 of
    // its value.
    if ((p.TearFlags & Bit(60)) == 0)
    {
        if ((p.TearFlags & Bit(12)) != 0)
            p.TearScale *= 0.4f;
        if ((p.TearFlags & Bit(18)) != 0)
            p.TearScale *= 1.2f;
    }
    // The beam ball comes first, so it also replaces the bone look of this player type. Without
    // it, that player's tears turn to bone unless the variant is TearGrounded.
    if (HasCollectible(kBeamBallItem))
    {
        // The plain ball is the default; a laser item beats the bomb item when both are held.
        p.TearVariant = TearBeamBall;
        if (HasCollectible(kBeamItem) || HasCollectible(kLaserItem) || HasCollectible(kRingLaserItem))
            p.TearVariant = TearBeamBallLaser;
        else if (HasCollectible(kTearBombsItem))
            p.TearVariant = TearBeamBallBomb;
        p.TearScale *= 1.71f;
    }
    else if (PlayerType == kBoneTearsPlayer && p.TearVariant != TearGrounded)
        p.TearVariant = TearBone;
}
