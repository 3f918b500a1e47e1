/*
 * Calls the global accessors for the run, the active room and the first player with no game behind
 * them. It depends on g_Game being null, so a test in the same process that left a game in place
 * would stop it at its first check.
 */
#include <gtest/gtest.h>

#include "animation/ColorMod.h"
#include "app/Game.h"
#include "core/Run.h"
#include "entity/Entity_Dummy.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"

namespace {

using ZIRK::Math::Vector2;

// Tests build partial worlds: without a game every answer is neutral and nothing is done.
TEST(RunWithoutGameTest, EveryAnswerIsNeutral)
{
    ASSERT_EQ(g_Game, nullptr);
    EXPECT_FALSE(Run::HasGame());
    const StepFacts facts = CurrentStepFacts();
    EXPECT_EQ(facts.FrameCount, 0);
    // Neutral does not mean zero everywhere: the stage is 1 here, and further down the run counts
    // as paused.
    EXPECT_EQ(facts.Stage, 1);
    EXPECT_TRUE(Run::IsPaused()) << "without a game nothing runs";
    EXPECT_EQ(facts.Challenge, 0);
    EXPECT_FALSE(facts.HasDebugFlag(1));
    EXPECT_FALSE(facts.HasSeedEffect(17));
    EXPECT_EQ(Run::ScreenShakeOffset(), Vector2());
    EXPECT_EQ(ActiveRoom().CurrentGrid(), nullptr);
    EXPECT_EQ(ActiveRoom().RoomEntities(), nullptr);
    EXPECT_EQ(ActiveRoom().RoomType(), 0);
    EXPECT_EQ(ActiveRoom().RoomBossID(), 0);
    EXPECT_EQ(ActiveRoom().RoomScrollOffset(), Vector2());
    EXPECT_FALSE(ActiveRoom().DestroyGridAt(20, true));
    EXPECT_FALSE(ActiveRoom().MakeBridgeAt(20));
    EXPECT_FALSE(ActiveRoom().IsDoorToRoomType(20, 7));
    EXPECT_EQ(ActiveRoom().Spawn(1000, 5, Vector2(), Vector2(), nullptr, 0, 1), nullptr);
    EXPECT_EQ(Run::NumPlayers(), 0);
    EXPECT_EQ(Run::Player(0), nullptr);
    EXPECT_FALSE(FirstPlayer::ShowsRoomUpsideDown());
    // A factor of 1 leaves a duration multiplied by it unchanged, where 0 would wipe it out.
    EXPECT_EQ(FirstPlayer::StatusDurationFactor(), 1);
    EXPECT_EQ(FirstPlayer::StatusTickDamage(), 0.0f);
    EXPECT_FALSE(FirstPlayer::BreaksRocks());
    EXPECT_FALSE(FirstPlayer::OpensDoor(20));
    EXPECT_FALSE(FirstPlayer::TearsMeetEnemyProjectiles());
    EXPECT_FALSE(Run::CanUnlockAchievement(387));
    EXPECT_EQ(Run::DebugFont(), nullptr);
    // From here on no result is checked; the calls only have to return with no game to act on.
    Entity_Dummy target;
    FirstPlayer::AddBlueFly(&target);
    ActiveRoom().SpawnText(Vector2(), ColorMod(), "%s%n");
    Run::ShowBossHealth(0.5f);
    Run::UnlockAchievement(387);
}

} // namespace
