/*
 * Requests made through Feedback() go to the game that g_Game points to at the time of the call,
 * and the tests here check when they take effect. Banners, HUD visibility and a room's new
 * backdrop wait until that game runs ApplyFeedback, called directly or within Update. The pause
 * state, the screen shake, the darkness and the hallucination timer can be read from the game
 * right after the request. Settings run the other way: RefreshFeedbackSettings takes them from the
 * manager's options, and the Feedback() getters answer from what was taken.
 */
#include <gtest/gtest.h>

#include "Math/Random.h"
#include "PlayWorld.h"
#include "core/ids/RoomIds.h"
#include "entity/FeedbackServices.h"
#include "room/GameEffectMath.h"

namespace {

using ZIRK::Math::Vector2;

class GameFeedbackTest : public ::testing::Test
{
protected:
    Game& GetGame() { return m_world.GetGame(); }

    PlayWorld m_world;
};

TEST_F(GameFeedbackTest, QueuedTextsReachTheHudInTheirOrderWhenTheGameAppliesThem)
{
    HUD& hud = GetGame().GetHUD();
    hud.ItemTextTitle.clear();
    Feedback().ShowItemText("First", "");
    Feedback().ShowFloorName("Second", "Below", false, false);
    EXPECT_EQ(hud.ItemTextTitle, "") << "nothing reaches the HUD within the step";

    GetGame().ApplyFeedback();
    EXPECT_EQ(hud.ItemTextTitle, "Second") << "the later banner replaces the earlier";
    EXPECT_EQ(hud.ItemTextSubtitle, "Below");

    // With the title emptied by hand, a command still left in the queue would show itself by
    // writing "Second" again.
    hud.ItemTextTitle.clear();
    GetGame().ApplyFeedback();
    EXPECT_EQ(hud.ItemTextTitle, "") << "applied commands are gone";
}

// What was asked between two steps is carried out by the next step, before the HUD moves on.
TEST_F(GameFeedbackTest, AStepCarriesOutWhatWasAskedBeforeIt)
{
    HUD& hud = GetGame().GetHUD();
    hud.Visible = true;
    Feedback().SetHudVisible(false);
    Feedback().ShowItemText("Asked", "");
    GetGame().Update();
    EXPECT_FALSE(hud.Visible);
    EXPECT_EQ(hud.ItemTextTitle, "Asked");
    EXPECT_EQ(GetGame().GetFeedback().PendingCount(), 0);
}

// Each game keeps what was asked while it ran and carries out only that; a game that goes leaves
// the other's record as it was.
TEST_F(GameFeedbackTest, TwoGamesEachCarryOutOnlyTheirOwnFeedback)
{
    HUD& hud = GetGame().GetHUD();
    hud.ItemTextTitle.clear();
    {
        Game other;
        g_Game = &other;
        Feedback().ShowItemText("Other", "");
        Feedback().ShakeScreen(6);
        // The pointer has to return to the fixture's game before the block ends, because the other
        // game is destroyed there and g_Game would be left dangling.
        g_Game = &GetGame();
        Feedback().ShowItemText("Own", "");
        // A shake request shows in its game's countdown without waiting to be applied, so 0 here
        // means that the request for 6 was recorded elsewhere.
        EXPECT_EQ(GetGame().GetScreenShakeCountdown(), 0) << "the other game's shake";

        other.ApplyFeedback();
        EXPECT_EQ(other.GetHUD().ItemTextTitle, "Other");
        EXPECT_EQ(other.GetScreenShakeCountdown(), 6);
        EXPECT_EQ(hud.ItemTextTitle, "") << "carried out by its own game only";
    }
    GetGame().ApplyFeedback();
    EXPECT_EQ(hud.ItemTextTitle, "Own");
}

// The pause screen or an overlay asked for within a step pauses the rest of the step at once.
TEST_F(GameFeedbackTest, AQueuedPauseOrOverlayPausesTheStepAtOnce)
{
    struct Case
    {
        const char* Name;
        // A plain function pointer takes only lambdas without captures, so the cases reach the
        // game through Feedback() and g_Game.
        void (*Ask)();
        bool Pauses;
    };
    // The second argument of PlayGiantBook is the delay: 0 pauses at once, while 2 leaves the game
    // running even after ApplyFeedback. Entries count from 0, so kEntryCount is the first number
    // past the last page and must not pause anything.
    const Case cases[] = {
        {"pause screen", [] { Feedback().OpenPauseScreen(); }, true},
        {"victory lap prompt", [] { Feedback().ShowVictoryLapPrompt(); }, true},
        {"overlay at once", [] { Feedback().PlayGiantBook(3, 0); }, true},
        {"overlay after a delay", [] { Feedback().PlayGiantBook(3, 2); }, false},
        {"overlay past the last page", [] { Feedback().PlayGiantBook(GiantBook::kEntryCount, 0); }, false},
        {"replay with nothing shown", [] { Feedback().ReplayItemOverlay(); }, false},
        {"replay of a shown page",
         []
         {
             g_Game->GetItemOverlay().CurrentEntry = 3;
             Feedback().ReplayItemOverlay();
         },
         true},
        {"a banner", [] { Feedback().ShowItemText("Banner", ""); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(GetGame().IsPaused());
        c.Ask();
        // The same answer is expected before and after ApplyFeedback, so code later in the step
        // sees no change when the request is carried out.
        EXPECT_EQ(GetGame().IsPaused(), c.Pauses) << "before the game carries it out";
        GetGame().ApplyFeedback();
        EXPECT_EQ(GetGame().IsPaused(), c.Pauses) << "once carried out";
        GetGame().GetPauseScreen().Reset();
        GetGame().GetItemOverlay().Reset();
        // The replay cases depend on this field. Earlier cases ask for entry 3, and -1 makes sure
        // that "replay with nothing shown" really has no page to repeat.
        GetGame().GetItemOverlay().CurrentEntry = -1;
        GetGame().GetYesNoPrompt().Showing = false;
    }
}

TEST_F(GameFeedbackTest, TheGameReadsTheScreensEffectsFromTheRecordAtOnce)
{
    // No ApplyFeedback runs in this test, so each value read below comes from the request itself.
    Feedback().ShakeScreen(7);
    EXPECT_EQ(GetGame().GetScreenShakeCountdown(), 7);
    Feedback().SetScreenShakeOffset(Vector2(2.0f, 1.0f));
    EXPECT_EQ(GetGame().ScreenShakeOffset, Vector2(2.0f, 1.0f));
    Feedback().LiftCurseDarkness();
    EXPECT_EQ(GetGame().GetDarknessModifier(), 1.0f);
    Feedback().AddPixelation(10);
    EXPECT_EQ(GetGame().GetPixelationCountdown(), 10);

    GetGame().ResetRunState();
    EXPECT_EQ(GetGame().GetScreenShakeCountdown(), 0) << "a new run starts unshaken";
    EXPECT_EQ(GetGame().GetDarknessModifier(), 0.0f);
    EXPECT_EQ(GetGame().ScreenShakeOffset, Vector2(2.0f, 1.0f)) << "the picture's offset outlives the run";
}

// The hallucination counts down from the call on; the room takes the backdrop drawn in the call
// when the game carries it out, whatever the generator gave in between.
TEST_F(GameFeedbackTest, AHallucinationRepaintsTheRoomWithTheBackdropDrawnInTheCall)
{
    Room& room = m_world.GetRoom();
    room.View().SetBackdropType(4, GetGame().GetLevel());
    // Seeding with 3, drawing once and seeding with 3 again predicts the backdrop: the call must
    // use the first number of the same sequence. An extra draw inside the call before that one
    // would break the match.
    SeedRandom(3);
    const int32_t expected = GameEffectMath::HallucinationBackdrop(Random());
    SeedRandom(3);
    Feedback().ShowHallucination(30, BackdropRandom);
    EXPECT_TRUE(GetGame().HasHallucination());
    EXPECT_EQ(GetGame().GetHallucinationDuration(), 30);
    EXPECT_EQ(room.GetBackdropType(), 4) << "repainted only when carried out";

    // Another seed makes a draw at the time of applying come from a different sequence, so the
    // expected backdrop has to have been fixed during the call.
    SeedRandom(11);
    GetGame().ApplyFeedback();
    EXPECT_EQ(room.GetBackdropType(), expected);
    // A backdrop given by number, here 6, is used as it is instead of being drawn.
    Feedback().ShowHallucination(10, 6);
    GetGame().ApplyFeedback();
    EXPECT_EQ(room.GetBackdropType(), 6);
}

TEST_F(GameFeedbackTest, TheOptionsReachTheFloorsBelowWhenTheGameTakesThem)
{
    Options& options = m_world.GetManager().GetOptions();
    options.CameraStyle = 2;
    options.ChargeBars = 1;
    options.RumbleEnabled = 1;
    options.AnnouncerVoiceMode = 2;
    EXPECT_NE(Feedback().CameraStyle(), 2) << "taken before the step, not on every question";

    GetGame().RefreshFeedbackSettings();
    EXPECT_EQ(Feedback().CameraStyle(), 2);
    EXPECT_TRUE(Feedback().ShowsChargeBars());
    EXPECT_TRUE(Feedback().ControllersRumble());
    EXPECT_EQ(Feedback().AnnouncerVoiceMode(), 2);

    // This time Update alone passes on the change, without a direct call to
    // RefreshFeedbackSettings.
    options.ChargeBars = 0;
    GetGame().Update();
    EXPECT_FALSE(Feedback().ShowsChargeBars()) << "every step takes them afresh";
}

} // namespace
