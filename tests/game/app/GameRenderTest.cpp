#include <gtest/gtest.h>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/RenderTargetStack.h"
#include "RequireContent.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "room/Room.h"

namespace {

using namespace ZIRK::Graphics;

class GameRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/backdrop/01_cellar.png"), "built backdrop pictures");
    }
    void TearDown() override
    {
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }
};

// The room made with the game shows from the first frame, before any floor is entered.
TEST_F(GameRenderTest, TheFirstFramePaintsAndDrawsTheGamesRoom)
{
    Game game;
    Room* room = game.GetRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->HasBackdrop());
    const size_t depth = GetRenderTargetStackDepth();
    game.Render();
    EXPECT_TRUE(room->HasBackdrop());
    EXPECT_EQ(room->GetBackdropType(), 1) << "the first stage's backdrop";
    EXPECT_EQ(GetRenderTargetStackDepth(), depth);
}

} // namespace
