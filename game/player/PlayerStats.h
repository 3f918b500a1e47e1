#pragma once

#include <cstdint>
#include <span>

#include "animation/ColorMod.h"

class PlayerStatInputs;
class PlayerView;

// The bits of the cache-flag set, each naming the statistics one evaluation step rebuilds.
enum CacheFlag : uint32_t
{
    CacheDamage = 0x001,
    CacheFireDelay = 0x002,
    CacheShotSpeed = 0x004,
    CacheRange = 0x008,
    CacheSpeed = 0x010,
    CacheTearFlags = 0x020,
    CacheTearColor = 0x040,
    CacheFlying = 0x080,
    CacheWeapon = 0x100,
    CacheFamiliars = 0x200,
    CacheLuck = 0x400,
    // The four that the balancing item averages: damage, fire delay, range and speed.
    CacheBalanced = 0x01B,
};

// The statistics the item evaluation recomputes, the inputs it sums them from, and the cache
// flags that name what is waiting to be recomputed.
class PlayerStats
{
public:
    static constexpr int32_t kStatCount = 6;
    static constexpr int32_t kStatTimerCount = 5;
    // Entries of StatSteps and StatModifiers.
    static constexpr int32_t kSpeedStep = 0;
    static constexpr int32_t kTearsStep = 1;
    static constexpr int32_t kDamageStep = 2;
    static constexpr int32_t kRangeStep = 3;
    static constexpr int32_t kShotSpeedStep = 4;
    static constexpr int32_t kLuckStep = 5;
    // Entries of StatTimers.
    static constexpr int32_t kDamageTimer = 0;
    static constexpr int32_t kFireDelayTimer = 1;
    static constexpr int32_t kSpeedTimer = 2;
    static constexpr int32_t kShotSpeedTimer = 3;
    static constexpr int32_t kLuckTimer = 4;
    // Entries of StatMultipliers.
    static constexpr int32_t kDamageFactor = 0;
    static constexpr int32_t kSpeedFactor = 1;
    static constexpr int32_t kTearHeightFactor = 2;
    static constexpr int32_t kFireDelayDivisor = 3;
    static constexpr uint32_t kAllCacheFlags = 0xFFFFFFFFu;
    // The weapon kinds a player can hold at once (Entity_Player::WeaponTypes).
    static constexpr int32_t kWeaponTypeCount = 11;
    using WeaponKinds = std::span<bool, kWeaponTypeCount>;

    // The base statistics of a new player, with no step, modifier or timer, and nothing pending.
    void Reset();
    // Answers the flags now pending.
    uint32_t AddCacheFlags(uint32_t flags) { return CacheFlags |= flags; }
    // Every statistic whose cache flag is pending, rebuilt from the player's belongings in a
    // fixed order, then the flags are cleared. The player takes the weapon kinds (written into
    // weaponTypes), the flight and the familiars its items give, and the mods adjust each step
    // before its closing rules.
    void Evaluate(PlayerView& player, const PlayerStatInputs& in, WeaponKinds weaponTypes);
    // Damage, fire delay, range and speed replaced by their common average.
    void Balance();
    // Every statistic within its floor and ceiling.
    void ClampAll();
    // Toward zero, saturating at the int32 limits; NaN gives 0.
    static int32_t TruncateToInt(float value);

    // Frames until the next shot.
    int32_t FireDelay = 0;
    int32_t MaxFireDelay = 10;
    float ShotSpeed = 1.0f;
    float Damage = 3.5f;
    float TearHeight = -23.75f;
    float TearFallingSpeed = 0.2f;
    float TearFallingAcceleration = 0.0f;
    uint64_t TearFlags = 0;
    ColorMod TearColor;
    ColorMod LaserColor;
    // Steps added by items and pills: speed, tears, damage, range, shot speed, luck.
    int32_t StatSteps[kStatCount] = {};
    int32_t DonationLuck = 0;
    float ActiveDamageBonus = 0.0f;
    // Offsets drawn for the randomized player type: speed, fire delay, damage, range, shot
    // speed, luck.
    float StatModifiers[kStatCount] = {};
    // Grows while the speed-ramping effect runs; the room hooks reset it.
    float SpeedRamp = 0.0f;
    float MoveSpeed = 1.0f;
    float Luck = 0.0f;
    bool CanFly = false;
    uint32_t CacheFlags = 0;
    float TearPoisonDamage = 3.5f;
    // Damage, speed and tear-height factors and the fire-delay divisor.
    float StatMultipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Damage, fire delay, speed, shot speed with range, luck: a positive entry gives its bonus.
    int32_t StatTimers[kStatTimerCount] = {};
    // Tears-up steps, each worth half a step in the fire-delay sum.
    int16_t BonusTearSteps = 0;
    // Countdown of the poop aura; while it runs the fire delay shortens.
    int32_t ItemTimerD = 0;
    // Frames of steady aim, 0 to 270; the fire delay falls with every 90.
    int32_t ShootHoldFrames = 0;
    // Hits in a row of the dead-eye item, each worth an eighth more damage.
    int32_t DeadEyeCharge = 0;
    // Entry 0: which statistic the purity item raises (0 damage, 1 fire delay, 2 speed,
    // 3 range); entries 1 and 2: the two conception items' states; entry 3: their held bits.
    int32_t ItemStateWords[4] = {};

private:
    // The steps of Evaluate (PlayerStats.cpp and PlayerStats_*.cpp by statistic).
    void EvaluateWeapon(PlayerView& player, const PlayerStatInputs& in, WeaponKinds weaponTypes);
    void EvaluateFireDelay(PlayerView& player, const PlayerStatInputs& in);
    void EvaluateShotSpeed(PlayerView& player, const PlayerStatInputs& in);
    void EvaluateDamage(PlayerView& player, const PlayerStatInputs& in);
    void EvaluateRange(PlayerView& player, const PlayerStatInputs& in);
    void EvaluateSpeed(PlayerView& player, const PlayerStatInputs& in);
    void EvaluateTearFlags(PlayerView& player, const PlayerStatInputs& in);
    void EvaluateColors(PlayerView& player, const PlayerStatInputs& in);
    void EvaluateFlying(PlayerView& player, const PlayerStatInputs& in);
    void EvaluateFamiliars(PlayerView& player, const PlayerStatInputs& in);
    void EvaluateLuck(PlayerView& player, const PlayerStatInputs& in);
};
