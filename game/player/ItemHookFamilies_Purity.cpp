/*
 * Raises one statistic while the purity effect runs; the first item state word picks damage, fire
 * rate, speed or range. Each handler asks Raises first and otherwise leaves its value alone.
 */
#include "player/ItemRules.h"

#include "core/ids/HoldingsIds.h"
#include "player/Entity_Player.h"
#include "player/PlayerStatInputs.h"

namespace {

// The statistic the aura raises: the first word of the item states.
constexpr int32_t kRaisesDamage = 0;
constexpr int32_t kRaisesFireRate = 1;
constexpr int32_t kRaisesSpeed = 2;
constexpr int32_t kRaisesRange = 3;

// The aura lasts while the room's effect runs.
bool Raises(const Entity_Player& player, const PlayerStatInputs& in, int32_t stat)
{
    // The state word alone is not enough; without the running effect no statistic changes.
    return in.HasEffect(CollectiblePurity) && player.Stats.ItemStateWords[0] == stat;
}

void Damage(const Entity_Player& player, const PlayerStatInputs& in, float& d)
{
    if (Raises(player, in, kRaisesDamage))
        d += 4.0f;
}

void FireDelay(const Entity_Player& player, const PlayerStatInputs& in, float& frames)
{
    // The value is a delay in frames, so taking 4 off makes the player fire faster.
    if (Raises(player, in, kRaisesFireRate))
        frames -= 4.0f;
}

void Speed(const Entity_Player& player, const PlayerStatInputs& in, float& speed)
{
    if (Raises(player, in, kRaisesSpeed))
        speed += 0.5f;
}

void TearHeight(const Entity_Player& player, const PlayerStatInputs& in, float& height)
{
    // Range takes two handlers: this one lowers the height by 7, and TearFall adds 1 to the fall.
    if (Raises(player, in, kRaisesRange))
        height -= 7.0f;
}

void TearFall(const Entity_Player& player, const PlayerStatInputs& in, float& fall)
{
    if (Raises(player, in, kRaisesRange))
        fall += 1.0f;
}

constexpr ItemHookRow kRows[] = {
    {ItemHook::DamageUpLate, CollectiblePurity, Damage},   {ItemHook::FireDelay, CollectiblePurity, FireDelay},
    {ItemHook::Speed, CollectiblePurity, Speed},           {ItemHook::TearHeight, CollectiblePurity, TearHeight},
    {ItemHook::TearFall, CollectiblePurity, TearFall},
};

} // namespace

std::span<const ItemHookRow> ItemHookFamilies::Purity()
{
    return kRows;
}
