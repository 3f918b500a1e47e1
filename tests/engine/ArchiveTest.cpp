#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include "ArchiveTestSupport.h"
#include "CapturedLog.h"
#include "Filesys/ArchiveChecksum.h"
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

// Reads just under, at and over a block and a block with the copy slack, which go
// through the reader's own buffer or straight into the caller's, mixed with seeks that
// land inside a block.
TEST_P(ArchiveMethodTest, ReadsAroundABlockMixedWithSeeksAgreeWithTheData)
{
    const std::string data = CompressibleBytes(20000, 12) + NoiseBytes(6000, 5) + CompressibleBytes(9000, 13);
    Load({{"mix.txt", data}});
    auto stream = Open("mix.txt");
    ASSERT_NE(stream, nullptr);
    const struct
    {
        int32_t seekTo;
        uint32_t size;
    } steps[] = {
        {-1, 1},    {-1, 1023}, {-1, 1024}, {-1, 1025}, {-1, 1031}, {-1, 1032}, {-1, 1033},
        {5, 1032},  {-1, 2065}, {24999, 3}, {-1, 8192}, {1024, 1}, {-1, 1031}, {0, 35000},
        {34990, 100},
    };
    std::vector<char> buffer(40000);
    for (const auto& step : steps)
    {
        if (step.seekTo >= 0)
            stream->Seek(step.seekTo, 0);
        const uint32_t at = stream->Tell();
        SCOPED_TRACE(std::to_string(step.size) + " bytes at " + std::to_string(at));
        const uint32_t got = stream->Read(buffer.data(), 1, step.size);
        const std::string expected = data.substr(at, step.size);
        ASSERT_EQ(got, expected.size());
        EXPECT_TRUE(std::string(buffer.data(), got) == expected);
        EXPECT_EQ(stream->Tell(), at + got);
    }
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

// Several streams reading large pieces in turn (more of them than a reader lends large
// buffers to), each with pieces that start inside a block and cross a quarter mebibyte,
// one read that ends the entry, and one stream that seeks back while it holds bytes read
// ahead: no stream may see another's bytes or lose its own.
TEST_P(ArchiveMethodTest, InterleavedLargeReadsOfSeveralStreamsAgreeWithTheData)
{
    constexpr uint32_t kStreams = 4;
    constexpr uint32_t kLength = 600001;
    Entries entries;
    for (uint32_t i = 0; i < kStreams; ++i)
        entries.push_back({"large" + std::to_string(i) + ".bin",
                           CompressibleBytes(kLength / 2, 20 + i) + NoiseBytes(kLength - kLength / 2, 30 + i)});
    Load(entries);
    std::unique_ptr<ZIRK::Filesys::StreamBase> streams[kStreams];
    std::string read[kStreams];
    for (uint32_t i = 0; i < kStreams; ++i)
    {
        streams[i] = Open(entries[i].first);
        ASSERT_NE(streams[i], nullptr);
    }
    const uint32_t sizes[] = {65536, 16384, 3, 70001, 262144, 1021, 40000};
    std::vector<char> buffer(262144);
    for (size_t step = 0; step < 60; ++step)
    {
        const uint32_t i = step % kStreams;
        const std::string& data = entries[i].second;
        if (step == 9)
        {
            // Back into the data read ahead, and back to the start.
            streams[i]->Seek(static_cast<int32_t>(read[i].size() - 5000), 0);
            read[i].resize(read[i].size() - 5000);
        }
        if (step == 22)
        {
            streams[i]->Seek(0, 0);
            read[i].clear();
        }
        const uint32_t got = streams[i]->Read(buffer.data(), 1, sizes[step % std::size(sizes)]);
        SCOPED_TRACE("stream " + std::to_string(i) + " at " + std::to_string(read[i].size()));
        ASSERT_EQ(got, std::min<size_t>(sizes[step % std::size(sizes)], data.size() - read[i].size()));
        ASSERT_TRUE(std::string(buffer.data(), got) == data.substr(read[i].size(), got));
        read[i].append(buffer.data(), got);
    }
    for (uint32_t i = 0; i < kStreams; ++i)
    {
        SCOPED_TRACE(i);
        while (read[i].size() < kLength)
        {
            const uint32_t more = streams[i]->Read(buffer.data(), 1, 65536);
            ASSERT_GT(more, 0u);
            read[i].append(buffer.data(), more);
        }
        EXPECT_TRUE(read[i] == entries[i].second);
        EXPECT_EQ(streams[i]->Read(buffer.data(), 1, 10), 0u);
        EXPECT_TRUE(streams[i]->IsEOF());
    }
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

// A process started with its standard input closed hands the archive descriptor 0.
TEST(ArchiveDescriptorTest, AnArchiveOpenedAsDescriptorZeroStillReads)
{
    g_FileManager.Clear();
    TempDir dir;
    const std::string data = CompressibleBytes(2000, 11);
    const std::string path = PackArchive(dir, "low.a", AF::METHOD_XOR, {{"low.txt", data}});
    g_FileManager.LoadArchive(path.c_str(), nullptr, 0);

    const int savedInput = dup(0);
    ASSERT_GE(savedInput, 0);
    close(0);
    auto stream = Open("low.txt");
    const std::string read = stream != nullptr ? ReadAll(*stream) : std::string();
    const bool descriptorZeroInUse = fcntl(0, F_GETFD) != -1;
    stream.reset();
    dup2(savedInput, 0);
    close(savedInput);

    EXPECT_TRUE(descriptorZeroInUse) << "the archive did not take descriptor 0";
    EXPECT_EQ(read, data);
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

// Completes an archive whose one entry's stored data follow the 14-byte header: the
// header itself and the entry's table record, for entry data no packer of ours writes.
void FinishOneEntryArchive(uint8_t method, const std::string& path, const std::string& decoded,
                           std::vector<uint8_t>& archive)
{
    const uint32_t tableOffset = static_cast<uint32_t>(archive.size());
    const uint32_t fields[] = {ZIRK::Filesys::HashPathDjb2(path.c_str()), ZIRK::Filesys::HashPathFnv(path.c_str()), 14,
                               static_cast<uint32_t>(decoded.size()),
                               ZIRK::Filesys::ArchiveChecksum::Compute(reinterpret_cast<const uint8_t*>(decoded.data()),
                                                                       static_cast<uint32_t>(decoded.size()))};
    for (uint32_t field : fields)
    {
        uint8_t word[4];
        AF::WriteU32(word, field);
        archive.insert(archive.end(), word, word + 4);
    }
    std::copy_n("ZIRKPAK", 7, archive.begin());
    archive[7] = method;
    AF::WriteU32(archive.data() + 8, tableOffset);
    AF::WriteU16(archive.data() + 12, 1);
}

// Data whose LZW strings repeat at every distance from one byte up, so strings are
// copied from inside the chunk being decoded (the newest one overlapping its own output),
// from earlier chunks, and across the end of what the reader keeps of them.
TEST(ArchiveLzwTest, RepeatedStringsAtEveryDistanceReadBackByteExact)
{
    auto periodic = [](uint32_t period, uint32_t length) {
        std::string text(length, '\0');
        for (uint32_t i = 0; i < length; ++i)
            text[i] = static_cast<char>('a' + i % period);
        return text;
    };
    const struct
    {
        const char* name;
        std::string data;
    } cases[] = {
        {"one byte repeated", std::string(5000, 'q')},
        {"period 2", periodic(2, 4000)},
        {"period 7", periodic(7, 4000)},
        {"period 8", periodic(8, 4000)},
        {"period 9", periodic(9, 4000)},
        {"period 23", periodic(23, 9000)},
        // Long strings from earlier chunks, read back past the 64 KB the reader keeps.
        {"period 9 beyond the kept output", periodic(9, 200000)},
        {"text then a repeat of it", CompressibleBytes(40000, 3) + CompressibleBytes(40000, 3)},
        {"noise between repeats", periodic(5, 3000) + NoiseBytes(70000, 4) + periodic(5, 3000)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FileManager.Clear();
        TempDir dir;
        const std::string path = PackArchive(dir, "lzw.a", AF::METHOD_LZW, {{"data.bin", c.data}});
        g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
        auto stream = Open("data.bin");
        ASSERT_NE(stream, nullptr);
        const std::string read = ReadAll(*stream);
        EXPECT_TRUE(read == c.data) << "first difference at "
                                    << std::mismatch(read.begin(), read.end(), c.data.begin()).first - read.begin();
    }
    g_FileManager.Clear();
}

// Chunks shorter than a block, as another packer may write them, put strings across the
// end of the reader's ring of earlier output; they are copied from both of its ends.
TEST(ArchiveLzwTest, ShortChunksReadBackByteExact)
{
    std::string data;
    for (uint32_t i = 0; data.size() < 200000; ++i)
        data += "abcdefghi"[i % 9];
    data += CompressibleBytes(100000, 6);
    for (uint32_t chunkLength : {1000u, 333u})
    {
        SCOPED_TRACE(chunkLength);
        g_FileManager.Clear();
        std::vector<uint8_t> archive(14, 0);
        ZIRK::Filesys::ArchiveWriter::EncodeLzwInChunks(reinterpret_cast<const uint8_t*>(data.data()),
                                                         static_cast<uint32_t>(data.size()), chunkLength, archive);
        FinishOneEntryArchive(AF::METHOD_LZW, "short.bin", data, archive);
        TempDir dir;
        WriteBytes(dir, "short.a", archive);
        g_FileManager.LoadArchive((dir / "short.a").c_str(), nullptr, 0);
        auto stream = Open("short.bin");
        ASSERT_NE(stream, nullptr);
        const std::string read = ReadAll(*stream);
        EXPECT_TRUE(read == data) << "first difference at "
                                  << std::mismatch(read.begin(), read.end(), data.begin()).first - read.begin();
    }
    g_FileManager.Clear();
}

// The word-wise decoders at every alignment of the reader's buffer and every length of
// the entry's last word, in one read (straight into the buffer) and after a short one.
TEST(ArchiveWordDecoderTest, EveryAlignmentAndTailLengthReadsBack)
{
    for (uint8_t method : {uint8_t{AF::METHOD_XOR}, uint8_t{AF::METHOD_SCRAMBLE}, uint8_t{200}})
    {
        g_FileManager.Clear();
        TempDir dir;
        Entries entries;
        for (uint32_t tail = 0; tail < 8; ++tail)
            entries.push_back({"tail" + std::to_string(tail), NoiseBytes(3 * 1024 + 8 + tail, 30 + tail)});
        const std::string path = PackArchive(dir, "words.a", method, entries);
        g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
        for (const auto& [name, data] : entries)
        {
            for (uint32_t align = 0; align < 8; ++align)
            {
                for (uint32_t head : {0u, 5u})
                {
                    SCOPED_TRACE("method " + std::to_string(method) + " " + name + " at +" + std::to_string(align) +
                                 " after " + std::to_string(head));
                    auto stream = Open(name);
                    ASSERT_NE(stream, nullptr);
                    std::vector<char> buffer(data.size() + 16);
                    uint32_t got = stream->Read(buffer.data() + align, 1, head);
                    got += stream->Read(buffer.data() + align + got, 1, static_cast<uint32_t>(data.size()) + 8);
                    EXPECT_EQ(got, data.size());
                    EXPECT_EQ(std::string(buffer.data() + align, data.size()), data);
                }
            }
        }
    }
    g_FileManager.Clear();
}

// Entries longer than the quarter mebibyte a large read takes ahead, one of them by many
// times, with every length of the last word: read whole, and in 64 KiB pieces after a short
// read that leaves the next one off a page boundary; the short last word comes last.
TEST(ArchiveWordDecoderTest, LargeEntriesOfEveryTailLengthReadBackWholeAndInPieces)
{
    for (uint8_t method : {uint8_t{AF::METHOD_XOR}, uint8_t{AF::METHOD_SCRAMBLE}})
    {
        g_FileManager.Clear();
        TempDir dir;
        Entries entries;
        for (uint32_t tail = 0; tail < 4; ++tail)
            entries.push_back({"big" + std::to_string(tail), NoiseBytes(300000 + tail, 40 + tail)});
        entries.push_back({"huge", NoiseBytes(4 * 1024 * 1024 + 300003, 50)});
        const std::string path = PackArchive(dir, "large.a", method, entries);
        g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
        std::vector<char> buffer(65536);
        for (const auto& [name, data] : entries)
        {
            SCOPED_TRACE("method " + std::to_string(method) + " " + name);
            auto whole = Open(name);
            ASSERT_NE(whole, nullptr);
            EXPECT_TRUE(ReadAll(*whole) == data);
            auto pieces = Open(name);
            ASSERT_NE(pieces, nullptr);
            std::string read(5, '\0');
            ASSERT_EQ(pieces->Read(read.data(), 1, 5), 5u);
            for (uint32_t got = 1; got > 0;)
            {
                got = pieces->Read(buffer.data(), 1, static_cast<uint32_t>(buffer.size()));
                read.append(buffer.data(), got);
            }
            EXPECT_EQ(read.size(), data.size());
            EXPECT_TRUE(read == data);
        }
    }
    g_FileManager.Clear();
}

// An archive file put in place of another under the same path (a new file renamed over it,
// as the packer's output is) and loaded into the same place gives its own bytes to large
// reads, not those of the file it replaced.
TEST(ArchiveWordDecoderTest, AnArchiveWrittenAnewReadsItsNewBytes)
{
    TempDir dir;
    for (uint32_t round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        g_FileManager.Clear();
        const std::string data = NoiseBytes(300000 + 4 * round, 60 + round);
        const std::string path = dir / "same.a";
        std::filesystem::rename(PackArchive(dir, "new.a", AF::METHOD_SCRAMBLE, {{"entry.bin", data}}), path);
        g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
        auto stream = Open("entry.bin");
        ASSERT_NE(stream, nullptr);
        EXPECT_TRUE(ReadAll(*stream) == data);
    }
    g_FileManager.Clear();
}

// The deflate chunks of one entry, as the archive stores them.
struct DeflateChunk
{
    std::vector<uint8_t> bytes;
    bool final;
};

std::vector<DeflateChunk> SplitDeflateChunks(const std::vector<uint8_t>& archive)
{
    std::vector<DeflateChunk> chunks;
    size_t at = 14;
    while (at + 4 <= archive.size())
    {
        const uint32_t word = AF::ReadU32(archive.data() + at);
        const uint32_t size = word & 0x7FFFFFFFu;
        const bool final = (word & 0x80000000u) != 0;
        chunks.push_back({std::vector<uint8_t>(archive.begin() + at + 4, archive.begin() + at + 4 + size), final});
        at += 4 + size;
        if (final)
            break;
    }
    return chunks;
}

// A reader that takes one chunk at a time with nothing held back between them must get
// one whole block from every compressed chunk but the last, and the rest from that one.
TEST(ArchiveDeflateTest, EveryPackedChunkInflatesAloneToOneBlock)
{
    const struct
    {
        const char* name;
        std::string data;
    } cases[] = {
        {"short", CompressibleBytes(700, 1)},
        {"one block", CompressibleBytes(1024, 2)},
        {"just over a block", CompressibleBytes(1025, 3)},
        {"many blocks", CompressibleBytes(50000, 4)},
        {"repeats", std::string(9000, 'r')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<DeflateChunk> chunks = SplitDeflateChunks(BuildArchive(AF::METHOD_DEFLATE, {{"d", c.data}}));
        ASSERT_EQ(chunks.size(), (c.data.size() + 1023) / 1024);
        z_stream inflater{};
        ASSERT_EQ(inflateInit2(&inflater, -10), Z_OK);
        std::string decoded;
        for (const DeflateChunk& chunk : chunks)
        {
            ASSERT_LE(chunk.bytes.size(), 2047u);
            // Stored chunks are exactly a block long; compressed ones never are.
            ASSERT_NE(chunk.bytes.size(), 1024u);
            uint8_t block[1024];
            inflater.next_in = const_cast<uint8_t*>(chunk.bytes.data());
            inflater.avail_in = static_cast<uInt>(chunk.bytes.size());
            inflater.next_out = block;
            inflater.avail_out = sizeof(block);
            const int status = inflate(&inflater, chunk.final ? Z_FINISH : Z_NO_FLUSH);
            EXPECT_EQ(inflater.avail_in, 0u);
            const size_t produced = sizeof(block) - inflater.avail_out;
            if (chunk.final)
            {
                EXPECT_EQ(status, Z_STREAM_END);
            }
            else
            {
                EXPECT_EQ(produced, 1024u);
            }
            decoded.append(reinterpret_cast<const char*>(block), produced);
        }
        inflateEnd(&inflater);
        EXPECT_EQ(decoded, c.data);
    }
}

// Archives whose chunks carry their own code tables (as an earlier packer wrote them)
// read back as before.
TEST(ArchiveDeflateTest, ChunksWithTheirOwnCodeTablesStillRead)
{
    g_FileManager.Clear();
    const std::string path = "old/tables.bin";
    std::vector<uint8_t> archive(14, 0);
    z_stream deflater{};
    ASSERT_EQ(deflateInit2(&deflater, 9, Z_DEFLATED, -10, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // Text only, so no chunk comes out as long as a block and switches to stored chunks.
    const std::string text = CompressibleBytes(20000, 12);
    for (size_t offset = 0; offset < text.size(); offset += 1024)
    {
        const size_t block = std::min<size_t>(1024, text.size() - offset);
        const bool last = offset + block == text.size();
        uint8_t compressed[4096];
        deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + offset));
        deflater.avail_in = static_cast<uInt>(block);
        deflater.next_out = compressed;
        deflater.avail_out = sizeof(compressed);
        ASSERT_NE(deflate(&deflater, last ? Z_FINISH : Z_SYNC_FLUSH), Z_STREAM_ERROR);
        const uint32_t size = static_cast<uint32_t>(sizeof(compressed) - deflater.avail_out);
        ASSERT_LT(size, 1024u);
        // The first chunk's header names dynamic codes (block type 2 in bits 1 and 2).
        if (offset == 0)
        {
            ASSERT_EQ((compressed[0] >> 1) & 3, 2);
        }
        uint8_t word[4];
        AF::WriteU32(word, size | (last ? 0x80000000u : 0u));
        archive.insert(archive.end(), word, word + 4);
        archive.insert(archive.end(), compressed, compressed + size);
    }
    deflateEnd(&deflater);
    FinishOneEntryArchive(AF::METHOD_DEFLATE, path, text, archive);

    TempDir dir;
    WriteBytes(dir, "old.a", archive);
    g_FileManager.LoadArchive((dir / "old.a").c_str(), nullptr, 0);
    for (uint32_t piece : {1u, 1000u, 1024u, 70000u})
    {
        SCOPED_TRACE(piece);
        auto stream = Open(path);
        ASSERT_NE(stream, nullptr);
        std::string read;
        std::vector<char> buffer(piece);
        while (uint32_t got = stream->Read(buffer.data(), 1, piece))
            read.append(buffer.data(), got);
        EXPECT_EQ(read, text);
    }
    g_FileManager.Clear();
}

} // namespace
