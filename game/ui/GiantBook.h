#pragma once

#include <cstdint>

// The full-screen book and item animations. Not built yet: no entry is read.
class GiantBook
{
public:
    bool Load(const char*) { return false; }
    static constexpr int32_t kStateBlocking = 2;
    // Not built yet: no animation plays; while active and blocking it holds the run.
    void Update() {}
    void Reset()
    {
        Active = false;
        State = 0;
    }
    bool Active = false;
    int32_t State = 0;
};
