#include <gtest/gtest.h>

#include "Graphics/RenderTargetStack.h"
#include "HeadlessContentTest.h"
#include "app/Game.h"
#include "room/Room.h"

namespace {

using namespace ZIRK::Graphics;

class GameRenderTest : public HeadlessContentTest
{
};

// The room made with the game shows from the first frame, before any floor is entered.
TEST_F(GameRenderTest, TheFirstFramePaintsAndDrawsTheGamesRoom)
{
    Game game;
    Room* room = game.GetRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->View().HasBackdrop());
    const size_t depth = GetRenderTargetStackDepth();
    game.Render();
    EXPECT_TRUE(room->View().HasBackdrop());
    EXPECT_EQ(room->GetBackdropType(), 1) << "the first stage's backdrop";
    EXPECT_EQ(GetRenderTargetStackDepth(), depth);
}

} // namespace
