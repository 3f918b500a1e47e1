/*
 * Runs the matching rules of the three families in turn, so a later rule works on the value
 * already changed.
 */
#include "player/ItemHooks.h"

#include "player/PlayerStatInputs.h"

void ItemHooks::Run(ItemHook hook, const Entity_Player& player, const PlayerStatInputs& in, float& value)
{
    for (std::span<const ItemHookRow> family : {Purity(), Holdings(), HitCounters()})
        for (const ItemHookRow& row : family)
            if (row.Hook == hook && in.Has(row.Collectible))
                row.Apply(player, in, value);
}
