#pragma once

#include <string>

namespace Cutscene {

// One subtitle cue: its lines show from startFrame to endFrame (30 a second).
struct Subtitle
{
    static constexpr int kMaxLines = 4;

    int startFrame = 0;
    int endFrame = 0;
    std::u16string lines[kMaxLines];
    int lineCount = 0;
};

} // namespace Cutscene
