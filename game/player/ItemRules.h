#pragma once

#include <cstdint>
#include <span>

class Entity_Player;
class PlayerStatInputs;

// Whose id a rule row carries.
enum class ItemKind : uint8_t
{
    Collectible,
    Trinket,
};

// What a rule reads of its item: the copies held, the room's temporary copies or both (each
// times the amount), or once when the item is held, held or running as a temporary effect,
// counted in either way, or held or copied by the zodiac item. A trinket reads Has alone.
enum class ItemTest : uint8_t
{
    Count,
    Effect,
    Both,
    Has,
    HasOrEffect,
    Held,
    Zodiac,
};

// The sums the stat evaluation reads, each inside the step of one cache flag: damage (DamageUp
// under the square root, DamageFlat after the floor), fire delay (TearRate at a shared weight,
// WeightedTears, FireDelayFlat in frames), shot speed, range (RangeUp counted five times,
// RangeFlat, FallUp counted half, FallFlat, TearHeight), speed (SpeedUp at a shared weight and
// SpeedUpFlat, both under the cap of one, SpeedFlat, SpeedLate after the floor of the flight
// items) and luck (LuckHeld and LuckExtra).
enum class StatSum : uint8_t
{
    None,
    DamageUp,
    DamageFlat,
    TearRate,
    WeightedTears,
    FireDelayFlat,
    ShotSpeed,
    RangeUp,
    RangeFlat,
    FallUp,
    FallFlat,
    TearHeight,
    SpeedUp,
    SpeedUpFlat,
    SpeedFlat,
    SpeedLate,
    LuckHeld,
    LuckExtra,
};

struct StatStep
{
    StatSum Sum = StatSum::None;
    float Amount = 0.0f;
    ItemTest Test = ItemTest::Count;
};

// A chance each shot takes while Test holds: with luck, one in max(Floor, Start - int(Factor *
// luck)); with a Percent, that many in a hundred. A hit adds the flags and, when the rule tints,
// the tint (kept off bombs unless TintsBombs) and the offset; a Variant of 0 or more replaces
// the shot's.
struct ShotChance
{
    // The shots take the chances in the order of this rank; 0 for none.
    int32_t Rank = 0;
    ItemTest Test = ItemTest::Has;
    int32_t Floor = 0;
    int32_t Start = 0;
    float Factor = 0.0f;
    int32_t Percent = 0;
    uint64_t Flags = 0;
    bool Tints = false;
    bool TintsBombs = true;
    float Tint[4] = {};
    float Offset[3] = {};
    int32_t Variant = -1;
};

// How a held item changes each shot's look while Test holds: its size, and the variant it gives
// (BloodVariant, when set, for a shot that already looks bloody).
struct ShotLook
{
    // The shots take the looks in the order of this rank, the last variant staying; 0 for none.
    int32_t Rank = 0;
    ItemTest Test = ItemTest::Has;
    float Scale = 1.0f;
    int32_t Variant = -1;
    int32_t BloodVariant = -1;
};

// What one collectible or trinket does to the statistics and the shots: its steps, the tear
// flags it gives while FlagTest holds, its chance on each shot and its look.
struct ItemRule
{
    static constexpr int32_t kMaxSteps = 5;

    ItemKind Kind = ItemKind::Collectible;
    int32_t Id = 0;
    StatStep Steps[kMaxSteps] = {};
    uint64_t TearFlags = 0;
    ItemTest FlagTest = ItemTest::Has;
    ShotChance Shot = {};
    ShotLook Look = {};
};

// Points of the stat evaluation where the items whose rules are code change a statistic: the
// damage-up sums before and after the shrinking item's rule, the damage after the floor, the
// damage factor, the frames of fire delay, the tear height and fall, and the speed.
enum class ItemHook : uint8_t
{
    DamageUp,
    DamageUpLate,
    Damage,
    DamageFactor,
    FireDelay,
    TearHeight,
    TearFall,
    Speed,
};

// A rule that reads more than the copies held (coins, hearts, counters, the item's state): it
// changes the value of its hook while the player has the collectible.
struct ItemHookRow
{
    ItemHook Hook;
    int32_t Collectible;
    void (*Apply)(const Entity_Player& player, const PlayerStatInputs& in, float& value);
};

// One list of handlers per item family whose rules are code, each in its own
// ItemHookFamilies_*.cpp; the evaluation runs them in this order.
namespace ItemHookFamilies {
// The purity item: one statistic chosen by its state.
std::span<const ItemHookRow> Purity();
// Items that grow with the coins and the empty heart containers.
std::span<const ItemHookRow> Holdings();
// Items that grow with hits in a row.
std::span<const ItemHookRow> HitCounters();
} // namespace ItemHookFamilies

// The rows of the items whose statistics are plain data, keyed by kind and id. Rows added at
// run time go after the built-in ones, up to a fixed number.
class ItemRules
{
public:
    static constexpr int32_t kAddedCapacity = 32;
    static constexpr int32_t kMaxShotChances = 16;
    static constexpr int32_t kMaxShotLooks = 16;

    static std::span<const ItemRule> All();
    static const ItemRule* Find(ItemKind kind, int32_t id);
    // False when the kind and id already have a row or the added rows are full.
    static bool Add(const ItemRule& rule);
    static void RemoveAdded();
    // The rows with a shot chance, by rank, up to kMaxShotChances; returns how many.
    static int32_t ShotChances(const ItemRule* (&rows)[kMaxShotChances]);
    // The rows with a shot look, by rank, up to kMaxShotLooks; returns how many.
    static int32_t ShotLooks(const ItemRule* (&rows)[kMaxShotLooks]);
};
