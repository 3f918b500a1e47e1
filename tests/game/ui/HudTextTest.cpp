/*
 * Checks the HUD's two text overlays, the streak banner and the fortune paper, from the call that
 * shows them to the frame they are gone. The tests show a text, step the HUD with Update where
 * time matters, then read the sprite's current animation or the draws that Record captures. The
 * order of calls inside a test matters, since showing one overlay ends the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "Graphics/ImageManager.h"
#include "HudTestWorld.h"
#include "level/Level.h"

class HudTextTest : public HudTest
{
protected:
    std::string DrawOverlays()
    {
        return Record([this] { Hud().RenderTextOverlays(); });
    }
    // Frames until the streak stops, at most limit.
    int FramesUntilStreakStops(int limit)
    {
        // The limit keeps a banner that stays from looping forever. A result equal to the limit
        // means it was not seen to stop in time, so callers assert a result below it.
        int frames = 0;
        while (Hud().GetStreakSprite().IsPlaying("") && frames < limit)
        {
            Hud().Update(Facts());
            ++frames;
        }
        return frames;
    }
};

TEST_F(HudTextTest, AnItemNamePlaysOnceNearTheTopAndLeaves)
{
    Hud().ShowItemText("Luck Up", "", false, false);
    ASSERT_TRUE(Hud().GetStreakSprite().IsPlaying("Text"));
    // Taken before the first Update, so the animation still stands on frame 0.
    const std::string draws = DrawOverlays();
    EXPECT_NE(draws.find("overlay gfx/ui/ui_streak.anm2 frame 0 at 240,48"), std::string::npos) << draws;
    const int frames = FramesUntilStreakStops(600);
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 600) << "a non-sticky banner plays once";
    EXPECT_EQ(DrawOverlays(), "");
}

TEST_F(HudTextTest, AStickyBannerStaysNearTheBottomUntilHidden)
{
    Hud().ShowItemText("Cellar", "", true, false);
    EXPECT_TRUE(Hud().GetStreakSprite().IsPlaying("TextIn"));
    EXPECT_NE(DrawOverlays().find("at 240,222 "), std::string::npos);
    // 600 steps are as many as a banner that plays once is given to finish, so one still in
    // TextStay afterwards is really held.
    for (int i = 0; i < 600; ++i)
        Hud().Update(Facts());
    EXPECT_TRUE(Hud().GetStreakSprite().IsPlaying("TextStay"));
    EXPECT_NE(DrawOverlays().find("at 240,222 "), std::string::npos);
    Hud().HideStreakText();
    EXPECT_TRUE(Hud().GetStreakSprite().IsPlaying("TextOut"));
    EXPECT_NE(DrawOverlays().find("at 240,222 "), std::string::npos);
    EXPECT_LT(FramesUntilStreakStops(600), 600);
    EXPECT_EQ(DrawOverlays(), "");
    // Hiding a banner that only plays once changes nothing.
    Hud().ShowItemText("Luck Up", "", false, false);
    Hud().HideStreakText();
    EXPECT_TRUE(Hud().GetStreakSprite().IsPlaying("Text"));
}

TEST_F(HudTextTest, TheSecondLineChoosesThePaper)
{
    // A third line without a second still gets Text; it takes the second to reach Text2 and both
    // to reach Text3.
    const struct
    {
        const char* line2;
        const char* line3;
        const char* animation;
    } cases[] = {{"", "", "Text"}, {"", "third", "Text"}, {"second", "", "Text2"}, {"second", "third", "Text3"}};
    for (const auto& c : cases)
    {
        // The lines are drawn within ShowText itself, not when the overlay is rendered, so that
        // call is what gets recorded.
        const std::string draws = Record([&] { Hud().ShowText("first", c.line2, c.line3); });
        EXPECT_TRUE(Hud().GetFortunePaperSprite().IsPlaying(c.animation)) << c.line2 << "/" << c.line3;
        // Every line reaches the text surface, even one the paper has no room for.
        for (const char* y : {",0 colour", ",21 colour", ",42 colour"})
            EXPECT_NE(draws.find(y), std::string::npos) << y << "\n" << draws;
    }
}

TEST_F(HudTextTest, TheLatestOverlayHidesTheOther)
{
    Hud().ShowText("A fortune", "", "");
    EXPECT_NE(DrawOverlays().find("ui_FortunePaper.anm2 frame 0 at 240,64"), std::string::npos);
    Hud().ShowItemText("Luck Up", "", false, false);
    EXPECT_FALSE(Hud().GetFortunePaperSprite().IsPlaying(""));
    EXPECT_NE(DrawOverlays().find("ui_streak.anm2"), std::string::npos);
    Hud().ShowText("Another", "", "");
    EXPECT_FALSE(Hud().GetStreakSprite().IsPlaying(""));
    EXPECT_NE(DrawOverlays().find("ui_FortunePaper.anm2"), std::string::npos);
}

TEST_F(HudTextTest, TheFloorNameCarriesItsCurseOnTheCursedPaper)
{
    Level& level = GetGame().GetLevel();
    level.SetStage(1, 0);
    level.SetCurses(0);
    // The last argument picks the banner's kind: true gives the one that stays (TextIn), false the
    // one that plays once (Text).
    level.ShowName(GetGame().GetRoomConfig(), true);
    GetGame().ApplyFeedback();
    EXPECT_TRUE(Hud().GetStreakSprite().IsPlaying("TextIn"));
    EXPECT_FALSE(Hud().GetStreakSprite().GetLayer(1)->Visible) << "no curse, no cursed paper";
    EXPECT_FALSE(Hud().ItemTextTitle.empty());
    EXPECT_EQ(Hud().ItemTextSubtitle, "");

    level.SetCurses(Level::kCurseDarkness);
    level.ShowName(GetGame().GetRoomConfig(), false);
    GetGame().ApplyFeedback();
    EXPECT_TRUE(Hud().GetStreakSprite().IsPlaying("Text"));
    EXPECT_TRUE(Hud().GetStreakSprite().GetLayer(1)->Visible);
    EXPECT_FALSE(Hud().ItemTextSubtitle.empty());
}

TEST_F(HudTextTest, LoadingTwiceLoadsNothingMore)
{
    ASSERT_TRUE(Hud().AreResourcesLoaded());
    // The running banner is the witness: a second load that replaced the sprite would lose its
    // animation.
    Hud().ShowItemText("Luck Up", "", false, false);
    Hud().LoadResources();
    EXPECT_TRUE(Hud().GetStreakSprite().IsPlaying("Text")) << "the loaded sprite was kept";
    Hud().UnloadResources();
    EXPECT_FALSE(Hud().AreResourcesLoaded());
    EXPECT_EQ(DrawOverlays(), "");
    Hud().LoadResources();
    EXPECT_TRUE(Hud().AreResourcesLoaded());
    EXPECT_EQ(Hud().GetStreakSprite().GetFilename(), "gfx/ui/ui_streak.anm2");
}

// Draws queued for the screen before the text is drawn are drawn on the screen, not into the
// text surface: the surface's pass counts its own draws only.
TEST_F(HudTextTest, DrawsQueuedForTheScreenStayOutOfTheTextSurface)
{
    using ZIRK::Graphics::g_GraphicsManager;
    g_GraphicsManager.Present();
    Hud().ShowText("first", "second", "");
    // The baseline: the draws of the text surface's pass right after a Present.
    const uint32_t alone = g_GraphicsManager.GetDrawCallCount();
    ASSERT_GT(alone, 0u);
    // Leaves draws waiting in the image manager, which the next assertion confirms; without them
    // the comparison would prove nothing.
    Hud().Render(Facts());
    ASSERT_GT(ZIRK::Graphics::g_ImageManager.GetOrderedCount() + ZIRK::Graphics::g_ImageManager.GetDrawListSize(), 0u);
    Hud().ShowText("first", "second", "");
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), alone);
    // The waiting draws were flushed by ShowText rather than kept for later.
    EXPECT_EQ(ZIRK::Graphics::g_ImageManager.GetOrderedCount(), 0u);
}
