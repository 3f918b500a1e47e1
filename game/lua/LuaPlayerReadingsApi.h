#pragma once

namespace LuaBind {
class Namespace;
}

// What the player is and holds, read by scripts through the getters of "EntityPlayer":
// hearts, charges, directions, damage taken and the trinket slots.
namespace LuaPlayerReadingsApi {

void Register(LuaBind::Namespace& global);
// The player's stats and control fields as read-write properties.
void RegisterProperties(LuaBind::Namespace& global);

} // namespace LuaPlayerReadingsApi
