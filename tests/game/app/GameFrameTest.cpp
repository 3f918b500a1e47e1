/*
 * A loaded Game is stepped on a clock under the test's control, to see which part of Update takes
 * each step. Update is a chain: an active stage near the front, such as a fade-out or a frame
 * hold, takes the step and keeps it from the stages behind it, and the simulation, where the frame
 * count rises, comes last. The tests put the game into a state, call Update and compare what moved
 * with what stayed. Others cover interpolation between steps, the conditions that count as paused,
 * and when the rerun record is written.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CapturedLog.h"
#include "Platform/Clock.h"
#include "kinds/EntityFactory.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "entity/Entity_Dummy.h"
#include "entity/EntityList.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

// The clock is installed as a plain function, which cannot reach a fixture's members, so the time
// lives at file level. SetUp puts it back to 0 for each test.
uint32_t s_now = 0;
uint32_t FakeClock()
{
    return s_now;
}

// A loaded Game with its first player, reachable through g_Game, on a clock the test sets.
class GameFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_now = 0;
        ZIRK::Platform::SetMillisecondClock(&FakeClock);
        g_Game = &m_game;
        m_game.Load();
        m_game.GetSeeds().InitFromStartSeed(1234);
        m_game.GetPlayerManager().AddPlayer(&m_first);
    }
    void TearDown() override
    {
        // m_first is declared after m_game and is therefore destroyed before it. Taking the
        // players out here keeps the game from holding a pointer to a player that is already gone.
        m_game.GetPlayerManager().RemoveAllPlayers();
        g_Game = nullptr;
        ZIRK::Platform::SetMillisecondClock(nullptr);
    }
    Entity_Player& Player() { return *m_game.GetPlayer(0); }

    // Declared ahead of the game, so the log exists before the game is built and until after it is
    // destroyed.
    CapturedLog m_log;
    Game m_game;
    // Outside the room: the simulation steps without a player asking for a controller.
    Entity_Player m_first;
};

// What each stage of the logic step leaves behind.
struct Probe
{
    // Rises when a step gets as far as the simulation, so an unchanged count means that an earlier
    // stage took the step.
    int32_t FrameCount;
    int32_t FrameHold;
    float Fadeout;
    float Fadein;
    uint32_t StageFrame;
    bool PauseOpen;
};

// Copies the values out, so the reading taken before Update does not change along with the game.
Probe Read(Game& game)
{
    return Probe{game.GetFrameCount(),  game.GetFrameHold(),
                 game.GetFadeoutLevel(), game.GetFadeinLevel(),
                 game.GetStageTransition().GetFrame(), game.GetPauseScreen().IsOpen()};
}

// Setup mostly makes two stages ready at once; Check then shows that the one nearer the front
// moved and the one behind it did not.
struct ChainCase
{
    const char* Name;
    std::function<void(Game&)> Setup;
    // The stage that took the step, seen in what changed; everything below it stays.
    std::function<void(const Probe& before, const Probe& after)> Check;
};

TEST_F(GameFrameTest, TheFirstActiveStageOfTheChainTakesTheStep)
{
    // The fade-in holds until more than 3000 ms have passed since the loading image. At 5000 that
    // wait is over, so the fade-in cases move within their single step.
    s_now = 5000;
    const ChainCase cases[] = {
        {"fade-out before frame hold",
         [](Game& g) {
             g.Fadeout(0.05f, static_cast<FadeoutTarget>(7));
             g.SetFrameHold(3);
         },
         [](const Probe& b, const Probe& a) {
             // A fade-out begins at one step's worth and adds another on each update: 0.05 + 0.05
             // = 0.1 after the first.
             EXPECT_FLOAT_EQ(a.Fadeout, 0.1f);
             EXPECT_EQ(a.FrameHold, b.FrameHold);
         }},
        {"frame hold before the stage transition",
         [](Game& g) {
             g.SetFrameHold(3);
             g.StartStageTransition(false, 0);
         },
         [](const Probe& b, const Probe& a) {
             // One step uses up one unit of the hold, 3 to 2, while the transition's frame stays
             // where it was.
             EXPECT_EQ(a.FrameHold, 2);
             EXPECT_EQ(a.StageFrame, b.StageFrame);
         }},
        {"death screen before the stage transition",
         [](Game& g) {
             g.GetDeathScreen().State = 2;
             g.StartStageTransition(false, 0);
         },
         [](const Probe& b, const Probe& a) { EXPECT_EQ(a.StageFrame, b.StageFrame); }},
        {"stage transition before the book overlay and the prompt",
         [](Game& g) {
             g.StartStageTransition(false, 0);
             g.GetYesNoPrompt().Showing = true;
             // A yes that is acted on starts a fade-out. The check for a level of 0 below
             // therefore shows that the prompt was not reached in this step.
             g.GetYesNoPrompt().Answer = 1;
         },
         [](const Probe& b, const Probe& a) {
             EXPECT_EQ(a.StageFrame, b.StageFrame + 1);
             EXPECT_FLOAT_EQ(a.Fadeout, 0.0f);
         }},
        {"room transition before the prompt",
         [](Game& g) {
             g.StartRoomTransition(84, -1, 3);
             g.GetYesNoPrompt().Showing = true;
             g.GetYesNoPrompt().Answer = 1;
         },
         [](const Probe&, const Probe& a) { EXPECT_FLOAT_EQ(a.Fadeout, 0.0f); }},
        {"a blocking book before the prompt",
         [](Game& g) {
             // State 2 of the overlay blocks the run, whereas state 1, used in the next case, lets
             // the step go through to the simulation.
             g.GetItemOverlay().State = 2;
             g.GetYesNoPrompt().Showing = true;
             g.GetYesNoPrompt().Answer = 1;
         },
         [](const Probe&, const Probe& a) {
             EXPECT_FLOAT_EQ(a.Fadeout, 0.0f);
             EXPECT_EQ(a.FrameCount, 0);
         }},
        {"a book that does not block lets the run go on",
         [](Game& g) {
             g.GetItemOverlay().State = 1;
         },
         [](const Probe&, const Probe& a) { EXPECT_EQ(a.FrameCount, 1); }},
        {"the prompt's yes starts the lap's fade-out before the fade-in",
         [](Game& g) {
             g.GetYesNoPrompt().Showing = true;
             g.GetYesNoPrompt().Answer = 1;
             g.Fadein(0.1f);
         },
         [](const Probe&, const Probe& a) {
             // The fade-out that the answer starts already moves within the same step, and it
             // takes that step from the fade-in, which stays at its full 1.0.
             EXPECT_FLOAT_EQ(a.Fadeout, 0.08f);
             EXPECT_FLOAT_EQ(a.Fadein, 1.0f);
         }},
        {"fade-in before the pause screen",
         [](Game& g) {
             g.Fadein(0.25f);
             g.GetPauseScreen().Open();
         },
         [](const Probe&, const Probe& a) {
             EXPECT_FLOAT_EQ(a.Fadein, 0.75f);
             EXPECT_EQ(a.FrameCount, 0);
         }},
        {"pause screen before the simulation",
         [](Game& g) { g.GetPauseScreen().Open(); },
         [](const Probe&, const Probe& a) { EXPECT_EQ(a.FrameCount, 0); }},
        {"nothing active: the simulation", [](Game&) {},
         [](const Probe&, const Probe& a) { EXPECT_EQ(a.FrameCount, 1); }},
    };
    for (const ChainCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each case needs a game without the stages left active by the case before it. The player
        // is added again after every Exit so that the next run has one.
        m_game.Exit(false);
        m_game.GetPlayerManager().AddPlayer(&m_first);
        // Leaving a run does not touch the prompt.
        m_game.GetYesNoPrompt().Showing = false;
        m_game.GetYesNoPrompt().Answer = 0;
        c.Setup(m_game);
        const Probe before = Read(m_game);
        m_game.Update();
        c.Check(before, Read(m_game));
    }
}

TEST_F(GameFrameTest, TheFadeinWaitsThreeSecondsAfterTheLoadingImage)
{
    m_game.Fadein(0.5f);
    EXPECT_FALSE(Player().ControlsEnabled);
    // The limit itself still belongs to the wait: at exactly 3000 ms the level stays at 1.0, and
    // 3001 is the first time at which it moves.
    for (uint32_t now : {0u, 1000u, 3000u})
    {
        s_now = now;
        m_game.Update();
        EXPECT_FLOAT_EQ(m_game.GetFadeinLevel(), 1.0f) << now;
    }
    EXPECT_EQ(m_game.GetFrameCount(), 0);
    s_now = 3001;
    m_game.Update();
    EXPECT_FLOAT_EQ(m_game.GetFadeinLevel(), 0.5f);
    EXPECT_FALSE(Player().ControlsEnabled);
    EXPECT_EQ(m_game.GetFrameCount(), 0);
    // This second moving step takes the level from 0.5 to 0.0, which ends the fade and gives the
    // controls back.
    m_game.Update();
    EXPECT_FLOAT_EQ(m_game.GetFadeinLevel(), 0.0f);
    EXPECT_TRUE(Player().ControlsEnabled);
    // The step that ends the fade goes on into the simulation.
    EXPECT_EQ(m_game.GetFrameCount(), 1);
}

TEST_F(GameFrameTest, AFadeoutReachesFullBlackOnItsNineteenthStepAndMovesNothing)
{
    Entity_Dummy& mover = m_game.GetEntityFactory()->GetDummies().At(0);
    mover.Init(5000, 0, 0, 1);
    // With this speed the entity would leave X = 0 in the first simulated step, so its position
    // shows whether the simulation ever ran during the fade.
    mover.Velocity = ZIRK::Math::Vector2(3.0f, 0.0f);
    ASSERT_TRUE(m_game.GetRoom()->GetEntities()->Add(&mover));
    m_game.Fadeout(0.05f, static_cast<FadeoutTarget>(9));
    // The level after step n is (n + 1) * 0.05: step 18 gives 0.95, still short of black, and step
    // 19 gives 1.0.
    for (int step = 1; step <= 18; ++step)
    {
        m_game.Update();
        EXPECT_LT(m_game.GetFadeoutLevel(), 1.0f) << step;
    }
    m_game.Update();
    EXPECT_FLOAT_EQ(m_game.GetFadeoutLevel(), 1.0f);
    EXPECT_EQ(mover.Position.X, 0.0f);
    EXPECT_EQ(m_game.GetFrameCount(), 0);
}

TEST_F(GameFrameTest, DarknessRisesByTwentyFirstsAndFallsByThirtieths)
{
    // Ten steps each add 1/21 of the target and reach about 0.476. The eleventh finds the ten used
    // up and takes off 1/30, leaving about 0.443.
    m_game.Darken(1.0f, 10);
    for (int i = 0; i < 10; ++i)
        m_game.Update();
    EXPECT_NEAR(m_game.GetDarknessModifier(), 10.0f / 21.0f, 1e-5f);
    m_game.Update();
    EXPECT_NEAR(m_game.GetDarknessModifier(), 10.0f / 21.0f - 1.0f / 30.0f, 1e-5f);
}

TEST_F(GameFrameTest, EverySecondOfPlayWakesThePickupDisplay)
{
    // Thirty steps make a second. Starting from 28, the first update reaches 29 and wakes nothing,
    // and the second reaches 30.
    m_game.SetFrameCount(28);
    m_game.Update();
    EXPECT_EQ(m_game.GetHUD().PickupShowState, 0);
    m_game.Update();
    EXPECT_EQ(m_game.GetFrameCount(), 30);
    EXPECT_EQ(m_game.GetHUD().PickupShowState, 1);
}

// A change of the pockets brings the pickup display into view, but not while it is being hidden.
TEST_F(GameFrameTest, APocketChangeWakesThePickupDisplay)
{
    ASSERT_EQ(m_game.GetHUD().PickupShowState, 0);
    Player().Pocket.SetCard(0, 3);
    // The pocket's change travels to the HUD as feedback, so the display does not have to react
    // until this call.
    m_game.ApplyFeedback();
    EXPECT_EQ(m_game.GetHUD().PickupShowState, 1);
    EXPECT_EQ(m_game.GetHUD().PickupShowTimer, 2);
    m_game.GetHUD().HidePickupDisplay();
    Player().Pocket.SetPill(1, 4);
    m_game.ApplyFeedback();
    // State 2 is the one HidePickupDisplay leaves behind; a 1 here would mean that the new pill
    // had interrupted the hiding.
    EXPECT_EQ(m_game.GetHUD().PickupShowState, 2);
}

TEST_F(GameFrameTest, AnInterpolatedEntityIsHalfAStepAheadAndBackBeforeTheNextStep)
{
    Entity_Dummy& mover = m_game.GetEntityFactory()->GetDummies().At(0);
    mover.Init(5000, 0, 0, 1);
    mover.Position = ZIRK::Math::Vector2(100.0f, 100.0f);
    mover.Velocity = ZIRK::Math::Vector2(4.0f, 0.0f);
    mover.Friction = 1.0f;
    ASSERT_TRUE(m_game.GetRoom()->GetEntities()->Add(&mover));
    // Half of the velocity of 4 is added for the frame between two steps: 100 + 2 = 102.
    m_game.Interpolate();
    EXPECT_FLOAT_EQ(mover.Position.X, 102.0f);
    EXPECT_TRUE(mover.IsInterpolated());
    // The position must be put back before the next Update, or the simulation would start from the
    // place meant for drawing and the entity would run ahead.
    m_game.RestorePositions();
    EXPECT_FLOAT_EQ(mover.Position.X, 100.0f);
    EXPECT_FALSE(mover.IsInterpolated());
    // Nothing moves on the odd pass while the run is held.
    m_game.SetFrameHold(2);
    m_game.Interpolate();
    EXPECT_FLOAT_EQ(mover.Position.X, 100.0f);
}

TEST_F(GameFrameTest, EachOverlayPausesTheRun)
{
    EXPECT_FALSE(m_game.IsPaused());
    const std::function<void(Game&)> pausers[] = {
        [](Game& g) { g.SetFrameHold(1); },
        [](Game& g) { g.GetDeathScreen().State = 2; },
        [](Game& g) { g.StartStageTransition(false, 0); },
        [](Game& g) { g.StartRoomTransition(84, -1, 3); },
        [](Game& g) {
            g.GetItemOverlay().State = 2;
        },
        [](Game& g) { g.GetPauseScreen().Open(); },
        [](Game& g) { g.GetYesNoPrompt().Showing = true; },
    };
    for (size_t i = 0; i < std::size(pausers); ++i)
    {
        // Clears the previous overlay, so that each entry has to pause the run by itself.
        m_game.Exit(false);
        m_game.GetPlayerManager().AddPlayer(&m_first);
        m_game.GetYesNoPrompt().Showing = false;
        pausers[i](m_game);
        EXPECT_TRUE(m_game.IsPaused()) << i;
    }
}

TEST_F(GameFrameTest, AManagerOutsideItsGameStatePausesTheRun)
{
    Manager manager;
    g_Manager = &manager;
    EXPECT_TRUE(m_game.IsPaused());
    manager.EnterGameState();
    EXPECT_FALSE(m_game.IsPaused());
    // The manager is local to this test, so the global pointer must be cleared before it goes out
    // of scope.
    g_Manager = nullptr;
    EXPECT_FALSE(m_game.IsPaused()) << "a Game without a Manager has no other state";
}

TEST_F(GameFrameTest, ARoomChangeDuringARewindKeepsTheRerunRecord)
{
    m_game.StartRoomTransition(84, -1, 12);
    m_game.ChangeRoom(84);
    EXPECT_FALSE(m_game.IsRerunStateValid());
    // With the transition back to idle, the same ChangeRoom call does write the record. The frame
    // count of 41 set next marks it as written by that second call.
    m_game.GetRoomTransition().State = RoomTransition::STATE_IDLE;
    m_game.SetFrameCount(41);
    m_game.ChangeRoom(84);
    EXPECT_TRUE(m_game.IsRerunStateValid());
    EXPECT_EQ(m_game.GetRerunState().FrameCount, 41);
}

TEST_F(GameFrameTest, TheRepeatingFloorsSeedCountsFloorsAtEachStageTransition)
{
    // With this seed effect active, a single transition from the first floor brings the floor name
    // value to 2.
    m_game.GetSeeds().AddSeedEffect(16);
    m_game.StartStageTransition(false, 0);
    EXPECT_EQ(m_game.GetFloorNameValue(), 2);
    EXPECT_TRUE(m_game.IsRerunStateValid());
    EXPECT_FALSE(Player().ControlsEnabled);
}

} // namespace
