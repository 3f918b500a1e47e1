/*
 * Checks the minimap's button states, fades, room drawing, timer and score line. Place and
 * BuildFloor put rooms into the game's level, Step feeds the map one frame of its button, and
 * Record turns what is drawn into text that the tests search. RenderRooms draws the rooms of one
 * layer, 0 for the small map and 1 for the expanded one, while Render draws the map as the player
 * sees it. Many tests set the two alphas directly instead of running the fades.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FloorLayouts.h"
#include "core/RoomType.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/DrawnArea.h"
#include "Graphics/ImageManager.h"
#include "Graphics/ProceduralImageBase.h"
#include "HudTestWorld.h"
#include "level/Level.h"
#include "level/LevelGenerator.h"
#include "ui/Minimap.h"

// Gives the tests a small floor to draw and a one-frame step for the map button, on top of the HUD
// fixture's game.
class MinimapTest : public HudTest
{
protected:
    Minimap& Map() { return GetGame().GetMinimap(); }

    // Places a room at (x, y) and answers its record.
    RoomDescriptor& Place(const RoomConfig::Room& layout, int x, int y, int w = 1, int h = 1)
    {
        // The size and the layout's shape must agree: a wide layout needs w = 2, as in BuildFloor.
        LevelGenerator::Room room;
        room.X = x;
        room.Y = y;
        room.W = w;
        room.H = h;
        room.Shape = layout.Shape;
        Level& level = GetGame().GetLevel();
        // The seed differs for each cell of the 13-wide grid, for example 7 + 6 + 13 * 6 = 91 at
        // (6, 6). This is an EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(level.PlaceRoom(room, &layout, 7u + static_cast<uint32_t>(x + 13 * y)));
        // The grid is stored row by row, so (6, 6) is cell 6 * 13 + 6 = 84. The grid gives the
        // slot of the room there, and the slot gives its record.
        RoomDescriptor& record = *level.GetRoomInSlot(level.GetGridSlot(y * 13 + x));
        record.ListIndex = level.GetGridSlot(y * 13 + x);
        return record;
    }

    // A floor around the start room at (6, 6): a shop to the left, a treasure room above with a
    // key and a gold heart beside a half heart, a long room to the right, a boss room, and a
    // secret room shown but never cleared.
    void BuildFloor()
    {
        RoomDescriptor& start = Place(m_plain, 6, 6);
        start.DisplayFlags = 5;
        start.SetClear(true);
        RoomDescriptor& shop = Place(m_shop, 5, 6);
        shop.DisplayFlags = 3;
        RoomDescriptor& treasure = Place(m_treasure, 6, 5);
        treasure.DisplayFlags = 5;
        treasure.SetClear(true);
        // Two hearts of different worth test that one heart icon stands for both, and the key
        // tests that another kind of pickup gets its own icon.
        treasure.SavedEntities = {Saved(EntPickup, PickupHeart, 2), Saved(EntPickup, PickupHeart, 7),
                                  Saved(EntPickup, PickupKey, 1)};
        // Two cells wide, it covers (7, 6) and (8, 6), which is why the boss room starts at x = 9.
        RoomDescriptor& wide = Place(m_wide, 7, 6, 2, 1);
        wide.DisplayFlags = 1;
        RoomDescriptor& boss = Place(m_boss, 9, 6);
        boss.DisplayFlags = 5;
        RoomDescriptor& secret = Place(m_secret, 6, 7);
        secret.DisplayFlags = 5;
        // Makes the start room the current one, the room the small map is centred on.
        GetGame().GetLevel().SetCurrentRoomIndex(6 * 13 + 6);
    }
    static SavedEntity Saved(int type, int variant, int subType)
    {
        SavedEntity saved;
        saved.Type = type;
        saved.Variant = variant;
        saved.SubType = subType;
        return saved;
    }
    // Runs one frame with the map button held or not, lets the game apply its feedback, and names
    // the resulting state so that a failed comparison is readable. A state that is neither small
    // nor held reads as expanded.
    std::string Step(bool held)
    {
        Map().Step(held, Facts());
        GetGame().ApplyFeedback();
        return Map().CurrentState == Minimap::StateSmall ? "small" : Map().CurrentState == Minimap::StateHeld ? "held" : "expanded";
    }

    // Place passes the address of a layout to the level, so the layouts are members and live as
    // long as the test.
    RoomConfig::Room m_plain = FloorLayout(ROOM_DEFAULT);
    RoomConfig::Room m_shop = FloorLayout(ROOM_SHOP);
    RoomConfig::Room m_treasure = FloorLayout(ROOM_TREASURE);
    RoomConfig::Room m_wide = FloorLayout(ROOM_DEFAULT, ROOM_SHAPE_WIDE);
    RoomConfig::Room m_boss = FloorLayout(ROOM_BOSS);
    RoomConfig::Room m_secret = FloorLayout(ROOM_SECRET);
};

TEST_F(MinimapTest, ATapTogglesTheExpandedMap)
{
    // One held frame followed by a release counts as a tap, and the release decides which map
    // stays.
    EXPECT_EQ(Step(true), "held");
    EXPECT_EQ(Step(false), "expanded");
    EXPECT_TRUE(Map().Expanded);
    // The toggle belongs to the moment of release, so a further frame with the button up must not
    // toggle again.
    EXPECT_EQ(Step(false), "expanded");
    EXPECT_EQ(Step(true), "held");
    EXPECT_EQ(Step(false), "small");
    EXPECT_FALSE(Map().Expanded);
}

TEST_F(MinimapTest, AHoldShowsTheExpandedMapAndTheFloorNameUntilRelease)
{
    GetGame().GetLevel().SetStage(1, 0);
    for (int frame = 1; frame <= 8; ++frame)
        EXPECT_EQ(Step(true), "held") << frame;
    EXPECT_LT(Map().LargeAlpha, 1.0f) << "eight frames still fade it in";
    Step(true);
    EXPECT_FLOAT_EQ(Map().LargeAlpha, 1.0f) << "a longer hold shows it whole";
    EXPECT_FALSE(Hud().GetStreakSprite().IsPlaying("")) << "nine frames show no name";
    Step(true);
    EXPECT_TRUE(Hud().GetStreakSprite().IsPlaying("TextIn")) << "the tenth frame shows the floor name";
    EXPECT_FLOAT_EQ(Map().LargeAlpha, 1.0f);
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_EQ(Step(true), "held");
    // By now the button was held for 8 + 1 + 1 + 30 = 40 frames, so the release goes back to the
    // small map instead of toggling as a tap would.
    EXPECT_EQ(Step(false), "small");
    EXPECT_FALSE(Map().Expanded);
    EXPECT_TRUE(Hud().GetStreakSprite().IsPlaying("TextOut")) << "letting go sends the name away";
}

TEST_F(MinimapTest, TheSmallMapFadesInAndTheExpandedMapOut)
{
    for (int frame = 0; frame < 9; ++frame)
        Step(false);
    // The fade adds a tenth a frame: nine frames give 0.9, with a tolerance for rounding, and the
    // tenth gives 1.
    EXPECT_NEAR(Map().SmallAlpha, 0.9f, 1e-5f);
    Step(false);
    EXPECT_FLOAT_EQ(Map().SmallAlpha, 1.0f);
    m_world->GetManager().GetOptions().MapOpacity = 0.5f;
    // A tap, one frame down and one up, switches to the expanded map. The frames after it give
    // both fades time to finish.
    Step(true);
    Step(false);
    for (int frame = 0; frame < 20; ++frame)
        Step(false);
    EXPECT_FLOAT_EQ(Map().LargeAlpha, 0.5f) << "the expanded map settles at the option's opacity";
    EXPECT_FLOAT_EQ(Map().SmallAlpha, 0.0f);
}

TEST_F(MinimapTest, LayerSurfacesHaveTheirSizes)
{
    EXPECT_EQ(Map().GetLayer(0).SurfaceWidth(), 61u);
    EXPECT_EQ(Map().GetLayer(0).SurfaceHeight(), 54u);
    EXPECT_EQ(Map().GetLayer(1).SurfaceWidth(), 230u);
    EXPECT_EQ(Map().GetLayer(1).SurfaceHeight(), 204u);
    // Each layer draws into an image of its own of that size.
    const struct
    {
        int32_t Layer;
        uint32_t Width;
        uint32_t Height;
    } images[] = {{0, 61u, 54u}, {1, 230u, 204u}};
    for (const auto& image : images)
    {
        const ZIRK::Graphics::ProceduralImageHandle& surface = Map().GetLayer(image.Layer).Surface;
        ASSERT_TRUE(surface) << image.Layer;
        EXPECT_EQ(surface->GetWidth(), image.Width) << image.Layer;
        EXPECT_EQ(surface->GetHeight(), image.Height) << image.Layer;
        EXPECT_STREQ(surface->GetPath(), "Minimap Surface");
    }
    // If the layers shared one image, drawing one map would overwrite the other.
    EXPECT_NE(Map().GetLayer(0).Surface.Get(), Map().GetLayer(1).Surface.Get());
}

TEST_F(MinimapTest, RoomsAreDrawnAsRecorded)
{
    BuildFloor();
    // Both layers draw the same floor, so differences between the two texts come from the layer
    // and not from the rooms.
    const std::string small = Record([this] { Map().RenderRooms(0, Facts()); });
    const std::string expanded = Record([this] { Map().RenderRooms(1, Facts()); });
    // The full texts are compared as a whole, and the searches below name the single rules, so a
    // failure tells which one broke.
    ExpectGolden("minimap-small", small);
    ExpectGolden("minimap-expanded", expanded);
    // The small map has room for the type icon only; the expanded one shows the pickups too.
    EXPECT_EQ(small.find("IconKey"), std::string::npos) << small;
    EXPECT_NE(expanded.find("IconTreasureRoom"), std::string::npos);
    EXPECT_NE(expanded.find("IconGoldHeart"), std::string::npos) << "the best heart wins";
    EXPECT_EQ(expanded.find("IconHalfHeart"), std::string::npos);
    EXPECT_NE(expanded.find("IconKey"), std::string::npos);
    EXPECT_NE(expanded.find("IconLockedRoom"), std::string::npos) << "an unvisited shop shown locked";
    EXPECT_NE(expanded.find("IconSecretRoom"), std::string::npos);
    // The same place is searched twice: the secret room has its outline there but no fill under
    // it.
    EXPECT_NE(expanded.find("RoomOutline 0 at 102,105"), std::string::npos);
    EXPECT_EQ(expanded.find("RoomUnvisited 0 at 102,105"), std::string::npos) << "a secret room is not filled";
    // The current room centres the small window.
    EXPECT_FLOAT_EQ(Map().GetLayer(0).CurrentCentre.X, 3.0f * 8.0f + 3.5f + 3.0f);
    // The sum is 27, half of the 54-point surface height, and the one for X is 24 + 3.5 + 3 =
    // 30.5, half of the 61-point width.
    EXPECT_FLOAT_EQ(Map().GetLayer(0).CurrentCentre.Y, 3.0f * 7.0f + 3.0f + 3.0f);
}

TEST_F(MinimapTest, DrawsQueuedForTheScreenStayOutOfTheLayerSurface)
{
    using ZIRK::Graphics::g_GraphicsManager;
    BuildFloor();
    g_GraphicsManager.Present();
    Map().RenderRooms(0, Facts());
    // The number of draw calls for the rooms alone, which the second pass below must match.
    const uint32_t alone = g_GraphicsManager.GetDrawCallCount();
    ASSERT_GT(alone, 0u);
    Hud().Render(Facts());
    // The HUD must have left images waiting, or the comparison that follows would prove nothing.
    ASSERT_GT(ZIRK::Graphics::g_ImageManager.GetOrderedCount() + ZIRK::Graphics::g_ImageManager.GetDrawListSize(), 0u);
    Map().RenderRooms(0, Facts());
    // An equal count means that the waiting HUD images were not counted with the rooms.
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), alone);
    EXPECT_EQ(ZIRK::Graphics::g_ImageManager.GetOrderedCount(), 0u);
}

TEST_F(MinimapTest, TheLostCurseHidesTheRoomsBehindAQuestionMark)
{
    BuildFloor();
    Map().Refresh(Facts());
    // Full alphas on both maps make Render draw each of them without running the fades.
    Map().SmallAlpha = 1.0f;
    Map().LargeAlpha = 1.0f;
    std::string draws = Record([this] { Map().Render(Facts()); });
    EXPECT_NE(draws.find("small map 6,6 to 55,49 at 402,18"), std::string::npos) << draws;
    // Shows that the expanded map is drawn before the curse, so that its absence afterwards is the
    // curse's doing.
    EXPECT_NE(draws.find("expanded map"), std::string::npos) << draws;
    GetGame().GetLevel().SetCurses(Level::kCurseLost);
    draws = Record([this] { Map().Render(Facts()); });
    // The mark stands 6 points right of and 6 below the small map's place at 402,18.
    EXPECT_NE(draws.find("question mark at 408,24"), std::string::npos) << draws;
    EXPECT_EQ(draws.find("small map 3"), std::string::npos) << draws;
    EXPECT_EQ(draws.find("expanded map"), std::string::npos) << draws;
}

TEST_F(MinimapTest, TheTimerBlinksAtZeroAndStaysWithRecentItemsOn)
{
    Map().SmallAlpha = 1.0f;
    Map().LargeAlpha = 0.0f;
    EXPECT_EQ(Record([this] { Map().Render(Facts()); }).find("time "), std::string::npos) << "no timer on the small map";
    m_world->GetManager().GetOptions().ShowRecentItems = 1;
    for (int frame = 0; frame < 8; ++frame)
    {
        // The frame count is set by hand to walk through one blink: the time shows on frames 0 to
        // 3 and is gone on 4 to 7, while the score line stays throughout.
        GetGame().SetFrameCount(frame);
        const std::string draws = Record([this] { Map().Render(Facts()); });
        EXPECT_EQ(draws.find("time 00:00:00") != std::string::npos, frame < 4) << frame;
        EXPECT_NE(draws.find("score "), std::string::npos) << draws;
    }
}

// The timer's label starts at the block's left edge: the glyphs marked into a drawn area reach
// the tile holding that edge and none left of it, in the default font and the Korean one (both
// must be in the built content). A wave run draws no score line under the timer.
TEST_F(MinimapTest, TheTimeLabelStartsAtTheTimersLeftEdge)
{
    using ZIRK::Graphics::DrawnArea;
    for (const char* language : {"", "kr"})
    {
        SCOPED_TRACE(language);
        // With both maps faded out, neither adds its own drawing to the marked area.
        Map().SmallAlpha = 0.0f;
        Map().LargeAlpha = 0.0f;
        m_world->GetManager().GetOptions().ShowRecentItems = 1;
        m_world->GetManager().GetOptions().Language = language;
        // The label must be drawn in the font of the language just set.
        Map().ReloadFont(Facts());
        HudFrame frame = Facts();
        frame.WaveMode = true;
        frame.TimeLabel = u"Time";
        DrawnArea area;
        area.Begin(ZIRK::Graphics::ScreenWidth, ZIRK::Graphics::ScreenHeight);
        DrawnArea::SetActive(&area);
        const std::string draws = Record([&] { Map().Render(frame); });
        // The area is a local of this loop pass, so it is taken out of use before it goes away.
        DrawnArea::SetActive(nullptr);
        float left = 0.0f;
        float top = 0.0f;
        const size_t at = draws.find("time 00:00:00 at ");
        ASSERT_NE(at, std::string::npos) << draws;
        // Reads the block's position back from the draw text, so the test follows the timer if it
        // is moved.
        ASSERT_EQ(std::sscanf(draws.c_str() + at, "time 00:00:00 at %f,%f", &left, &top), 2);
        // Sized for the largest result first, then cut to the number collected, with a negative
        // count taken as none.
        std::vector<DrawnArea::Rect> rects(DrawnArea::kMaxRects);
        rects.resize(static_cast<size_t>(std::max(0, area.CollectRects(rects.data(), DrawnArea::kMaxRects))));
        ASSERT_FALSE(rects.empty()) << draws;
        // Starts at the right edge of the screen, so any marked rectangle further left replaces
        // it.
        float drawnLeft = ZIRK::Graphics::ScreenWidth;
        for (const DrawnArea::Rect& rect : rects)
            drawnLeft = std::min(drawnLeft, rect.Left);
        // Marks are kept in whole tiles, so the leftmost one may begin a little before the label,
        // but by less than a tile. With tiles of 8 and a label at 100, the tile starts at 96,
        // which is above 92 and not past 100.
        EXPECT_GT(drawnLeft, left - DrawnArea::kSmallestTile) << draws;
        EXPECT_LE(drawnLeft, left) << draws;
    }
}

// The score line shows the run's final score as the game hands it over; wave runs have none.
TEST_F(MinimapTest, TheScoreLineShowsTheRunsScore)
{
    Map().SmallAlpha = 1.0f;
    Map().LargeAlpha = 1.0f;
    HudFrame frame = Facts();
    frame.RunScore = 12345;
    EXPECT_NE(Record([&] { Map().Render(frame); }).find("score 12345 at"), std::string::npos);
    // A negative score keeps its sign and is not held at zero.
    frame.RunScore = -40;
    EXPECT_NE(Record([&] { Map().Render(frame); }).find("score -40 at"), std::string::npos);
    frame.WaveMode = true;
    frame.TimeLabel = u"Time";
    EXPECT_EQ(Record([&] { Map().Render(frame); }).find("score "), std::string::npos);
}
