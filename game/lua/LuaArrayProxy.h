#pragma once

#include <cstdint>

// A script's view of a contiguous array that belongs to someone else: the count of the moment
// it was handed out and the first element. It owns nothing; its userdata carries the owner's life.
template <class T>
struct LuaArrayProxy
{
    uint32_t Count = 0;
    const T* First = nullptr;
};
