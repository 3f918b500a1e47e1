/*
 * Feeds subtitle text to SubtitleFile from memory and checks the cues that come out, along with
 * the conversion of time stamps to frame numbers on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "Filesys/BufferedStream.h"
#include "cutscene/SubtitleFile.h"

namespace {

std::vector<Cutscene::Subtitle> ReadText(const std::string& text)
{
    ZIRK::Filesys::BufferedStream stream;
    stream.Open(static_cast<uint32_t>(text.size()));
    stream.Write(text.data(), 1, static_cast<uint32_t>(text.size()));
    // Writing leaves the stream at its end, so it is rewound before the reader starts.
    stream.Seek(0, 0);
    return Cutscene::SubtitleFile::Read(stream);
}

TEST(SubtitleFileTest, TimesBecomeFramesOfAThirtiethRoundedDown)
{
    // At 30 frames a second, 33 ms is 0.99 frames and gives 0, 34 ms is 1.02 and gives 1, and 62.5
    // s gives 1875.
    const struct
    {
        const char* time;
        int frames;
    } cases[] = {{"00:00:00,000", 0}, {"00:00:00,033", 0}, {"00:00:00,034", 1}, {"00:00:01,000", 30},
                 {"00:01:02,500", 1875}, {"01:00:00,000", 108000}};
    for (const auto& c : cases)
        EXPECT_EQ(Cutscene::SubtitleFile::TimeToFrames(c.time), c.frames) << c.time;
}

TEST(SubtitleFileTest, CuesKeepFourLinesAndAShortTimingLineDropsItsCue)
{
    // Mixes both line endings and leading blank lines. The second cue's end time lacks
    // milliseconds, so it goes together with its text; the first cue loses its fifth line.
    const std::vector<Cutscene::Subtitle> cues = ReadText(
        "\n\n1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\nTwo\r\nThree\r\nFour\r\nFive\r\n\r\n"
        "2\n00:00:03,000 --> 00:00:04\nDropped\n\n"
        "3\n00:00:05,000 --> 00:00:06,500\n\xc3\xa9t\xc3\xa9\n");
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].startFrame, 30);
    EXPECT_EQ(cues[0].endFrame, 60);
    EXPECT_EQ(cues[0].lineCount, 4);
    EXPECT_EQ(cues[0].lines[3], u"Four");
    EXPECT_EQ(cues[1].startFrame, 150);
    EXPECT_EQ(cues[1].endFrame, 195);
    EXPECT_EQ(cues[1].lines[0], u"\u00e9t\u00e9");
}

} // namespace
