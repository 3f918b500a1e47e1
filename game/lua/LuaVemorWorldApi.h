#pragma once

namespace LuaBind {
class Namespace;
}

// The "Vemor" functions that act on the running room and the screen: grid spawns,
// explosions and text drawn in the small console font.
namespace LuaVemorWorldApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaVemorWorldApi
