/*
 * Reads subtitle blocks made of a number line, a timing line and text lines up to a blank line.
 * Load opens the file and Read turns each block into a cue, with its times converted to frames. A
 * file that can't be opened gives an empty list, and a block with too short a timing line is read
 * to its end but dropped.
 */
#include "cutscene/SubtitleFile.h"

#include <cstdint>
#include <memory>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "Graphics/UtfConversion.h"

namespace Cutscene {

namespace {

// The timing line holds the start in characters 0-11 and the end in 17-28.
constexpr size_t kEndTimeColumn = 17;
// The end time takes 12 characters from column 17, so 17 + 12 = 29.
constexpr size_t kShortestTiming = 29;
constexpr uint32_t kMaxLineUnits = 1024;

// One line without its end of line; false at the end of the stream.
bool NextLine(ZIRK::Filesys::StreamBase& stream, std::string& line)
{
    char buffer[ZIRK::Filesys::StreamBase::kLineBufferSize];
    const uint32_t read = stream.ReadLine(buffer);
    if (read == 0)
        return false;
    line.assign(buffer);
    // Both kinds of line ending are stripped, so a blank line comes out empty either way.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return true;
}

int Digit(char c)
{
    return c - '0';
}

} // namespace

std::vector<Subtitle> SubtitleFile::Load(const std::string& path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream(ZIRK::Filesys::g_FileManager.Open(path.c_str()));
    if (stream == nullptr)
        return {};
    return Read(*stream);
}

// Needs 12 readable characters, which the length check in ReadTiming ensures. "00:01:02,500" is
// 62500 milliseconds, and 62500 * 30 / 1000 gives frame 1875.
int SubtitleFile::TimeToFrames(const char* t)
{
    const int64_t hours = Digit(t[0]) * 10 + Digit(t[1]);
    const int64_t minutes = Digit(t[3]) * 10 + Digit(t[4]);
    const int64_t seconds = Digit(t[6]) * 10 + Digit(t[7]);
    const int64_t millis = Digit(t[9]) * 100 + Digit(t[10]) * 10 + Digit(t[11]);
    // Long times multiplied by 30 would overflow 32 bits, hence the 64-bit sums.
    const int64_t total = ((hours * 60 + minutes) * 60 + seconds) * 1000 + millis;
    return static_cast<int>(total * 30 / 1000);
}

bool SubtitleFile::ReadTiming(const std::string& line, Subtitle& cue)
{
    if (line.size() < kShortestTiming)
        return false;
    cue.startFrame = TimeToFrames(line.c_str());
    cue.endFrame = TimeToFrames(line.c_str() + kEndTimeColumn);
    return true;
}

void SubtitleFile::AddLine(const std::string& line, Subtitle& cue)
{
    // Lines beyond the fourth are dropped.
    if (cue.lineCount == Subtitle::kMaxLines)
        return;
    // The extra unit leaves room for a closing zero after a line of full length.
    char16_t units[kMaxLineUnits + 1];
    const uint32_t length = line.size() < kMaxLineUnits ? static_cast<uint32_t>(line.size()) : kMaxLineUnits;
    // A bad sequence keeps the text before it.
    ZIRK::Graphics::Utf8ToUtf16(line.c_str(), length, units, kMaxLineUnits);
    cue.lines[cue.lineCount++] = units;
}

std::vector<Subtitle> SubtitleFile::Read(ZIRK::Filesys::StreamBase& stream)
{
    std::vector<Subtitle> cues;
    std::string line;
    for (;;)
    {
        bool more = NextLine(stream, line);
        while (more && line.empty())
            more = NextLine(stream, line);
        // That line is the cue's number, which nothing needs.
        if (!more || !NextLine(stream, line))
            break;
        Subtitle cue;
        const bool timed = ReadTiming(line, cue);
        // Text is consumed even without a valid timing, so the next block starts in the right
        // place. The end of the stream closes a block just as a blank line does.
        while (NextLine(stream, line) && !line.empty())
        {
            if (timed)
                AddLine(line, cue);
        }
        if (timed)
            cues.push_back(cue);
    }
    return cues;
}

} // namespace Cutscene
