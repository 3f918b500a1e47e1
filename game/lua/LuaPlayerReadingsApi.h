#pragma once

namespace LuaBind {
class Namespace;
}

// What the player is and holds, read by scripts through the getters of "EntityPlayer":
// hearts, charges, directions, damage taken and the trinket slots.
namespace LuaPlayerReadingsApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaPlayerReadingsApi
