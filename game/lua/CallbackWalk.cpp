#include "lua/CallbackWalk.h"

#include <string>

#include "System/Log.h"
#include "lua/bind/ObjectHeader.h"

namespace CallbackWalk {

lua_State* ActiveState()
{
    return g_LuaEngine != nullptr ? g_LuaEngine->GetState() : nullptr;
}

void ReportFailure(lua_State* L, const RegisteredMod& owner, const char* name)
{
    const char* message = lua_tostring(L, -1);
    if (message == nullptr)
        message = "(error object is not a string)";
    Log(LOG_INFO, "[%s] Error in \"%s\" call: %s\n", owner.Name.c_str(), name, message);
    if (g_LuaEngine != nullptr)
    {
        const std::string line = std::string("\"") + name + "\" failed: " + message + "\n";
        g_LuaEngine->Output(line.c_str(), LuaEngine::kErrorColor);
    }
    ModRegistry::ReportScriptError(owner.ApiVersion, owner.ScriptPath);
}

Next Refuse(lua_State* L, int index, const char* expected)
{
    lua_pushfstring(L, "%s expected, got %s", expected, LuaBind::TypeNameAt(L, index));
    return Next::Refused;
}

bool ReadInteger(lua_State* L, int index, lua_Integer& value)
{
    int isInteger = 0;
    value = lua_tointegerx(L, index, &isInteger);
    return isInteger != 0;
}

} // namespace CallbackWalk
