/*
 * Plays a run inside the test process, opens the pause, death, mods and endings pages and checks
 * each in two ways: by counting varied pixels in a picture of it, and by reading the text that the
 * drawing code writes to an attached MenuDrawLog. SetUp starts the game on save slot 1 and hands
 * over once the player has control. The tests then send keys, step frames until the wanted state
 * is reached and render one more frame into the picture. The log is attached by address, so it has
 * to be detached before the local log object ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BuildDir.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "save/GameState.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuManager.h"

#include "InProcessGameTest.h"

#include <X11/keysym.h>

namespace {

using namespace ZIRK::Graphics;

// Counted in frames, not in seconds, so a state that is not reached fails the test and does not
// hang it.
constexpr int kFrameBudget = 600;

// One frame drawn into a surface of the render size and kept as a PPM picture beside the
// test programs; answers how many pixels differ from the first one.
int SaveScreenshot(const std::string& name, const std::function<void()>& render)
{
    const uint32_t width = RenderTargetWidth;
    const uint32_t height = RenderTargetHeight;
    ProceduralImageHandle frame = g_ImageManager.CreateProceduralImage(width, height, "Screenshot", Color(1, 1, 1, 1));
    PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(frame.Get(), true);
    g_GraphicsManager.BeginFrame();
    render();
    g_GraphicsManager.Present();
    PopRenderTarget();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    // A failed read answers 0, which fails the callers' check for more than 1000 varied pixels,
    // and no picture file is written.
    if (!frame->GetTexelRegion(0, 0, width, height, rgba.data()))
        return 0;
    std::ofstream out(BuildDir() + "/" + name + ".ppm", std::ios::binary | std::ios::trunc);
    out << "P6\n" << width << " " << height << "\n255\n";
    int varied = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        out.write(reinterpret_cast<const char*>(&rgba[i]), 3);
        // The comparisons bind before the conditional, so this adds 1 or 0 per pixel. Alpha is
        // left out, and a frame of a single colour gives 0.
        varied += rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2] ? 1 : 0;
    }
    return varied;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class OverlayScreensTest : public InProcessGameTest
{
protected:
    void SetUp() override
    {
        InProcessGameTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before the game is shut down and started again.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A slot of its own, so that leaving saves the run where the test can read it.
        ShutdownGame();
        ZIRK::Shutdown();
        // The flag stays false until InitGame has succeeded, so an assertion that returns in
        // between does not leave it claiming a running game.
        m_started = false;
        ASSERT_TRUE(ZIRK::Initialize());
        const char* arguments[] = {"harrowdeep", "--set-stage=1", "--save-slot=1"};
        ASSERT_TRUE(InitGame(3, arguments));
        m_started = true;
        g_Manager->GetOptions().PauseOnFocusLost = 0;
        for (int frame = 0; frame < 10 && g_Manager->GetState() != ::Manager::STATE_GAME; ++frame)
            RunFrame();
        ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
        ASSERT_NO_FATAL_FAILURE(WaitForControls());
    }

    static Entity_Player* Player() { return g_Game->GetPlayer(0); }
    // A key pressed for two frames and let go for two.
    void Tap(KeySym key)
    {
        SendKey(key, true);
        RunFrame();
        RunFrame();
        SendKey(key, false);
        RunFrame();
        RunFrame();
    }
    // The condition is asked before each frame, so one that already holds costs no frame, and once
    // more at the end, which catches a state reached on the last frame. It is called repeatedly
    // and should change nothing.
    bool RunUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < kFrameBudget && !done(); ++frame)
            RunFrame();
        return done();
    }
};

// A run started from the command line never opened the menus; its pause screen's options still
// change the options, drawn dark over the room.
TEST_F(OverlayScreensTest, ThePausedRunsOptionsChangeAVolumeOverTheDarkenedRoom)
{
    PauseScreen& pause = g_Game->GetPauseScreen();
    Tap(XK_p);
    ASSERT_TRUE(RunUntil([&] { return pause.Sprite.IsPlaying("Idle"); }));
    Tap(XK_Up);
    Tap(XK_Return);
    ASSERT_EQ(pause.State, PauseScreen::PAUSE_OPTIONS);
    // A known start makes the step checkable: one press to the right takes 0.5 to 0.6, compared
    // with a tolerance because the float sum need not be exact.
    g_Manager->GetOptions().SFXVolume = 0.5f;
    Tap(XK_Down);
    Tap(XK_Right);
    EXPECT_NEAR(g_Manager->GetOptions().SFXVolume, 0.6f, 1e-5f);

    MenuDrawLog log;
    // Attached for this one render only, so the text searched below describes a single frame.
    MenuDrawLog::Attach(&log);
    EXPECT_GT(SaveScreenshot("pause-options", [] { g_Game->Render(); }), 1000);
    MenuDrawLog::Attach(nullptr);
    EXPECT_NE(log.Text.find("options shade"), std::string::npos) << log.Text;
    EXPECT_NE(log.Text.find("options cursor 1 row SFX"), std::string::npos);
    EXPECT_EQ(log.Text.find("pause state"), std::string::npos) << "the paper waits under the options";

    Tap(XK_Escape);
    EXPECT_EQ(pause.State, PauseScreen::PAUSE_OPEN);
}

TEST_F(OverlayScreensTest, PauseOpensHoldsTheRoomResumesAndLeavesSavingTheRun)
{
    for (int id : {1, 2, 3})
        Player()->AddCollectible(id);
    PauseScreen& pause = g_Game->GetPauseScreen();
    Tap(XK_p);
    ASSERT_TRUE(RunUntil([&] { return pause.IsOpen(); }));
    for (int frame = 0; frame < 30; ++frame)
        RunFrame();
    // Sampled 30 frames after the screen reports itself open, so that whatever still moves during
    // the opening stays out of the comparison.
    const int32_t roomFrame = g_Game->GetRoom()->GetFrameCount();
    for (int frame = 0; frame < 10; ++frame)
        RunFrame();
    EXPECT_EQ(g_Game->GetRoom()->GetFrameCount(), roomFrame) << "the room waits while paused";

    MenuDrawLog log;
    MenuDrawLog::Attach(&log);
    EXPECT_GT(SaveScreenshot("pause-screen", [] { g_Game->Render(); }), 1000);
    MenuDrawLog::Attach(nullptr);
    EXPECT_EQ(Count(log.Text, "pause item "), 3) << log.Text;
    EXPECT_NE(log.Text.find("pause seed "), std::string::npos) << "the seed shows outside a daily run";

    Tap(XK_Escape);
    ASSERT_TRUE(RunUntil([&] { return !pause.IsOpen(); }));
    for (int frame = 0; frame < 10; ++frame)
        RunFrame();
    EXPECT_GT(g_Game->GetRoom()->GetFrameCount(), roomFrame) << "the room goes on after resuming";

    Tap(XK_p);
    ASSERT_TRUE(RunUntil([&] { return pause.IsOpen(); }));
    for (int frame = 0; frame < 30; ++frame)
        RunFrame();
    Tap(XK_Down);
    // Checked before Return is sent, so a changed order of entries fails here and does not confirm
    // another one.
    ASSERT_EQ(pause.Cursor, PauseScreen::CURSOR_EXIT);
    Tap(XK_Return);
    ASSERT_TRUE(RunUntil([] { return g_Manager->GetState() == ::Manager::STATE_MENU; }));
    auto saved = std::make_unique<GameState>();
    // Slot 1 is the one SetUp names on the command line. Loading into a fresh object proves the
    // file itself, not what the running game still holds.
    EXPECT_TRUE(saved->Load(::Manager::GetSlotFileName(::Manager::SlotFile::GameState, 1, false), 0))
        << "the run left from the pause screen can be continued";
}

TEST_F(OverlayScreensTest, TheDeathScreenShowsTheKillerAndTheRunsItems)
{
    for (int id : {4, 5})
        Player()->AddCollectible(id);
    Player()->LastDamageFlags = 0x200;
    MenuDrawLog log;
    MenuDrawLog::Attach(&log);
    // The log is attached and the damage flags are set before this call, because the page line
    // with its portrait is expected right after it, with no frame run in between.
    g_Game->End(1);
    ASSERT_TRUE(g_Game->GetDeathScreen().IsShown());
    EXPECT_NE(log.Text.find("death page floor 0 portrait 67 monster"), std::string::npos) << log.Text;
    for (int frame = 0; frame < 10; ++frame)
        RunFrame();
    // Drops what was logged since the end of the run, so that the two item lines counted below
    // come from one frame.
    log.Text.clear();
    EXPECT_GT(SaveScreenshot("death-screen", [] { g_Game->Render(); }), 1000);
    MenuDrawLog::Attach(nullptr);
    EXPECT_EQ(Count(log.Text, "death item "), 2) << log.Text;
    EXPECT_NE(log.Text.find("death seed "), std::string::npos);

    Tap(XK_Escape);
    ASSERT_TRUE(RunUntil([] { return g_Manager->GetState() == ::Manager::STATE_MENU; }));
}

TEST_F(OverlayScreensTest, TheModsAndEndingsPagesAreDrawn)
{
    g_Manager->RequestMenu(MENU_GAME, Color(0, 0, 0, 1));
    ASSERT_TRUE(RunUntil([] { return g_MenuManager != nullptr && g_MenuManager->GetScreen() == MENU_GAME; }));
    for (const int screen : {MENU_MODS, MENU_CUTSCENE})
    {
        g_MenuManager->SetScreen(screen);
        // The page has to stand still before it is pictured.
        ASSERT_TRUE(RunUntil([] { return !g_MenuManager->Scrolling; }));
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        const std::string name = screen == MENU_MODS ? "mods-menu" : "endings-menu";
        EXPECT_GT(SaveScreenshot(name, [] { g_MenuManager->Render(); }), 1000) << name;
        MenuDrawLog::Attach(nullptr);
        if (screen == MENU_CUTSCENE)
        {
            EXPECT_EQ(Count(log.Text, "ending "), 22) << log.Text;
        }
        // Going back to the game menu gives the second page the same starting point as the first.
        g_MenuManager->SetScreen(MENU_GAME);
        ASSERT_TRUE(RunUntil([] { return !g_MenuManager->Scrolling; }));
    }
}

} // namespace
