#include <gtest/gtest.h>

#include <string>

#include "Graphics/PC/Manager.h"
#include "System/Log.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "console/Console.h"
#include "lua/LuaEngine.h"

// Last: the X headers define names the game's headers use.
#include "InProcessGameTest.h"
#include "GameWindow.h"

namespace {

class RunawayScriptTest : public InProcessGameTest
{
protected:
    // The log goes where the program puts it; the shutdown closes it.
    void SetUp() override
    {
        InProcessGameTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            g_LogFile.Open((m_dir / "log.txt").c_str(), LogFile::kAllLevels, false);
    }
    std::string Log() const { return m_dir.ReadFile("log.txt"); }
    // The scripts run at the game's own limits, from the game's working folder.
    bool RunModScript(const std::string& folder, const std::string& text)
    {
        const std::string path = "mods/" + folder + "/main.lua";
        m_dir.WriteFile("work/" + path, text);
        return g_LuaEngine->RunScript(path.c_str());
    }
};

// Each way a script enters Lua loops for ever; each is stopped at the game's budget, and the
// game goes on stepping and still closes when the window is asked to.
TEST_F(RunawayScriptTest, LoopingScriptsAreStoppedWhileTheGameStepsOnAndClosesOnRequest)
{
    ASSERT_NE(g_Game, nullptr);
    // Other tests' windows on the same display take the focus.
    g_Manager->GetOptions().PauseOnFocusLost = 0;
    ASSERT_TRUE(RunModScript("spinner", "local m = {} Vemor.RegisterMod(m, 'Spinner', 1) Spins = 0\n"
                                        "Vemor.AddCallback(m, 1, function() Spins = Spins + 1 while true do end end, -1)")) << Log();
    EXPECT_FALSE(RunModScript("stuck", "local m = {} Vemor.RegisterMod(m, 'Stuck', 1) StuckRan = 0\n"
                                       "Vemor.AddCallback(m, 1, function() StuckRan = StuckRan + 1 end, -1)\n"
                                       "while true do end"));
    const std::string answer = g_Game->GetConsole().RunCommandText("lua while true do end");
    EXPECT_NE(answer.find("ran past its budget of 100000000 instructions"), std::string::npos) << answer;

    const int32_t firstFrame = g_Game->GetFrameCount();
    for (int frame = 0; frame < 600 && g_Game->GetFrameCount() < firstFrame + 10; ++frame)
        RunFrame();
    EXPECT_EQ(g_Game->GetFrameCount(), firstFrame + 10);
    EXPECT_EQ(g_LuaEngine->ExecuteString("return Spins"), "1") << "taken out after its first stop";
    EXPECT_EQ(g_LuaEngine->ExecuteString("return StuckRan"), "0") << "registered before the loop, taken out with it";

    const std::string log = Log();
    EXPECT_NE(log.find("[Spinner] \"PostUpdate\" was stopped: "), std::string::npos) << log;
    EXPECT_NE(log.find("ran past its budget of 100000000 instructions; the mod's callbacks are taken out"),
              std::string::npos);
    EXPECT_NE(log.find("The script mods/stuck/main.lua was stopped: mods/stuck/main.lua:3: ran past its budget"),
              std::string::npos);
    EXPECT_NE(log.find("A console line was stopped: "), std::string::npos);

    GameWindow::SendCloseRequest(m_display, glfwGetX11Window(ZIRK::Graphics::g_GraphicsManager.GetWindow()));
    for (int frame = 0; frame < 600 && !glfwWindowShouldClose(ZIRK::Graphics::g_GraphicsManager.GetWindow()); ++frame)
        RunFrame();
    EXPECT_TRUE(glfwWindowShouldClose(ZIRK::Graphics::g_GraphicsManager.GetWindow()));
}

} // namespace
