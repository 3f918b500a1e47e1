#pragma once

#include <cstddef>
#include <new>

#include "lua/bind/ClassInfo.h"

struct lua_State;

namespace LuaBind {

// The head of every userdata the layer makes. A reference holds the game's pointer; a copy
// (Destroy set) holds its own value right after the head and destroys it once.
struct ObjectHeader
{
    void* Object = nullptr;
    const ClassInfo* Class = nullptr;
    void (*Destroy)(void*) = nullptr;
    bool Const = false;
    // A view of a game object that can go away: the object whose life decides, and that life.
    const void* Owner = nullptr;
    const LifeCheck* Life = nullptr;
    uint64_t OwnerLife = 0;
};

inline constexpr size_t kObjectOffset = (sizeof(ObjectHeader) + 15) & ~size_t{15};

// The head of the value at index when it is an object of the layer, else null.
ObjectHeader* GetHeader(lua_State* L, int index);
// The object's pointer seen as target, or null when its class is not target nor derives from it.
void* CastTo(const ObjectHeader* header, const ClassInfo* target);
// False once the game object behind a view is gone or lives another life.
inline bool IsReachable(const ObjectHeader& header)
{
    return header.Life == nullptr || header.Life->IsAlive(header.Owner, header.OwnerLife);
}
// The class name of an object, else the Lua type name.
const char* TypeNameAt(lua_State* L, int index);
// Pushes a view of a game object that the game keeps owning; nil for null.
void PushPointer(lua_State* L, void* object, const ClassInfo* info, bool isConst);
// Pushes a view of a part of the object at ownerIndex (a field, a list, a sprite): it lives as
// long as its owner: a Lua-owned owner is kept alive by it, a game-owned one lends its check.
void PushPart(lua_State* L, void* part, const ClassInfo* info, bool isConst, int ownerIndex);
// Gives the object on top of the stack (a copy that refers into its owner's storage) the life
// of the object at ownerIndex, as PushPart does.
void TieToOwner(lua_State* L, int ownerIndex);
// Makes a userdata for an owned copy of info's type; the caller constructs the value at the
// returned address and then calls AdoptOwned.
void* NewOwned(lua_State* L, const ClassInfo* info, size_t size, bool isConst);
void AdoptOwned(lua_State* L, void* object, void (*destroy)(void*));

template <class T>
void DestroyAs(void* object)
{
    static_cast<T*>(object)->~T();
}

template <class T, class... A>
T* PushCopyAs(lua_State* L, bool isConst, A&&... args)
{
    static_assert(alignof(T) <= 8, "Lua aligns userdata to 8 bytes");
    void* storage = NewOwned(L, &InfoOf<T>(), sizeof(T), isConst);
    T* object = new (storage) T(static_cast<A&&>(args)...);
    AdoptOwned(L, object, &DestroyAs<T>);
    return object;
}

template <class T, class... A>
T* PushCopy(lua_State* L, A&&... args)
{
    return PushCopyAs<T>(L, false, static_cast<A&&>(args)...);
}

} // namespace LuaBind
