/*
 * Exercises the platform layer against the real operating system: clock, profile folder, file
 * attributes, process ids, fatal signals, message boxes and power calls. Several tests alter state
 * that belongs to the whole process or the disk, such as the installed clock, HOME and folder
 * permissions, and put it back before they end so that other tests are not affected. Log output is
 * checked through a CapturedLog created before the calls under test.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "CapturedLog.h"
#include "Platform/Clock.h"
#include "Platform/CrashSignals.h"
#include "Platform/Dialogs.h"
#include "Platform/Files.h"
#include "Platform/Power.h"
#include "Platform/Process.h"
#include "TempDir.h"

namespace {

namespace Platform = ZIRK::Platform;

// Resumes one character after each match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(PlatformClockTest, MillisecondsNeverGoBackAndAdvanceAcrossASleep)
{
    uint32_t previous = Platform::GetMilliseconds();
    for (int i = 0; i < 10000; ++i)
    {
        const uint32_t now = Platform::GetMilliseconds();
        // The subtraction is unsigned, so a clock that steps back by 1 gives 4294967295 and fails,
        // while a counter that wraps past its 32-bit limit still gives a small difference.
        ASSERT_LT(now - previous, 1000u);
        previous = now;
    }
    const uint32_t before = Platform::GetMilliseconds();
    Platform::SleepMilliseconds(20);
    const uint32_t elapsed = Platform::GetMilliseconds() - before;
    EXPECT_GE(elapsed, 20u);
    // A sleep may overrun on a busy machine, so the upper bound is loose and only catches a wrong
    // unit or a broken clock.
    EXPECT_LT(elapsed, 5000u);
}

// Returns a constant, so a reading that changes cannot have come from this clock.
uint32_t FakeClock()
{
    return 123456u;
}

TEST(PlatformClockTest, AnInstalledClockReplacesTheRealOneUntilRemoved)
{
    Platform::SetMillisecondClock(FakeClock);
    EXPECT_EQ(Platform::GetMilliseconds(), 123456u);
    // The installed clock outlives the test, so it has to be removed here. The check above is an
    // EXPECT, which lets the test reach this line even when it fails.
    Platform::SetMillisecondClock(nullptr);
    const uint32_t before = Platform::GetMilliseconds();
    Platform::SleepMilliseconds(2);
    EXPECT_NE(Platform::GetMilliseconds(), before);
}

// Saves HOME on construction and restores it on destruction, which also covers a test that leaves
// early through a failed ASSERT.
class HomeVariable
{
public:
    HomeVariable()
    {
        // The text is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* home = std::getenv("HOME"))
            m_saved = home;
    }
    ~HomeVariable()
    {
        if (m_saved)
            setenv("HOME", m_saved->c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    // Empty when HOME was not set at all, which differs from HOME being set to an empty string;
    // the destructor unsets the variable only in the first case.
    std::optional<std::string> m_saved;
};

TEST(PlatformFilesTest, ProfileDirectoryIsHome)
{
    HomeVariable restore;
    char buffer[256];
    setenv("HOME", "/home/player", 1);
    ASSERT_TRUE(Platform::GetUserProfileDirectory(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "/home/player");

    // Trailing slashes are dropped, however many there are, so callers can append a path with a
    // single separator.
    setenv("HOME", "/home/player//", 1);
    ASSERT_TRUE(Platform::GetUserProfileDirectory(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "/home/player");

    // "/home/player" needs 13 bytes with its terminator. The call fails in 8 and leaves an empty
    // string, not a cut-off path.
    char small[8];
    EXPECT_FALSE(Platform::GetUserProfileDirectory(small, sizeof(small)));
    EXPECT_STREQ(small, "");

    setenv("HOME", "", 1);
    EXPECT_FALSE(Platform::GetUserProfileDirectory(buffer, sizeof(buffer)));
    unsetenv("HOME");
    EXPECT_FALSE(Platform::GetUserProfileDirectory(buffer, sizeof(buffer)));
}

TEST(PlatformFilesTest, CreateDirectoryMakesOneLevel)
{
    TempDir dir;
    // The second call finds the directory already there and still succeeds. A missing parent is
    // not created, and a plain file that holds the name counts as failure.
    EXPECT_TRUE(Platform::CreateDirectory((dir / "one").c_str()));
    EXPECT_TRUE(Platform::CreateDirectory((dir / "one").c_str()));
    EXPECT_FALSE(Platform::CreateDirectory((dir / "missing/two").c_str()));
    dir.WriteFile("file", "x");
    EXPECT_FALSE(Platform::CreateDirectory((dir / "file").c_str()));
    EXPECT_TRUE(Platform::GetFileAttributes((dir / "one").c_str()).isDirectory);
}

TEST(PlatformFilesTest, AttributesOfATree)
{
    TempDir dir;
    dir.WriteFile("plain.txt", "x");
    dir.WriteFile("locked.txt", "x");
    dir.WriteFile("sealed/inner.txt", "x");
    // Permissions change only after the files are written, because a folder with mode 0555 refuses
    // new entries to an ordinary user.
    chmod((dir / "locked.txt").c_str(), 0444);
    chmod((dir / "sealed").c_str(), 0555);

    // Read-only describes the entry itself and not its parent: inner.txt is writable although the
    // folder around it is sealed. The empty name stands for the temporary directory.
    struct Case
    {
        const char* name;
        bool exists, isDirectory, isReadOnly;
    } cases[] = {
        {"missing", false, false, false},     {"plain.txt", true, false, false}, {"locked.txt", true, false, true},
        {"sealed", true, true, true},         {"sealed/inner.txt", true, false, false},
        {"", true, true, false},
    };
    for (const Case& c : cases)
    {
        const Platform::FileAttributes attributes = Platform::GetFileAttributes((dir / c.name).c_str());
        EXPECT_EQ(attributes.exists, c.exists) << c.name;
        EXPECT_EQ(attributes.isDirectory, c.isDirectory) << c.name;
        EXPECT_EQ(attributes.isReadOnly, c.isReadOnly) << c.name;
    }
    // Entries can be deleted only from a writable folder, so the mode is restored before dir is
    // destroyed.
    chmod((dir / "sealed").c_str(), 0755);
}

TEST(PlatformFilesTest, SyncFolderOfFlushesTheFolderThatHoldsAPath)
{
    TempDir dir;
    dir.WriteFile("sub/file.dat", "x");
    EXPECT_TRUE(ZIRK::Platform::SyncFolderOf((dir / "sub/file.dat").c_str()));
    // Only the folder has to exist, not the file named in the path. A bare name without a folder
    // part works as well, while a missing folder and a null path fail.
    EXPECT_TRUE(ZIRK::Platform::SyncFolderOf((dir / "sub/not yet written").c_str()));
    EXPECT_TRUE(ZIRK::Platform::SyncFolderOf("relative-name"));
    EXPECT_FALSE(ZIRK::Platform::SyncFolderOf((dir / "missing/file.dat").c_str()));
    EXPECT_FALSE(ZIRK::Platform::SyncFolderOf(nullptr));
}

TEST(PlatformProcessTest, IdsNameTheProcessAndEachThread)
{
    EXPECT_EQ(Platform::GetCurrentProcessId(), static_cast<long>(getpid()));
    // On Linux the main thread's id equals the process id, so this holds only while the test runs
    // on the main thread.
    EXPECT_EQ(Platform::GetCurrentThreadId(), Platform::GetCurrentProcessId());
    long other = 0;
    // The join makes the other thread's write visible before it is read, and the initial 0 would
    // show that nothing was stored.
    std::thread([&] { other = Platform::GetCurrentThreadId(); }).join();
    EXPECT_NE(other, 0);
    EXPECT_NE(other, Platform::GetCurrentThreadId());
}

TEST(PlatformProcessTest, SystemTimeIsUtc)
{
    // The two clocks are read one after the other, so a second may tick over in between. An
    // attempt counts only if the time is the same before and after; otherwise it is repeated, up
    // to three times.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const time_t now = std::time(nullptr);
        const Platform::SystemTime time = Platform::GetSystemTime();
        if (std::time(nullptr) != now)
            continue;
        std::tm utc;
        gmtime_r(&now, &utc);
        // The C library counts years from 1900 and months from 0, hence the offsets; the weekday
        // is compared as is, with Sunday as 0.
        EXPECT_EQ(time.year, utc.tm_year + 1900);
        EXPECT_EQ(time.month, utc.tm_mon + 1);
        EXPECT_EQ(time.day, utc.tm_mday);
        EXPECT_EQ(time.dayOfWeek, utc.tm_wday);
        EXPECT_EQ(time.hour, utc.tm_hour);
        EXPECT_EQ(time.minute, utc.tm_min);
        EXPECT_EQ(time.second, utc.tm_sec);
        EXPECT_LT(time.milliseconds, 1000);
        return;
    }
    FAIL() << "the clock kept crossing a second boundary";
}

// Runs inside a signal handler, so it calls write directly and avoids buffered output and
// allocation, which may be in an unusable state at the time of a fault.
void NameTheFault(const Platform::FaultInfo* fault)
{
    const char* name = Platform::GetSignalName(fault->signal);
    if (write(STDERR_FILENO, name, std::strlen(name)) < 0)
        return;
}

// The handler runs on the fault, and the signal's own action then ends the process.
TEST(PlatformCrashTest, AFatalSignalReachesTheHandlerThenEndsTheProcess)
{
    // This style starts the test program afresh for the child instead of continuing from a bare
    // fork, which matters in a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reaches _Exit(0) if the handler cannot be installed or the signal does not end the
    // process. Either way it was not killed by SIGABRT, and the test fails.
    EXPECT_EXIT(
        {
            if (Platform::InstallFatalSignalHandler(&NameTheFault))
                raise(SIGABRT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "SIGABRT");
}

TEST(PlatformDialogTest, MessageBoxGoesToStderrAndTheLog)
{
    CapturedLog log;
    ::testing::internal::CaptureStderr();
    // The percent signs must come out unchanged, which shows that the text is passed on as data
    // and not used as a format string. The title is the second argument but is printed first.
    Platform::ShowMessageBox("Save data path /tmp/%s%n is not a writable directory!", "Error");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Error: Save data path /tmp/%s%n is not a writable directory!\n");
    EXPECT_TRUE(log.Contains("[ERROR] - Error: Save data path /tmp/%s%n is not a writable directory!\n"));
}

TEST(PlatformPowerTest, StandInsLogOnce)
{
    CapturedLog log;
    // Switching on and off, or beginning and ending a period, makes two calls per feature but may
    // leave just one log line for each.
    Platform::SetSleepPrevention(true);
    Platform::SetSleepPrevention(false);
    Platform::BeginTimerPeriod(Platform::GetMinimumTimerPeriod());
    Platform::EndTimerPeriod(Platform::GetMinimumTimerPeriod());
    const std::string text = log.Text();
    EXPECT_EQ(CountOf(text, "Sleep prevention"), 1u);
    EXPECT_EQ(CountOf(text, "Timer resolution"), 1u);
}

} // namespace
