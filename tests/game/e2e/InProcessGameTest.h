#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "BuildDir.h"
#include "Graphics/PC/Manager.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "Input/Manager.h"
#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "player/Entity_Player.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

// The game run in this process as the program runs it on the first floor, with its own
// window, save folder and resource folder; keys reach it through the X server like a user's.
class InProcessGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server: the tests run under xvfb-run";
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/backdrop/01_cellar.png"),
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
        ASSERT_TRUE(InitGame(StartsOnFirstFloor() ? 2 : 1, arguments));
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

    // Without the option the game starts as a player starts it: the intro, then the menus.
    virtual bool StartsOnFirstFloor() const { return true; }

    static void RunFrame()
    {
        g_Manager->Update();
        g_Manager->Render();
    }

    // The run's fade-in hands the controls over only after its wait on the wall clock, which a
    // loaded machine may not have spent yet.
    static void WaitForControls()
    {
        Entity_Player* player = g_Game->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        for (int wait = 0; wait < 2000 && !player->AreControlsEnabled(); ++wait)
        {
            RunFrame();
            usleep(5000);
        }
        ASSERT_TRUE(player->AreControlsEnabled());
    }

    // Plays on with a window that may lose the focus to the test's key events, in the run the
    // program started, until the player's controls are handed over.
    static void EnterTheRun()
    {
        ASSERT_NE(g_Manager, nullptr);
        g_Manager->GetOptions().PauseOnFocusLost = 0;
        RunFrame();
        ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
        ASSERT_NO_FATAL_FAILURE(WaitForControls());
    }

    // Presses or lets go of a key in the game's window, as the X server would report it.
    void SendKey(KeySym key, bool down)
    {
        const Window window = glfwGetX11Window(ZIRK::Graphics::g_GraphicsManager.GetWindow());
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

    // The game's own code for a key, as its keyboard reports it.
    static int GameKeyOf(KeySym key)
    {
        if (key >= XK_a && key <= XK_z)
            return GLFW_KEY_A + static_cast<int>(key - XK_a);
        switch (key)
        {
        case XK_Return: return GLFW_KEY_ENTER;
        case XK_Escape: return GLFW_KEY_ESCAPE;
        case XK_Right: return GLFW_KEY_RIGHT;
        default: return static_cast<int>(key); // digits, space and the grave accent share the code
        }
    }

    // Sends a key and plays frames until the game has read it: the server hands the event over
    // on its own time, which a loaded machine stretches past a frame or two.
    void SendKeyAndWait(KeySym key, bool down)
    {
        SendKey(key, down);
        XSync(m_display, False);
        const int gameKey = GameKeyOf(key);
        for (int frame = 0; frame < 400; ++frame)
        {
            RunFrame();
            if (ZIRK::Input::g_InputManager.IsButtonPressed(gameKey, 0) == down)
                return;
            usleep(2000);
        }
        ADD_FAILURE() << "the game never read key " << key << (down ? " down" : " up");
    }

    // A key pressed and let go as a user types it, each read by the game in its own frame.
    void TapAndWait(KeySym key)
    {
        SendKeyAndWait(key, true);
        SendKeyAndWait(key, false);
    }

    TempDir m_dir;
    std::filesystem::path m_oldDirectory;
    Display* m_display = nullptr;
    bool m_started = false;
};
