#include "player/ItemRules.h"

#include <algorithm>
#include <iterator>

#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"

namespace {

using K = ItemKind;
using S = StatSum;
using T = ItemTest;

constexpr uint64_t Bit(int32_t n)
{
    return uint64_t{1} << n;
}

// A colour channel given in bytes.
constexpr float Byte(int32_t value)
{
    return static_cast<float>(value) / 255.0f;
}

// Sums walk the rows in this order, collectibles by id, then trinkets.
constexpr ItemRule kBuiltIn[] = {
    {K::Collectible, 1, {{S::TearRate, 1.0f, T::Both}}},
    {K::Collectible, 3, {}, Bit(2), T::HasOrEffect},
    {K::Collectible, 4, {{S::DamageUp, 0.5f}}},
    {K::Collectible, 5, {{S::RangeFlat, 1.0f, T::Both}, {S::FallFlat, 1.0f, T::Both}}, Bit(8), T::HasOrEffect},
    {K::Collectible, 6, {{S::WeightedTears, 1.5f, T::Both}}},
    {K::Collectible, 7, {{S::DamageUp, 1.0f, T::Has}}},
    {K::Collectible, 12, {{S::DamageUp, 0.3f, T::Both}, {S::RangeUp, 1.0f, T::Both}, {S::FallUp, 1.0f, T::Both},
         {S::SpeedUp, 1.0f, T::Both}}},
    {K::Collectible, 14, {{S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, 27, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, 28, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, 29, {{S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, 30, {{S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, 31, {{S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, 32, {{S::TearRate, 1.0f}}},
    {K::Collectible, 46, {{S::LuckHeld, 1.0f}}},
    {K::Collectible, 48, {}, Bit(1), T::Has, {},
     {.Rank = 3, .Variant = TearHeavy, .BloodVariant = TearHeavyBlood}},
    {K::Collectible, 50, {{S::DamageUp, 1.0f}}},
    {K::Collectible, 51, {{S::DamageUp, 1.0f}}},
    {K::Collectible, 66, {{S::SpeedUp, 1.0f, T::Effect}}},
    {K::Collectible, 70, {{S::DamageUp, 1.0f}, {S::SpeedUpFlat, 0.4f}}},
    {K::Collectible, 71, {{S::RangeUp, -1.0f, T::Both}, {S::FallUp, 3.0f, T::Both}, {S::SpeedUp, 1.0f, T::Both}}},
    {K::Collectible, 79, {{S::DamageUp, 1.0f}, {S::SpeedUpFlat, 0.2f}}},
    {K::Collectible, 80, {{S::DamageUp, 0.5f}, {S::TearRate, 1.0f}}},
    {K::Collectible, 82, {{S::SpeedUpFlat, 0.3f}}},
    {K::Collectible, 89, {}, 0, T::Has,
     {.Rank = 6, .Floor = 1, .Start = 4, .Factor = 0.2f, .Flags = Bit(TearFlagSlow), .Tints = true,
      .Tint = {2.0f, 2.0f, 2.0f, 1.0f}, .Offset = {Byte(50), Byte(50), Byte(50)}}},
    {K::Collectible, 90, {{S::DamageUp, 1.0f, T::Has}, {S::WeightedTears, 0.2f}, {S::SpeedFlat, -0.2f}}},
    {K::Collectible, 101, {{S::DamageUp, 0.3f}, {S::WeightedTears, 0.2f}, {S::FallUp, 1.0f}, {S::SpeedUp, 1.0f}}},
    {K::Collectible, 104, {}, Bit(6)},
    {K::Collectible, 103, {}, 0, T::Has,
     {.Rank = 8, .Floor = 1, .Start = 4, .Factor = 0.25f, .Flags = Bit(TearFlagPoison), .Tints = true,
      .Tint = {0.4f, 0.97f, 0.5f, 1.0f}}},
    {K::Collectible, 110, {{S::FallUp, 1.0f, T::Both}}, 0, T::Has,
     {.Rank = 4, .Test = T::HasOrEffect, .Floor = 2, .Start = 5, .Factor = 0.15f, .Flags = Bit(TearFlagFreeze),
      .Tints = true, .Tint = {1.25f, 0.05f, 0.15f, 1.0f}}},
    {K::Collectible, 115, {}, Bit(0), T::HasOrEffect},
    {K::Collectible, 119, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, 120, {{S::TearRate, 1.0f, T::Both}, {S::SpeedUp, 1.0f, T::Both}}},
    {K::Collectible, 121, {{S::DamageUp, 0.3f, T::Both}, {S::FallUp, 1.0f, T::Both}}},
    {K::Collectible, 122, {{S::SpeedUp, 1.0f, T::Effect}}},
    {K::Collectible, 129, {{S::SpeedFlat, -0.2f}}},
    {K::Collectible, 132, {}, Bit(7)},
    {K::Collectible, 138, {{S::DamageUp, 0.3f}}},
    {K::Collectible, 143, {{S::ShotSpeed, 0.2f, T::Held}, {S::SpeedUp, 1.0f, T::Both}}},
    {K::Collectible, 159, {}, Bit(0)},
    {K::Collectible, 165, {{S::DamageUp, 1.0f}, {S::ShotSpeed, 0.23f}}},
    {K::Collectible, 169, {}, Bit(9)},
    {K::Collectible, 176, {{S::ShotSpeed, 0.16f}}},
    {K::Collectible, 182, {{S::WeightedTears, -0.4f}, {S::ShotSpeed, -0.25f}, {S::FallUp, 1.5f}}, Bit(2)},
    {K::Collectible, 183, {{S::TearRate, 1.0f}, {S::ShotSpeed, 0.16f}}},
    {K::Collectible, 185, {}, Bit(0)},
    {K::Collectible, 189, {{S::DamageUp, 0.3f}, {S::WeightedTears, 0.2f}, {S::FallFlat, 1.0f}, {S::SpeedFlat, 0.2f}}},
    {K::Collectible, 192, {}, Bit(2), T::Effect},
    {K::Collectible, 193, {{S::DamageUp, 0.3f}}},
    {K::Collectible, 194, {{S::ShotSpeed, 0.16f}}},
    {K::Collectible, 196, {{S::WeightedTears, 0.4f}}},
    {K::Collectible, 197, {{S::DamageUp, 0.5f}, {S::FallUp, 1.0f}}},
    {K::Collectible, 200, {}, 0, T::Has,
     {.Rank = 9, .Floor = 1, .Start = 10, .Factor = 0.334f, .Flags = Bit(TearFlagCharm), .Tints = true,
      .Tint = {1.0f, 0.0f, 1.0f, 1.0f}, .Offset = {Byte(50), 0.0f, 0.0f}}},
    {K::Collectible, 201, {{S::DamageUp, 0.3f, T::Both}}, 0, T::Has,
     {.Rank = 10, .Test = T::HasOrEffect, .Floor = 1, .Start = 10, .Factor = 0.334f, .Flags = Bit(TearFlagConfuse),
      .Tints = true, .Tint = {0.5f, 0.5f, 0.5f, 1.0f}}},
    {K::Collectible, 206, {{S::DamageUp, 1.0f, T::Both}, {S::FireDelayFlat, -1.0f, T::HasOrEffect}}},
    {K::Collectible, 208, {{S::DamageUp, 1.0f}}},
    {K::Collectible, 213, {{S::ShotSpeed, -0.15f}}},
    {K::Collectible, 214, {{S::TearHeight, -5.0f, T::HasOrEffect}}},
    {K::Collectible, 216, {{S::DamageUp, 1.0f, T::Has}}},
    {K::Collectible, 221, {}, Bit(19)},
    {K::Collectible, 222, {{S::FireDelayFlat, -2.0f, T::Has}}},
    {K::Collectible, 224, {{S::FireDelayFlat, -1.0f, T::Has}, {S::TearHeight, 10.0f, T::Has}}, Bit(18)},
    {K::Collectible, 228, {{S::FireDelayFlat, -1.0f, T::Has}}},
    {K::Collectible, 230, {{S::DamageUp, 1.5f}, {S::SpeedFlat, 0.2f, T::Has}}},
    {K::Collectible, 231, {}, 0, T::Has,
     {.Rank = 7, .Floor = 1, .Start = 10, .Factor = 0.5f, .Flags = Bit(TearFlagSlow) | Bit(TearFlagDarkSlowTint),
      .Tints = true, .Tint = {0.15f, 0.15f, 0.15f, 1.0f}}},
    {K::Collectible, 232, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, 233, {}, Bit(0) | Bit(16)},
    {K::Collectible, 237, {{S::DamageUp, 1.5f, T::Both}, {S::WeightedTears, -0.3f, T::Both}}, Bit(1), T::HasOrEffect},
    {K::Collectible, 253, {{S::LuckHeld, 1.0f}}},
    {K::Collectible, 255, {{S::WeightedTears, 0.5f}, {S::ShotSpeed, 0.2f}}},
    {K::Collectible, 257, {}, Bit(22), T::HasOrEffect},
    {K::Collectible, 259, {{S::DamageUp, 1.0f, T::Both}}},
    {K::Collectible, 261, {}, Bit(21), T::HasOrEffect, {},
     {.Rank = 1, .Test = T::HasOrEffect, .Scale = 2.0f}},
    {K::Collectible, 300, {{S::SpeedLate, 0.25f, T::Zodiac}}},
    {K::Collectible, 305, {}, Bit(4), T::Zodiac},
    {K::Collectible, 306, {{S::SpeedLate, 0.2f, T::Zodiac}}, Bit(1), T::Zodiac, {},
     {.Rank = 4, .Test = T::Zodiac, .Variant = TearHeavy, .BloodVariant = TearHeavyBlood}},
    {K::Collectible, 307, {{S::DamageUp, 0.5f}, {S::FireDelayFlat, -1.0f, T::Zodiac}, {S::TearHeight, -1.5f,
         T::Zodiac}, {S::SpeedLate, 0.1f, T::Zodiac}}},
    {K::Collectible, 309, {{S::FireDelayFlat, -1.0f, T::Zodiac}}, Bit(24), T::Zodiac, {},
     {.Rank = 2, .Test = T::Zodiac, .Scale = 1.25f}},
    {K::Collectible, 310, {{S::ShotSpeed, -0.5f}}},
    {K::Collectible, 314, {{S::SpeedLate, -0.4f, T::Has}}},
    {K::Collectible, 315, {}, Bit(23), T::Has, {},
     {.Rank = 8, .Test = T::HasOrEffect, .Variant = 3}},
    {K::Collectible, 317, {}, Bit(43), T::HasOrEffect},
    {K::Collectible, 331, {{S::DamageUp, 0.5f}, {S::WeightedTears, -0.3f}, {S::ShotSpeed, -0.3f}, {S::RangeFlat,
         0.8f}, {S::FallFlat, 0.8f}}, Bit(2) | Bit(32)},
    {K::Collectible, 336, {{S::ShotSpeed, -0.4f}, {S::RangeFlat, 0.5f}, {S::FallFlat, -0.5f}}, Bit(0) | Bit(1)},
    {K::Collectible, 339, {{S::ShotSpeed, 0.16f}, {S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, 340, {{S::SpeedUp, 1.0f}}},
    {K::Collectible, 341, {{S::TearRate, 1.0f}, {S::ShotSpeed, 0.16f}}},
    {K::Collectible, 342, {{S::TearRate, 1.0f}, {S::ShotSpeed, -0.16f}}},
    {K::Collectible, 343, {{S::LuckHeld, 1.0f}}},
    {K::Collectible, 345, {{S::DamageUp, 1.0f}, {S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, 355, {{S::RangeFlat, 1.0f}, {S::FallUp, 1.0f}, {S::LuckExtra, 1.0f}}},
    {K::Collectible, 358, {}, Bit(0), T::HasOrEffect},
    {K::Collectible, 359, {{S::DamageUp, 1.5f}}, Bit(24), T::Has, {},
     {.Rank = 5, .Variant = 13, .BloodVariant = 23}},
    {K::Collectible, 369, {{S::RangeFlat, 1.5f}, {S::FallFlat, 1.5f}}, Bit(0) | Bit(36)},
    {K::Collectible, 370, {{S::TearRate, 1.0f}, {S::RangeUp, 1.0f}, {S::FallUp, 1.0f}}},
    {K::Collectible, 374, {}, 0, T::Has,
     {.Rank = 5, .Test = T::HasOrEffect, .Floor = 2, .Start = 10, .Factor = 0.9f, .Flags = Bit(TearFlagBeamOnHit)}},
    {K::Collectible, 379, {}, Bit(0), T::Has, {},
     {.Rank = 6, .Scale = 2.0f, .Variant = 14, .BloodVariant = 15}},
    {K::Collectible, 381, {{S::TearRate, 1.0f}}},
    {K::Collectible, 393, {}, 0, T::Has,
     {.Rank = 2, .Percent = 15, .Flags = Bit(TearFlagPoison) | Bit(TearFlagMark), .Tints = true, .TintsBombs = false,
      .Tint = {0.5f, 0.97f, 0.5f, 1.0f}}},
    {K::Collectible, 394, {{S::WeightedTears, 0.7f}, {S::RangeFlat, 3.0f}, {S::FallFlat, 0.3f}}},
    {K::Collectible, 397, {{S::WeightedTears, 0.5f}, {S::ShotSpeed, 0.16f}, {S::RangeUp, 1.0f}, {S::FallUp, 1.0f}},
         Bit(40)},
    {K::Collectible, 399, {{S::DamageUp, 1.0f}}},
    {K::Collectible, 415, {{S::ShotSpeed, -0.3f, T::Effect}, {S::RangeUp, 1.0f, T::Effect}, {S::FallUp, 1.0f,
         T::Effect}}, 0, T::Has, {},
     {.Rank = 7, .Test = T::Effect, .Variant = 18}},
    {K::Collectible, 436, {{S::FireDelayFlat, -2.0f, T::Effect}}},
    {K::Collectible, 438, {{S::WeightedTears, 0.75f}}},
    {K::Collectible, 439, {{S::LuckExtra, 1.0f}}},
    {K::Collectible, 440, {{S::SpeedFlat, -0.2f}}},
    {K::Collectible, 443, {{S::WeightedTears, 0.3f}}},
    {K::Collectible, 445, {{S::DamageUp, 0.3f}, {S::SpeedFlat, 0.1f}}},
    {K::Collectible, 453, {{S::RangeFlat, 1.0f}, {S::FallFlat, 1.0f}}, Bit(49)},
    {K::Collectible, 455, {{S::RangeFlat, 1.0f}, {S::FallFlat, 1.0f}}},
    {K::Collectible, 462, {{S::RangeFlat, 1.0f}, {S::FallFlat, 1.0f}}, Bit(1) | Bit(50)},
    {K::Collectible, 463, {{S::DamageUp, 0.3f}}},
    {K::Collectible, 465, {{S::WeightedTears, 0.35f}}},
    {K::Collectible, 492, {{S::LuckExtra, 1.0f, T::Has}}},
    {K::Collectible, 494, {}, Bit(53)},
    {K::Collectible, 513, {{S::DamageFlat, 0.1f, T::Has}}},
    {K::Collectible, 524, {}, Bit(55)},
    {K::Collectible, 529, {}, Bit(56)},
    {K::Collectible, 533, {}, Bit(58)},
    {K::Collectible, 540, {}, Bit(59)},
    {K::Collectible, 547, {{S::TearRate, 1.0f}}},
    {K::Trinket, 9, {}, Bit(25)},
    {K::Trinket, 10, {{S::WeightedTears, 0.4f, T::Has}}, Bit(10)},
    {K::Trinket, 11, {}, Bit(26)},
    {K::Trinket, 12, {}, Bit(27)},
    {K::Trinket, 26, {}, Bit(31)},
    {K::Trinket, 30, {}, 0, T::Has,
     {.Rank = 1, .Floor = 1, .Start = 10, .Factor = 0.5f, .Flags = Bit(TearFlagPoison), .Tints = true,
      .TintsBombs = false, .Tint = {0.5f, 0.97f, 0.5f, 1.0f}}},
    {K::Trinket, 31, {}, 0, T::Has,
     {.Rank = 3, .Floor = 1, .Start = 10, .Factor = 0.5f,
          .Flags = Bit(TearFlagPassObstacles) | Bit(TearFlagPassEnemies),
      .Tints = true, .Tint = {1.5f, 2.0f, 2.0f, 0.5f}, .Variant = TearHeavy}},
    {K::Trinket, 77, {}, Bit(24)},
    {K::Trinket, 96, {}, Bit(0) | Bit(44)},
};
constexpr int32_t kBuiltInCount = static_cast<int32_t>(std::size(kBuiltIn));

struct Table
{
    ItemRule Rows[kBuiltInCount + ItemRules::kAddedCapacity];
    int32_t Count = 0;
};

Table& Storage()
{
    static Table table = [] {
        Table t;
        std::copy(std::begin(kBuiltIn), std::end(kBuiltIn), t.Rows);
        t.Count = kBuiltInCount;
        return t;
    }();
    return table;
}

// The rows of a positive rank, sorted by it, as many as fit.
template <size_t N, class RankOf>
int32_t ByRank(const ItemRule* (&rows)[N], RankOf rankOf)
{
    int32_t count = 0;
    for (const ItemRule& rule : ItemRules::All())
    {
        const int32_t rank = rankOf(rule);
        if (rank <= 0 || count == static_cast<int32_t>(N))
            continue;
        int32_t at = count++;
        for (; at > 0 && rankOf(*rows[at - 1]) > rank; --at)
            rows[at] = rows[at - 1];
        rows[at] = &rule;
    }
    return count;
}

} // namespace

std::span<const ItemRule> ItemRules::All()
{
    const Table& table = Storage();
    return {table.Rows, static_cast<size_t>(table.Count)};
}

const ItemRule* ItemRules::Find(ItemKind kind, int32_t id)
{
    const std::span<const ItemRule> rows = All();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const ItemRule& rule) { return rule.Kind == kind && rule.Id == id; });
    return row == rows.end() ? nullptr : &*row;
}

bool ItemRules::Add(const ItemRule& rule)
{
    Table& table = Storage();
    if (table.Count >= kBuiltInCount + kAddedCapacity || Find(rule.Kind, rule.Id) != nullptr)
        return false;
    table.Rows[table.Count++] = rule;
    return true;
}

int32_t ItemRules::ShotChances(const ItemRule* (&rows)[kMaxShotChances])
{
    return ByRank(rows, [](const ItemRule& rule) { return rule.Shot.Rank; });
}

int32_t ItemRules::ShotLooks(const ItemRule* (&rows)[kMaxShotLooks])
{
    return ByRank(rows, [](const ItemRule& rule) { return rule.Look.Rank; });
}

void ItemRules::RemoveAdded()
{
    Storage().Count = kBuiltInCount;
}
