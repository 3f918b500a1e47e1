/*
 * Runs floor transitions on a real Game, one update at a time, and checks the state, fade, floor
 * and player along the way. StartStageTransition enters state 1, Game::Update carries it through
 * 2, 3 and 4, and state 0 means idle again. The floor changes on the last frame of state 2, when
 * the screen is fully black. The fixture publishes its Game and Manager through g_Game and
 * g_Manager, which the code under test reads.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "items/ItemConfig.h"
#include "room/RoomHost.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "cutscene/SceneRunFacts.h"
#include "entity/RunStateServices.h"
#include "player/Entity_Player.h"

namespace {

// A run on stage 1 with its first player, and a Manager to take the between-floor request.
class StageTransitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both globals are set before the run is loaded. TearDown clears them, because the objects
        // they point at die with the fixture.
        g_Manager = &m_manager;
        g_Game = &m_game;
        m_game.Load();
        m_game.GetSeeds().InitFromStartSeed(4321);
        m_game.GetPlayerManager().Init(0, 99);
        m_game.GetLevel().SetStage(1, 0);
    }
    void TearDown() override
    {
        m_game.GetPlayerManager().RemoveAllPlayers();
        g_Game = nullptr;
        g_Manager = nullptr;
    }
    StageTransition& Transition() { return m_game.GetStageTransition(); }
    Entity_Player& Player() { return *m_game.GetPlayer(0); }

    // Members are destroyed from the bottom up: the Game first, then the Manager, and the log
    // last, so it outlives both.
    CapturedLog m_log;
    Manager m_manager;
    Game m_game;
};

// What is expected after a given number of updates.
struct Moment
{
    // Counted from the start of the transition and not from the row before, so the rows must be in
    // rising order.
    int Update;
    int32_t State;
    uint32_t Frame;
    int32_t Stage;
    bool NightmareRequested;
};

TEST_F(StageTransitionTest, TheTimelineFrameByFrame)
{
    m_game.StartStageTransition(false, 0);
    EXPECT_FALSE(Player().ControlsEnabled);
    // The rows sit on both sides of each change. State 1 lasts 21 updates, state 2 runs from 22 to
    // 71 and state 3 from 72 to 121, 50 each, and the frame count begins again at 1 in each state.
    // Stage 2 and the nightmare request both appear at update 71, the last frame of state 2.
    const Moment moments[] = {
        {1, 1, 1, 1, false},   {21, 1, 21, 1, false}, {22, 2, 1, 1, false},  {70, 2, 49, 1, false},
        {71, 2, 50, 2, true},  {72, 3, 1, 2, true},   {121, 3, 50, 2, true}, {122, 4, 1, 2, true},
    };
    int update = 0;
    for (const Moment& moment : moments)
    {
        while (update < moment.Update)
        {
            m_game.Update();
            ++update;
        }
        SCOPED_TRACE(update);
        EXPECT_EQ(Transition().GetState(), moment.State);
        EXPECT_EQ(Transition().GetFrame(), moment.Frame);
        EXPECT_EQ(m_game.GetLevel().GetStage(), moment.Stage);
        EXPECT_EQ(m_manager.IsNightmareRequested(), moment.NightmareRequested);
        // Hidden from the end of the wait until the new floor is entered.
        EXPECT_EQ(Player().IsVisible(), moment.State >= 3);
    }
    EXPECT_FALSE(Player().ControlsEnabled);
    // Without a sprite the entry animation is over at the player's first update.
    m_game.Update();
    // This is update 123: state 4 ends as soon as the entry animation does, and only then does the
    // player get the controls back.
    EXPECT_EQ(Transition().GetState(), 0);
    EXPECT_TRUE(Player().ControlsEnabled);
}

TEST_F(StageTransitionTest, TheBlackRisesWhileFadingOutAndFallsWhileFadingIn)
{
    EXPECT_FLOAT_EQ(Transition().GetFadeAlpha(), 0.0f);
    m_game.StartStageTransition(false, 0);
    // The alpha is frame / 50 in state 2 and 1 - frame / 50 in state 3. Update 46 is frame 25 of
    // state 2, which gives 0.5, and update 97 is frame 26 of state 3, which gives 1 - 0.52 = 0.48.
    struct
    {
        int Update;
        float Alpha;
    } const moments[] = {{21, 0.0f}, {22, 0.02f}, {46, 0.5f}, {71, 1.0f},
                         {72, 0.98f}, {97, 0.48f}, {121, 0.0f}, {122, 0.0f}};
    int update = 0;
    for (const auto& moment : moments)
    {
        while (update < moment.Update)
        {
            m_game.Update();
            ++update;
        }
        EXPECT_NEAR(Transition().GetFadeAlpha(), moment.Alpha, 1e-5f) << update;
    }
}

TEST_F(StageTransitionTest, TheItemPoseKeepsThePlayerVisibleAndFadesAfterSixFrames)
{
    m_game.StartStageTransition(false, 1);
    // Kind 1 stays in state 1 for 6 updates where kind 0 stays for 21.
    for (int i = 0; i < 6; ++i)
        m_game.Update();
    EXPECT_EQ(Transition().GetState(), 1);
    EXPECT_TRUE(Player().IsVisible());
    m_game.Update();
    EXPECT_EQ(Transition().GetState(), 2);
}

TEST_F(StageTransitionTest, OnlyTheItemPoseArrivesHoldingTheThimbleUp)
{
    // Drops whatever roots were set before, so the files come from the build folder.
    ZIRK::Filesys::g_FileManager.Clear();
    ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
    ItemConfig items;
    const char* xml = "<items><active id=\"127\" name=\"Thimble\" gfx=\"collectible_127.png\"/></items>";
    items.ReadItems("stage-transition-items", xml, std::strlen(xml), nullptr);
    Player().SetItemConfig(&items);
    // A body whose pose lasts, so the held picture stays while it plays.
    ASSERT_TRUE(Player().GetSprite().Load("gfx/characters/wanderer.anm2", false));
    for (const int32_t kind : {1, 0})
    {
        // Each round starts with an empty held sprite, so the picture from kind 1 cannot be
        // mistaken for one made by kind 0.
        Player().Look.HeldItemSprite.Reset();
        m_game.StartStageTransition(false, kind);
        // The limit turns a transition that never gets there into a failed check instead of an
        // endless loop. Kind 0 needs 72 updates.
        for (int i = 0; i < 200 && Transition().GetState() != 3; ++i)
            m_game.Update();
        ASSERT_EQ(Transition().GetState(), 3);
        EXPECT_EQ(Player().Look.HeldItemSprite.Loaded, kind == 1) << kind;
        EXPECT_EQ(Player().Look.HeldItemSprite.IsPlaying("PlayerPickupSparkle"), kind == 1) << kind;
        // Lets the transition end, so the next round starts from idle.
        for (int i = 0; i < 200 && Transition().GetState() != 0; ++i)
            m_game.Update();
    }
    // The item list is a local of this test, so the player must not be left pointing at it.
    Player().SetItemConfig(nullptr);
    ZIRK::Filesys::g_FileManager.Clear();
}

TEST_F(StageTransitionTest, TheFirstPlayersOwnCharacterIsTheRunsPlayerType)
{
    for (const int32_t type : {4, 0, 16})
    {
        Player().PlayerType = type;
        EXPECT_EQ(Run::FirstPlayerType(), type);
        EXPECT_EQ(RunState().PlayerType(), type);
    }
    m_game.GetPlayerManager().RemoveAllPlayers();
    // With no first player the two answers differ: FirstPlayerType gives -1, while RunState falls
    // back to 0. The same holds below, where there is no run at all.
    EXPECT_EQ(Run::FirstPlayerType(), -1);
    EXPECT_EQ(RunState().PlayerType(), 0);
    g_Game = nullptr;
    EXPECT_EQ(Run::FirstPlayerType(), -1) << "no run, no player";
    EXPECT_EQ(RunState().PlayerType(), 0);
    // Put back before TearDown calls into the run again.
    g_Game = &m_game;
}

TEST_F(StageTransitionTest, AMazeShiftWaitsForThePlayersArrivalAndShakesTheMapOnlyWhenNoTransitionRuns)
{
    struct Row
    {
        int32_t StateBefore;
        int32_t StateAfter;
        int32_t Shake;
    };
    // Only an idle room transition is taken to state 4, with 30 frames of shaking. In states 1, 2
    // and 4 the state stays as it was and the map does not shake.
    const Row rows[] = {{0, 4, 30}, {1, 1, 0}, {2, 2, 0}, {4, 4, 0}};
    for (const Row& row : rows)
    {
        RoomTransition& transition = m_game.GetRoomTransition();
        transition.State = row.StateBefore;
        m_game.GetMinimap().ShakeFrames = 0;
        Program().StartMazeShift();
        EXPECT_EQ(transition.State, row.StateAfter) << row.StateBefore;
        EXPECT_EQ(m_game.GetMinimap().ShakeFrames, row.Shake) << row.StateBefore;
        // Leaves the room transition idle, since the rows set its state by hand.
        transition.State = 0;
    }
}

// One transition: the floor and seed it starts from, how it is asked for, and the floor it must
// lead to.
struct FloorCase
{
    bool SameStage;
    int32_t Kind;
    bool RepeatSeed;
    // Transitions started before, each raising the floor-name value under that seed.
    int ExtraStarts;
    int32_t StageType;
    int32_t Stage;
    int32_t ExpectedStage;
    // A negative value leaves the type unchecked.
    int32_t ExpectedStageType;
};

TEST_F(StageTransitionTest, TheFloorItChangesTo)
{
    // From stage 3, kind 0 goes to the next stage, 2 to stage 11 and 3 to stage 12. Asking for the
    // same stage stays on it unless RepeatSeed adds effect 16. With that effect, stage 5 leads
    // back to an earlier one that varies with the starts before it and the stage type: 2 with no
    // extra start, 1 with one, and 1 for type 3.
    const FloorCase cases[] = {
        {false, 0, false, 0, 0, 3, 4, -1}, {false, 2, false, 0, 0, 3, 11, 0}, {false, 3, false, 0, 0, 3, 12, 0},
        {true, 0, false, 0, 0, 3, 3, 0},   {true, 0, true, 0, 0, 5, 2, 0},    {true, 0, true, 1, 0, 5, 1, 0},
        {true, 0, true, 0, 3, 5, 1, 3},
    };
    for (const FloorCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.SameStage << " " << c.Kind << " " << c.RepeatSeed << " "
                                        << c.ExtraStarts);
        // The same seed for every row keeps the floor picks repeatable, and clearing the effects
        // stops RepeatSeed from leaking into the next row.
        m_game.GetSeeds().InitFromStartSeed(4321);
        m_game.GetSeeds().ClearSeedEffects();
        if (c.RepeatSeed)
            m_game.GetSeeds().AddSeedEffect(16);
        m_game.GetLevel().SetStage(c.Stage, c.StageType);
        // No update runs between these starts, so they count as starts without changing the floor.
        for (int i = 0; i < c.ExtraStarts; ++i)
            m_game.StartStageTransition(false, 0);
        m_game.StartStageTransition(c.SameStage, c.Kind);
        // State 3 is far enough, because the floor has already changed by then.
        while (Transition().GetState() != 3)
            m_game.Update();
        EXPECT_EQ(m_game.GetLevel().GetStage(), c.ExpectedStage);
        if (c.ExpectedStageType >= 0)
        {
            EXPECT_EQ(m_game.GetLevel().GetStageType(), c.ExpectedStageType);
        }
        // The transition is left halfway, so the run is closed and a first player made again for
        // the next row.
        m_game.Exit(false);
        m_game.GetPlayerManager().Init(0, 99);
    }
}

TEST_F(StageTransitionTest, TwoFloorsWithoutHeartsOrDamageUnlockTheirAchievements)
{
    // The unlocks are read back from the persistent data below, so it has to accept changes.
    m_manager.GetPersistentGameData().ReadOnly = false;
    for (int floor = 0; floor < 2; ++floor)
    {
        m_game.StartStageTransition(false, 0);
        while (Transition().IsActive())
        {
            m_game.Update();
            // The entry animation ends at once.
            Player().Look.ExtraAnimOnBody = false;
        }
    }
    // The two counters are read through a saved state, which also shows that they are written to
    // it.
    GameState state;
    m_game.SaveToGameState(state);
    EXPECT_EQ(state.StagesWithoutHeartsPicked, 2);
    EXPECT_EQ(state.StagesWithoutDamage, 2);
    EXPECT_TRUE(m_manager.GetPersistentGameData().IsAchievementUnlocked(42));
    EXPECT_TRUE(m_manager.GetPersistentGameData().IsAchievementUnlocked(67));
}

} // namespace
