#pragma once

#include <cstdint>

#include "PlayWorld.h"
#include "core/ids/EntityTypeIds.h"

// Makes the run over the bundled content and item pools, its main player holding the bundled
// catalogue and standing in the middle of the room.
inline void ReadyBundledPlayer(PlayWorld& world, uint32_t seed = 1)
{
    // The effects of an earlier round point into the item records the reload replaces.
    world.Player.ClearTemporaryEffects();
    world.GetManager().LoadContent();
    world.GetGame().GetItemPool().SetConfig(&world.GetManager().GetItemConfig());
    world.GetGame().GetItemPool().Init(7, "itempools.xml");
    world.Player.SetItemConfig(&world.GetManager().GetItemConfig());
    world.Player.Init(EntPlayer, 0, 0, seed);
    world.Player.Position = ZIRK::Math::Vector2(320.0f, 280.0f);
}
