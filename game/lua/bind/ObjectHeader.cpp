/*
 * Makes and reads the userdata that stand for C++ objects in Lua. PushPointer wraps a pointer,
 * while NewOwned and AdoptOwned enclose the construction of a value inside the userdata. Both
 * paths use Track to record whose life decides, and TieToOwner can then replace that with the life
 * of the object a part belongs to.
 */
#include "lua/bind/ObjectHeader.h"

#include <lua.hpp>

#include "lua/bind/ClassTables.h"

namespace LuaBind {

ObjectHeader* GetHeader(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_getmetatable(L, index) == 0)
        return nullptr;
    const bool ours = lua_rawgetp(L, -1, ClassTables::MarkerKey()) == LUA_TLIGHTUSERDATA;
    lua_pop(L, 2);
    return ours ? static_cast<ObjectHeader*>(lua_touserdata(L, index)) : nullptr;
}

// Each step up applies that class's ToBase, since a base may lie at another address than the
// derived object.
void* CastTo(const ObjectHeader* header, const ClassInfo* target)
{
    void* object = header->Object;
    for (const ClassInfo* info = header->Class; info != nullptr; info = info->Base)
    {
        if (info == target)
            return object;
        if (info->ToBase == nullptr)
            return nullptr;
        object = info->ToBase(object);
    }
    return nullptr;
}

const char* TypeNameAt(lua_State* L, int index)
{
    const ObjectHeader* header = GetHeader(L, index);
    if (header != nullptr && header->Class != nullptr && header->Class->Name != nullptr)
        return header->Class->Name;
    return luaL_typename(L, index);
}

namespace {

void SetObjectMetatable(lua_State* L, const ClassInfo* info, bool isConst)
{
    ClassTables::PushTable(L, info, isConst);
    // Without a class table the object gets the opaque metatable, which holds no marker: GetHeader
    // returns null for it, so it can't be passed back as an object argument.
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        ClassTables::PushOpaqueMeta(L);
    }
    lua_setmetatable(L, -2);
}

// The first class up the chain that checks lives decides; the pointer follows the chain.
void Track(ObjectHeader* header, void* object, const ClassInfo* info)
{
    for (; info != nullptr; info = info->Base)
    {
        if (info->Life != nullptr)
        {
            // Destroy tells a copy from a view here, so it has to be set before Track runs.
            if (header->Destroy != nullptr && !info->Life->ChecksCopies)
                return;
            header->Owner = object;
            header->Life = info->Life;
            header->OwnerLife = info->Life->LifeOf(object);
            return;
        }
        if (info->ToBase == nullptr)
            return;
        object = info->ToBase(object);
    }
}

} // namespace

void PushPointer(lua_State* L, void* object, const ClassInfo* info, bool isConst)
{
    if (object == nullptr)
    {
        lua_pushnil(L);
        return;
    }
    auto* header = new (lua_newuserdata(L, sizeof(ObjectHeader))) ObjectHeader{};
    header->Object = object;
    header->Class = info;
    header->Const = isConst;
    Track(header, object, info);
    SetObjectMetatable(L, info, isConst);
}

void PushPart(lua_State* L, void* part, const ClassInfo* info, bool isConst, int ownerIndex)
{
    // Made absolute because the push below would make -1 mean the new view.
    ownerIndex = lua_absindex(L, ownerIndex);
    const ObjectHeader* owner = GetHeader(L, ownerIndex);
    PushPointer(L, part, info, isConst);
    if (part != nullptr && owner != nullptr)
        TieToOwner(L, ownerIndex);
}

void TieToOwner(lua_State* L, int ownerIndex)
{
    ownerIndex = lua_absindex(L, ownerIndex);
    const ObjectHeader* owner = GetHeader(L, ownerIndex);
    auto* header = static_cast<ObjectHeader*>(lua_touserdata(L, -1));
    if (owner == nullptr || header == nullptr)
        return;
    if (owner->Life != nullptr)
    {
        header->Owner = owner->Owner;
        header->Life = owner->Life;
        header->OwnerLife = owner->OwnerLife;
    }
    // A Lua-owned owner, or the one a part of it keeps, stays alive as long as the view.
    if (owner->Destroy != nullptr)
        lua_pushvalue(L, ownerIndex);
    else
        lua_getuservalue(L, ownerIndex);
    // With A owned by Lua, B a view of a part of A and C a view of a part of B, C takes over B's
    // user value and so keeps A itself alive.
    lua_setuservalue(L, -2);
}

// Object and Destroy stay null until AdoptOwned, so if construction fails, the collector finds
// nothing to destroy.
void* NewOwned(lua_State* L, const ClassInfo* info, size_t size, bool isConst)
{
    void* block = lua_newuserdata(L, kObjectOffset + size);
    auto* header = new (block) ObjectHeader{};
    header->Class = info;
    header->Const = isConst;
    SetObjectMetatable(L, info, isConst);
    return static_cast<char*>(block) + kObjectOffset;
}

void AdoptOwned(lua_State* L, void* object, void (*destroy)(void*))
{
    auto* header = static_cast<ObjectHeader*>(lua_touserdata(L, -1));
    header->Object = object;
    header->Destroy = destroy;
    Track(header, object, header->Class);
}

} // namespace LuaBind
