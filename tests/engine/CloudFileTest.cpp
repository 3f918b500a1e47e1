/*
 * Drives a buffered cloud file through open, read, seek, write and close against a remote storage
 * that keeps its files in a "cloud" folder below a temporary save folder. The fixture starts the
 * storage on that folder, and tests plant or inspect stored files directly on disk, so a fault in
 * reading cannot hide one in writing. Client availability and the storage object are shared by the
 * whole process, so the fixture resets both around each test. The path length test at the end uses
 * storage objects of its own instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ArchiveTestSupport.h"
#include "CapturedLog.h"
#include "Filesys/CloudFile.h"
#include "Platform/RemoteStorage.h"
#include "TempDir.h"

namespace {

using ZIRK::Platform::g_RemoteStorage;
using ZIRK::Platform::GetRemoteStorage;
using ZIRK::Platform::SetRemoteStorageAvailable;

class CloudFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetRemoteStorageAvailable(true);
        ASSERT_TRUE(g_RemoteStorage.Init(m_dir.Path().c_str()));
    }
    void TearDown() override
    {
        // Runs a second time after the test that shuts the storage down itself, so Shutdown has to
        // accept being repeated.
        g_RemoteStorage.Shutdown();
        // Stops a test that leaves with the client switched off from passing that state on to the
        // next one.
        SetRemoteStorageAvailable(true);
    }

    std::string Cloud(const std::string& name) const { return m_dir.ReadFile("cloud/" + name); }
    void PutCloud(const std::string& name, const std::string& data) const { m_dir.WriteFile("cloud/" + name, data); }

    TempDir m_dir;
};

TEST_F(CloudFileTest, WritesGrowTheBufferAndCloseStoresEverything)
{
    CapturedLog log;
    {
        CloudFile file;
        ASSERT_TRUE(file.OpenWrite("slot1.dat", 16));
        EXPECT_EQ(file.Write("0123456789", 1, 10), 10u);
        // Ten of the 16 bytes are used, so ten more do not fit. The buffer grows by the size of
        // this write, 16 + 10 = 26, rather than to the 20 needed. The result counts bytes, not
        // items: 5 x 2 gives 10.
        EXPECT_EQ(file.Write("abcdefghij", 5, 2), 10u);
        EXPECT_EQ(file.GetLength(), 20u);
        char byte = 0;
        // A file opened for writing gives nothing to a read.
        EXPECT_EQ(file.Read(&byte, 1, 1), 0u);
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    // The stored file has the 20 bytes written, not the 26 of the buffer.
    EXPECT_EQ(Cloud("slot1.dat"), "0123456789abcdefghij");
    const std::string text = log.Text();
    const std::string warning = "CloudFile::Write() exceeds buffer size, expanding buffer size. Previous Buffer "
                                "Size = 16, New Buffer Size = 26\n";
    const size_t first = text.find(warning);
    EXPECT_NE(first, std::string::npos) << text;
    // Searching from one past the first match skips that match, so any hit would be a second
    // warning.
    EXPECT_EQ(text.find("CloudFile::Write()", first + 1), std::string::npos) << text;
}

TEST_F(CloudFileTest, ReadsWholeFileAndSeeksWithinIt)
{
    PutCloud("ten.dat", "0123456789");
    CloudFile file;
    ASSERT_TRUE(file.OpenRead("ten.dat"));
    EXPECT_EQ(file.GetLength(), 10u);
    char bytes[12];
    // Asks for 12 bytes where 10 exist. The result is the 10 bytes copied, not the two whole items
    // that fread would report.
    EXPECT_EQ(file.Read(bytes, 4, 3), 10u);
    EXPECT_TRUE(file.IsEOF());
    EXPECT_EQ(file.Write("x", 1, 1), 0u);

    // The rows depend on their order, because whence 1 counts from where the row before ended: 3,
    // then 0, then 0 + 4 = 4, then 4 - 9 held at 0. Relative seeks and seeks from the end stop at
    // 0 and 10, but a seek from the start may go past the end, as 100 does. The unknown whence 9
    // leaves the position at 0, where the previous row put it.
    const struct
    {
        int32_t offset;
        int whence;
        uint32_t position;
    } seeks[] = {
        {3, 0, 3},  {-7, 0, 0},  {4, 1, 4},  {-9, 1, 0}, {50, 1, 10},
        {-4, 2, 6}, {5, 2, 10},  {-11, 2, 0}, {2, 9, 0}, {100, 0, 100},
    };
    for (const auto& seek : seeks)
    {
        SCOPED_TRACE(seek.position);
        const int result = file.Seek(seek.offset, seek.whence);
        EXPECT_EQ(file.Tell(), seek.position);
        EXPECT_EQ(file.IsEOF(), seek.position >= 10);
        // Seek reports whether the new position is at or past the end, not whether the seek
        // worked.
        EXPECT_EQ(result, seek.position >= 10 ? 1 : 0);
    }
    // The last row left the position at 100, far behind the data.
    EXPECT_EQ(file.Read(bytes, 1, 1), 0u);

    file.Seek(-4, 2);
    EXPECT_EQ(file.Read(bytes, 1, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_TRUE(file.IsEOF());
}

TEST_F(CloudFileTest, ReadLineStopsBehindEachNewline)
{
    PutCloud("lines.dat", "ab\ncd");
    CloudFile file;
    ASSERT_TRUE(file.OpenRead("lines.dat"));
    char line[ZIRK::Filesys::StreamBase::kLineBufferSize];
    // The count includes the newline, while the last line ends with the data and has none.
    EXPECT_EQ(file.ReadLine(line), 3u);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(file.Tell(), 3u);
    EXPECT_EQ(file.ReadLine(line), 2u);
    EXPECT_STREQ(line, "cd");
    EXPECT_TRUE(file.IsEOF());
}

TEST_F(CloudFileTest, EveryOpenFailsWithoutAClient)
{
    PutCloud("there.dat", "data");
    CloudFile file;
    SetRemoteStorageAvailable(false);
    EXPECT_EQ(GetRemoteStorage(), nullptr);
    EXPECT_FALSE(file.OpenRead("there.dat"));
    EXPECT_FALSE(file.OpenWrite("new.dat", 64));
    EXPECT_FALSE(file.IsOpen());

    SetRemoteStorageAvailable(true);
    // Now the client is there but the storage has been shut down, which must fail the open just
    // the same.
    g_RemoteStorage.Shutdown();
    EXPECT_FALSE(file.OpenRead("there.dat"));
}

TEST_F(CloudFileTest, MissingEmptyOrOutsideFilesDoNotOpen)
{
    PutCloud("empty.dat", "");
    m_dir.WriteFile("outside.dat", "secret");
    CloudFile file;
    EXPECT_FALSE(file.OpenRead("absent.dat"));
    // A stored file without any bytes is treated like an absent one.
    EXPECT_FALSE(file.OpenRead("empty.dat"));
    EXPECT_FALSE(file.OpenRead("../outside.dat"));
    EXPECT_FALSE(g_RemoteStorage.FileWrite("../escape.dat", "x", 1));
    // The place where "cloud/../escape.dat" would land.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "escape.dat"));
}

TEST_F(CloudFileTest, WriteAfterSeekingPastTheEndFillsTheGapWithZeros)
{
    {
        // Never closed by hand: leaving the scope has to store the data.
        CloudFile file;
        ASSERT_TRUE(file.OpenWrite("gap.dat", 16));
        file.Seek(100, 0);
        EXPECT_EQ(file.Write("tail", 1, 4), 4u);
        EXPECT_EQ(file.GetLength(), 104u);
    }
    EXPECT_EQ(Cloud("gap.dat"), std::string(100, '\0') + "tail");
}

TEST_F(CloudFileTest, WriteBeyondTheSizeLimitIsRefused)
{
    CapturedLog log;
    CloudFile file;
    ASSERT_TRUE(file.OpenWrite("huge.dat", 16));
    const char small[4] = {};
    // 2^20 x 2^12 is 2^32, which becomes 0 in 32-bit arithmetic and would then pass for an empty
    // write. The refusal must also come before any copying, since only four bytes stand behind the
    // pointer.
    EXPECT_EQ(file.Write(small, 1u << 20, 1u << 12), 0u);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_TRUE(log.Contains("CloudFile::Write() exeeds max buffer size limits! Current Buffer Size = 16"));
}

// A save folder whose storage folder fills the path buffer but for its end mark, and one a
// character longer: the first is taken, the second refused rather than cut short.
TEST(RemoteStorageTest, TheStorageFolderPathMustFitItsBuffer)
{
    using ZIRK::Platform::RemoteStorage;
    TempDir dir;
    constexpr size_t kFolderLength = sizeof("cloud/") - 1;
    for (size_t length : {size_t{RemoteStorage::kMaxPathLength} - 1, size_t{RemoteStorage::kMaxPathLength}})
    {
        std::string save = dir.Path() + "/" + std::to_string(length) + "/";
        // Common file systems limit a single name to 255 characters, so the length is made up of
        // nested folders. Each pass uses 201 characters and runs only with more than 250 left,
        // which leaves at least 50 for the last folder.
        while (length - kFolderLength - save.size() > 250)
            save += std::string(200, 'a') + "/";
        // The last name takes up what remains except its slash, so that the save path plus
        // "cloud/" is exactly the wanted length.
        save += std::string(length - kFolderLength - save.size() - 1, 'b') + "/";
        ASSERT_TRUE(std::filesystem::create_directories(save));
        RemoteStorage storage;
        EXPECT_EQ(storage.Init(save.c_str()), length < RemoteStorage::kMaxPathLength) << length;
    }
}

} // namespace
