#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "BuildDir.h"
#include "Graphics/PC/Manager.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "core/ids/PickupIds.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace {

using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Math::Vector2;

constexpr int kFrameBudget = 1200;

// The program's first floor, a coin and a half heart dropped beside the player in the start
// room, and the player walked over them with the keyboard.
class PickupWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server: the tests run under xvfb-run";
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/pickups/heart_half.png"),
                          "built resources");
        std::filesystem::create_directories(m_dir / "home");
        std::filesystem::create_directories(m_dir / "work");
        std::filesystem::create_directory_symlink(BuildDir() + "/resources", m_dir / "work/resources");
        m_oldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_dir / "work");
        setenv("HOME", (m_dir / "home").c_str(), 1);
        InitSaveDataPaths();
        ASSERT_TRUE(ZIRK::Initialize());
        const char* arguments[] = {"harrowdeep", "--set-stage=1"};
        ASSERT_TRUE(InitGame(2, arguments));
        m_started = true;
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
    }
    void TearDown() override
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
        if (m_started)
        {
            ShutdownGame();
            ZIRK::Shutdown();
        }
        if (!m_oldDirectory.empty())
            std::filesystem::current_path(m_oldDirectory);
    }

    static void RunFrame()
    {
        g_Manager->Update();
        g_Manager->Render();
    }
    void SendKey(KeySym key, bool down)
    {
        const Window window = glfwGetX11Window(g_GraphicsManager.GetWindow());
        XEvent event = {};
        event.xkey.type = down ? KeyPress : KeyRelease;
        event.xkey.display = m_display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(m_display);
        event.xkey.keycode = XKeysymToKeycode(m_display, key);
        event.xkey.same_screen = True;
        XSendEvent(m_display, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
        XFlush(m_display);
    }

    TempDir m_dir;
    std::filesystem::path m_oldDirectory;
    Display* m_display = nullptr;
    bool m_started = false;
};

TEST_F(PickupWalkTest, WalkingOverACoinAndAHeartCollectsThem)
{
    ASSERT_NE(g_Manager, nullptr);
    g_Manager->GetOptions().PauseOnFocusLost = 0;
    RunFrame();
    ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
    Entity_Player* player = g_Game->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    for (int wait = 0; wait < 2000 && !player->AreControlsEnabled(); ++wait)
    {
        RunFrame();
        usleep(5000);
    }
    ASSERT_TRUE(player->AreControlsEnabled());

    player->Position = Vector2(200.0f, 280.0f);
    player->Health.MaxHearts = 6;
    player->Health.Hearts = 3;
    const int32_t coins = player->GetNumCoins();
    auto* coin = dynamic_cast<Entity_Pickup*>(
        g_Game->Spawn(EntPickup, PickupCoin, Vector2(260.0f, 280.0f), Vector2(), nullptr, CoinPenny, 17));
    auto* heart = dynamic_cast<Entity_Pickup*>(
        g_Game->Spawn(EntPickup, PickupHeart, Vector2(320.0f, 280.0f), Vector2(), nullptr, HeartHalf, 19));
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(heart, nullptr);
    // Let them land before the walk.
    for (int settle = 0; settle < 40; ++settle)
        RunFrame();
    player->Position = Vector2(200.0f, 280.0f);

    SendKey(XK_d, true);
    int frame = 0;
    for (; frame < kFrameBudget && (player->GetNumCoins() == coins || player->Health.Hearts == 3); ++frame)
    {
        if (frame % 10 == 9)
            SendKey(XK_d, true);
        RunFrame();
    }
    SendKey(XK_d, false);
    EXPECT_EQ(player->GetNumCoins(), coins + 1) << "after " << frame << " frames at x " << player->Position.X;
    EXPECT_EQ(player->Health.Hearts, 4);
    EXPECT_TRUE(!coin->Exists() || coin->IsDead()) << "the coin plays its collect animation or is gone";
}

} // namespace
