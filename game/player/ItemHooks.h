#pragma once

#include <cstdint>
#include <span>

class Entity_Player;
class PlayerStatInputs;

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

// The handlers of the items whose rules are code, one list per item family, each family in
// its own ItemHooks_*.cpp.
class ItemHooks
{
public:
    // Every handler of the hook whose collectible the player has, in the families' order.
    static void Run(ItemHook hook, const Entity_Player& player, const PlayerStatInputs& in, float& value);

    // The purity item: one statistic chosen by its state.
    static std::span<const ItemHookRow> Purity();
    // Items that grow with the coins and the empty heart containers.
    static std::span<const ItemHookRow> Holdings();
    // Items that grow with hits in a row.
    static std::span<const ItemHookRow> HitCounters();
};
