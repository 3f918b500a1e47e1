/*
 * Starts the built game as a separate process in scratch home and work folders and judges it from
 * outside: by its window, its log, its error output, the files it leaves and its exit status.
 * SetUp opens the display and lays out the folders, Launch starts the game, and the tests pace
 * themselves by polling for the window, for a log line or for the end of the process. The process
 * number is shared state: while it is above zero TearDown kills and reaps that process, so whoever
 * reaps it first has to set it back to 0.
 */
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BuildDir.h"
#include "GameWindow.h"
#include "TempDir.h"

namespace {

using namespace std::chrono_literals;
using namespace GameWindow;

// Relative to the home folder. The closing slash lets a file name be appended directly and is also
// part of the paths the game is expected to print.
const std::string kSaveTail = "Documents/My Games/Ballads of Vemor Harrowdeep+/";
const std::string kModTail = "Documents/My Games/Ballads of Vemor Harrowdeep+ Mods/";
// Launch's display for a start with no display at all.
const std::string kNoDisplay = "-";

// Compared byte for byte with the file left after a normal close, so the order of the keys, the
// number of decimals and the CRLF line ends all count. The size of 960 by 540 holds only because
// the test resizes the window back before closing it.
const std::string kDefaultOptions =
    "[Options]\r\nLanguage=\r\nMusicVolume=0.3000\r\nSFXVolume=0.3000\r\nMapOpacity=0.3000\r\nFullscreen=0\r\n"
    "Filter=0\r\nExposure=1.0000\r\nGamma=1.2000\r\nControllerHotplug=1\r\nPopUps=1\r\nCameraStyle=1\r\n"
    "ShowRecentItems=0\r\nHudOffset=0.0000\r\nTryImportSave=0\r\nFoundHUD=0\r\nEnableMods=1\r\nRumbleEnabled=1\r\n"
    "ChargeBars=0\r\nMaxScale=99\r\nMaxRenderScale=2\r\nVSync=1\r\nPauseOnFocusLost=1\r\nCloudSaves=1\r\n"
    "MouseControl=0\r\nBossHpOnBottom=1\r\nAnnouncerVoiceMode=0\r\nConsoleFont=0\r\nFadedConsoleDisplay=0\r\n"
    "SaveCommandHistory=1\r\nWindowWidth=960\r\nWindowHeight=540\r\nWindowPosX=8\r\nWindowPosY=32\r\n\r\n";

class ProgramRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TearDown still runs after a skip, which is why it copes with a null display, no process
        // and no home folder.
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server: the tests run under xvfb-run";
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        // Xlib's default handler ends the whole program on an error. The window belongs to another
        // process and can vanish between being found and being used, which must not take the test
        // program down.
        XSetErrorHandler(&IgnoreXErrors);
        std::filesystem::create_directories(m_dir / "home");
        std::filesystem::create_directories(m_dir / "work");
        // A link to the whole built folder, so a test that wants different resources has to
        // replace the link and not write through it.
        std::filesystem::create_directory_symlink(BuildDir() + "/resources", m_dir / "work/resources");
    }
    void TearDown() override
    {
        // A test skipped before the game ran has no home folder to walk.
        std::error_code missing;
        // With the error code given, a missing folder yields an empty walk where the other form
        // would throw. The write permission is put back because a test may have taken it from a
        // folder, and the files inside could then not be deleted.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir / "home", missing))
            if (entry.is_directory())
                chmod(entry.path().c_str(), 0755);
        // The guard matters: kill with 0 would signal the test's own process group, and with -1
        // every process it may signal. SIGKILL cannot be ignored, so the wait that follows comes
        // to an end.
        if (m_process > 0)
        {
            kill(m_process, SIGKILL);
            waitpid(m_process, nullptr, 0);
        }
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }

    // Starts the game as a user would, from a folder holding "resources/", with the home
    // folder in a scratch place; on another X display when one is given.
    void Launch(const std::string& display = "", const std::string& argument = "")
    {
        const std::string program = BuildDir() + "/harrowdeep";
        const std::string home = m_dir / "home";
        const std::string work = m_dir / "work";
        const std::string errors = m_dir / "stderr.txt";
        m_process = LaunchGame(program, work, home, errors, display, argument);
        ASSERT_GE(m_process, 0);
    }
    // Reads the file anew on each call, so a polling condition sees the lines written since the
    // last look.
    std::string Log() const { return m_dir.ReadFile("home/" + kSaveTail + "log.txt"); }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }
    // With WNOHANG, 0 means the child is still there. If it has ended, this call reaps it and its
    // exit status is gone, so the callers assert on the answer and stop the test there.
    bool Running() const { return waitpid(m_process, nullptr, WNOHANG) == 0; }
    Window WaitForWindow()
    {
        Window window = 0;
        // The assignment inside the condition keeps the window that was found. When the wait runs
        // out it is still 0, which the callers check. The search goes by process number, so
        // another program's window is not taken for the game's.
        WaitUntil([&] { return (window = FindWindow(m_display, DefaultRootWindow(m_display), m_process)) != 0; });
        return window;
    }
    // Closes the window and gives the exit status, or -1 when the game did not end normally.
    int CloseAndWait(Window window)
    {
        SendCloseRequest(m_display, window);
        int status = 0;
        // On a timeout the process number is kept, so TearDown still kills the game.
        if (!WaitUntil([&] { return waitpid(m_process, &status, WNOHANG) == m_process; }))
            return -1;
        // Cleared once the process is reaped, since the system may give the number to another
        // process, which TearDown would then kill.
        m_process = 0;
        // An end by signal also gives -1, so a crash cannot pass for a clean exit with status 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The qualified name is needed: inside the class this member hides the namespace function of
    // the same name.
    void SendKey(Window window, KeySym key, bool down) { GameWindow::SendKey(m_display, window, key, down); }

    TempDir m_dir;
    Display* m_display = nullptr;
    pid_t m_process = 0;
};

TEST_F(ProgramRunTest, StartsRunsFramesAndShutsDownWhenTheWindowIsClosed)
{
    Launch();
    const Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << "no window appeared\n" << Log();
    // The window callbacks are installed by now.
    ASSERT_TRUE(WaitUntil([&] { return LogHas("preload anm2: "); })) << Log();

    // The frame loop polls the window: a new size reaches the layout, and so does the old one.
    XResizeWindow(m_display, window, 1280, 720);
    // Xlib buffers requests, and the wait below only reads the log, so without a flush the resize
    // might never be sent.
    XFlush(m_display);
    // The viewport is two columns narrower than the window: 1278 is 1.5 times the render width of
    // 852 that the log is checked for below.
    ASSERT_TRUE(WaitUntil([&] { return LogHas("[INFO] - Viewport: 1278x720\n"); })) << Log();
    XResizeWindow(m_display, window, 960, 540);
    XFlush(m_display);
    ASSERT_TRUE(WaitUntil([&] { return LogHas("[INFO] - Viewport: 960x540\n"); })) << Log();
    ASSERT_TRUE(Running());

    ASSERT_EQ(CloseAndWait(window), 0);

    const std::string home = m_dir / "home/";
    EXPECT_TRUE(std::filesystem::is_directory(home + kSaveTail));
    EXPECT_TRUE(std::filesystem::is_directory(home + kModTail));
    EXPECT_EQ(m_dir.ReadFile("work/savedatapath.txt"),
              "This file is purely informational. Changing it will have no effect on saving or loading data.\n\n"
              "Save Data Path: " + home + kSaveTail + "\nModding Data Path: " + home + kModTail + "\n");

    // Read after the process has ended, so the checks that a text is absent cover the whole run.
    const std::string log = Log();
    EXPECT_NE(log.find("[INFO] - timeBeginPeriod( 1 )\n"), std::string::npos);
    EXPECT_NE(log.find("[INFO] - Ballads of Vemor: Harrowdeep+ v1.06.J168\n"), std::string::npos);
    EXPECT_NE(log.find("[INFO] - load archives: "), std::string::npos);
    // The build makes 2 of the 15 archives; the others are absent, which is no failure.
    EXPECT_NE(log.find("[INFO] - 13 of the 15 packed archives are not in this build; their files are read loose\n"),
              std::string::npos);
    EXPECT_EQ(log.find("Failed to open"), std::string::npos) << log;
    EXPECT_NE(log.find("Framebuffer Width: 1280 \n Render Width: 852 \n Window Width: 1280 \n"), std::string::npos);
    EXPECT_EQ(log.find("[ASSERT]"), std::string::npos) << log;
    // Shutdown wrote the options, with the window's size as it was last.
    EXPECT_EQ(m_dir.ReadFile("home/" + kSaveTail + "options.ini"), kDefaultOptions);
}

TEST_F(ProgramRunTest, ALostDisplayEndsThroughTheOrderedShutdown)
{
    pid_t server = 0;
    // Set up while the number is still 0 and before the server starts, so that it is already in
    // place when an assertion returns early.
    ServerGuard guard{server};
    const std::string display = StartOwnServer(server);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    Launch(display);
    // Start-up writes the default options; shutdown writes them again, so removing them
    // shows whether it ran.
    const std::string options = m_dir / ("home/" + kSaveTail + "options.ini");
    // Both conditions are needed: the log line alone does not show that the file is there to be
    // removed.
    ASSERT_TRUE(WaitUntil([&] { return LogHas("writing the defaults") && std::filesystem::exists(options); })) << Log();
    ASSERT_TRUE(std::filesystem::remove(options));

    kill(server, SIGTERM);
    // Waits until the server has really ended, so the game has lost its display before its own end
    // is awaited.
    waitpid(server, nullptr, 0);
    // The server is reaped, so its number must not be signalled again when the test ends.
    server = 0;
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return waitpid(m_process, &status, WNOHANG) == m_process; })) << Log();
    m_process = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string log = Log();
    EXPECT_NE(log.find("[WARN] - The connection to the display was lost; closing.\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ASSERT]"), std::string::npos) << log;
    EXPECT_EQ(log.find("Trying to lock mutex"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(options));
    // Xlib's default handler for a lost connection prints a message starting with "XIO" and exits
    // at once. Its absence shows that the game left by its own path.
    EXPECT_EQ(m_dir.ReadFile("stderr.txt").find("XIO"), std::string::npos) << m_dir.ReadFile("stderr.txt");
}

TEST_F(ProgramRunTest, WithoutADisplayTheGameSaysWhyAndEndsWithAnError)
{
    Launch(kNoDisplay);
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return waitpid(m_process, &status, WNOHANG) == m_process; })) << Log();
    m_process = 0;
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // Only a normal exit with some status other than 0 is asked for; the reason has to stand both
    // in the error output and in the log.
    EXPECT_NE(WEXITSTATUS(status), 0);
    const std::string errors = m_dir.ReadFile("stderr.txt");
    EXPECT_NE(errors.find("No window could be opened: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("DISPLAY"), std::string::npos) << errors;
    EXPECT_TRUE(LogHas("No window could be opened: ")) << Log();
}

TEST_F(ProgramRunTest, ACommandLineRunMakesItsFirstPlayerAndRunsUnderKeyPresses)
{
    Launch("", "--set-stage=1");
    const Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << Log();
    // Keys are sent only after this line, when there is a player to receive them.
    ASSERT_TRUE(WaitUntil([&] { return LogHas("Initialized player with Variant 0 and Subtype 0\n"); })) << Log();
    for (KeySym key : {XK_d, XK_s, XK_a, XK_w})
    {
        SendKey(window, key, true);
        // Each key is held for 300 ms before its release, long enough to last over several frames
        // of the running game.
        std::this_thread::sleep_for(300ms);
        SendKey(window, key, false);
    }
    ASSERT_TRUE(Running());
    ASSERT_EQ(CloseAndWait(window), 0);
    const std::string log = Log();
    EXPECT_EQ(log.find("[ASSERT]"), std::string::npos) << log;
    EXPECT_EQ(log.find("has disconnected"), std::string::npos) << "the keyboard is the first player's device";
    // The command line replaces the intro, and such a run is never recorded in the save slot.
    EXPECT_EQ(log.find("playing cutscene"), std::string::npos) << log;
    EXPECT_NE(log.find("Setting PersistentGameData ReadOnly to True\n"), std::string::npos) << log;
    // Leaving the run on close puts the slot back.
    EXPECT_NE(log.find("Setting PersistentGameData ReadOnly to False\n"), std::string::npos) << log;
}

TEST_F(ProgramRunTest, ACommandLineRunOnASpoiltStageRoomFileIsRefusedAndTheGameCloses)
{
    // The built resources again, each entry linked, but with the first stage's room file spoilt.
    const std::filesystem::path built = BuildDir() + "/resources";
    const std::filesystem::path resources = m_dir / "work/resources";
    // This is the link made in SetUp. Removing it deletes only the link and leaves the built
    // resources as they are, and a real folder can then take its place.
    std::filesystem::remove(resources);
    std::filesystem::create_directories(resources / "rooms");
    for (const auto& entry : std::filesystem::directory_iterator(built))
        if (entry.path().filename() != "rooms")
            std::filesystem::create_symlink(entry.path(), resources / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(built / "rooms"))
        if (entry.path().filename() != "01.rootcellar.stb")
            std::filesystem::create_symlink(entry.path(), resources / "rooms" / entry.path().filename());
    m_dir.WriteFile("work/resources/rooms/01.rootcellar.stb", std::string(64, '\x7f'));

    Launch("", "--set-stage=1");
    int status = 0;
    // No window is awaited and no close is requested, because the game is expected to end by
    // itself.
    ASSERT_TRUE(WaitUntil([&] { return waitpid(m_process, &status, WNOHANG) == m_process; })) << Log();
    m_process = 0;
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string errors = m_dir.ReadFile("stderr.txt");
    EXPECT_NE(errors.find("The run could not start: its first floor could not be built"), std::string::npos)
        << errors;
    EXPECT_TRUE(LogHas("The run was refused: its first floor could not be built\n")) << Log();
    EXPECT_FALSE(LogHas("Map Generated")) << "no floor, so no room without doors to play";
}

TEST_F(ProgramRunTest, ARunAskedToQuitAfterSomeFramesClosesByItselfThroughTheOrderedShutdown)
{
    Launch("", "--quit-after-frames=60");
    // The frame limit alone has to end the game; the test sends no close request. The log line
    // checked last shows that start-up got as far as loading before that.
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return waitpid(m_process, &status, WNOHANG) == m_process; })) << Log();
    m_process = 0;
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(LogHas("preload anm2: ")) << Log();
}

TEST_F(ProgramRunTest, UnwritableSaveFolderIsReportedAndTheGameRunsWithoutIt)
{
    const std::string save = m_dir / ("home/" + kSaveTail);
    std::filesystem::create_directories(save);
    // Read and enter, but not write, for the owner too. The folder has to exist before the launch
    // so that the game finds it in this state. Mode bits do not stop root, so the case needs an
    // ordinary user.
    chmod(save.c_str(), 0555);
    Launch();
    const Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_EQ(CloseAndWait(window), 0);

    EXPECT_NE(m_dir.ReadFile("stderr.txt").find("Error: Save data path " + save + " is not a writable directory!\n"),
              std::string::npos);
    // The log would lie in this folder too, so the report is looked for in the error output.
    EXPECT_TRUE(std::filesystem::is_empty(save)) << "nothing is written into it";
}

TEST_F(ProgramRunTest, ARoomFileGivenOnTheCommandLineIsBuiltAndPlayed)
{
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the game starts. It lies in the work folder, where the relative name given to Launch
    // is looked up.
    std::ofstream(m_dir / "work/corridor.xml")
        << R"(<room type="1" variant="7" subtype="0" name="corridor" difficulty="1" weight="1" width="13" height="7"
              shape="2"><door x="-1" y="3" exists="true"/>
              <spawn x="4" y="3"><entity type="1000" variant="0" subtype="0" weight="1"/></spawn></room>)";
    Launch("", "--load-room=corridor.xml");
    const Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << "no window appeared\n" << Log();
    // The name is put together from the file's values: type 1, variant 7 and the name "corridor".
    ASSERT_TRUE(WaitUntil([&] { return LogHas("[INFO] - Room 1.7(corridor)\n"); })) << Log();
    // The room paints its backdrop between the two lines, slowly under the sanitizers.
    EXPECT_TRUE(WaitUntil([&] { return LogHas("[INFO] - SpawnRNG seed: "); })) << Log();
    // Half a second more of play, so that a crash in the first frames after the room is built
    // shows in the check below.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Running());
    ASSERT_EQ(CloseAndWait(window), 0);
    EXPECT_EQ(Log().find("cannot be built"), std::string::npos) << Log();
}

TEST_F(ProgramRunTest, ACommandLineRunStartsOnAGeneratedFloorWhoseDoorsLeadIntoTheirRooms)
{
    // The debug walk goes through four doors of the floor as soon as it starts.
    setenv("HARROWDEEP_WALK_DOORS", "4", 1);
    Launch("", "--set-stage=1");
    // The game received its copy of the environment when it was started, so the variable can go at
    // once and is not inherited by later launches.
    unsetenv("HARROWDEEP_WALK_DOORS");
    const Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << Log();
    // Collects each walk line from its opening words up to the line's end, out of a fresh read of
    // the log on every call.
    const auto steps = [&] {
        std::vector<std::string> lines;
        const std::string log = Log();
        for (size_t at = log.find("Door walk: door "); at != std::string::npos; at = log.find("Door walk: door ", at + 1))
            lines.push_back(log.substr(at, log.find('\n', at) - at));
        return lines;
    };
    // The count matches the 4 given in the environment, one line for each door.
    ASSERT_TRUE(WaitUntil([&] { return steps().size() == 4; })) << Log();
    EXPECT_TRUE(LogHas("Level::Init m_Stage 1, m_StageType 0 Seed "));
    // The run's seed is random: about one floor in a few hundred rolls the curse whose doors
    // lead astray on purpose.
    const bool astray = LogHas("Curse of Maze\n");
    for (const std::string& step : steps())
    {
        // 19 and 17 are the lengths of the two texts searched for, so each position lands on the
        // first digit after it. The conversion stops at the first character that is not a digit,
        // so the rest of the line does no harm.
        const size_t leads = step.find("leads to room slot ") + 19;
        const size_t now = step.find("now in room slot ") + 17;
        // On a floor with that curse the two slots may differ by design, so only the number of
        // steps is checked there.
        if (!astray)
        {
            EXPECT_EQ(std::stoi(step.substr(leads)), std::stoi(step.substr(now))) << step;
        }
    }
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(Running());
    ASSERT_EQ(CloseAndWait(window), 0);
    EXPECT_EQ(Log().find("[ASSERT] - Level::"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("cannot be built"), std::string::npos) << Log();
}

} // namespace
