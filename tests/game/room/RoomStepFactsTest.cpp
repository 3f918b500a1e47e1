/*
 * Checks which state of the run and room an entity sees while it updates. The fixture pushes one
 * NPC through room updates and compares its travel, hit points or shadow before and after some
 * state is changed. Other tests read CurrentStepFacts directly: outside a hold it answers the live
 * game, while between HoldStepFacts and ReleaseStepFacts it goes on answering what was taken at
 * the hold. A change must therefore be made before the room update that is to show it.
 */
#include <gtest/gtest.h>

#include "../entity/EntityWorld.h"
#include "core/Run.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "player/TemporaryEffects.h"
#include "room/Room.h"
#include "entity/RoomServices.h"

namespace {

using ZIRK::Math::Vector2;

// The NPCs read the room's watch state, the challenge and the debug flags from facts the room
// takes once before its entities update; these tests change them between steps.
class RoomStepFactsTest : public ::testing::Test
{
protected:
    Entity_NPC* SpawnStandingNpc(int32_t type = 37)
    {
        auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(type, 0, Vector2(200, 220)));
        // The flag is cleared and one room update is run before the NPC is handed out, so
        // measurements begin with an NPC already past its first update.
        npc->ClearEntityFlags(EntityFlag::Appearing);
        GetRoom().Update();
        return npc;
    }

    // How far the NPC moves in one room update when pushed at 4 units a frame.
    float StepOfRoomUpdate(Entity_NPC& npc)
    {
        // Position and velocity are put back before the step, so the result depends on the state
        // under test and not on how earlier steps moved or slowed the NPC.
        npc.Position = Vector2(200, 220);
        npc.Velocity = Vector2(4, 0);
        GetRoom().Update();
        return npc.Position.X - 200.0f;
    }

    Room& GetRoom() { return *m_world.GetGame().GetRoom(); }

    EntityWorld m_world;
};

TEST_F(RoomStepFactsTest, ChangesMadeBeforeARoomUpdateReachItsNpcs)
{
    struct Case
    {
        int32_t WatchState;
        int32_t Challenge;
        int32_t PlayerEffect;
        // A negative share marks a case expected to drag; otherwise it is the part of the velocity
        // added on top of the plain step.
        float ExtraShare;
        const char* Why;
    };
    // A sped-up room adds half the velocity, the fast-room challenge three quarters; a slowed
    // room, by its watch or by a player's effect, drags.
    const Case cases[] = {
        {2, 0, 0, 0.5f, "a sped-up room"},
        {0, 22, 0, 0.75f, "the fast-room challenge"},
        {2, 22, 0, 0.75f, "the challenge wins over the watch"},
        {1, 0, 0, -1.0f, "a slowed room"},
        {1, 22, 0, 0.75f, "the fast-room challenge is never slowed"},
        {0, 0, 232, -1.0f, "a player's slowing effect"},
        {0, 0, 66, -1.0f, "its other slowing effect"},
    };
    m_world.GetGame().GetPlayerManager().Init(0, 7);
    Entity_Player* player = m_world.GetGame().GetPlayer(0);
    ASSERT_NE(player, nullptr);
    player->Position = Vector2(560, 400);
    Entity_NPC* npc = SpawnStandingNpc();
    ASSERT_NE(npc, nullptr);
    // The baseline has to be measured before the loop, while the test has set no watch state,
    // challenge or effect.
    const float plain = StepOfRoomUpdate(*npc);
    for (const Case& c : cases)
    {
        GetRoom().Soundscape().BrokenWatchState = c.WatchState;
        m_world.GetGame().Challenge = c.Challenge;
        // Fresh effects for each case: otherwise effect 232 would still slow the room in the row
        // for 66, which could then pass without its own effect.
        player->GetEffects() = TemporaryEffects();
        if (c.PlayerEffect != 0)
            player->GetEffects().AddCollectibleEffect(c.PlayerEffect);
        const float step = StepOfRoomUpdate(*npc);
        // The velocity is read after the update, so it is what the step left of the 4 units. If 3
        // were left, a share of 0.5 would ask for plain + 1.5, give or take 0.2.
        if (c.ExtraShare < 0.0f)
            EXPECT_LT(step, plain - 0.5f) << c.Why;
        else
            EXPECT_NEAR(step, plain + npc->Velocity.X * c.ExtraShare, 0.2f) << c.Why;
    }
}

TEST_F(RoomStepFactsTest, TheDrainFlagSetBeforeARoomUpdateDrainsDuringIt)
{
    // A walker with hit points to lose.
    Entity_NPC* npc = SpawnStandingNpc(11);
    ASSERT_NE(npc, nullptr);
    // Read after the update that SpawnStandingNpc runs, so losses from that one do not count.
    const float before = npc->HitPoints;
    ASSERT_GT(before, 0.0f);
    GetRoom().Update();
    EXPECT_FLOAT_EQ(npc->HitPoints, before) << "no flag, no drain";
    m_world.GetGame().SetDebugFlag(10, true);
    GetRoom().Update();
    EXPECT_LT(npc->HitPoints, before);
}

TEST_F(RoomStepFactsTest, AnNpcUpdatedOnItsOwnAfterARoomUpdateSeesTheRoomAsItIsNow)
{
    Entity_NPC* npc = SpawnStandingNpc();
    ASSERT_NE(npc, nullptr);
    npc->Velocity = Vector2(4, 0);
    float before = npc->Position.X;
    // Updated directly and not through the room, so no room update takes facts for this step.
    npc->Update();
    const float plain = npc->Position.X - before;

    GetRoom().Soundscape().BrokenWatchState = 2;
    npc->Velocity = Vector2(4, 0);
    before = npc->Position.X;
    npc->Update();
    EXPECT_NEAR(npc->Position.X - before, plain + npc->Velocity.X * 0.5f, 0.2f);
    EXPECT_EQ(CurrentStepFacts().RoomWatchState, 2);
}

TEST_F(RoomStepFactsTest, TheFactsAnswerTheRunAndTheRoomAsTheyAreNow)
{
    Game& game = m_world.GetGame();
    EXPECT_FALSE(CurrentStepFacts().AnySeedEffect) << "a run without special seeds";
    game.SetFrameCount(120);
    game.GetLevel().SetStage(4, 2);
    game.Difficulty = 3;
    game.Challenge = 22;
    game.GetSeeds().AddSeedEffect(0);
    game.GetSeeds().AddSeedEffect(76);
    game.SetDebugFlag(10, true);
    GetRoom().Type = 5;
    GetRoom().BossID = 8;
    GetRoom().Soundscape().BrokenWatchState = 1;

    const StepFacts facts = CurrentStepFacts();
    EXPECT_EQ(facts.FrameCount, 120);
    EXPECT_EQ(facts.Stage, 4);
    EXPECT_EQ(facts.StageType, 2);
    EXPECT_EQ(facts.Difficulty, 3);
    EXPECT_EQ(facts.Challenge, 22);
    EXPECT_TRUE(facts.AnySeedEffect);
    // The first and the last seed id the run keeps, and the ids on either side of them.
    EXPECT_TRUE(facts.HasSeedEffect(0));
    EXPECT_TRUE(facts.HasSeedEffect(76));
    EXPECT_FALSE(facts.HasSeedEffect(-1));
    EXPECT_FALSE(facts.HasSeedEffect(1));
    EXPECT_FALSE(facts.HasSeedEffect(75));
    EXPECT_FALSE(facts.HasSeedEffect(77));
    EXPECT_TRUE(facts.HasDebugFlag(10));
    EXPECT_FALSE(facts.HasDebugFlag(9));
    EXPECT_EQ(facts.RoomType, 5);
    EXPECT_EQ(facts.RoomBossID, 8);
    EXPECT_EQ(facts.Grid, &GetRoom().GetGrid());
    EXPECT_EQ(facts.RoomWatchState, 1);
}

TEST_F(RoomStepFactsTest, HeldFactsStayAsTakenUntilReleased)
{
    Game& game = m_world.GetGame();
    game.GetLevel().SetStage(2, 0);
    GetRoom().Type = 1;
    HoldStepFacts();
    game.GetLevel().SetStage(6, 1);
    game.GetSeeds().AddSeedEffect(15);
    GetRoom().Type = 5;
    // Copied while the hold lasts, because after the release CurrentStepFacts answers the changed
    // game.
    const StepFacts held = CurrentStepFacts();
    ReleaseStepFacts();
    EXPECT_EQ(held.Stage, 2);
    EXPECT_EQ(held.StageType, 0);
    EXPECT_FALSE(held.AnySeedEffect);
    EXPECT_EQ(held.RoomType, 1);

    const StepFacts released = CurrentStepFacts();
    EXPECT_EQ(released.Stage, 6);
    EXPECT_EQ(released.StageType, 1);
    EXPECT_TRUE(released.HasSeedEffect(15));
    EXPECT_EQ(released.RoomType, 5);
}

TEST_F(RoomStepFactsTest, ASeedAddedBeforeARoomUpdateReachesItsNpcs)
{
    Entity_NPC* npc = SpawnStandingNpc();
    ASSERT_NE(npc, nullptr);
    GetRoom().Update();
    ASSERT_GT(npc->ShadowSize, 0.0f) << "no seed, the NPC keeps its shadow";
    // The seed of shadowless black enemies.
    m_world.GetGame().GetSeeds().AddSeedEffect(15);
    GetRoom().Update();
    EXPECT_EQ(npc->ShadowSize, 0.0f);
}

} // namespace
