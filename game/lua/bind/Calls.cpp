/*
 * Raises a filled CallError as a Lua error, against an argument if numbered.
 */
#include "lua/bind/Calls.h"

namespace LuaBind {

int RaiseCallError(lua_State* L, const CallError& error)
{
    if (error.Argument > 0)
        return luaL_argerror(L, error.Argument, error.Text);
    return luaL_error(L, "%s", error.Text);
}

} // namespace LuaBind
