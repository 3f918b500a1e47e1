#pragma once

namespace LuaBind {
class Namespace;
}

// What the player is and holds, read by scripts through the getters of "EntityPlayer":
// hearts, charges, directions, damage taken, the trinket and pocket slots and the entities the
// player keeps.
namespace LuaPlayerReadingsApi {

void Register(LuaBind::Namespace& global);
// The player's stats, control fields, tears offset, sprite scale and captured enemy as
// properties.
void RegisterProperties(LuaBind::Namespace& global);

} // namespace LuaPlayerReadingsApi
