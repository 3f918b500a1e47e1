/*
 * Builds the Lua tables behind bound classes and serves the field reads, field writes and
 * collection of their objects. Open gives a class two metatables, one for mutable objects and one
 * for read-only views, and links them to the base's tables, so the base has to be opened first.
 * IndexObject and NewIndexObject later walk these links upward from the object's own metatable.
 * Static tables and namespaces are empty proxies instead: reads go to a hidden table through
 * __index, and assignments fall through to __newindex.
 */
#include "lua/bind/ClassTables.h"

#include <initializer_list>

#include <lua.hpp>

#include "lua/bind/ObjectHeader.h"

namespace LuaBind::ClassTables {

namespace {

// Only the addresses of these variables matter: as light userdata keys they can't clash with a
// member name, which is a string.
char g_methodsKey;
char g_gettersKey;
char g_settersKey;
char g_parentKey;
char g_markerKey;
char g_opaqueKey;

// Raises from a frame without C++ objects: the longjmp skips nothing.
const char* KeyText(lua_State* L, int index)
{
    // lua_tostring turns a number into a string in place, so it is called for strings alone; a key
    // such as 5 is shown as "?".
    const char* text = lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : nullptr;
    return text != nullptr ? text : "?";
}

// The hidden metamethods can be reached through the debug library with any value at all: one
// that is not an object of a class has none of the tables the walks below take for granted.
int RefuseReceiver(lua_State* L)
{
    return luaL_error(L, "member '%s' asked of a %s, which is not an object of a class", KeyText(L, 2),
                      luaL_typename(L, 1));
}

// Methods first, then properties, then the same in the bases.
int IndexObject(lua_State* L)
{
    if (GetHeader(L, 1) == nullptr)
        return RefuseReceiver(L);
    if (lua_getmetatable(L, 1) == 0)
        return 0;
    // Each round starts with one class's table on top of the stack. With B derived from A, a name
    // in neither of B's inner tables leads on to A's table; when a class has no parent left, the
    // script gets nil.
    for (;;)
    {
        lua_rawgetp(L, -1, &g_methodsKey);
        lua_pushvalue(L, 2);
        if (lua_rawget(L, -2) != LUA_TNIL)
            return 1;
        lua_pop(L, 2);
        lua_rawgetp(L, -1, &g_gettersKey);
        lua_pushvalue(L, 2);
        if (lua_rawget(L, -2) != LUA_TNIL)
        {
            lua_pushvalue(L, 1);
            lua_call(L, 1, 1);
            return 1;
        }
        lua_pop(L, 2);
        if (lua_rawgetp(L, -1, &g_parentKey) == LUA_TNIL)
            return 0;
        lua_remove(L, -2);
    }
}

// An object of a class, or one of a class without a table of its own.
bool IsLayerObject(lua_State* L)
{
    if (GetHeader(L, 1) != nullptr)
        return true;
    if (lua_type(L, 1) != LUA_TUSERDATA || lua_getmetatable(L, 1) == 0)
        return false;
    // The opaque metatable holds no marker, so GetHeader does not know its objects; being the very
    // same table is what identifies them.
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_opaqueKey);
    const bool opaque = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return opaque;
}

int NewIndexObject(lua_State* L)
{
    if (!IsLayerObject(L))
        return RefuseReceiver(L);
    // An object without a class table of its own has no setters to walk.
    if (GetHeader(L, 1) != nullptr && lua_getmetatable(L, 1) != 0)
    {
        for (;;)
        {
            lua_rawgetp(L, -1, &g_settersKey);
            lua_pushvalue(L, 2);
            if (lua_rawget(L, -2) != LUA_TNIL)
            {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 3);
                lua_call(L, 2, 0);
                return 0;
            }
            lua_pop(L, 2);
            if (lua_rawgetp(L, -1, &g_parentKey) == LUA_TNIL)
                break;
            lua_remove(L, -2);
        }
    }
    return luaL_error(L, "no member named '%s'", KeyText(L, 2));
}

int NoWritableVariable(lua_State* L)
{
    return luaL_error(L, "no writable variable '%s'", KeyText(L, 2));
}

// Views have no Destroy and are left alone. Object is cleared before the destructor runs, so a
// second call does nothing; nor does a collection between NewOwned and AdoptOwned, when both
// fields are still null.
int CollectObject(lua_State* L)
{
    auto* header = static_cast<ObjectHeader*>(lua_touserdata(L, 1));
    if (header != nullptr && header->Destroy != nullptr && header->Object != nullptr)
    {
        void* object = header->Object;
        header->Object = nullptr;
        header->Destroy(object);
    }
    return 0;
}

void SetField(lua_State* L, const char* name, lua_CFunction function)
{
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
}

// A metatable that scripts can neither read nor change through getmetatable.
void HideMetatable(lua_State* L)
{
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
}

void NewObjectTable(lua_State* L, const ClassInfo* info, const void* key, bool isConst, int getters)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_rawsetp(L, -2, &g_methodsKey);
    lua_pushvalue(L, getters);
    lua_rawsetp(L, -2, &g_gettersKey);
    lua_newtable(L);
    lua_rawsetp(L, -2, &g_settersKey);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(info));
    lua_rawsetp(L, -2, &g_markerKey);
    if (info->Base != nullptr)
    {
        // A const table gets the base's const table as parent, so a read-only view never reaches
        // the base's mutable table. For an unregistered base PushTable gives nil, and storing nil
        // leaves the class without a parent.
        PushTable(L, info->Base, isConst);
        lua_rawsetp(L, -2, &g_parentKey);
    }
    SetField(L, "__index", IndexObject);
    SetField(L, "__newindex", NewIndexObject);
    SetField(L, "__gc", CollectObject);
    HideMetatable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

} // namespace

const void* MethodsKey() { return &g_methodsKey; }
const void* GettersKey() { return &g_gettersKey; }
const void* SettersKey() { return &g_settersKey; }
const void* ParentKey() { return &g_parentKey; }
const void* MarkerKey() { return &g_markerKey; }

void Open(lua_State* L, int contents, const char* name, ClassInfo* info, const ClassInfo* base)
{
    contents = lua_absindex(L, contents);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &info->StaticKey) != LUA_TNIL)
    {
        // A class opened again keeps its tables, name and base; it only gets another entry in
        // contents.
        lua_setfield(L, contents, name);
        return;
    }
    lua_pop(L, 1);
    info->Name = name;
    info->Base = base;
    // Both metatables share this getters table, so a getter stored once serves mutable objects and
    // read-only views alike, while methods and setters are kept apart.
    lua_newtable(L);
    const int getters = lua_gettop(L);
    NewObjectTable(L, info, &info->ClassKey, false, getters);
    NewObjectTable(L, info, &info->ConstKey, true, getters);
    lua_pop(L, 1);

    lua_newtable(L);
    lua_newtable(L);
    lua_newtable(L);
    lua_setfield(L, -2, "__index");
    SetField(L, "__newindex", NoWritableVariable);
    HideMetatable(L);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &info->StaticKey);
    lua_setfield(L, contents, name);
}

void PushTable(lua_State* L, const ClassInfo* info, bool isConst)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, isConst ? &info->ConstKey : &info->ClassKey);
}

void PushStaticMeta(lua_State* L, const ClassInfo* info)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &info->StaticKey);
    lua_getmetatable(L, -1);
    lua_remove(L, -2);
}

void PushStatics(lua_State* L, const ClassInfo* info)
{
    PushStaticMeta(L, info);
    lua_getfield(L, -1, "__index");
    lua_remove(L, -2);
}

void DropCollector(lua_State* L, const ClassInfo* info)
{
    // Lua looks for __gc when a metatable is set, so userdata made after this are not marked for
    // finalization at all.
    for (const bool isConst : {false, true})
    {
        PushTable(L, info, isConst);
        lua_pushnil(L);
        lua_setfield(L, -2, "__gc");
        lua_pop(L, 1);
    }
}

void PushOpaqueMeta(lua_State* L)
{
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &g_opaqueKey) != LUA_TNIL)
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_setfield(L, -2, "__index");
    SetField(L, "__gc", CollectObject);
    SetField(L, "__newindex", NewIndexObject);
    HideMetatable(L);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &g_opaqueKey);
}

int NewNamespace(lua_State* L)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_newtable(L);
    // luaL_ref pops what it stores, so a copy is referenced and the original is left for __index;
    // the proxy and the reference then share one contents table.
    lua_pushvalue(L, -1);
    const int contents = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_setfield(L, -2, "__index");
    SetField(L, "__newindex", NoWritableVariable);
    HideMetatable(L);
    lua_setmetatable(L, -2);
    return contents;
}

} // namespace LuaBind::ClassTables
