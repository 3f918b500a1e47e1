/*
 * Checks the crash handler first in pieces (dump name, file name clean-up, local time) and then as
 * a whole, with a real fault in a forked child. The child opens a log, installs the handler and
 * crashes; the parent waits a limited time, looks at how the child ended and then reads the dump
 * and the log copy from a temporary folder. The child's process id ties the two together, since it
 * is part of the dump's name.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Filesys/SaveDataManager.h"
#include "System/Log.h"
#include "TempDir.h"
#include "app/CrashHandler.h"

namespace {

// Built with the address sanitizer, which keeps the faults it reports.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(CrashHandlerTest, DumpNameCarriesTimeProcessAndThread)
{
    ZIRK::Platform::SystemTime time;
    time.year = 2024;
    time.month = 3;
    time.day = 5;
    time.hour = 7;
    time.minute = 8;
    time.second = 9;
    char name[128];
    ASSERT_TRUE(FormatCrashDumpName(name, sizeof(name), "C:/Saves/", time, 1234, 5678));
    EXPECT_STREQ(name, "C:/Saves/vemorv1.06.J168-20240305-070809-1234-5678.dmp");
    // A folder spelt with characters the name part may not hold is kept as it is.
    ASSERT_TRUE(FormatCrashDumpName(name, sizeof(name), "/home/o'neil:x/", time, 1, 2));
    EXPECT_STREQ(name, "/home/o'neil:x/vemorv1.06.J168-20240305-070809-1-2.dmp");
    // The folder takes 22 characters and the name 39, so 40 bytes cannot hold them and the
    // formatter has to answer false.
    EXPECT_FALSE(FormatCrashDumpName(name, 40, "/a/rather/long/folder/", time, 1, 2));
}

TEST(CrashHandlerTest, SanitizeRemovesQuotingAndWildcardsButKeepsTheDriveColon)
{
    // A colon stays only as the second character, where a drive letter precedes it: the later one
    // in the first row goes, and so does the leading one of ":start".
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:/dumps/a:b.dmp", "C:/dumps/ab.dmp"},
        {"x\"y%z'w*v?u`t.dmp", "xyzwvut.dmp"},
        {":start", "start"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        char text[64];
        // The clean-up edits the text in place, so each literal is first copied to a writable
        // buffer.
        std::snprintf(text, sizeof(text), "%s", c.in);
        SanitizeFileName(text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
}

TEST(CrashHandlerTest, SignalSafeLocalTimeMatchesTheLibrary)
{
    InstallCrashHandler("", "");
    const ZIRK::Platform::SystemTime local = ZIRK::Platform::GetLocalTimeSignalSafe();
    const time_t now = time(nullptr);
    std::tm expected;
    localtime_r(&now, &expected);
    std::tm fields = {};
    // std::tm counts years from 1900 and months from 0, so March 2024 goes in as 124 and 2.
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    // timegm reads the local fields as if they were UTC and so lands off by the zone's offset: at
    // two hours east it gives now + 7200, and taking off tm_gmtoff and now leaves 0. The two
    // seconds allowed cover the clock moving on between the two reads.
    EXPECT_LE(std::abs(static_cast<long>(timegm(&fields) - expected.tm_gmtoff - now)), 2L);
    EXPECT_EQ(local.dayOfWeek, expected.tm_wday);
    // Later tests in this process get the default action for both signals again.
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGABRT, SIG_DFL);
}

enum class CrashKind { InsideLog, Abort };

// A child process opens a real log, installs the handler and faults; the parent bounds the
// wait, so a handler that deadlocks fails the test instead of hanging it.
struct CrashCase
{
    CrashKind kind;
    int signal;
    const char* signalName;
};

class CrashChildTest : public ::testing::TestWithParam<CrashCase>
{
};

[[noreturn]] void CrashChild(const std::string& folder, CrashKind kind)
{
    // What the child says on standard error (a sanitizer's report) is kept for the parent.
    const int errors = open((folder + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errors >= 0)
        dup2(errors, 2);
    const std::string logPath = folder + "log.txt";
    ZIRK::Filesys::g_SaveDataManager.Init();
    g_LogFile.Open(logPath.c_str(), LogFile::kAllLevels, false);
    // Written before the handler is installed, this line lets the parent see that the log copy
    // holds what came before the fault.
    Log(LOG_INFO, "before the fault\n");
    InstallCrashHandler(folder.c_str(), logPath.c_str());
    if (kind == CrashKind::InsideLog)
    {
        // Faults while formatting, with the log's lock held.
        const char* invalid = reinterpret_cast<const char*>(static_cast<uintptr_t>(16));
        // Formatting %s reads from address 16, which is not mapped, so the fault comes from within
        // the log call itself.
        Log(LOG_INFO, "%s\n", invalid);
    }
    else
    {
        std::abort();
    }
    // Reached only when the fault did not end the child. _exit skips the exit handlers inherited
    // from the parent, and a normal exit fails the parent's checks.
    _exit(3);
}

TEST_P(CrashChildTest, LeavesDumpAndLogCopyAndEndsBySignal)
{
    const CrashCase& c = GetParam();
    TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        CrashChild(dir.Path(), c.kind);

    int status = 0;
    pid_t done = 0;
    // waitpid with WNOHANG gives 0 while the child still runs, so this polls up to 1000 times, 10
    // ms apart.
    for (int waited = 0; waited < 1000 && done == 0; ++waited)
    {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            usleep(10000);
    }
    if (done == 0)
    {
        // The killed child still has to be waited for, or it would stay behind as a zombie.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the crash handler did not finish within ten seconds";
    }
    // The sanitizer reports the faults it keeps first and then ends the process itself; the
    // dump follows its report.
    const bool sanitizerReports = kSanitized && c.signal == SIGSEGV;
    if (sanitizerReports)
    {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
        EXPECT_NE(dir.ReadFile("stderr.txt").find("AddressSanitizer: SEGV"), std::string::npos)
            << dir.ReadFile("stderr.txt");
    }
    else
    {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
    }

    // The child runs on its main thread, whose thread id equals the process id, so the same number
    // stands in both places of the name.
    const std::string id = std::to_string(child);
    const std::regex pattern("vemorv1\\.06\\.J168-\\d{8}-\\d{6}-" + id + "-" + id + "\\.dmp");
    std::string dumpName;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (std::regex_match(entry.path().filename().string(), pattern))
            dumpName = entry.path().filename().string();
    ASSERT_FALSE(dumpName.empty());

    const std::string dump = dir.ReadFile(dumpName);
    if (!sanitizerReports)
    {
        EXPECT_NE(dump.find("Signal: " + std::to_string(c.signal) + " (" + c.signalName + ")"), std::string::npos);
    }
    EXPECT_NE(dump.find("Process: " + id + "\nThread: " + id + "\n"), std::string::npos);
    const size_t backtrace = dump.find("Backtrace:\n");
    ASSERT_NE(backtrace, std::string::npos);
    // The heading is 11 characters long, so at least two more must follow it.
    EXPECT_GT(dump.size(), backtrace + 12) << "no frames listed";

    // The log copy shares the dump's name, with .txt in place of the four characters of .dmp.
    const std::string copy = dir.ReadFile(dumpName.substr(0, dumpName.size() - 4) + ".txt");
    EXPECT_NE(copy.find("[INFO] - before the fault\n"), std::string::npos);
    // The handler logs this line itself. In the InsideLog case that shows it can still write
    // although the fault struck with the lock held.
    EXPECT_NE(copy.find("[INFO] - Caught exception, writing minidump...\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashChildTest,
                         ::testing::Values(CrashCase{CrashKind::InsideLog, SIGSEGV, "SIGSEGV"},
                                           CrashCase{CrashKind::Abort, SIGABRT, "SIGABRT"}),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // suffixes.
                             return info.param.kind == CrashKind::InsideLog ? "SegfaultInsideTheLog" : "Abort";
                         });

} // namespace
