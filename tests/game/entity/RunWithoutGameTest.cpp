#include <gtest/gtest.h>

#include "animation/ColorMod.h"
#include "app/Game.h"
#include "core/Run.h"
#include "entity/Entity_Dummy.h"

namespace {

using ZIRK::Math::Vector2;

// Tests build partial worlds: without a game every answer is neutral and nothing is done.
TEST(RunWithoutGameTest, EveryAnswerIsNeutral)
{
    ASSERT_EQ(g_Game, nullptr);
    EXPECT_FALSE(Run::HasGame());
    EXPECT_EQ(Run::FrameCount(), 0);
    EXPECT_EQ(Run::Stage(), 1);
    EXPECT_TRUE(Run::IsPaused()) << "without a game nothing runs";
    EXPECT_EQ(Run::Challenge(), 0);
    EXPECT_FALSE(Run::HasDebugFlag(1));
    EXPECT_FALSE(Run::HasSeedEffect(17));
    EXPECT_EQ(Run::ScreenShakeOffset(), Vector2());
    EXPECT_EQ(Run::CurrentGrid(), nullptr);
    EXPECT_EQ(Run::RoomEntities(), nullptr);
    EXPECT_EQ(Run::RoomType(), 0);
    EXPECT_EQ(Run::RoomBossID(), 0);
    EXPECT_EQ(Run::RoomScrollOffset(), Vector2());
    EXPECT_FALSE(Run::DestroyGrid(20, true));
    EXPECT_FALSE(Run::TryMakeBridge(20));
    EXPECT_FALSE(Run::IsDoorToRoomType(20, 7));
    EXPECT_EQ(Run::Spawn(1000, 5, Vector2(), Vector2(), nullptr, 0, 1), nullptr);
    EXPECT_EQ(Run::NumPlayers(), 0);
    EXPECT_EQ(Run::Player(0), nullptr);
    EXPECT_FALSE(Run::IsRoomUpsideDown());
    EXPECT_EQ(Run::StatusDurationFactor(), 1);
    EXPECT_EQ(Run::StatusTickDamage(), 0.0f);
    EXPECT_FALSE(Run::PlayersBreakRocks());
    EXPECT_FALSE(Run::PlayerOpensDoor(20));
    EXPECT_FALSE(Run::TearsMeetEnemyProjectiles());
    EXPECT_FALSE(Run::CanUnlockAchievement(387));
    EXPECT_EQ(Run::DebugFont(), nullptr);
    Entity_Dummy target;
    Run::AddBlueFly(&target);
    Run::SpawnText(Vector2(), ColorMod(), "%s%n");
    Run::ShowBossHealth(0.5f);
    Run::UnlockAchievement(387);
}

} // namespace
