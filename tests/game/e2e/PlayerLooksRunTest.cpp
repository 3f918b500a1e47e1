#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "RgbaPngFile.h"
#include "animation/AnmLayerState.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"

// Last: the X headers define names the game's headers use.
#include "GameWindow.h"
#include "InProcessGameTest.h"
#include <X11/Xutil.h>

// How the player looks in the window: before and after three costumed items, and as each
// player type. The window's pictures are kept in "player-looks/" of the build folder.
namespace {

// Passive items whose costumes dress the head, the head and body, and the head.
constexpr int32_t kCostumedItems[] = {1, 9, 13};
// The spare slots over the head and the body, which worn things draw.
constexpr int32_t kWornHeadSlot = 5;
constexpr int32_t kWornBodySlot = 2;
constexpr int32_t kPlayerTypes = 18;
// The randomized type becomes another on its start.
constexpr int32_t kRandomizedType = 9;
constexpr int kFrameBudget = 3000;

using GameWindow::Picture;

// How many pixels of two same-sized pictures differ clearly.
int DifferingPixels(const Picture& a, const Picture& b)
{
    if (a.Width != b.Width || a.Height != b.Height)
        return a.Width * a.Height;
    int differing = 0;
    for (size_t i = 0; i + 3 < a.Rgba.size(); i += 4)
        differing += std::abs(a.Rgba[i] - b.Rgba[i]) + std::abs(a.Rgba[i + 1] - b.Rgba[i + 1]) +
                             std::abs(a.Rgba[i + 2] - b.Rgba[i + 2]) >=
                             24
                         ? 1
                         : 0;
    return differing;
}

class PlayerLooksRunTest : public InProcessGameTest
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server: the tests run under xvfb-run";
        // A server of the test's own, so that no other test's window covers this one's pixels.
        const std::string display = GameWindow::StartOwnServer(m_server);
        ASSERT_FALSE(display.empty());
        m_oldDisplay = std::getenv("DISPLAY");
        setenv("DISPLAY", display.c_str(), 1);
        std::filesystem::create_directories(Artefacts());
        InProcessGameTest::SetUp();
    }
    void TearDown() override
    {
        InProcessGameTest::TearDown();
        if (!m_oldDisplay.empty())
            setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        if (m_server > 0)
        {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }

    static std::string Artefacts() { return BuildDir() + "/player-looks/"; }

    static void Settle(int frames)
    {
        for (int i = 0; i < frames; ++i)
            RunFrame();
    }

    // What the window shows, read from the X server as a screenshot tool reads it, saved under
    // the name given.
    Picture SaveWindowPicture(const std::string& name)
    {
        RunFrame();
        XSync(m_display, False);
        const Picture picture = GameWindow::CaptureWindow(
            m_display, glfwGetX11Window(ZIRK::Graphics::g_GraphicsManager.GetWindow()));
        EXPECT_TRUE(WriteRgbaPng(Artefacts() + name + ".png", picture.Width, picture.Height, picture.Rgba.data()))
            << name;
        return picture;
    }

    // A new run of the player type, on the same seeds each time, once its controls are handed over.
    static void StartRunAs(int32_t type)
    {
        Seeds seeds;
        seeds.InitFromStartSeed(7);
        g_Manager->RequestRunStart(type, 0, 0, seeds);
        for (int frame = 0; frame < kFrameBudget && g_Game->GetPlayer(0) != nullptr &&
                            g_Game->GetPlayer(0)->AreControlsEnabled();
             ++frame)
            RunFrame();
        ASSERT_NO_FATAL_FAILURE(EnterTheRun());
        Settle(10);
    }

    pid_t m_server = 0;
    std::string m_oldDisplay;
};

TEST_F(PlayerLooksRunTest, ThreeCostumedItemsChangeThePlayersLookAndEachTypeHasItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Settle(10);
    Entity_Player* player = g_Game->GetPlayer(0);
    const Picture before = SaveWindowPicture("costumes-before");
    ASSERT_GT(before.Width, 0);
    for (int32_t id : kCostumedItems)
        player->AddCollectible(id, 0, true);
    Settle(10);
    const Picture after = SaveWindowPicture("costumes-after");
    EXPECT_GE(player->Costumes.LayerMap[kWornHeadSlot].CostumeIndex, 0) << "a worn thing on the head";
    EXPECT_GE(player->Costumes.LayerMap[kWornBodySlot].CostumeIndex, 0) << "a cloak on the body";
    EXPECT_GT(DifferingPixels(before, after), 60) << "the costumes show";

    Picture first;
    for (int32_t type = 0; type < kPlayerTypes; ++type)
    {
        SCOPED_TRACE(type);
        ASSERT_NO_FATAL_FAILURE(StartRunAs(type));
        player = g_Game->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        if (type != kRandomizedType)
        {
            EXPECT_EQ(player->PlayerType, type);
        }
        char name[32];
        std::snprintf(name, sizeof(name), "type-%02d", type);
        const Picture look = SaveWindowPicture(name);
        if (type == 0)
            first = look;
        else
            EXPECT_GT(DifferingPixels(first, look), 60) << "looks unlike the first type";
    }
}

} // namespace
