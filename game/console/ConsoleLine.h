#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line of the console's output, kept with the positions where its wrapped rows begin so that
// drawing never measures text.
struct ConsoleLine
{
    std::string Text;
    // Update steps left in the faded display over the game.
    int32_t Lifetime = 0;
    // 0xAARRGGBB of the last text appended.
    uint32_t Color = 0;
    // The first row starts at 0.
    std::vector<uint16_t> RowStarts{0};

    int32_t GetRowCount() const { return static_cast<int32_t>(RowStarts.size()); }
};
