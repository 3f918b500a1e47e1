#pragma once

#include <string>
#include <vector>

#include "cutscene/Subtitle.h"

namespace ZIRK::Filesys {
class StreamBase;
}

namespace Cutscene {

// Reads a subtitle file: numbered cues, each a timing line
// "HH:MM:SS,mmm --> HH:MM:SS,mmm" and up to four lines of UTF-8 text, cues apart by
// empty lines.
class SubtitleFile
{
public:
    // The cues in file order; a missing file gives none.
    static std::vector<Subtitle> Load(const std::string& path);
    static std::vector<Subtitle> Read(ZIRK::Filesys::StreamBase& stream);
    // A time "HH:MM:SS,mmm" at the start of text, in frames of 1/30 s, rounded down.
    static int TimeToFrames(const char* text);

private:
    static bool ReadTiming(const std::string& line, Subtitle& cue);
    static void AddLine(const std::string& line, Subtitle& cue);
};

} // namespace Cutscene
