/*
 * Builds WAV files in memory, writes them to a temporary directory and checks what ReadWavChunks
 * and SampleSourceWav take from them. The chunk reader runs on a table of well-formed and
 * malformed files. The tests after it check where the reader leaves the file position and how a
 * sample loads when its size is overstated or its file is absent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CapturedLog.h"
#include "Filesys/File.h"
#include "Sound/SampleSourceWav.h"
#include "Sound/WavReader.h"
#include "SoundTestSupport.h"
#include "TempDir.h"

namespace {

using ZIRK::Sound::ReadWavChunks;
using ZIRK::Sound::WavData;
using ZIRK::Sound::WavFormat;

// One input file with the format and data size expected from it. A null logged means that no
// message is looked for.
struct ChunkCase
{
    const char* name;
    std::string file;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t dataSize;
    const char* logged;
};

std::vector<ChunkCase> ChunkCases()
{
    // 100 frames of 2 channels at 2 bytes each make the 400 bytes expected below.
    const std::string samples = SineBytes(100, 2, 0.01);
    const std::string bytes8(50, '\x40');
    // Sizes that claim too much are held to the bytes present. The short fmt chunk ends after the
    // rate, so bits stays 0. A wrong RIFF or WAVE tag is logged, yet the chunks are still read.
    // The ten-byte file gives its length explicitly because it contains zero bytes.
    return {
        {"plain", WavBuilder().Format(2, 22050, 16).Data(samples).Bytes(), 2, 22050, 16, 400, nullptr},
        {"list chunk and extended fmt",
         WavBuilder().Format(1, 8000, 8, 18, 0).Chunk("LIST", "abcdef", 6).Data(bytes8).Bytes(), 1, 8000, 8, 50, nullptr},
        {"fmt extension bytes", WavBuilder().Format(1, 11025, 8, 20, 2).Data(bytes8).Bytes(), 1, 11025, 8, 50, nullptr},
        {"data size past the end",
         WavBuilder().Format(1, 8000, 8).Chunk("data", bytes8, 1000000).Bytes(), 1, 8000, 8, 50, "claims 1000000 bytes"},
        {"chunk size past the end", WavBuilder().Format(1, 8000, 8).Chunk("junk", "xy", 0xFFFFFFF0u).Bytes(), 1, 8000,
         8, 0, nullptr},
        {"short fmt", WavBuilder().Format(3, 9000, 16, 8).Data(bytes8).Bytes(), 3, 9000, 0, 50, nullptr},
        {"not riff", WavBuilder().Format(1, 8000, 8).Data(bytes8).Bytes("RIFX", "WAVE"), 1, 8000, 8, 50,
         "Not RIFF format."},
        {"not wave", WavBuilder().Format(1, 8000, 8).Data(bytes8).Bytes("RIFF", "AVI "), 1, 8000, 8, 50,
         "Not Wave format."},
        {"header only", std::string("RIFF\x04\0\0\0WA", 10), 0, 0, 0, 0, "Not Wave format."},
        {"empty", std::string(), 0, 0, 0, 0, "Not RIFF format."},
    };
}

class SoundWavTest : public ::testing::Test
{
protected:
    std::unique_ptr<ZIRK::Filesys::File> Open(const std::string& contents)
    {
        m_dir.WriteFile("sound.wav", contents);
        auto file = std::make_unique<ZIRK::Filesys::File>();
        // EXPECT and not ASSERT, because this function returns a value; the file comes back even
        // if it did not open.
        EXPECT_TRUE(file->OpenRead((m_dir / "sound.wav").c_str()));
        return file;
    }

    TempDir m_dir;
};

TEST_F(SoundWavTest, ChunkReaderReadsFormatAndHoldsSizesToTheFile)
{
    for (const ChunkCase& test : ChunkCases())
    {
        SCOPED_TRACE(test.name);
        CapturedLog log;
        auto file = Open(test.file);
        WavFormat format;
        WavData header;
        // The first pass has no buffer and only learns the size.
        EXPECT_EQ(ReadWavChunks(*file, format, &header, true), test.dataSize);
        EXPECT_EQ(format.channels, test.channels);
        EXPECT_EQ(format.sampleRate, test.rate);
        EXPECT_EQ(format.bitsPerSample, test.bits);

        // The extra byte keeps the vector from being empty when the expected size is 0.
        std::vector<uint8_t> bytes(test.dataSize + 1);
        WavData data{bytes.data(), test.dataSize, 0};
        // The file is not rewound here: the reader finds the start by itself.
        EXPECT_EQ(ReadWavChunks(*file, format, &data, false), test.dataSize);
        if (test.logged != nullptr)
        {
            EXPECT_TRUE(log.Contains(test.logged)) << log.Text();
        }
    }
}

TEST_F(SoundWavTest, ReaderWithoutDataOutStopsAtTheFirstSampleByte)
{
    const std::string samples = SineBytes(10, 1, 0.1);
    auto file = Open(WavBuilder().Format(1, 8000, 16, 18).Chunk("LIST", "abcd", 4).Data(samples).Bytes());
    WavFormat format;
    ReadWavChunks(*file, format, nullptr, false);
    const uint32_t start = file->Tell();
    // The RIFF header, the fmt head and body, the LIST head and body and the data head add up to
    // 58.
    EXPECT_EQ(start, 12u + 8 + 18 + 8 + 4 + 8);
    char first[2] = {};
    file->Read(first, 1, 2);
    EXPECT_EQ(std::string(first, 2), samples.substr(0, 2));
}

TEST_F(SoundWavTest, SampleKeepsOnlyTheBytesTheFileHolds)
{
    CapturedLog log;
    const std::string samples = SineBytes(300, 1, 0.02);
    m_dir.WriteFile("liar.wav", WavBuilder().Format(1, 22050, 16).Chunk("data", samples, 0x7FFFFFF0u).Bytes());
    ZIRK::Sound::SampleSourceWav sample;
    ASSERT_TRUE(sample.Load((m_dir / "liar.wav").c_str()));
    // 300 values of 2 bytes: the 600 bytes present count, not the size claimed.
    EXPECT_EQ(sample.GetBufferSize(), samples.size());
    EXPECT_EQ(sample.GetChannels(), 1);
    EXPECT_EQ(sample.GetSampleFormat(), 1);
    EXPECT_EQ(sample.GetSampleRate(), 22050);
    EXPECT_TRUE(log.Contains("claims 2147483632 bytes")) << log.Text();
}

TEST_F(SoundWavTest, MissingFileFailsTheLoad)
{
    ZIRK::Sound::SampleSourceWav sample;
    EXPECT_FALSE(sample.Load((m_dir / "absent.wav").c_str()));
    // A failed load must not leave the sample marked as loaded.
    EXPECT_FALSE(sample.IsLoaded());
}

} // namespace
