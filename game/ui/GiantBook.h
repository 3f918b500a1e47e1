#pragma once

#include <cstdint>
#include <string>

#include "animation/ANM2.h"

// The full-screen book or item picture played over the run; while it plays the run's logic
// waits. Its entries come from "giantbook.xml".
class GiantBook
{
public:
    static constexpr int32_t kEntryCount = 41;
    static constexpr int32_t kStateIdle = 0;
    static constexpr int32_t kStateWaiting = 1;
    static constexpr int32_t kStateBlocking = 2;

    struct Entry
    {
        int32_t Id = 0;
        std::string Anm2;
        std::string Anim;
        std::string Gfx;
    };

    // False when the file cannot be opened.
    bool Load(const char* path);
    void Play(int32_t id, int32_t delay);
    // The last entry played plays again from its start at once; nothing when none was played.
    void ReplayCurrent();
    // Each logic frame while the book is not idle.
    void Update();
    void Reset();
    bool IsActive() const { return State != kStateIdle; }

    int32_t State = kStateIdle;
    ANM2 Sprite;
    Entry Entries[kEntryCount];
    int32_t Delay = 0;
    int32_t CurrentEntry = -1;

private:
    void FillSleepHearts();
};
