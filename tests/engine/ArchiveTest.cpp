#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "CapturedLog.h"
#include "Filesys/ArchiveFormat.h"
#include "Filesys/ArchiveKeystream.h"
#include "Filesys/FileManager.h"
#include "TempDir.h"

namespace {

using namespace ArchiveTestSupport;
namespace AF = ZIRK::Filesys::ArchiveFormat;
using ZIRK::Filesys::g_FileManager;

class ArchiveMethodTest : public ::testing::TestWithParam<uint8_t>
{
protected:
    void SetUp() override { g_FileManager.Clear(); }
    void TearDown() override { g_FileManager.Clear(); }

    void Load(const Entries& entries)
    {
        const std::string path = PackArchive(m_dir, "test.a", GetParam(), entries);
        g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
    }

    TempDir m_dir;
};

TEST_P(ArchiveMethodTest, EntriesReadBackByteExact)
{
    const Entries entries = {
        {"empty.bin", ""},
        {"one.bin", "x"},
        {"three.txt", "abc"},
        {"block1023.txt", CompressibleBytes(1023, 1)},
        {"block1024.txt", CompressibleBytes(1024, 2)},
        {"block1025.txt", CompressibleBytes(1025, 3)},
        // Long enough to fill the LZW dictionary several times over.
        {"long.txt", CompressibleBytes(60000, 4)},
        {"noise.bin", NoiseBytes(5000)},
        // Compressible blocks, then blocks that force stored deflate chunks.
        {"mixed.bin", CompressibleBytes(2048, 5) + NoiseBytes(3000, 9)},
        {"gfx/Items/Key.PNG", CompressibleBytes(700, 6)},
    };
    Load(entries);
    for (const auto& [path, data] : entries)
    {
        SCOPED_TRACE(path);
        auto stream = Open(path);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetLength(), data.size());
        EXPECT_EQ(ReadAll(*stream), data);
        char extra = 0;
        EXPECT_EQ(stream->Read(&extra, 1, 1), 0u);
        EXPECT_TRUE(stream->IsEOF());
        EXPECT_EQ(stream->Tell(), data.size());
    }
    auto folded = Open("GFX\\items\\KEY.png");
    ASSERT_NE(folded, nullptr);
    EXPECT_EQ(ReadAll(*folded), entries.back().second);
}

// Reads that start inside a block, span many blocks or stop short of one, on an entry
// much longer than what a reader keeps of its output.
TEST_P(ArchiveMethodTest, ReadsOfMixedSizesAgreeWithTheData)
{
    const std::string data = CompressibleBytes(300000, 7) + NoiseBytes(9000, 3) + CompressibleBytes(4321, 8);
    Load({{"big.txt", data}});
    auto stream = Open("big.txt");
    ASSERT_NE(stream, nullptr);
    const uint32_t sizes[] = {1, 1023, 4096, 70001, 3, 1024, 200000};
    std::string read;
    std::vector<char> buffer(200000);
    for (size_t i = 0; read.size() < data.size(); ++i)
    {
        const uint32_t got = stream->Read(buffer.data(), 1, sizes[i % std::size(sizes)]);
        ASSERT_GT(got, 0u) << "at " << read.size();
        read.append(buffer.data(), got);
    }
    EXPECT_EQ(read.size(), data.size());
    EXPECT_TRUE(read == data) << "first difference at " << std::mismatch(read.begin(), read.end(), data.begin()).first - read.begin();
    EXPECT_EQ(stream->Read(buffer.data(), 1, 10), 0u);
}

TEST_P(ArchiveMethodTest, SeeksBackwardAndForwardInsideAnEntry)
{
    const std::string data = CompressibleBytes(5000, 11);
    const std::string hundred = NoiseBytes(100, 3);
    Load({{"seek.txt", data}, {"hundred.bin", hundred}});
    auto stream = Open("seek.txt");
    ASSERT_NE(stream, nullptr);

    const struct
    {
        int32_t offset;
        int whence;
        uint32_t expected;
    } steps[] = {
        {3000, 0, 3000}, {100, 0, 100},  {-50, 1, 66},  {2000, 1, 2082}, {-10, 2, 4990},
        {0, 0, 0},       {1023, 0, 1023}, {1025, 0, 1025}, {-5000, 1, 0},  {4999, 0, 4999},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.expected);
        EXPECT_EQ(stream->Seek(step.offset, step.whence), 0);
        ASSERT_EQ(stream->Tell(), step.expected);
        char bytes[16];
        const uint32_t read = stream->Read(bytes, 1, sizeof(bytes));
        EXPECT_EQ(std::string(bytes, read), data.substr(step.expected, 16));
    }

    stream->Seek(10, 2);
    EXPECT_EQ(stream->Tell(), data.size());
    EXPECT_TRUE(stream->IsEOF());
    char byte = 0;
    EXPECT_EQ(stream->Read(&byte, 1, 1), 0u);
    stream->Seek(0, 0);
    EXPECT_FALSE(stream->IsEOF());
    EXPECT_EQ(ReadAll(*stream), data);

    auto small = Open("hundred.bin");
    ASSERT_NE(small, nullptr);
    char head[10];
    small->Read(head, 1, sizeof(head));
    small->Seek(-4, 2);
    EXPECT_EQ(small->Tell(), 96u);
    char tail[4];
    EXPECT_EQ(small->Read(tail, 1, 4), 4u);
    EXPECT_EQ(std::string(tail, 4), hundred.substr(96));
}

TEST_P(ArchiveMethodTest, ReadLineAndByteCounts)
{
    const std::string longLine = std::string(5000, 'x') + "\nz";
    Load({{"lines.txt", "ab\ncd"}, {"long.txt", longLine}, {"ten.bin", "0123456789"}});

    auto lines = Open("lines.txt");
    ASSERT_NE(lines, nullptr);
    char buffer[ZIRK::Filesys::StreamBase::kLineBufferSize];
    EXPECT_EQ(lines->ReadLine(buffer), 3u);
    EXPECT_STREQ(buffer, "ab\n");
    EXPECT_EQ(lines->Tell(), 3u);
    EXPECT_EQ(lines->ReadLine(buffer), 2u);
    EXPECT_STREQ(buffer, "cd");
    EXPECT_EQ(lines->ReadLine(buffer), 0u);
    EXPECT_STREQ(buffer, "");

    auto longStream = Open("long.txt");
    ASSERT_NE(longStream, nullptr);
    EXPECT_EQ(longStream->ReadLine(buffer), 4096u);
    EXPECT_EQ(longStream->ReadLine(buffer), 5001u - 4096u);
    EXPECT_EQ(longStream->ReadLine(buffer), 1u);
    EXPECT_STREQ(buffer, "z");

    auto ten = Open("ten.bin");
    ASSERT_NE(ten, nullptr);
    char items[12];
    EXPECT_EQ(ten->Read(items, 4, 3), 10u);
    EXPECT_EQ(ten->Write(items, 1, 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(AllEncodings, ArchiveMethodTest,
                         ::testing::Values(AF::METHOD_LZW, AF::METHOD_DEFLATE, AF::METHOD_XOR, AF::METHOD_SCRAMBLE,
                                           uint8_t{200}));

TEST(ArchiveDeflateTest, IncompressibleEntryIsStoredMaskedFromItsFirstChunk)
{
    g_FileManager.Clear();
    TempDir dir;
    const std::string noise = NoiseBytes(3000, 21);
    const std::vector<uint8_t> bytes = BuildArchive(AF::METHOD_DEFLATE, {{"noise.bin", noise}});
    // The 14-byte header, then the first chunk's word: 1024 stored bytes, not the last chunk.
    const uint32_t firstChunk = AF::ReadU32(bytes.data() + 14);
    EXPECT_EQ(firstChunk, 1024u);
    const std::string stored(bytes.begin() + 14 + 4, bytes.begin() + 14 + 4 + 1024);
    EXPECT_NE(stored, noise.substr(0, 1024));

    WriteBytes(dir, "noise.a", bytes);
    g_FileManager.LoadArchive((dir / "noise.a").c_str(), nullptr, 0);
    auto stream = Open("noise.bin");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadAll(*stream), noise);
    g_FileManager.Clear();
}

TEST(ArchiveKeystreamTest, MatchesThePublishedVectorForAZeroSeed)
{
    ZIRK::Filesys::ArchiveKeystream keystream;
    const uint32_t zeros[256] = {};
    keystream.SeedWords(zeros);
    for (uint32_t i = 0; i < 256; ++i)
        keystream.NextWord();
    const uint32_t expected[] = {0xf650e4c8, 0xe448e96d, 0x98db2fb4, 0xf5fad54f};
    for (uint32_t word : expected)
        EXPECT_EQ(keystream.NextWord(), word);
}

TEST(ArchivePathHashTest, FoldCaseAndSeparators)
{
    using namespace ZIRK::Filesys;
    EXPECT_EQ(HashPathDjb2("Gfx\\Items\\A.PNG"), HashPathDjb2("gfx/items/a.png"));
    EXPECT_EQ(HashPathFnv("Gfx\\Items\\A.PNG"), HashPathFnv("gfx/items/a.png"));
    EXPECT_NE(HashPathFnv("gfx/a.png"), HashPathFnv("gfx/b.png"));
    EXPECT_EQ(HashPathDjb2(""), 5381u);
    EXPECT_EQ(HashPathFnv(""), 0x5BB2220Eu);
    EXPECT_EQ(HashStringDjb2("abc"), 193485963u);
    EXPECT_NE(HashStringDjb2("ABC"), HashStringDjb2("abc"));
    EXPECT_EQ(HashStringDjb2(""), 0u);
    EXPECT_EQ(HashStringDjb2(nullptr), 0u);
}

// Values worked out from the two definitions (djb2 from 5381 times 33 plus the
// byte; the FNV-1a step from 0x5BB2220E with the prime 16777619; both after
// folding A-Z and "\\"), so a wrong start, multiplier or fold shows. The
// last path has a byte above 0x7F, which must count as unsigned.
TEST(ArchivePathHashTest, MatchValuesWorkedOutFromTheDefinitions)
{
    struct Case
    {
        const char* path;
        uint32_t djb2;
        uint32_t fnv;
    };
    const Case cases[] = {
        {"a", 0x0002B606u, 0xC86C34BDu},
        {"gfx/items/a.png", 0x35A66BDEu, 0x07B36C73u},
        {"Music\\Title.OGG", 0xD3298D62u, 0xDE3AE165u},
        {"sfx/\xE9.wav", 0xFBC09DCAu, 0xE8EC1C99u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ZIRK::Filesys::HashPathDjb2(c.path), c.djb2) << c.path;
        EXPECT_EQ(ZIRK::Filesys::HashPathFnv(c.path), c.fnv) << c.path;
    }
}

// Where the parts of a two-entry archive lie, for damaging them.
struct Layout
{
    uint32_t tableOffset;
    uint32_t victimRecord;
    uint32_t victimData;
    uint32_t victimHash1;
    uint32_t victimHash2;
};

Layout Locate(const std::vector<uint8_t>& bytes)
{
    Layout layout{};
    // The table offset sits at byte 8 of the header; entry records are 20 bytes.
    layout.tableOffset = AF::ReadU32(bytes.data() + 8);
    layout.victimRecord = layout.tableOffset + 20;
    layout.victimHash1 = AF::ReadU32(bytes.data() + layout.victimRecord);
    layout.victimHash2 = AF::ReadU32(bytes.data() + layout.victimRecord + 4);
    layout.victimData = AF::ReadU32(bytes.data() + layout.victimRecord + 8);
    return layout;
}

std::string ChecksumMessage(const Layout& layout, const std::string& path)
{
    char text[512];
    std::snprintf(text, sizeof(text), "Failed to load file %x%x from %s, checksum is invalid.\n", layout.victimHash1,
                  layout.victimHash2, path.c_str());
    return text;
}

TEST(ArchiveDamageTest, DamagedArchivesAreRefusedOrLoseOnlyTheDamagedEntry)
{
    enum Outcome { REFUSED, VICTIM_DROPPED };
    using Damage = std::function<void(std::vector<uint8_t>&, const Layout&)>;
    const struct
    {
        const char* name;
        std::vector<uint8_t> methods;
        Damage damage;
        Outcome outcome;
        std::string message;
    } cases[] = {
        {"bad tag", {AF::METHOD_XOR}, [](auto& b, auto&) { b[0] = 'X'; }, REFUSED, "it is not an archive file"},
        {"short header", {AF::METHOD_XOR}, [](auto& b, auto&) { b.resize(10); }, REFUSED, "its header is truncated"},
        {"truncated table", {AF::METHOD_LZW, AF::METHOD_SCRAMBLE}, [](auto& b, auto&) { b.resize(b.size() - 5); },
         REFUSED, "its entry table is truncated"},
        {"count beyond the table", {AF::METHOD_DEFLATE}, [](auto& b, auto&) { AF::WriteU16(b.data() + 12, 900); },
         REFUSED, "its entry table is truncated"},
        {"entry past the end of the file",
         {AF::METHOD_LZW, AF::METHOD_DEFLATE, AF::METHOD_XOR, AF::METHOD_SCRAMBLE},
         [](auto& b, const Layout& l) { AF::WriteU32(b.data() + l.victimRecord + 8, static_cast<uint32_t>(b.size()) + 100); },
         VICTIM_DROPPED, ""},
        {"entry straddling the end of the file",
         {AF::METHOD_LZW, AF::METHOD_DEFLATE, AF::METHOD_XOR, AF::METHOD_SCRAMBLE},
         [](auto& b, const Layout& l) { AF::WriteU32(b.data() + l.victimRecord + 8, static_cast<uint32_t>(b.size()) - 30); },
         VICTIM_DROPPED, ""},
        {"checksum mismatch",
         {AF::METHOD_LZW, AF::METHOD_DEFLATE, AF::METHOD_XOR, AF::METHOD_SCRAMBLE},
         [](auto& b, const Layout& l) { b[l.victimData + 10] ^= 0x5A; }, VICTIM_DROPPED, ""},
        {"oversized LZW chunk", {AF::METHOD_LZW},
         [](auto& b, const Layout& l) { AF::WriteU32(b.data() + l.victimData, 3000); }, VICTIM_DROPPED,
         "ArchivedFile::refill_buffer LZW compressed buffer overflow.\n"},
        {"oversized deflate chunk", {AF::METHOD_DEFLATE},
         [](auto& b, const Layout& l) { AF::WriteU32(b.data() + l.victimData, 2048); }, VICTIM_DROPPED,
         "ArchivedFile::refill_buffer MiniZ compressed buffer overflow.\n"},
        {"wrong LZW code", {AF::METHOD_LZW},
         [](auto& b, const Layout& l) {
             b[l.victimData + 5] = 0xFF;
             b[l.victimData + 6] |= 0x80;
         },
         VICTIM_DROPPED, "ERROR! wrong code 511\n"},
    };

    for (const auto& damageCase : cases)
    {
        for (uint8_t method : damageCase.methods)
        {
            SCOPED_TRACE(std::string(damageCase.name) + " / method " + std::to_string(method));
            g_FileManager.Clear();
            TempDir dir;
            CapturedLog log;
            const std::string good = CompressibleBytes(3000, 1);
            std::vector<uint8_t> bytes =
                BuildArchive(method, {{"good.txt", good}, {"victim.txt", CompressibleBytes(3000, 2)}});
            const Layout layout = Locate(bytes);
            damageCase.damage(bytes, layout);
            WriteBytes(dir, "damaged.a", bytes);
            const std::string path = dir / "damaged.a";

            g_FileManager.LoadArchive(path.c_str(), nullptr, 0);

            EXPECT_EQ(Open("victim.txt"), nullptr);
            if (!damageCase.message.empty())
            {
                EXPECT_TRUE(log.Contains(damageCase.message)) << log.Text();
            }
            if (damageCase.outcome == REFUSED)
            {
                EXPECT_EQ(g_FileManager.GetArchiveCount(), 0);
                EXPECT_EQ(Open("good.txt"), nullptr);
                continue;
            }
            EXPECT_TRUE(log.Contains(ChecksumMessage(layout, path))) << log.Text();
            auto survivor = Open("good.txt");
            ASSERT_NE(survivor, nullptr);
            EXPECT_EQ(ReadAll(*survivor), good);
        }
    }
    g_FileManager.Clear();
}

} // namespace
