#include <gtest/gtest.h>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "RequireContent.h"
#include "ScriptEngine.h"
#include "animation/AnmCache.h"
#include "app/Game.h"

namespace {

using namespace ZIRK::Graphics;

// A headless window over the bundled content, with an engine whose mod counts render callbacks.
class GameFlowCallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/backdrop/01_cellar.png"), "built backdrop pictures");
        m_script.Run("Frames = 0 local mod = {} Vemor.RegisterMod(mod, 'frames', 1) "
                     "Vemor.AddCallback(mod, 2, function() Frames = Frames + 1 end, -1)");
    }
    void TearDown() override
    {
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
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
