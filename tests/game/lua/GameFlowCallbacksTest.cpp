#include <gtest/gtest.h>

#include "ScriptEngine.h"
#include "HeadlessContentTest.h"
#include "app/Game.h"

namespace {

using namespace ZIRK::Graphics;

// A headless window over the bundled content, with an engine whose mod counts render callbacks.
class GameFlowCallbacksTest : public HeadlessContentTest
{
protected:
    void SetUp() override
    {
        HeadlessContentTest::SetUp();
        if (SetUpStopped())
            return;
        m_script.Run("Frames = 0 local mod = {} Vemor.RegisterMod(mod, 'frames', 1) "
                     "Vemor.AddCallback(mod, 2, function() Frames = Frames + 1 end, -1)");
    }

    ScriptEngine m_script;
};

TEST_F(GameFlowCallbacksTest, EveryDrawnFrameFiresPostRenderOnce)
{
    Game game;
    game.Render();
    EXPECT_EQ(m_script.Run("return Frames"), "1");
    game.Render();
    EXPECT_EQ(m_script.Run("return Frames"), "2");
}

} // namespace
