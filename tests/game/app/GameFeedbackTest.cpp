#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "entity/FeedbackServices.h"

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

    hud.ItemTextTitle.clear();
    GetGame().ApplyFeedback();
    EXPECT_EQ(hud.ItemTextTitle, "") << "applied commands are gone";
}

TEST_F(GameFeedbackTest, TheGameReadsTheScreensEffectsFromTheRecordAtOnce)
{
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

    options.ChargeBars = 0;
    GetGame().Update();
    EXPECT_FALSE(Feedback().ShowsChargeBars()) << "every step takes them afresh";
}

} // namespace
