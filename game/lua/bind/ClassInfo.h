#pragma once

namespace LuaBind {

// What the binding layer knows of one bound C++ type. The addresses of the key fields name
// the type's tables in the Lua registry, so two classes that share a Lua name stay apart.
struct ClassInfo
{
    const char* Name = nullptr;
    const ClassInfo* Base = nullptr;
    // Turns a pointer to this type into a pointer to Base.
    void* (*ToBase)(void*) = nullptr;
    char ClassKey = 0;
    char ConstKey = 0;
    char StaticKey = 0;
};

// The one record of T, filled when T is registered; an unregistered T has no name.
template <class T>
ClassInfo& InfoOf()
{
    static ClassInfo info;
    return info;
}

} // namespace LuaBind
