/*
 * Tests how the global file manager turns a name into data from loose files and loaded archives. A
 * name is tried below the language root, then below the resource root, then as given, and at each
 * place an archive entry wins over a loose file. Archives are packed into a temporary folder,
 * loaded, and read back through streams. Entries sit in a hash table of 32768 slots and are
 * verified at their first lookup, so damage shows up then and not at load. As the manager is
 * shared by all tests here, the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveTestSupport.h"
#include "CapturedLog.h"
#include "Filesys/ArchiveChecksum.h"
#include "Filesys/ArchiveEntry.h"
#include "Filesys/ArchiveFormat.h"
#include "Filesys/FileManager.h"
#include "TempDir.h"

namespace {

using namespace ArchiveTestSupport;
namespace AF = ZIRK::Filesys::ArchiveFormat;
using ZIRK::Filesys::FileManager;
using ZIRK::Filesys::g_FileManager;

class FileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { g_FileManager.Clear(); }
    void TearDown() override { g_FileManager.Clear(); }

    // ResolvePath hands over an array the caller must delete, or null when nothing matches. The
    // text is copied before the array is freed, and deleting null does nothing.
    std::string Resolve(const std::string& name)
    {
        char* resolved = g_FileManager.ResolvePath(name.c_str());
        const std::string text = resolved != nullptr ? resolved : "<none>";
        delete[] resolved;
        return text;
    }
    // The marker tells a file that cannot be opened from one that is merely empty.
    std::string Contents(const std::string& name)
    {
        auto stream = Open(name);
        return stream != nullptr ? ReadAll(*stream) : "<none>";
    }
    // The language root is passed without a closing slash on purpose: the manager adds it, as the
    // first test checks. Null switches the language root off.
    void UseRoots(bool withLanguage)
    {
        g_FileManager.SetResourceRoot((m_dir / "resources/").c_str());
        g_FileManager.SetLanguageRoot(withLanguage ? (m_dir / "resources.fr").c_str() : nullptr);
    }

    TempDir m_dir;
};

TEST_F(FileManagerTest, ResolvesLanguageRootThenResourceRootThenBareName)
{
    m_dir.WriteFile("resources.fr/gfx/a.png", "french a");
    m_dir.WriteFile("resources/gfx/a.png", "base a");
    m_dir.WriteFile("resources/gfx/b.png", "base b");
    m_dir.WriteFile("elsewhere/c.txt", "bare c");
    UseRoots(true);
    EXPECT_STREQ(g_FileManager.GetLanguageRoot(), (m_dir / "resources.fr/").c_str());

    // Capitals and backslashes in the request are folded to the lower-case path with forward
    // slashes.
    EXPECT_EQ(Resolve("GFX\\A.png"), m_dir / "resources.fr/gfx/a.png");
    EXPECT_EQ(Contents("gfx/a.png"), "french a");
    EXPECT_EQ(Resolve("gfx/B.PNG"), m_dir / "resources/gfx/b.png");
    // A full path exists below neither root, so it is found by the last step, the name as given.
    EXPECT_EQ(Contents(m_dir / "elsewhere/c.txt"), "bare c");
    // A folder exists under this name, but only files count.
    EXPECT_EQ(Resolve("gfx"), "<none>");

    EXPECT_EQ(Resolve("gfx/missing.png"), "<none>");
    EXPECT_FALSE(g_FileManager.Exists("gfx/missing.png"));
    EXPECT_EQ(Open("gfx/missing.png"), nullptr);
    EXPECT_EQ(g_FileManager.Open(nullptr), nullptr);

    g_FileManager.SetLanguageRoot(nullptr);
    EXPECT_EQ(g_FileManager.GetLanguageRoot(), nullptr);
    EXPECT_EQ(Contents("gfx/a.png"), "base a");
}

TEST_F(FileManagerTest, ArchiveEntryWinsOverLooseFileAtTheSamePath)
{
    m_dir.WriteFile("resources/gfx/a.png", "loose a");
    m_dir.WriteFile("resources/gfx/b.png", "loose b");
    // Entries are stored under full paths, root included. A request for "gfx/a.png" therefore
    // finds its entry only after the root has been put in front, and the French entry stays out of
    // reach until the language root is set.
    const std::string archive = PackArchive(m_dir, "resources/packed/gfx.a", AF::METHOD_LZW,
                                            {{m_dir / "resources/gfx/a.png", "packed a"},
                                             {m_dir / "resources/gfx/Items/Key.png", "packed key"},
                                             {m_dir / "resources.fr/gfx/c.png", "packed french c"}});
    g_FileManager.LoadArchive(archive.c_str(), nullptr, 0);
    UseRoots(false);

    EXPECT_EQ(Contents("gfx/a.png"), "packed a");
    EXPECT_EQ(Contents("gfx/b.png"), "loose b");
    EXPECT_EQ(Contents("GFX\\ITEMS\\key.PNG"), "packed key");
    EXPECT_TRUE(g_FileManager.FindEntry((m_dir.Path() + "resources\\GFX\\Items\\KEY.png").c_str(), nullptr));

    UseRoots(true);
    EXPECT_EQ(Contents("gfx/c.png"), "packed french c");
    // The order of the roots outranks the order of archive and loose file: a loose French file
    // beats the packed one below the resource root.
    m_dir.WriteFile("resources.fr/gfx/a.png", "loose french a");
    EXPECT_EQ(Contents("gfx/a.png"), "loose french a");
}

TEST_F(FileManagerTest, FilledRootMapDecidesWhatCountsAsOnDisk)
{
    m_dir.WriteFile("resources/gfx/b.png", "loose b");
    UseRoots(false);
    ASSERT_TRUE(g_FileManager.Exists("gfx/b.png"));

    const std::string ghost = m_dir / "resources/gfx/ghost.png";
    // The file is never written to disk; only the hash of its full path goes into the map. With
    // one entry in it, the map replaces the look at the disk, so the ghost resolves while the real
    // b.png counts as missing.
    g_FileManager.GetResourceMap().Add(ZIRK::Filesys::HashStringDjb2(ghost.c_str()));
    EXPECT_EQ(Resolve("gfx/ghost.png"), ghost);
    EXPECT_FALSE(g_FileManager.Exists("gfx/b.png"));

    // Setting a root empties its map, even when the path is the same, and lookups go back to the
    // disk.
    g_FileManager.SetResourceRoot((m_dir / "resources/").c_str());
    EXPECT_TRUE(g_FileManager.GetResourceMap().IsEmpty());
    EXPECT_TRUE(g_FileManager.Exists("gfx/b.png"));
}

TEST_F(FileManagerTest, ThirtyThirdArchiveIsRefused)
{
    CapturedLog log;
    // One archive more than the 32 records available. Each holds an entry with its own archive
    // name as content, so a mix-up of records would show.
    for (int i = 0; i < 33; ++i)
    {
        const std::string name = "pack" + std::to_string(i) + ".a";
        const std::string path = PackArchive(m_dir, name, AF::METHOD_XOR, {{"e" + std::to_string(i) + ".txt", name}});
        g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
    }
    EXPECT_EQ(g_FileManager.GetArchiveCount(), 32);
    EXPECT_TRUE(log.Contains("Cannot load archive file " + (m_dir / "pack32.a") +
                          ", maximum number of archive files exceeded.\n"));
    EXPECT_EQ(Contents("e31.txt"), "pack31.a");
    EXPECT_EQ(Open("e32.txt"), nullptr);

    // A path already loaded still reuses its record.
    g_FileManager.LoadArchive((m_dir / "pack0.a").c_str(), nullptr, 0);
    EXPECT_EQ(Contents("e0.txt"), "pack0.a");
}

TEST_F(FileManagerTest, SameArchiveLoadedTwiceReusesItsRecord)
{
    const std::string path = PackArchive(m_dir, "twice.a", AF::METHOD_DEFLATE, {{"x.txt", "first x"}});
    g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
    ASSERT_EQ(Contents("x.txt"), "first x");

    // Writes a different archive to the same path, with another method and one more entry, so
    // stale data from the first load would be noticed.
    PackArchive(m_dir, "twice.a", AF::METHOD_SCRAMBLE, {{"x.txt", "second x"}, {"z.txt", "zed"}});
    // Gives the checksum of one of the two new entries; 8 is the length of "second x". The count
    // below expects exactly one entry to be marked as listed.
    const uint32_t expected[] = {ZIRK::Filesys::ArchiveChecksum::Compute(reinterpret_cast<const uint8_t*>("second x"), 8),
                                 0};
    g_FileManager.LoadArchive(path.c_str(), expected, 2);

    EXPECT_EQ(g_FileManager.GetArchiveCount(), 1);
    EXPECT_EQ(g_FileManager.GetArchive(0).method, AF::METHOD_SCRAMBLE);
    EXPECT_EQ(Contents("x.txt"), "second x");
    EXPECT_EQ(Contents("z.txt"), "zed");

    int listed = 0;
    // Walks all slots of the table, where a free slot gives null.
    for (uint32_t slot = 0; slot < 32768; ++slot)
        if (const ZIRK::Filesys::ArchiveEntry* entry = g_FileManager.GetEntry(slot))
            listed += entry->listed ? 1 : 0;
    EXPECT_EQ(listed, 1);
}

TEST_F(FileManagerTest, EntriesAreCheckedWhenFirstLookedUpAndADamagedOneGivesWayToTheEarlierArchive)
{
    const std::string early = PackArchive(m_dir, "early.a", AF::METHOD_DEFLATE, {{"x.txt", "early x"}});
    std::vector<uint8_t> late = BuildArchive(AF::METHOD_LZW, {{"x.txt", CompressibleBytes(3000, 3)},
                                                               {"y.txt", CompressibleBytes(3000, 4)}});
    // The table offset is at byte 8; each 20-byte record holds hash1, hash2 and the data offset.
    const uint32_t table = AF::ReadU32(late.data() + 8);
    const uint32_t hash1 = AF::ReadU32(late.data() + table);
    const uint32_t hash2 = AF::ReadU32(late.data() + table + 4);
    // Changes one byte inside the packed data of the first entry, x.txt. XOR with a value other
    // than zero always alters the byte, so the damage does not depend on what was there. The table
    // itself stays intact, and the archive still loads.
    late[AF::ReadU32(late.data() + table + 8) + 10] ^= 0x5A;
    WriteBytes(m_dir, "late.a", late);
    const std::string latePath = m_dir / "late.a";

    CapturedLog log;
    g_FileManager.LoadArchive(early.c_str(), nullptr, 0);
    g_FileManager.LoadArchive(latePath.c_str(), nullptr, 0);
    EXPECT_FALSE(log.Contains("checksum is invalid")) << "nothing is decoded at load";
    // Reading the sound entry brings up no complaint about its damaged neighbour, so the check is
    // made per entry and not for the archive as a whole.
    EXPECT_EQ(Contents("y.txt"), CompressibleBytes(3000, 4));
    EXPECT_FALSE(log.Contains("checksum is invalid"));

    char message[512];
    // Both hashes are printed in hex without leading zeros, and the text must match the log
    // character for character.
    std::snprintf(message, sizeof(message), "Failed to load file %x%x from %s, checksum is invalid.\n", hash1, hash2,
                  latePath.c_str());
    // Exists is a lookup too, so the damaged entry is found and dropped here, before any content
    // is read.
    EXPECT_TRUE(g_FileManager.Exists("x.txt"));
    EXPECT_EQ(Contents("x.txt"), "early x");
    EXPECT_EQ(Contents("x.txt"), "early x");
    // The first and the last match being the same means the message does not repeat on later
    // lookups. Both would also be equal with no match at all, which the next line rules out.
    EXPECT_EQ(log.Text().find(message), log.Text().rfind(message)) << log.Text();
    EXPECT_NE(log.Text().find(message), std::string::npos) << log.Text();
}

TEST_F(FileManagerTest, EntriesSharingLowHashBitsTakeNeighbouringSlots)
{
    // Two names whose first hash agrees in its low 15 bits.
    std::vector<std::string> bySlot(32768);
    std::string first;
    std::string second;
    for (int i = 0; first.empty(); ++i)
    {
        const std::string name = "sfx/n" + std::to_string(i) + ".wav";
        std::string& seen = bySlot[ZIRK::Filesys::HashPathDjb2(name.c_str()) & 0x7FFF];
        if (!seen.empty())
        {
            first = seen;
            second = name;
        }
        seen = name;
    }
    const std::string path = PackArchive(m_dir, "clash.a", AF::METHOD_LZW, {{first, "one"}, {second, "two"}});
    g_FileManager.LoadArchive(path.c_str(), nullptr, 0);

    EXPECT_EQ(Contents(first), "one");
    EXPECT_EQ(Contents(second), "two");
    // The entry packed first takes its home slot and the second moves on to the next one. The mask
    // wraps slot 32767 round to 0.
    const uint32_t home = ZIRK::Filesys::HashPathDjb2(first.c_str()) & 0x7FFF;
    ASSERT_NE(g_FileManager.GetEntry(home), nullptr);
    ASSERT_NE(g_FileManager.GetEntry((home + 1) & 0x7FFF), nullptr);
    // The second hash tells apart entries that compete for the same slot.
    EXPECT_EQ(g_FileManager.GetEntry((home + 1) & 0x7FFF)->hash2, ZIRK::Filesys::HashPathFnv(second.c_str()));
}

TEST_F(FileManagerTest, UnopenableArchiveLogsTheNameAsGiven)
{
    CapturedLog log;
    // The capitals must survive into the message, although lookups fold case.
    g_FileManager.LoadArchive("Packed/Missing.a", nullptr, 0);
    EXPECT_TRUE(log.Contains("Failed to open Packed/Missing.a.\n"));
    // A load that fails must not use up one of the records.
    EXPECT_EQ(g_FileManager.GetArchiveCount(), 0);
}

TEST_F(FileManagerTest, ArchiveInsideAnotherArchiveLoads)
{
    const std::string deep = CompressibleBytes(3000, 8);
    // The inner archive uses another method than the outer one, so reading deep.txt passes through
    // two different decoders.
    const std::vector<uint8_t> inner = BuildArchive(AF::METHOD_XOR, {{"deep.txt", deep}});
    const std::string outer = PackArchive(m_dir, "outer.a", AF::METHOD_LZW,
                                          {{"packs/inner.a", std::string(inner.begin(), inner.end())}});
    g_FileManager.LoadArchive(outer.c_str(), nullptr, 0);
    // This name is an entry of the outer archive, so the manager opens the inner one through its
    // own lookup.
    g_FileManager.LoadArchive("packs/inner.a", nullptr, 0);

    EXPECT_EQ(g_FileManager.GetArchiveCount(), 2);
    auto stream = Open("deep.txt");
    ASSERT_NE(stream, nullptr);
    stream->Seek(2000, 0);
    // 2000 - 1500 = 500. The step back has to work through both layers, although packed data is
    // decoded forwards.
    stream->Seek(-1500, 1);
    char bytes[8];
    ASSERT_EQ(stream->Read(bytes, 1, 8), 8u);
    EXPECT_EQ(std::string(bytes, 8), deep.substr(500, 8));
}

TEST_F(FileManagerTest, ArchiveThatContainsItselfDoesNotRecurse)
{
    CapturedLog log;
    const std::string path = m_dir / "self.a";
    // One entry bears the full path of the archive that holds it, so opening the archive by its
    // path leads back to the same archive.
    PackArchive(m_dir, "self.a", AF::METHOD_XOR, {{path, "not an archive"}, {"other.txt", "other"}});
    g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
    // The first lookup checks the entries: the one standing for the archive itself cannot be
    // read and is dropped, so the archive is read from its file.
    auto stream = Open("other.txt");
    EXPECT_TRUE(log.Contains("lies inside itself or nests too deep")) << log.Text();
    EXPECT_TRUE(log.Contains("checksum is invalid")) << log.Text();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadAll(*stream), "other");
}

TEST_F(FileManagerTest, EntryWhoseArchiveIsGoneFallsBackToTheLooseFile)
{
    const std::string loose = m_dir / "data.txt";
    m_dir.WriteFile("data.txt", "loose");
    // The entry is named after the loose file's full path, so both answer to the same name.
    const std::string path = PackArchive(m_dir, "gone.a", AF::METHOD_LZW, {{loose, "packed"}});
    g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
    // Confirms that the archive wins while it exists, and lets the entry pass its first check
    // before the archive disappears.
    ASSERT_EQ(Contents(loose), "packed");

    std::filesystem::remove(path);
    // The entry is still in the table, but its archive cannot be opened any more, so the open has
    // to go on to the disk.
    EXPECT_EQ(Contents(loose), "loose");
}

TEST_F(FileManagerTest, EntryWhoseArchiveBecameAFolderFallsBackToTheLooseFile)
{
    const std::string loose = m_dir / "data.txt";
    m_dir.WriteFile("data.txt", "loose");
    const std::string path = PackArchive(m_dir, "folder.a", AF::METHOD_SCRAMBLE, {{loose, "packed"}});
    g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
    ASSERT_EQ(Contents(loose), "packed");

    std::filesystem::remove(path);
    // On Linux a folder can be opened for reading like a file and fails only when read. A
    // successful open of the archive therefore does not prove that the entry can be had.
    std::filesystem::create_directory(path);
    EXPECT_EQ(Contents(loose), "loose");
}

TEST_F(FileManagerTest, TwoThreadsReadTwoEntriesAtOnce)
{
    const Entries entries = {{"a.txt", CompressibleBytes(40000, 1)}, {"b.txt", CompressibleBytes(40000, 2)}};
    const std::string lzw = PackArchive(m_dir, "lzw.a", AF::METHOD_LZW, entries);
    // The third thread reads from a second archive with another method, while the first two share
    // one archive.
    const std::string deflate = PackArchive(m_dir, "deflate.a", AF::METHOD_DEFLATE,
                                            {{"c.txt", CompressibleBytes(40000, 3)}});
    g_FileManager.LoadArchive(lzw.c_str(), nullptr, 0);
    g_FileManager.LoadArchive(deflate.c_str(), nullptr, 0);

    // Counted by several threads at once, hence atomic. The total is read after all of them have
    // been joined.
    std::atomic<int> mismatches{0};
    auto reader = [&](const std::string& name, const std::string& expected) {
        for (int round = 0; round < 8; ++round)
        {
            auto stream = Open(name);
            if (stream == nullptr)
            {
                ++mismatches;
                // Without a stream there is nothing further to compare in this round.
                continue;
            }
            if (ReadAll(*stream) != expected)
                ++mismatches;
            // Goes back from the end of the data, so the stream must reposition itself while other
            // threads are reading.
            stream->Seek(1000, 0);
            char bytes[64];
            if (stream->Read(bytes, 1, 64) != 64 || std::string(bytes, 64) != expected.substr(1000, 64))
                ++mismatches;
        }
    };
    // Each thread gets its own copies of the arguments, but the lambda refers to the counter on
    // this stack, so the joins must come before the test returns.
    std::thread first(reader, "a.txt", entries[0].second);
    std::thread second(reader, "b.txt", entries[1].second);
    std::thread third(reader, "c.txt", CompressibleBytes(40000, 3));
    first.join();
    second.join();
    third.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(FileManagerTest, ClearForgetsArchivesAndRoots)
{
    const std::string path = PackArchive(m_dir, "clear.a", AF::METHOD_XOR, {{"x.txt", "x"}});
    g_FileManager.LoadArchive(path.c_str(), nullptr, 0);
    UseRoots(true);
    // Proves that the entry was there, so its absence after Clear means something.
    ASSERT_TRUE(g_FileManager.Exists("x.txt"));

    g_FileManager.Clear();
    EXPECT_EQ(g_FileManager.GetArchiveCount(), 0);
    // The record itself can still be asked for after Clear; its path is null.
    EXPECT_EQ(g_FileManager.GetArchive(0).path, nullptr);
    EXPECT_EQ(g_FileManager.GetResourceRoot(), nullptr);
    EXPECT_EQ(g_FileManager.GetLanguageRoot(), nullptr);
    EXPECT_FALSE(g_FileManager.Exists("x.txt"));
}

} // namespace
