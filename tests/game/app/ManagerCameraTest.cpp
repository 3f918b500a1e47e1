#include <gtest/gtest.h>

#include <vector>

#include "BuildDir.h"
#include "ManagerTestSupport.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

TEST(ManagerCameraTest, TheGameStateMovesTheRoomsCameraEveryFrame)
{
    ManagerFixture fixture;
    // The bundled stages build the run's floor: a run without one is refused and not played.
    std::filesystem::create_directory_symlink(BuildDir() + "/resources", fixture.m_work / "resources");
    Manager& manager = fixture.Start();
    Seeds seeds;
    seeds.InitFromStartSeed(1);
    manager.RequestRunStart(0, 0, 0, seeds);
    manager.Update();
    ASSERT_EQ(manager.GetState(), Manager::STATE_GAME);
    ASSERT_FALSE(manager.IsRunRefused());
    // The run fades in paused first.
    for (int frame = 0; frame < 120 && g_Game->IsPaused(); ++frame)
        manager.Update();
    Room& room = *g_Game->GetRoom();
    room.SetGridSize(28, 16);
    room.View().ResetCamera();
    // The run's own first player, made by the run start.
    Entity_Player& player = *g_Game->GetPlayer(0);
    player.Position = ZIRK::Math::Vector2(580.0f, 420.0f);
    manager.GetOptions().CameraStyle = 2;
    std::vector<float> scrolls;
    for (int frame = 0; frame < 3; ++frame)
    {
        manager.Update();
        scrolls.push_back(room.RenderScrollOffset.X);
    }
    // The static camera glides toward the player on odd and even frames alike.
    EXPECT_LT(scrolls[0], 0.0f);
    EXPECT_LT(scrolls[1], scrolls[0]);
    EXPECT_LT(scrolls[2], scrolls[1]);
}

} // namespace
