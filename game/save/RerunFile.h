#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GameState;
class ItemConfig;

// The save slot's rerun file: the player, item history, difficulty and start seed of a run
// that ended, from which the same run can be started again. No floor and no pools.
class RerunFile
{
public:
    static constexpr uint32_t kVersion = 66;

    // The whole file; an older version gives the layout that version had.
    static std::vector<uint8_t> Write(GameState& state, uint32_t version = kVersion);
    // Checks the whole file before reading a field. A read rerun is marked as one and its
    // player refilled for the new attempt: full red hearts, and the active item fully charged
    // when items names it.
    static bool Read(const uint8_t* data, size_t size, GameState& state, const char* fileName, int32_t currentFrame,
                     const ItemConfig* items);
};
