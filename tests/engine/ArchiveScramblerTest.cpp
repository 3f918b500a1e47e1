#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "Filesys/ArchiveScrambler.h"

namespace {

using ZIRK::Filesys::ArchiveScrambler;
using Path = ArchiveScrambler::Path;

constexpr uint32_t kHash = 0x5EED1234u;

struct SplitCase
{
    const char* name;
    uint32_t bytes;
    // Bytes per Descramble call, repeated until the data run out.
    std::vector<uint32_t> calls;
};

// Splits data into calls of the case's sizes; the state must carry from one call to the next.
template <typename Descramble>
void InCalls(uint8_t* data, const SplitCase& split, Descramble descramble)
{
    uint32_t done = 0;
    for (size_t i = 0; done < split.bytes; ++i)
    {
        const uint32_t n = std::min(split.calls[i % split.calls.size()], split.bytes - done);
        descramble(data + done, n);
        done += n;
    }
}

// A super-block of the vector path is 8 KiB (64 segments of 32 words); the cases sit on
// both sides of it, and odd call sizes leave the vector path mid-stream.
const std::vector<SplitCase> kSplits = {
    {"empty", 0, {4}},
    {"one word", 4, {4}},
    {"three words", 12, {12}},
    {"just under a super-block", 8188, {8188}},
    {"one super-block", 8192, {8192}},
    {"just over a super-block", 8196, {8196}},
    {"super-blocks and a tail", 3 * 8192 + 148, {3 * 8192 + 148}},
    {"odd calls across super-blocks", 5 * 8192 + 60, {8196, 12, 16388, 4, 8192}},
    {"calls under a super-block", 3 * 8192, {4092, 8188, 20}},
    {"stray bytes after the last word", 8195, {8195}},
    {"super-blocks and most of another", 2 * 8192 + 8000, {2 * 8192 + 8000}},
    {"a tail on each side of a kilobyte", 4 * 8192, {8192 + 1020, 8192 + 1028, 8192 + 1024}},
    {"reads of 64 KiB", 4 * 65536 + 100, {65536}},
};

// Where the data start relative to a cache line: one byte off (no whole words line up),
// on a line, and whole words before the next line.
constexpr uint32_t kOffsets[] = {1, 0, 4, 16, 60};

// A copy of bytes placed offset bytes past a cache line boundary inside storage.
uint8_t* PlaceAt(std::vector<uint8_t>& storage, const std::string& bytes, uint32_t offset)
{
    storage.assign(bytes.size() + 128, 0);
    const uintptr_t address = reinterpret_cast<uintptr_t>(storage.data());
    uint8_t* at = storage.data() + (64 - address % 64) % 64 + offset;
    std::memcpy(at, bytes.data(), bytes.size());
    return at;
}

// Each vector path against the word-by-word one, at each offset from a cache line, and the
// next super-block after each case decoded too so that a wrong carried state shows.
TEST(ArchiveScramblerTest, VectorPathsMatchTheScalarPathAcrossCalls)
{
    constexpr uint32_t kAfter = 8192 + 8;
    for (const Path path : {Path::Avx2, Path::Avx512})
    {
        if (!ArchiveScrambler::Supports(path))
        {
            std::printf("this processor lacks vector path %d; not compared\n", static_cast<int>(path));
            continue;
        }
        for (const uint32_t offset : kOffsets)
        {
            for (const SplitCase& split : kSplits)
            {
                SCOPED_TRACE(testing::Message() << split.name << " on path " << static_cast<int>(path)
                                                << " at offset " << offset);
                const std::string noise = ArchiveTestSupport::NoiseBytes(split.bytes + kAfter, split.bytes + 3);
                std::vector<uint8_t> vectorStorage;
                std::vector<uint8_t> scalarStorage;
                uint8_t* vector = PlaceAt(vectorStorage, noise, offset);
                uint8_t* scalar = PlaceAt(scalarStorage, noise, offset);
                ArchiveScrambler fast;
                ArchiveScrambler reference;
                fast.Reset(kHash);
                reference.Reset(kHash);
                InCalls(vector, split, [&](uint8_t* at, uint32_t n) { fast.Descramble(at, n, path); });
                reference.Descramble(scalar, split.bytes, Path::Scalar);
                // The bytes after the case are compared too: nothing may be written past its end.
                const auto placed = [&](const uint8_t* at) {
                    return std::vector<uint8_t>(at, at + split.bytes + kAfter);
                };
                ASSERT_EQ(placed(vector), placed(scalar));
                fast.Descramble(vector + split.bytes, kAfter, path);
                reference.Descramble(scalar + split.bytes, kAfter, Path::Scalar);
                EXPECT_EQ(placed(vector), placed(scalar));
            }
        }
    }
}

// Descrambling from one buffer into another gives what descrambling in place gives, on
// every path, at every offset of the output from a cache line and with the input off by
// one word from it; the input stays as it was and nothing is written past the output's end.
TEST(ArchiveScramblerTest, DescramblingIntoAnotherBufferMatchesInPlace)
{
    constexpr uint32_t kSlack = 64;
    for (const Path path : {Path::Scalar, Path::Avx2, Path::Avx512})
    {
        if (!ArchiveScrambler::Supports(path))
            continue;
        for (const uint32_t offset : kOffsets)
        {
            for (const SplitCase& split : kSplits)
            {
                SCOPED_TRACE(testing::Message() << split.name << " on path " << static_cast<int>(path)
                                                << " at offset " << offset);
                const std::string noise = ArchiveTestSupport::NoiseBytes(split.bytes, split.bytes + 5);
                std::vector<uint8_t> inputStorage;
                std::vector<uint8_t> outputStorage;
                std::vector<uint8_t> expectedStorage;
                const uint8_t* input = PlaceAt(inputStorage, noise, (offset + 4) % 64);
                uint8_t* output = PlaceAt(outputStorage, std::string(split.bytes + kSlack, '\xEE'), offset);
                uint8_t* expected = PlaceAt(expectedStorage, noise + std::string(kSlack, '\xEE'), offset);
                ArchiveScrambler apart;
                ArchiveScrambler inPlace;
                apart.Reset(kHash);
                inPlace.Reset(kHash);
                uint32_t done = 0;
                InCalls(output, split, [&](uint8_t* at, uint32_t n) {
                    apart.Descramble(input + (at - output), at, n, path);
                    done += n;
                });
                inPlace.Descramble(expected, split.bytes / 4 * 4, Path::Scalar);
                // Stray bytes after the last word are left to the caller.
                const uint32_t whole = split.bytes / 4 * 4;
                std::memcpy(output + whole, expected + whole, split.bytes - whole);
                EXPECT_EQ(std::vector<uint8_t>(output, output + split.bytes + kSlack),
                          std::vector<uint8_t>(expected, expected + split.bytes + kSlack));
                EXPECT_EQ(std::string(input, input + split.bytes), noise);
            }
        }
    }
}

TEST(ArchiveScramblerTest, DescrambleUndoesScramble)
{
    for (const SplitCase& split : kSplits)
    {
        SCOPED_TRACE(split.name);
        const std::string text = ArchiveTestSupport::CompressibleBytes(split.bytes, split.bytes);
        const std::vector<uint8_t> plain(text.begin(), text.end());
        std::vector<uint8_t> data = plain;
        ArchiveScrambler scrambler;
        scrambler.Reset(kHash);
        scrambler.Scramble(data.data(), split.bytes);
        const uint32_t whole = split.bytes / 4 * 4;
        if (whole > 0)
        {
            EXPECT_NE(0, std::memcmp(data.data(), plain.data(), whole)) << "scrambling changed nothing";
        }
        scrambler.Reset(kHash);
        InCalls(data.data(), split, [&](uint8_t* at, uint32_t n) { scrambler.Descramble(at, n); });
        EXPECT_EQ(data, plain);
    }
}

} // namespace
