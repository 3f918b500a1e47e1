/*
 * Starts and stops the whole engine in child processes and looks at which managers are up
 * afterwards. One test runs a full start without a sound device, followed by a shutdown; the other
 * makes the window fail and checks that the later stages were not reached. The child reports its
 * result through its exit code, and its log goes to a file in the temporary folder that the test
 * can read back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Input/Manager.h"
#include "System/Log.h"
#include "System/SystemManager.h"
#include "TempDir.h"
#include "ZIRK.h"

namespace {

// Starting the engine changes the process for good (the sound library reads its settings at
// its first call, the window library connects once), so each test starts it in a child process
// of its own and the tests after it find the process as it was.
class EngineStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server: the tests run under xvfb-run";
    }

    template <typename Body>
    void InChildProcess(Body body)
    {
        // The threadsafe style runs the test program again for the child instead of only forking.
        // The fixture is therefore built anew there, and m_dir in the body is the child's own
        // folder.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The parent cannot see expectations that fail in the child, so HasFailure is turned into
        // exit code 1. A failed ASSERT leaves only the body, and the exit call is still reached.
        EXPECT_EXIT(
            {
                ZIRK::Filesys::g_SaveDataManager.Init();
                g_LogFile.Open((m_dir / "log.txt").c_str(), LogFile::kAllLevels, false);
                body();
                std::exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }

    TempDir m_dir;
};

TEST_F(EngineStartupTest, StartsWithoutAnAudioDeviceAndStopsTheLogFirst)
{
    InChildProcess([this] {
        // Has to be set before Initialize makes the first sound call. A missing device must not
        // make the start fail.
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        ZIRK::Filesys::g_FileManager.SetResourceRoot("somewhere/");
        ASSERT_TRUE(ZIRK::Initialize());
        EXPECT_NE(ZIRK::Graphics::g_GraphicsManager.GetWindow(), nullptr);
        EXPECT_TRUE(ZIRK::Graphics::g_ImageManager.IsInitialized());
        EXPECT_TRUE(ZIRK::Input::g_InputManager.IsInitialized());
        EXPECT_TRUE(ZIRK::System::g_SystemManager.IsInitialized());
        // Initialize drops the root set above; in the test below, a start that fails early leaves
        // it in place.
        EXPECT_EQ(ZIRK::Filesys::g_FileManager.GetResourceRoot(), nullptr) << "the file manager starts empty";

        Log(LOG_INFO, "before the shutdown\n");
        ZIRK::Shutdown();
        Log(LOG_INFO, "after the shutdown\n");
        const std::string log = m_dir.ReadFile("log.txt");
        EXPECT_NE(log.find("before the shutdown"), std::string::npos);
        EXPECT_EQ(log.find("after the shutdown"), std::string::npos);
        EXPECT_EQ(ZIRK::Graphics::g_GraphicsManager.GetWindow(), nullptr);
        EXPECT_FALSE(ZIRK::Input::g_InputManager.IsInitialized());
        EXPECT_FALSE(ZIRK::System::g_SystemManager.IsInitialized());
        EXPECT_FALSE(ZIRK::Filesys::g_SaveDataManager.IsInitialized());
    });
}

TEST_F(EngineStartupTest, NoWindowStopsBeforeSoundAndInput)
{
    InChildProcess([] {
        // A display that does not exist: the window cannot open.
        setenv("DISPLAY", ":31999", 1);
        ZIRK::Filesys::g_FileManager.SetResourceRoot("somewhere/");
        EXPECT_FALSE(ZIRK::Initialize());
        EXPECT_FALSE(ZIRK::Graphics::g_ImageManager.IsInitialized());
        EXPECT_FALSE(ZIRK::Input::g_InputManager.IsInitialized());
        EXPECT_FALSE(ZIRK::System::g_SystemManager.IsInitialized());
        EXPECT_STREQ(ZIRK::Filesys::g_FileManager.GetResourceRoot(), "somewhere/");
        // Shutdown must also cope with a start that stopped halfway.
        ZIRK::Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
    });
}

} // namespace
