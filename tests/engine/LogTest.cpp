/*
 * Writes through the global log into files of a temporary directory and compares their exact
 * contents. The tests cover line prefixes, the level mask, the size limit, reopening with or
 * without the old contents, and shutdown. The log also depends on the save data manager: opened
 * while that service is down, it holds lines in memory and moves them to the file once the service
 * runs. Both objects are global, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "Filesys/SaveDataManager.h"
#include "System/Log.h"
#include "TempDir.h"

namespace {

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Closes a log left open earlier, then makes sure the save service runs, so that a test
        // starts unbuffered unless it stops the service itself.
        ShutdownLog();
        ZIRK::Filesys::g_SaveDataManager.Init();
    }
    void TearDown() override
    {
        ShutdownLog();
        ZIRK::Filesys::g_SaveDataManager.Init();
    }
    void OpenLog(uint32_t mask)
    {
        // The last argument drops old contents, so a second OpenLog in the same test starts from
        // an empty file.
        g_LogFile.Open((m_dir / "log.txt").c_str(), mask, false);
    }
    std::string Contents() const { return m_dir.ReadFile("log.txt"); }

    TempDir m_dir;
};

TEST_F(LogTest, PrefixesOnlyAtLineStart)
{
    OpenLog(LogFile::kAllLevels);
    Log(LOG_INFO, "first\n");
    // With no newline the line stays open, so "b" joins it without a prefix of its own and the
    // result is "[WARN] - ab".
    Log(LOG_WARN, "a");
    Log(LOG_INFO, "b\n");
    Log(5, "five\n");
    // One call gets one prefix, even when its text holds a newline in the middle.
    Log(LOG_ERROR, "two\nlines\n");
    Log(LOG_ASSERT, "%s %d\n", "fmt", 42);
    EXPECT_EQ(Contents(),
              "[INFO] - first\n"
              "[WARN] - ab\n"
              "[WARN] - five\n"
              "[ERROR] - two\nlines\n"
              "[ASSERT] - fmt 42\n");
}

TEST_F(LogTest, LevelMaskFiltersLevels)
{
    // Each level has the bit 1 << level, so this mask lets only warnings and errors through.
    OpenLog((1u << LOG_WARN) | (1u << LOG_ERROR));
    Log(LOG_INFO, "info\n");
    Log(LOG_WARN, "warn\n");
    Log(LOG_ERROR, "error\n");
    Log(LOG_ASSERT, "assert\n");
    EXPECT_EQ(Contents(), "[WARN] - warn\n[ERROR] - error\n");

    OpenLog(0);
    Log(LOG_ERROR, "nothing\n");
    EXPECT_EQ(Contents(), "");
}

TEST_F(LogTest, BufferedLinesMoveIntoTheFileWhenTheSaveServiceStarts)
{
    ZIRK::Filesys::g_SaveDataManager.Shutdown();
    OpenLog(LogFile::kAllLevels);
    EXPECT_TRUE(g_LogFile.IsBuffering());
    Log(LOG_INFO, "early one\n");
    Log(LOG_WARN, "early two\n");
    // A line written a byte at a time is buffered whole.
    Log(LOG_ERROR, "p");
    Log(LOG_ERROR, "q");
    Log(LOG_ERROR, "\n");
    EXPECT_EQ(Contents(), "");

    ZIRK::Filesys::g_SaveDataManager.Init();
    Log(LOG_INFO, "after\n");
    EXPECT_FALSE(g_LogFile.IsBuffering());
    EXPECT_EQ(Contents(), "[INFO] - early one\n[WARN] - early two\n[ERROR] - pq\n[INFO] - after\n");
}

TEST_F(LogTest, AnOpenFileOutlivesTheSaveService)
{
    // Here the file is opened while the service runs, and stopping the service later does not send
    // the log back to buffering.
    OpenLog(LogFile::kAllLevels);
    Log(LOG_INFO, "before\n");
    ZIRK::Filesys::g_SaveDataManager.Shutdown();
    Log(LOG_INFO, "after\n");
    EXPECT_FALSE(g_LogFile.IsBuffering());
    EXPECT_EQ(Contents(), "[INFO] - before\n[INFO] - after\n");
}

// A line left unfinished ends with its file: a fresh file starts with a prefix, while a
// reopening that keeps the contents goes on with the same line.
TEST_F(LogTest, AnUnfinishedLineEndsWithItsFileUnlessTheContentsAreKept)
{
    struct Case
    {
        bool KeepContents;
        const char* Expected;
    };
    // Without the contents the warning starts a line of its own. With them it continues the info
    // line, so the first prefix stands and WARN does not appear.
    const Case cases[] = {{false, "[WARN] - next\n"}, {true, "[INFO] - unfinished next\n"}};
    for (const Case& c : cases)
    {
        OpenLog(LogFile::kAllLevels);
        Log(LOG_INFO, "unfinished");
        g_LogFile.Open((m_dir / "next.txt").c_str(), LogFile::kAllLevels, c.KeepContents);
        Log(LOG_WARN, "%s", c.KeepContents ? " next\n" : "next\n");
        EXPECT_EQ(m_dir.ReadFile("next.txt"), c.Expected) << "keeping the contents: " << c.KeepContents;
    }
}

TEST_F(LogTest, ReopenKeepingContentsCopiesTheLog)
{
    OpenLog(LogFile::kAllLevels);
    Log(LOG_INFO, "kept\n");
    g_LogFile.Open((m_dir / "copy.txt").c_str(), g_LogFile.GetLevelMask(), true);
    Log(LOG_INFO, "more\n");
    EXPECT_EQ(m_dir.ReadFile("copy.txt"), "[INFO] - kept\n[INFO] - more\n");
}

TEST_F(LogTest, OverlongTextIsCut)
{
    OpenLog(LogFile::kAllLevels);
    const std::string big(20000, 'x');
    Log(LOG_INFO, "%s", big.c_str());
    const std::string text = Contents();
    // The limit includes the prefix: 9 characters of "[INFO] - " leave room for 10230 of the 20000
    // x's.
    EXPECT_EQ(text.size(), 10239u);
    EXPECT_EQ(text.rfind("[INFO] - ", 0), 0u);
    Log(LOG_INFO, "\n");
}

TEST_F(LogTest, NothingReachesTheFileAfterShutdown)
{
    OpenLog(LogFile::kAllLevels);
    Log(LOG_INFO, "before\n");
    ShutdownLog();
    Log(LOG_INFO, "after\n");
    EXPECT_EQ(Contents(), "[INFO] - before\n");
}

} // namespace
