#pragma once

#include <cstdint>

namespace LuaBind {

// Whether the game object a view reaches is still the one the view was made for: objects that
// the game frees or hands to another life carry one, so a kept view is refused, never read.
struct LifeCheck
{
    uint64_t (*LifeOf)(const void* owner) = nullptr;
    bool (*IsAlive)(const void* owner, uint64_t life) = nullptr;
    // Whether copies that Lua owns are checked too: a record that names game objects is, a
    // value that holds all it shows is not.
    bool ChecksCopies = true;
};

// What the binding layer knows of one bound C++ type. The addresses of the key fields name
// the type's tables in the Lua registry, so two classes that share a Lua name stay apart.
struct ClassInfo
{
    const char* Name = nullptr;
    const ClassInfo* Base = nullptr;
    // Turns a pointer to this type into a pointer to Base.
    void* (*ToBase)(void*) = nullptr;
    // Set on the class whose objects can go away; derived classes find it through Base.
    const LifeCheck* Life = nullptr;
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
