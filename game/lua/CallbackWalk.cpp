/*
 * Holds the parts of a callback walk that do not depend on the event's types.
 */
#include "lua/CallbackWalk.h"

#include "lua/bind/ObjectHeader.h"

namespace CallbackWalk {

lua_State* ActiveState()
{
    return g_LuaEngine != nullptr ? g_LuaEngine->GetState() : nullptr;
}

void ReportFailure(lua_State* L, const RegisteredMod& owner, const char* name)
{
    // Lua gives null for an error object that is neither a string nor a number.
    const char* message = lua_tostring(L, -1);
    if (message == nullptr)
        message = "(error object is not a string)";
    g_LuaEngine->ReportCallbackFailure(owner, name, message);
}

Next Refuse(lua_State* L, int index, const char* expected)
{
    // The type name is read before the push, so a negative index still means the caller's value.
    lua_pushfstring(L, "%s expected, got %s", expected, LuaBind::TypeNameAt(L, index));
    return Next::Refused;
}

bool ReadInteger(lua_State* L, int index, lua_Integer& value)
{
    // A failed conversion yields 0, so only the returned flag tells it from a real 0.
    int isInteger = 0;
    value = lua_tointegerx(L, index, &isInteger);
    return isInteger != 0;
}

} // namespace CallbackWalk
