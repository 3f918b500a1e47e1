#pragma once

#include "lua/bind/ClassInfo.h"

struct lua_State;

namespace LuaBind {

// The tables of a bound class: a class table (metatable of mutable objects), a const table
// (metatable of read-only views) and a static table (constructor and static functions),
// plus the proxies through which scripts see namespaces.
namespace ClassTables {

// Keys of the class and const tables' inner tables in their raw fields.
const void* MethodsKey();
const void* GettersKey();
const void* SettersKey();
const void* ParentKey();
const void* MarkerKey();

// Creates info's three tables, or finds them when the class is registered already, and
// stores the static table in the namespace contents at index under name. base may be null.
void Open(lua_State* L, int contents, const char* name, ClassInfo* info, const ClassInfo* base);
// Pushes info's class table or const table; nil when the class is not registered.
void PushTable(lua_State* L, const ClassInfo* info, bool isConst);
// Pushes the table of info's static functions and the static table's metatable.
void PushStatics(lua_State* L, const ClassInfo* info);
void PushStaticMeta(lua_State* L, const ClassInfo* info);
// Removes the collector from info's class and const tables: its objects need no destructor call.
void DropCollector(lua_State* L, const ClassInfo* info);
// The shared metatable of values of types the API does not register.
void PushOpaqueMeta(lua_State* L);
// Makes a namespace proxy (on the stack) over a new contents table (referenced, returned).
int NewNamespace(lua_State* L);

} // namespace ClassTables
} // namespace LuaBind
