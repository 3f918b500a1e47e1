/*
 * Puts the game's functions into Lua's globals, replaces require, print and load in normal mode,
 * and edits the package search paths. RegisterApi drives the set-up on an open state. The
 * functions above it are mostly bodies that Lua calls later: they read their arguments from stack
 * index 1 upwards and return their count of results. Those that need the engine find its address
 * in upvalue 1, where AddEngineFunction puts it.
 */
#include <cstdint>
#include <cstdio>
#include <string>

#include <lua.hpp>

#include "Math/Random.h"
#include "System/Log.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "core/WindowLayout.h"
#include "lua/LuaApiClasses.h"
#include "lua/LuaEngine.h"
#include "lua/LuaInputMouseApi.h"
#include "lua/LuaModDataApi.h"
#include "lua/LuaVemorApi.h"
#include "lua/LuaVemorLookupApi.h"
#include "lua/LuaVemorWorldApi.h"
#include "lua/ModRegistry.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"

namespace {

constexpr size_t kModulePathSize = 1024;

LuaEngine* EngineOf(lua_State* L)
{
    return static_cast<LuaEngine*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The engine travels as a light userdata, which Lua neither owns nor collects, so it must stay at
// the same address for as long as the state can call the function. EngineOf works only in
// functions registered this way.
void AddEngineFunction(lua_State* L, LuaEngine* engine, const char* name, lua_CFunction function)
{
    lua_pushlightuserdata(L, engine);
    lua_pushcclosure(L, function, 1);
    lua_setglobal(L, name);
}

int GetPtrHash(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TUSERDATA)
        return luaL_error(L, "The parameter is not an user data!");
    // With a header the number comes from the game object's address, so two userdata for one
    // object agree; without one, the userdata's own address is used.
    const LuaBind::ObjectHeader* header = LuaBind::GetHeader(L, 1);
    const void* object = header != nullptr ? header->Object : lua_touserdata(L, 1);
    // All 64 bits of the address take part, so two live objects never share a number.
    const uint64_t hash = (reinterpret_cast<uintptr_t>(object) ^ EngineOf(L)->GetPointerHashKey()) &
                          0x7FFFFFFFFFFFFFFFull;
    // The mask has cleared the top bit, so a script never sees a negative number.
    lua_pushinteger(L, static_cast<lua_Integer>(hash));
    return 1;
}

// The engine's print: the values as the global tostring shows them, one line on the console and
// in the log.
int Print(lua_State* L)
{
    const int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    // Everything pushed above this index is part of the line. For print(1, "a") tostring sits at
    // 3, the pieces "1", " " and "a" fill 4 to 6, and lua_concat joins 6 - 3 = 3 of them.
    const int tostring = lua_gettop(L);
    for (int i = 1; i <= count; ++i)
    {
        if (i > 1)
            lua_pushliteral(L, " ");
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        // A script can replace the global tostring, so the result may be of another type.
        // lua_concat would raise on nil or a table, and a single such piece would reach
        // lua_tostring unchanged and come back as null.
        if (lua_type(L, -1) != LUA_TSTRING)
        {
            lua_pop(L, 1);
            lua_pushliteral(L, "");
        }
    }
    // Without arguments this joins zero pieces, which pushes an empty string, so print() still
    // writes a line.
    lua_concat(L, lua_gettop(L) - tostring);
    Log(LOG_INFO, "[script] %s\n", lua_tostring(L, -1));
    EngineOf(L)->Output(lua_tostring(L, -1), LuaEngine::kOutputColor);
    EngineOf(L)->Output("\n", LuaEngine::kOutputColor);
    return 0;
}

bool CanOpen(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// The module's file name: every '.' becomes '/', and a trailing ".lua" keeps its dot. No
// name can climb out of the folders searched, since no ".." survives.
std::string ModuleFileName(const char* name)
{
    // "a.b" gives "a/b.lua"; "a.b.lua" has its suffix at 3 and gives the same. A bare ".lua" is
    // only 4 characters long, so it does not count as a suffix and becomes "/lua.lua".
    std::string file = name;
    const size_t suffix = file.rfind(".lua");
    const bool endsInLua = suffix != std::string::npos && suffix + 4 == file.size() && file.size() > 4;
    for (char& c : file)
        if (c == '.')
            c = '/';
    if (endsInLua)
        file[suffix] = '.';
    else
        file += ".lua";
    return file;
}

// Finds the module's file beside the game's scripts, beside the running script, or there under
// the modding folder; on failure pushes the "no file" lines instead. Raises nothing.
bool SearchModuleFile(lua_State* L, const char* name, char* found, size_t size)
{
    // The first file that opens wins, so the game's own scripts hide a mod's module of the same
    // name. For "x.y" required from "mods/a/main.lua" the order is "resources/scripts/x/y.lua",
    // "mods/a/x/y.lua", then the latter with ModDataPath in front.
    const std::string file = ModuleFileName(name);
    const std::string first = "resources/scripts/" + file;
    const std::string second = LuaEngine::PathDirectory(g_ModRegistry.GetCurrentScriptPath()) + "/" + file;
    const std::string third = std::string(ModDataPath) + second;
    for (const std::string* candidate : {&first, &second, &third})
    {
        if (file.find("..") == std::string::npos && CanOpen(*candidate))
        {
            std::snprintf(found, size, "%s", candidate->c_str());
            return true;
        }
    }
    const std::string missing = "\n\tno file '" + first + "'\n\tno file '" + second + "'";
    lua_pushstring(L, missing.c_str());
    return false;
}

// Raises only from this frame, which holds nothing that needs destroying.
int Require(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    // A stored false does not count as loaded, so a module that returned false runs again at the
    // next require.
    if (lua_getfield(L, 2, name) != LUA_TNIL && lua_toboolean(L, -1))
        return 1;
    lua_pop(L, 1);
    char path[kModulePathSize];
    if (!SearchModuleFile(L, name, path, sizeof(path)))
        return luaL_error(L, "module '%s' not found:%s", name, lua_tostring(L, -1));
    if (luaL_loadfilex(L, path, "t") != LUA_OK)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, path, lua_tostring(L, -1));
    lua_pushstring(L, name);
    lua_pushstring(L, path);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1))
        lua_setfield(L, 2, name);
    else
        lua_pop(L, 1);
    // A module that returned nil may have stored its own entry while it ran, and that entry is the
    // result. Otherwise true is stored, so the next require does not run the file again.
    if (lua_getfield(L, 2, name) == LUA_TNIL)
    {
        lua_pushboolean(L, 1);
        lua_pushvalue(L, -1);
        lua_setfield(L, 2, name);
    }
    return 1;
}

// The base library's load, held to source text: precompiled chunks are refused.
int LoadText(lua_State* L)
{
    // Pads to exactly three arguments so that the mode slot exists. It must not pad to four: Lua's
    // load tells a missing environment from a nil one, and an added nil would become the chunk's
    // environment. load(s) therefore goes on as s, nil, "t".
    if (lua_gettop(L) < 3)
        lua_settop(L, 3);
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int RandomValue(lua_State* L)
{
    lua_pushinteger(L, static_cast<lua_Integer>(Random()));
    return 1;
}

int GameObject(lua_State* L)
{
    LuaBind::Stack<Game*>::Push(L, g_Game);
    return 1;
}

int SfxManagerObject(lua_State* L)
{
    LuaBind::Stack<SFXManager*>::Push(L, g_Manager != nullptr ? &g_Manager->GetSFXManager() : nullptr);
    return 1;
}

int MusicManagerObject(lua_State* L)
{
    LuaBind::Stack<Music*>::Push(L, g_Manager != nullptr ? &g_Manager->GetMusic() : nullptr);
    return 1;
}

// The room point where the frame draws it, on whole framebuffer pixels; no camera offset.
ZIRK::Math::Vector2 WorldToRenderPosition(const ZIRK::Math::Vector2& position)
{
    return WorldToScreenPoint(position, true);
}

// The configuration lives in the top-level manager; scripts only read it.
const ItemConfig* GetItemConfig()
{
    return g_Manager != nullptr ? &g_Manager->GetItemConfig() : nullptr;
}

int RegisterMod(lua_State* L)
{
    const char* name = luaL_checkstring(L, 2);
    const lua_Integer version = luaL_checkinteger(L, 3);
    g_ModRegistry.RegisterMod(L, 1, name, static_cast<int32_t>(version));
    return 0;
}

int AddCallback(lua_State* L)
{
    // The callback function stays at index 3 and is handed over as a stack index. The filter is
    // not optional: a call without a fourth integer raises before the registry is touched.
    const lua_Integer id = luaL_checkinteger(L, 2);
    const lua_Integer filter = luaL_checkinteger(L, 4);
    g_ModRegistry.AddCallback(L, 1, static_cast<int32_t>(id), 3, static_cast<int32_t>(filter));
    return 0;
}

int RemoveCallback(lua_State* L)
{
    const lua_Integer id = luaL_checkinteger(L, 2);
    // Guarantees that index 3 exists: a missing function becomes nil, and extra arguments are
    // dropped.
    lua_settop(L, 3);
    g_ModRegistry.RemoveCallback(L, 1, static_cast<int32_t>(id), 3);
    return 0;
}

} // namespace

void LuaEngine::RegisterApi()
{
    LuaApiClasses::Register(m_state);
    LuaBind::Namespace global = LuaBind::Namespace::Global(m_state);
    global.AddCFunction("Random", &RandomValue)
        .AddFunction<&RandomVector>("RandomVector")
        .AddCFunction("Game", &GameObject)
        .AddCFunction("SFXManager", &SfxManagerObject)
        .AddCFunction("MusicManager", &MusicManagerObject);
    global.Begin("Vemor")
        .AddCFunction("RegisterMod", &RegisterMod)
        .AddCFunction("AddCallback", &AddCallback)
        .AddCFunction("RemoveCallback", &RemoveCallback)
        .AddFunction<&WorldToRenderPosition>("WorldToRenderPosition")
        .AddFunction<&GetItemConfig>("GetItemConfig");
    LuaVemorApi::RegisterVemor(global);
    LuaVemorWorldApi::Register(global);
    LuaVemorLookupApi::Register(global);
    LuaModDataApi::Register(global);
    LuaVemorApi::RegisterInput(global);
    LuaInputMouseApi::Register(global);
    AddEngineFunction(m_state, this, "GetPtrHash", &GetPtrHash);
    if (!m_debugMode)
        InstallNormalModeGlobals();
}

// The base library must be open by now, because the load fetched here becomes LoadText's upvalue;
// without it the wrapper would end up calling nil.
void LuaEngine::InstallNormalModeGlobals()
{
    lua_pushcfunction(m_state, &Require);
    lua_setglobal(m_state, "require");
    AddEngineFunction(m_state, this, "print", &Print);
    lua_getglobal(m_state, "load");
    lua_pushcclosure(m_state, &LoadText, 1);
    lua_setglobal(m_state, "load");
}

void LuaEngine::InstallDebugSearchPaths()
{
    LuaAddSearchPath(m_state, "./resources/scripts/?.so", true);
    LuaAddSearchPath(m_state, "./resources/scripts/?.lua", false);
}

void LuaEngine::LuaAddSearchPath(lua_State* L, const char* pattern, bool native)
{
    const char* field = native ? "cpath" : "path";
    // The package value lands at base + 1, which lua_setfield names below. Going back to base at
    // the end leaves the stack as it was, whether or not package was a table.
    const int base = lua_gettop(L);
    if (lua_getglobal(L, "package") == LUA_TTABLE)
    {
        // A path that is not text is replaced rather than handed to concat, which would raise.
        std::string path = lua_getfield(L, -1, field) == LUA_TSTRING ? lua_tostring(L, -1) : "";
        path.append(";").append(pattern);
        lua_pushstring(L, path.c_str());
        lua_setfield(L, base + 1, field);
    }
    lua_settop(L, base);
}

std::string LuaEngine::LuaGetModulePath(lua_State* L)
{
    const int base = lua_gettop(L);
    std::string path;
    // The text is copied before lua_settop drops the value, since Lua's pointer is good only while
    // the string is held. A path field that is not a string also gives an empty result.
    if (lua_getglobal(L, "package") == LUA_TTABLE && lua_getfield(L, -1, "path") == LUA_TSTRING)
        path = lua_tostring(L, -1);
    lua_settop(L, base);
    return path;
}
