#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BuildDir.h"
#include "GameWindow.h"
#include "RequireContent.h"
#include "RgbaPngFile.h"
#include "TempDir.h"

// What the game's window shows, read from the X server the way a screenshot tool reads it,
// so whatever the game drew but never presented stays invisible here.
namespace {

using namespace std::chrono_literals;
using namespace GameWindow;

const std::string kSaveTail = "Documents/My Games/Ballads of Vemor Harrowdeep+/";
constexpr uint32_t kBlock = 20;

// The share of kBlock-pixel blocks of two same-sized pictures in which any pixel differs.
double ChangedBlockShare(const Picture& a, const Picture& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.Width < static_cast<int>(kBlock))
        return 1.0;
    int changed = 0;
    int blocks = 0;
    for (uint32_t by = 0; by + kBlock <= static_cast<uint32_t>(a.Height); by += kBlock)
        for (uint32_t bx = 0; bx + kBlock <= static_cast<uint32_t>(a.Width); bx += kBlock)
        {
            bool differs = false;
            for (uint32_t y = by; y < by + kBlock && !differs; ++y)
            {
                const size_t row = (static_cast<size_t>(y) * a.Width + bx) * 4;
                differs = !std::equal(a.Rgba.begin() + row, a.Rgba.begin() + row + kBlock * 4, b.Rgba.begin() + row);
            }
            changed += differs ? 1 : 0;
            ++blocks;
        }
    return static_cast<double>(changed) / blocks;
}

// The columns of the picture holding anything brighter than near black: where the room's
// frame lies across the window.
void LitColumns(const Picture& picture, int& first, int& last)
{
    first = picture.Width;
    last = -1;
    for (int x = 0; x < picture.Width; ++x)
        for (int y = 0; y < picture.Height; ++y)
        {
            const uint8_t* p = &picture.Rgba[(static_cast<size_t>(y) * picture.Width + x) * 4];
            if (p[0] + p[1] + p[2] > 3 * 24)
            {
                first = std::min(first, x);
                last = std::max(last, x);
                break;
            }
        }
}

bool IsDark(const Picture& picture)
{
    int first = 0;
    int last = 0;
    LitColumns(picture, first, last);
    return last < 0;
}

class WindowPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/backdrop/01_cellar.png"),
                          "built resources");
        std::filesystem::create_directories(m_dir / "home");
        std::filesystem::create_directories(m_dir / "work");
        std::filesystem::create_directory_symlink(BuildDir() + "/resources", m_dir / "work/resources");
        std::filesystem::create_directories(kArtefacts);
        // A server of the test's own: no other test's window covers this one's pixels.
        m_displayName = StartOwnServer(m_server);
        ASSERT_FALSE(m_displayName.empty()) << "Xvfb did not start";
        m_display = XOpenDisplay(m_displayName.c_str());
        ASSERT_NE(m_display, nullptr);
        XSetErrorHandler(&IgnoreXErrors);
    }
    void TearDown() override
    {
        if (m_process > 0)
        {
            kill(m_process, SIGKILL);
            waitpid(m_process, nullptr, 0);
        }
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }

    void Launch(const std::string& argument)
    {
        m_process = LaunchGame(BuildDir() + "/harrowdeep", m_dir / "work", m_dir / "home", m_dir / "stderr.txt",
                               m_displayName, argument);
        ASSERT_GT(m_process, 0);
        ASSERT_TRUE(WaitWhileWorking(m_process, [&] {
            return (m_window = FindWindow(m_display, DefaultRootWindow(m_display), m_process)) != 0;
        })) << Log();
    }
    std::string Log() const { return m_dir.ReadFile("home/" + kSaveTail + "log.txt"); }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

    Picture Capture() const { return CaptureWindow(m_display, m_window); }
    void Save(const std::vector<Picture>& pictures, const std::string& name) const
    {
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_TRUE(WriteRgbaPng(kArtefacts + name + "-" + std::to_string(i) + ".png", pictures[i].Width,
                                     pictures[i].Height, pictures[i].Rgba.data()));
    }
    // Pictures a quarter of a second of the game's work apart until two in a row are the same,
    // or the fortieth: a sanitizer build's room may never hold still that long, and the checks
    // allow for a player still coming to a halt. A game starved of the processor shows the same
    // picture for a while without holding still, so the wall clock does not measure the gap.
    Picture StillPicture() const
    {
        Picture previous = Capture();
        Picture current = previous;
        for (int look = 0; look < 40; ++look)
        {
            LetWork(m_process, 0.25);
            current = Capture();
            if (current == previous)
                break;
            previous = current;
        }
        return current;
    }
    // Presses the full-screen key and waits for the window to take its new size.
    void ToggleFullScreen(int width, int height) const
    {
        SendKey(m_display, m_window, XK_f, true);
        std::this_thread::sleep_for(100ms);
        SendKey(m_display, m_window, XK_f, false);
        ASSERT_TRUE(WaitWhileWorking(m_process, [&] {
            XWindowAttributes attributes = {};
            return XGetWindowAttributes(m_display, m_window, &attributes) != 0 && attributes.width == width &&
                   attributes.height == height;
        }));
    }
    // Waits for the window to show a picture other than the given one; the picture it shows
    // then, or an empty one if it never changed. Pictures are read as often as the server allows,
    // so a slow game (a sanitizer build on loaded cores) only makes the wait longer.
    Picture NextPicture(const Picture& shown) const
    {
        Picture current;
        if (WaitWhileWorking(m_process, [&] {
                current = Capture();
                return !(current == shown);
            }))
            return current;
        return {};
    }
    // Walks the player to and fro until the window has shown two new pictures one after the
    // other: a window that shows only some of the game's frames (only those after a resize,
    // say) keeps its picture. The pictures seen are kept as artefacts under the given name.
    bool WalkToAndFro(const std::string& name) const
    {
        const KeySym keys[2] = {XK_a, XK_d};
        std::vector<Picture> pictures{Capture()};
        for (int step = 0; step < 4 && pictures.size() < 3; ++step)
        {
            const KeySym key = keys[step % 2];
            SendKey(m_display, m_window, keys[(step + 1) % 2], false);
            // Pressed again at every step: a window that lost the focus lets go of its keys.
            SendKey(m_display, m_window, key, true);
            for (Picture next = NextPicture(pictures.back()); !next.Rgba.empty() && pictures.size() < 3;
                 next = NextPicture(pictures.back()))
                pictures.push_back(std::move(next));
        }
        for (KeySym key : keys)
            SendKey(m_display, m_window, key, false);
        Save(pictures, name);
        return pictures.size() >= 3;
    }
    // Enters the command-line run and waits until the player stands in the first room under
    // the player's control, the fade-in over.
    void StartRun()
    {
        Launch("--set-stage=1");
        ASSERT_TRUE(WaitWhileWorking(m_process, [&] { return LogHas("Initialized player with Variant 0 and Subtype 0\n"); }))
            << Log();
        // The fade-in runs on the wall clock, and its frames need the game's work too.
        std::this_thread::sleep_for(1500ms);
        LetWork(m_process, 1.0);
    }

    // The pictures stay in the build folder for a person to look at.
    const std::string kArtefacts = BuildDir() + "/window-pictures/";
    TempDir m_dir;
    pid_t m_server = 0;
    ServerGuard m_serverGuard{m_server};
    std::string m_displayName;
    Display* m_display = nullptr;
    pid_t m_process = 0;
    Window m_window = 0;
};

TEST_F(WindowPictureTest, TheIntroPlaysInTheWindow)
{
    Launch("");
    ASSERT_TRUE(WaitWhileWorking(m_process, [&] { return LogHas("playing cutscene"); })) << Log();
    // The intro fades in from black: its first lit picture must give way to others.
    Picture firstLit;
    ASSERT_TRUE(WaitWhileWorking(m_process, [&] { return !IsDark(firstLit = Capture()); }))
        << "the intro never showed\n" << Log();
    const Picture next = NextPicture(firstLit);
    Save({firstLit, next}, "intro");
    EXPECT_FALSE(next.Rgba.empty()) << "the window kept the intro's first picture";
}

TEST_F(WindowPictureTest, WalkingShowsInTheWindowBeforeAndAfterARoundTripThroughFullScreen)
{
    StartRun();
    EXPECT_TRUE(WalkToAndFro("walk")) << "the window kept its picture while the player walked";
    const Picture before = StillPicture();
    ASSERT_EQ(before.Width, 960);

    ToggleFullScreen(1280, 720);
    EXPECT_TRUE(WalkToAndFro("full-screen-walk"));
    const Picture fullScreen = StillPicture();
    int first = 0;
    int last = 0;
    LitColumns(fullScreen, first, last);
    // The camera leans toward where the player walked, and a slow build walks it further, so the
    // room may sit a little off centre; a picture left in the old size's corner is off by hundreds.
    EXPECT_NEAR(first, fullScreen.Width - 1 - last, fullScreen.Width / 16) << "the room lies in the middle of the screen";

    ToggleFullScreen(960, 540);
    EXPECT_TRUE(WalkToAndFro("walk-back"));
    const Picture after = StillPicture();
    Save({before, fullScreen, after}, "round-trip");
    // Only around where the player stood and stands now, as far as its light reaches, may the
    // two pictures differ; a shifted or cut-off room differs nearly everywhere.
    EXPECT_LT(ChangedBlockShare(before, after), 0.5);
}

} // namespace
