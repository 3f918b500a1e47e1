/*
 * Checks the save checksum, the stream checksum built on the same table variant, and SHA-1. The
 * first two are compared with ReferenceCrc, a separate implementation kept here so that an error
 * in the tested code is not repeated in the expected value. PatternBytes supplies repeatable
 * input, while SHA-1 is held against published digests. A SaveChecksum takes its mode and start
 * value first, then any number of Update calls, then Finish, which also folds in bytes still
 * pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Filesys/BufferedStream.h"
#include "Filesys/StreamChecksum.h"
#include "System/SaveChecksum.h"
#include "System/Sha1.h"

namespace {

// The save table written out independently: a right shift that copies the top bit back in.
std::array<uint32_t, 256> ReferenceTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
        {
            // Keeping the top bit is the one difference from the usual CRC-32 table. For entry 1
            // the first step gives 0xEDB88320; the second then gives 0xF6DC4190, where a plain
            // shift would give 0x76DC4190.
            const uint32_t kept = (c >> 1) | (c & 0x80000000u);
            c = (c & 1) != 0 ? (0xEDB88320u ^ kept) : kept;
        }
        table[i] = c;
    }
    return table;
}

// The start value is inverted on entry and the result on exit, so empty data returns start
// unchanged and a result can serve as the start for the bytes that follow. Only the table keeps
// the sign; the shift by 8 here fills with zeros.
uint32_t ReferenceCrc(uint32_t start, const std::vector<uint8_t>& data)
{
    static const std::array<uint32_t, 256> table = ReferenceTable();
    uint32_t v = ~start;
    for (const uint8_t b : data)
        v = table[(v ^ b) & 0xFF] ^ (v >> 8);
    return ~v;
}

std::vector<uint8_t> TextBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> PatternBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    return bytes;
}

uint32_t Checksum(uint8_t mode, uint32_t start, const std::vector<uint8_t>& data)
{
    SaveChecksum checksum(mode, start);
    checksum.Update(data.data(), data.size());
    return checksum.Finish();
}

// Starting from 0xFFFFFFFF makes the inverted register zero, so the single byte 1 yields table
// entry 1 itself, inverted.
TEST(SaveChecksumTest, TableModeUsesTheSignKeepingTable)
{
    // Table entry 1 worked by hand: 0x09073096, where the usual CRC-32 table has 0x77073096.
    EXPECT_EQ(Checksum(SaveChecksum::MODE_TABLE_CRC, 0xFFFFFFFFu, {1}), ~0x09073096u);

    const std::vector<uint8_t> check = TextBytes("123456789");
    EXPECT_NE(Checksum(SaveChecksum::MODE_TABLE_CRC, 0, check), 0xCBF43926u) << "not the usual CRC-32";
    EXPECT_EQ(Checksum(SaveChecksum::MODE_TABLE_CRC, 0, check), ReferenceCrc(0, check));

    const std::vector<uint8_t> data = PatternBytes(1000);
    EXPECT_EQ(Checksum(SaveChecksum::MODE_TABLE_CRC, 0x1234ABCDu, data), ReferenceCrc(0x1234ABCDu, data));
}

TEST(SaveChecksumTest, WordFoldModeFoldsLittleEndianWordsAndAPaddedTail)
{
    SaveChecksum checksum(SaveChecksum::MODE_WORD_FOLD, 0);
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    checksum.Update(bytes, 5);
    EXPECT_EQ(checksum.GetValue(), 0x04030201u) << "the fifth byte waits for its word";
    // Rotated right by one: 0x82018100, plus the zero-filled word 5.
    EXPECT_EQ(checksum.Finish(), 0x82018105u);

    SaveChecksum whole(SaveChecksum::MODE_WORD_FOLD, 0);
    whole.Update(bytes, 4);
    EXPECT_EQ(whole.Finish(), 0x04030201u) << "no pending bytes, nothing more to fold";
}

TEST(SaveChecksumTest, PiecewiseUpdatesEqualOneUpdate)
{
    const std::vector<uint8_t> data = PatternBytes(103);
    for (const uint8_t mode : {SaveChecksum::MODE_WORD_FOLD, SaveChecksum::MODE_TABLE_CRC})
    {
        SaveChecksum pieces(mode, 77);
        // Steps run 1 to 6 and start over, so pieces keep splitting words at different places. The
        // 103 bytes also leave a tail of three, and min trims the last step from 6 to 4.
        for (size_t offset = 0, step = 1; offset < data.size(); offset += step, step = step % 6 + 1)
            pieces.Update(data.data() + offset, std::min(step, data.size() - offset));
        EXPECT_EQ(pieces.Finish(), Checksum(mode, 77, data)) << "mode " << int(mode);
    }
}

TEST(SaveChecksumTest, UnknownModeChangesNothing)
{
    // Nine bytes would give two whole words and a tail in word mode, so neither Update nor Finish
    // may alter the start value here.
    EXPECT_EQ(Checksum(2, 0xDEADBEEFu, PatternBytes(9)), 0xDEADBEEFu);
}

class StreamChecksumTest : public ::testing::Test
{
protected:
    // Reopens the one shared stream, so a later call replaces what an earlier reference showed.
    // The extra byte keeps the requested size above zero for empty input. The stream is handed
    // over just after writing, with no rewind.
    ZIRK::Filesys::BufferedStream& StreamOf(const std::vector<uint8_t>& bytes)
    {
        m_stream.Open(static_cast<uint32_t>(bytes.size()) + 1);
        m_stream.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
        return m_stream;
    }

    ZIRK::Filesys::BufferedStream m_stream;
};

TEST_F(StreamChecksumTest, CoversThePayloadBetweenHeaderAndTrailer)
{
    std::vector<uint8_t> file = PatternBytes(16 + 9000 + 4);
    // The first 16 bytes and the last 4 are left out, so the payload is bytes 16 to 9015 and
    // file[16] is the first one that counts.
    const std::vector<uint8_t> payload(file.begin() + 16, file.end() - 4);
    const uint32_t expected = ReferenceCrc(0x5A17C0DEu, payload);
    EXPECT_EQ(ComputeStreamChecksum(StreamOf(file)), expected);

    file.front() ^= 0xFF;
    file.back() ^= 0xFF;
    EXPECT_EQ(ComputeStreamChecksum(StreamOf(file)), expected) << "header and trailer are not covered";
    file[16] ^= 1;
    EXPECT_NE(ComputeStreamChecksum(StreamOf(file)), expected);
}

TEST_F(StreamChecksumTest, StreamsWithoutPayloadGiveTheStartValue)
{
    // Header and trailer take 20 bytes together, so 20 is the largest size with an empty payload,
    // and shorter streams must not wrap to a huge length.
    for (const size_t size : {0u, 3u, 19u, 20u})
        EXPECT_EQ(ComputeStreamChecksum(StreamOf(PatternBytes(size))), 0x5A17C0DEu) << size;
    // With 21 bytes the payload is the single byte at index 16: 16 * 131 + 7 is 2103, which is 55
    // modulo 256.
    EXPECT_EQ(ComputeStreamChecksum(StreamOf(PatternBytes(21))), ReferenceCrc(0x5A17C0DEu, {PatternBytes(21)[16]}));
}

std::string Sha1Hex(const void* data, size_t length)
{
    uint8_t digest[kSha1DigestSize];
    ComputeSha1(digest, data, length);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : digest)
    {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

TEST(Sha1Test, PublishedVectors)
{
    EXPECT_EQ(Sha1Hex("", 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1Hex(nullptr, 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1Hex("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // These 56 bytes leave no room in a 64-byte block for the padding and length, which forces a
    // second block.
    const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(Sha1Hex(twoBlocks.data(), twoBlocks.size()), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million bytes fill exactly 15625 blocks, so the padding needs a block of its own.
    const std::string million(1000000, 'a');
    EXPECT_EQ(Sha1Hex(million.data(), million.size()), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

} // namespace
