#include "player/PlayerStats.h"

#include "player/PlayerView.h"

#include <algorithm>
#include <iterator>

#include "animation/ColorMod.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/WeaponIds.h"
#include "player/PlayerStatInputs.h"

namespace {

constexpr uint64_t Bit(int32_t n)
{
    return uint64_t{1} << n;
}

// What one table line tests: a held collectible, its temporary effect, the zodiac copy, a
// weapon kind, a player type or a co-op baby skin.
enum class Test : uint8_t
{
    Has,
    Effect,
    Zodiac,
    Weapon,
    Type,
    BabySkin,
};

struct Condition
{
    Test Kind;
    int32_t Id;
};

bool Holds(const PlayerStatInputs& in, const Condition& c)
{
    switch (c.Kind)
    {
    case Test::Has:
        return in.Has(c.Id);
    case Test::Effect:
        return in.HasEffect(c.Id);
    case Test::Zodiac:
        return in.Zodiac(c.Id);
    case Test::Weapon:
        return in.Weapon(c.Id);
    case Test::Type:
        return in.IsMainPlayer() && in.PlayerType() == c.Id;
    case Test::BabySkin:
        return in.IsBabySkin(c.Id);
    }
    return false;
}

constexpr int32_t kMaxAny = 11;

// A line holds when any of its conditions does.
struct AnyOf
{
    Condition Conditions[kMaxAny];
    int32_t Count;
};

template <class... C>
constexpr AnyOf Any(C... conditions)
{
    return AnyOf{{conditions...}, static_cast<int32_t>(sizeof...(C))};
}

constexpr Condition H(int32_t id) { return {Test::Has, id}; }
constexpr Condition E(int32_t id) { return {Test::Effect, id}; }
constexpr Condition Z(int32_t id) { return {Test::Zodiac, id}; }
constexpr Condition W(int32_t type) { return {Test::Weapon, type}; }
constexpr Condition P(int32_t type) { return {Test::Type, type}; }
constexpr Condition B(int32_t skin) { return {Test::BabySkin, skin}; }

bool HoldsAny(const PlayerStatInputs& in, const AnyOf& line)
{
    return std::any_of(line.Conditions, line.Conditions + line.Count,
                       [&](const Condition& c) { return Holds(in, c); });
}

struct FlagLine
{
    uint64_t Bits;
    AnyOf When;
};

// The bits that come from the player rather than an item: each line that holds adds its bits.
// The item rows and the two item lines with extra conditions follow in TearFlags.
const FlagLine kFlagLines[] = {
    {Bit(2), Any(B(4))},
    {Bit(0) | Bit(1), Any(W(WeaponTypeGuidedTear))},
    {Bit(0), Any(P(PlayerTypeGhost), P(PlayerTypeSoulHalf), B(58))},
};

struct ColorLine
{
    AnyOf When;
    float Tint[4];
    float Offset[3];
    // An extra condition every line of the tear table may carry: a weapon kind that must be
    // set (Need) or must not be (Forbid); 0 for none.
    int32_t NeedWeapon;
    int32_t ForbidWeapon;
};

constexpr float k255 = 1.0f / 255.0f;

const ColorLine kLaserColors[] = {
    {Any(H(115), E(115), P(PlayerTypeGhost), P(PlayerTypeSoulHalf)), {1.5f, 2.0f, 2.0f, 0.5f}, {0, 0, 0}, 0, 0},
    {Any(H(149)), {0.5f, 0.9f, 0.4f, 1.0f}, {0, 150 * k255, 0}, 0, 0},
    {Any(H(103), Z(305)), {0.4f, 0.97f, 0.5f, 1.0f}, {0, 150 * k255, 0}, 0, 0},
    {Any(H(104)), {1.0f, 0.4f, 0.13f, 1.0f}, {30 * k255, 0, 0}, 0, 0},
    {Any(H(89)), {3.0f, 3.0f, 3.0f, 1.0f}, {150 * k255, 150 * k255, 150 * k255}, 0, 0},
    {Any(H(69)), {0.33f, 0.18f, 0.18f, 1.0f}, {66 * k255, 40 * k255, 40 * k255}, 0, 0},
    {Any(H(6), E(6)), {0.2f, 1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0}, 0, 0},
    {Any(H(3), E(3), E(192), B(4)), {0.4f, 0.15f, 0.38f, 1.0f}, {90 * k255, 0, 180 * k255}, 0, 0},
    {Any(H(200)), {0.4f, 0.0f, 0.0f, 1.0f}, {180 * k255, 0, 180 * k255}, 0, 0},
    {Any(H(132)), {0.1f, 0.1f, 0.1f, 1.0f}, {0, 0, 0}, 0, 0},
    {Any(H(398)), {0.1f, 0.1f, 0.1f, 1.0f}, {70 * k255, 70 * k255, 180 * k255}, 0, 0},
};

const ColorLine kTearColors[] = {
    {Any(H(149)), {0.5f, 0.9f, 0.4f, 1.0f}, {0, 0, 0}, 0, WeaponTypeBombs},
    {Any(H(182)), {1.5f, 2.0f, 2.0f, 1.0f}, {0, 0, 0}, 0, 0},
    {Any(H(115), E(115), P(PlayerTypeGhost), H(159), H(185), P(PlayerTypeSoulHalf), B(58)),
     {1.5f, 2.0f, 2.0f, 0.5f}, {0, 0, 0}, 0, 0},
    {Any(H(132)), {0.2f, 0.09f, 0.065f, 1.0f}, {0, 0, 0}, 0, 0},
    {Any(H(104)), {0.9f, 0.3f, 0.08f, 1.0f}, {0, 0, 0}, 0, 0},
    {Any(H(69)), {0.33f, 0.18f, 0.18f, 1.0f}, {66 * k255, 40 * k255, 40 * k255}, 0, 0},
    {Any(H(6), E(6)), {1.0f, 1.0f, 0.0f, 1.0f}, {45 * k255, 15 * k255, 0}, 0, 0},
    {Any(H(3), E(3), E(192), B(4)), {0.4f, 0.15f, 0.38f, 1.0f}, {71 * k255, 0, 116 * k255}, 0, 0},
    {Any(H(310)), {0.2f, 0.2f, 0.2f, 1.0f}, {0, 0, 0}, 0, 0},
    {Any(H(221)), {1.0f, 1.0f, 0.8f, 1.0f}, {0.1f, 0.1f, 0.1f}, 0, 0},
    {Any(H(336)), {0.5f, 0.25f, 0.1f, 0.9f}, {0, 0, 0}, 0, 0},
    {Any(H(330)), {1.5f, 2.0f, 2.0f, 1.0f}, {0, 0, 0}, 0, 0},
    {Any(H(398)), {0.5f, 0.5f, 1.0f, 1.0f}, {0, 0, 0}, WeaponTypeKnife, 0},
    {Any(H(531)), {0.92f, 0.05f, 0.03f, 1.0f}, {0, 0, 0}, WeaponTypeSwingingKnife, 0},
};

bool LineHolds(const PlayerStatInputs& in, const ColorLine& line)
{
    if (line.NeedWeapon != 0 && !in.Weapon(line.NeedWeapon))
        return false;
    if (line.ForbidWeapon != 0 && in.Weapon(line.ForbidWeapon))
        return false;
    return HoldsAny(in, line.When);
}

template <size_t N>
ColorMod FirstMatch(const PlayerStatInputs& in, const ColorLine (&lines)[N])
{
    ColorMod color;
    const auto match =
        std::find_if(std::begin(lines), std::end(lines), [&](const ColorLine& line) { return LineHolds(in, line); });
    if (match == std::end(lines))
        return color;
    color.SetTint(match->Tint[0], match->Tint[1], match->Tint[2], match->Tint[3]);
    color.SetOffset(match->Offset[0], match->Offset[1], match->Offset[2]);
    return color;
}

// The heavy tear's flags, lost to the guided tear unless the swinging item brings them back.
bool HeavyTearFlags(const PlayerStatInputs& in)
{
    return (in.Has(CollectibleExplodingTears) && !in.Weapon(WeaponTypeGuidedTear)) || in.Has(CollectibleDrop);
}

// The homing item's flag gives way to the burst and guided weapons, and to tears charged by
// either charging item.
bool HomingFlag(const PlayerStatInputs& in)
{
    if (!in.Has(CollectibleSwirl) || in.Weapon(WeaponTypeGuidedTear) || in.Weapon(WeaponTypeChargedBurst))
        return false;
    return !(in.Weapon(WeaponTypeTears) && (in.Has(CollectibleLowHealthCharge) || in.Has(CollectibleChargedTears)));
}

} // namespace

void PlayerStats::EvaluateTearFlags(PlayerView& player, const PlayerStatInputs& in)
{
    uint64_t flags = in.ItemTearFlags();
    for (const FlagLine& line : kFlagLines)
        if (HoldsAny(in, line.When))
            flags |= line.Bits;
    if (HeavyTearFlags(in))
        flags |= Bit(4) | Bit(12);
    if (HomingFlag(in))
        flags |= Bit(17);
    TearFlags = flags;
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheTearFlags);
}

void PlayerStats::EvaluateColors(PlayerView& player, const PlayerStatInputs& in)
{
    LaserColor = FirstMatch(in, kLaserColors);
    TearColor = FirstMatch(in, kTearColors);
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheTearColor);
}
