/*
 * Runs the file layer against real files in a temporary folder and compares return values,
 * positions and what is left on disk. One shared routine puts a file on disk and a stream in
 * memory through the same reads and seeks, so that code using either sees the same behaviour. The
 * path tests change process-wide settings, a lower-case flag and a list of kept roots, and put
 * them back before they end. The save tests work on one global service, whose writable flag a
 * fixture turns back on after each of them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "CapturedLog.h"
#include "Filesys/BufferedStream.h"
#include "Filesys/File.h"
#include "Filesys/FileManager.h"
#include "Filesys/Path.h"
#include "Filesys/SaveDataManager.h"
#include "TempDir.h"

namespace {

using ZIRK::Filesys::BufferedStream;
using ZIRK::Filesys::File;
using ZIRK::Filesys::StreamBase;

// The unique_ptr takes over the array JoinPath returns and frees it with delete[]. A null result
// becomes the text "<null>", so it can be compared like a path.
std::string Joined(const char* path, const char* prefix)
{
    std::unique_ptr<char[]> joined(ZIRK::Filesys::JoinPath(path, prefix));
    return joined ? std::string(joined.get()) : std::string("<null>");
}

// Every stream kind must agree on byte counts, seeks and line reading.
// A file reads whole items only; a memory stream copies every byte there is.
void CheckTenByteStream(StreamBase& stream, uint32_t bytesOfThreeQuads)
{
    char buffer[StreamBase::kLineBufferSize] = {};
    EXPECT_EQ(stream.GetLength(), 10u);
    // Three items of four bytes ask for 12 of the 10 there are. The file stops at two whole items,
    // 8 bytes, and the memory stream gives all 10, hence the parameter.
    EXPECT_EQ(stream.Read(buffer, 4, 3), bytesOfThreeQuads) << "Read counts bytes, not items";
    // Origin 2 counts from the end, so -4 lands on offset 6 wherever the read above stopped: the
    // kinds may differ there without upsetting what follows.
    EXPECT_EQ(stream.Seek(-4, 2), 0);
    EXPECT_EQ(stream.Read(buffer, 1, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // The read took exactly the bytes that were left, and the end is already reported; no further
    // read has to fail first.
    EXPECT_TRUE(stream.IsEOF());

    stream.Seek(0, 0);
    // The newline stays in the buffer and is counted: two digits and '\n' make 3.
    EXPECT_EQ(stream.ReadLine(buffer), 3u);
    EXPECT_STREQ(buffer, "01\n");
    EXPECT_EQ(stream.Tell(), 3u);
    EXPECT_EQ(stream.GetLength(), 10u) << "asked in the middle of a read";
    EXPECT_EQ(stream.Tell(), 3u) << "the length leaves the position alone";
    // The last line has no newline and ends with the data, 7 bytes on. The call after it returns
    // 0, which tells a reading loop to stop.
    EXPECT_EQ(stream.ReadLine(buffer), 7u);
    EXPECT_STREQ(buffer, "3456789");
    EXPECT_EQ(stream.ReadLine(buffer), 0u);
}

TEST(StreamTest, FileAndBufferedStreamAgree)
{
    TempDir dir;
    dir.WriteFile("ten.bin", "01\n3456789");
    File file;
    ASSERT_TRUE(file.OpenRead((dir / "ten.bin").c_str()));
    CheckTenByteStream(file, 8);

    BufferedStream buffered;
    EXPECT_EQ(buffered.Write("01\n3456789", 1, 10), 10u);
    // The shared checks begin by reading at the current position, so the stream has to stand at
    // offset 0, as a freshly opened file does.
    buffered.Seek(0, 0);
    CheckTenByteStream(buffered, 10);
}

TEST(StreamTest, FileRefusesTheWrongDirection)
{
    TempDir dir;
    char byte = 'x';
    File writer;
    ASSERT_TRUE(writer.OpenWrite((dir / "out.bin").c_str()));
    // The wrong direction answers 0 bytes and does no lasting harm: the write that follows still
    // goes through.
    EXPECT_EQ(writer.Read(&byte, 1, 1), 0u);
    EXPECT_EQ(writer.Write("abc", 1, 3), 3u);
    EXPECT_EQ(writer.GetLength(), 3u) << "bytes written but not yet flushed count";
    writer.Close();

    File reader;
    ASSERT_TRUE(reader.OpenRead((dir / "out.bin").c_str()));
    EXPECT_EQ(reader.Write("abc", 1, 3), 0u);
    // A missing file and a null path both answer false.
    EXPECT_FALSE(File().OpenRead((dir / "missing.bin").c_str()));
    EXPECT_FALSE(File().OpenRead(nullptr));
}

TEST(StreamTest, BufferedStreamGrowsAndOverwrites)
{
    BufferedStream stream;
    // Overwriting two bytes in the middle must leave the length at 10000; it changes only when a
    // write passes the end.
    std::string big(10000, 'a');
    EXPECT_EQ(stream.Write(big.data(), 1, static_cast<uint32_t>(big.size())), big.size());
    stream.Seek(2, 0);
    stream.Write("XY", 1, 2);
    EXPECT_EQ(stream.GetLength(), 10000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 5), "aaXYa");
    // A seek to before the start stops at 0. The position is unsigned, so -100 must not wrap round
    // to a huge offset.
    stream.Seek(-100, 0);
    EXPECT_EQ(stream.Tell(), 0u);
}

TEST(StreamTest, JoinPathNormalises)
{
    struct Case { const char* path; const char* prefix; const char* expected; };
    // Backslashes become slashes, and both path and prefix are lower-cased. A null prefix puts
    // nothing in front, and an empty path leaves the prefix alone.
    const Case cases[] = {
        {"GFX\\Items\\A.png", "resources/", "resources/gfx/items/a.png"},
        {"a/B", nullptr, "a/b"},
        {"", "Root/", "root/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(c.path, c.prefix), c.expected) << c.path;
    EXPECT_EQ(Joined(nullptr, "x"), "<null>");

    // With the flag off only the slashes change. It is global, so it has to be set back for the
    // tests that follow.
    ZIRK::Filesys::g_LowerCasePaths = false;
    EXPECT_EQ(Joined("A\\B", nullptr), "A/B");
    ZIRK::Filesys::g_LowerCasePaths = true;
}

TEST(StreamTest, CasePreservingRootKeepsItsSpelling)
{
    // The root is given with a backslash yet matches a path written with slashes. It shields only
    // its own part: "Save/File.DAT" below it is still lower-cased.
    ZIRK::Filesys::AddCasePreservingRoot("/Home/User\\My Games/");
    EXPECT_EQ(Joined("/Home/User/My Games/Save/File.DAT", nullptr), "/Home/User/My Games/save/file.dat");
    EXPECT_EQ(Joined("/Home/Other/File", nullptr), "/home/other/file");
    // Clearing the list also keeps this root from reaching later tests; the same folder is then
    // lower-cased like any other.
    ZIRK::Filesys::ClearCasePreservingRoots();
    EXPECT_EQ(Joined("/Home/User/My Games/X", nullptr), "/home/user/my games/x");
}

TEST(StreamTest, AbsolutePathsKeepTheSpellingOfTheirExistingFolders)
{
    TempDir dir;
    dir.WriteFile("Checkout Here/Build Dir/resources/gfx/a.png", "x");
    const std::string root = dir / "Checkout Here/Build Dir/";
    struct Case { std::string path; const char* prefix; std::string expected; };
    // An absolute path keeps its spelling as far as its folders exist on disk and is lower-cased
    // from there on. "Checkout Here" exists and "Missing" does not, so the fourth case ends in
    // "Checkout Here/missing/x". The second case shows that a root arriving as the prefix is
    // treated alike.
    const Case cases[] = {
        {root + "resources/GFX/Items/A.PNG", nullptr, root + "resources/gfx/items/a.png"},
        {"Resources\\Gfx\\A.png", root.c_str(), root + "resources/gfx/a.png"},
        {root, nullptr, root},
        {dir / "Checkout Here/Missing/X", nullptr, dir / "Checkout Here/missing/x"},
        {"/No Such Folder/X", nullptr, "/no such folder/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(c.path.c_str(), c.prefix), c.expected) << c.path;

    ZIRK::Filesys::FileManager manager;
    manager.SetResourceRoot((root + "resources/").c_str());
    // The file on disk is "gfx/a.png" under a root with capitals. On a case-sensitive file system
    // it is found only if the name is lower-cased and the root is not.
    EXPECT_TRUE(manager.Exists("GFX/A.png"));
}

TEST(StreamTest, FileLockFollowsFlockRules)
{
    TempDir dir;
    // A flock lock belongs to the open file, not to the process, so two separate opens of one file
    // can stand in each other's way.
    File first;
    File second;
    dir.WriteFile("lock.dat", "x");
    ASSERT_TRUE(first.OpenRead((dir / "lock.dat").c_str()));
    ASSERT_TRUE(second.OpenRead((dir / "lock.dat").c_str()));

    // Mode 3 joins the shared (1) and exclusive (2) requests, which flock does not accept
    // together. Clearing errno first proves that EINVAL comes from this call.
    errno = 0;
    EXPECT_EQ(ZIRK::Filesys::FileLock(first.GetDescriptor(), 3), -1);
    EXPECT_EQ(errno, EINVAL);

    EXPECT_EQ(ZIRK::Filesys::FileLock(first.GetDescriptor(), 2), 0);
    // 6 is exclusive (2) plus do-not-wait (4). Without the 4 this call would block for good, as
    // the lock is held by the same thread. 8 gives the lock up, after which the same request
    // succeeds.
    EXPECT_EQ(ZIRK::Filesys::FileLock(second.GetDescriptor(), 6), -1) << "an exclusive lock is held elsewhere";
    EXPECT_EQ(ZIRK::Filesys::FileLock(first.GetDescriptor(), 8), 0);
    EXPECT_EQ(ZIRK::Filesys::FileLock(second.GetDescriptor(), 6), 0);
    second.Unlock();
}

// Lends the tests the global save service, with a log and a temporary folder of their own.
// TearDown also runs after a failed assertion, so a test that forbids writing cannot pass that
// state on.
class SaveDataManagerTest : public ::testing::Test
{
protected:
    ZIRK::Filesys::SaveDataManager& Saves() { return ZIRK::Filesys::g_SaveDataManager; }
    void TearDown() override { Saves().SetWritable(true); }

    CapturedLog m_log;
    TempDir m_dir;
};

TEST_F(SaveDataManagerTest, OpenWriteCreatesEveryFolderLevel)
{
    std::unique_ptr<File> file(Saves().OpenWrite((m_dir / "a/b/c/data.bin").c_str()));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("hi", 1, 2), 2u);
    // Destroying the File closes it, so that buffered bytes are on disk before they are read back.
    file.reset();
    EXPECT_EQ(m_dir.ReadFile("a/b/c/data.bin"), "hi");
    // A folder that is already there counts as success, while removing a file that is gone does
    // not.
    EXPECT_TRUE(Saves().MakeDirectory((m_dir / "a").c_str()));
    EXPECT_TRUE(Saves().Remove((m_dir / "a/b/c/data.bin").c_str()));
    EXPECT_FALSE(Saves().Remove((m_dir / "a/b/c/data.bin").c_str()));
}

TEST_F(SaveDataManagerTest, MissingFilesGiveNullAndAnUnwritableServiceOnlyReads)
{
    // A missing file is an ordinary answer, null with nothing logged, so callers can probe for
    // saves.
    EXPECT_EQ(Saves().OpenRead((m_dir / "missing.dat").c_str()), nullptr);
    EXPECT_EQ(m_log.Text(), "");

    m_dir.WriteFile("present.dat", "x");
    // Turning writing off must stop both ways of writing, the opened file and the atomic write,
    // while reading goes on.
    Saves().SetWritable(false);
    std::unique_ptr<File> read(Saves().OpenRead((m_dir / "present.dat").c_str()));
    EXPECT_NE(read, nullptr);
    EXPECT_EQ(Saves().OpenWrite((m_dir / "new.dat").c_str()), nullptr);
    EXPECT_FALSE(Saves().WriteFileAtomically((m_dir / "new.dat").c_str(), "x", 1));
}

TEST_F(SaveDataManagerTest, UninitialisedServiceAssertsAndStillWorks)
{
    m_dir.WriteFile("present.dat", "x");
    Saves().Shutdown();
    std::unique_ptr<File> file(Saves().OpenRead((m_dir / "present.dat").c_str()));
    // The service is brought back up before anything is checked, because later tests share it.
    Saves().Init();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(m_log.Contains("[ASSERT] - SaveDataManager has not been initialized!\n"));
}

TEST_F(SaveDataManagerTest, AtomicWriteReplacesTheOldFileWhole)
{
    const std::string path = m_dir / "slot/save1.dat";
    // The "slot" folder does not exist yet; the write has to create it.
    ASSERT_TRUE(Saves().WriteFileAtomically(path.c_str(), "first", 5));
    ASSERT_TRUE(Saves().WriteFileAtomically(path.c_str(), "second", 6));
    EXPECT_EQ(m_dir.ReadFile("slot/save1.dat"), "second");
    struct stat info;
    EXPECT_NE(stat((path + ".tmp").c_str(), &info), 0) << "no temporary file is left behind";

    // A write that cannot complete (its temporary name is taken by a folder) leaves the old file whole.
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0700), 0);
    EXPECT_FALSE(Saves().WriteFileAtomically(path.c_str(), "third", 5));
    EXPECT_EQ(m_dir.ReadFile("slot/save1.dat"), "second");
}

TEST_F(SaveDataManagerTest, BadFileIsKeptBeside)
{
    m_dir.WriteFile("broken.dat", "garbage");
    EXPECT_TRUE(Saves().KeepBadFile((m_dir / "broken.dat").c_str()));
    EXPECT_EQ(m_dir.ReadFile("broken.dat.bad"), "garbage");
    // A second call for the same path is refused, so a caller must not expect success twice.
    EXPECT_FALSE(Saves().KeepBadFile((m_dir / "broken.dat").c_str()));
}

TEST_F(SaveDataManagerTest, StaleTemporaryFilesAreRemovedOnlyUnderANamedFolder)
{
    m_dir.WriteFile("save1.dat.tmp", "x");
    // The pattern's own folder is absolute, so any folder put before it still reaches the file.
    const std::string pattern = m_dir / "save#.dat";
    // The "#" stands for the slot number, so the pattern covers "save1.dat", and the file removed
    // is that name with ".tmp" added.
    const char* const names[] = {pattern.c_str()};
    // A null or empty folder must remove nothing, even though the pattern alone would lead to the
    // file.
    EXPECT_EQ(Saves().RemoveStaleTemporaryFiles(nullptr, names, 1), 0u);
    EXPECT_EQ(Saves().RemoveStaleTemporaryFiles("", names, 1), 0u);
    EXPECT_EQ(m_dir.ReadFile("save1.dat.tmp"), "x");
    EXPECT_EQ(Saves().RemoveStaleTemporaryFiles("/", names, 1), 1u);
    EXPECT_EQ(m_dir.ReadFile("save1.dat.tmp"), "");
}

TEST_F(SaveDataManagerTest, ListDirectoryReportsFilesAndFolders)
{
    // Starting at 99 shows that the count is set to 0 even when the listing fails.
    uint32_t count = 99;
    EXPECT_EQ(ZIRK::Filesys::ListDirectory((m_dir / "missing").c_str(), count), nullptr);
    EXPECT_EQ(count, 0u);

    // Writing a file creates its folder, and removing the file leaves that folder empty. An empty
    // folder gives a non-null list with count 0, so the pointer, not the count, tells it from a
    // missing one.
    m_dir.WriteFile("empty/.keep", "");
    std::remove((m_dir / "empty/.keep").c_str());
    ZIRK::Filesys::DirectoryEntry* entries = ZIRK::Filesys::ListDirectory((m_dir / "empty").c_str(), count);
    EXPECT_NE(entries, nullptr);
    EXPECT_EQ(count, 0u);
    ZIRK::Filesys::FreeDirectoryListing(entries, count);

    for (int i = 0; i < 20; ++i)
        m_dir.WriteFile("tree/file" + std::to_string(i), "x");
    m_dir.WriteFile("tree/sub/inner", "x");
    entries = ZIRK::Filesys::ListDirectory((m_dir / "tree").c_str(), count);
    // Twenty files and one folder make 21: "." and ".." are left out, and "inner" is not counted
    // because the listing does not go down into "sub".
    ASSERT_EQ(count, 21u);
    int folders = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (entries[i].type == ZIRK::Filesys::DirectoryEntry::TYPE_DIRECTORY)
        {
            ++folders;
            EXPECT_STREQ(entries[i].name, "sub");
        }
    EXPECT_EQ(folders, 1);
    ZIRK::Filesys::FreeDirectoryListing(entries, count);
}

} // namespace
