#pragma once

namespace LuaBind {
class Namespace;
}

// The player's actions and readings as scripts see them: animations, shots, charges,
// controls and the item generators of "EntityPlayer".
namespace LuaPlayerActionsApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaPlayerActionsApi
