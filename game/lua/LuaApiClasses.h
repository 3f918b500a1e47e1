#pragma once

struct lua_State;

// The game's classes as scripts see them, registered in their fixed order; every class exists
// from the start so its objects can be handed to scripts, and gains members as the game
// builds the operations behind them.
namespace LuaApiClasses {

void Register(lua_State* L);

} // namespace LuaApiClasses
