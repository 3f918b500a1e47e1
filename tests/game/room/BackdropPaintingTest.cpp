/*
 * Paints backdrops without pictures and judges them by the text that RoomDrawLog records. The
 * fixture reads a small catalogue into a Backdrop, and Paint seeds it, selects a type and room,
 * and generates floor and walls while a log is attached. The text is then compared with golden
 * files or short expected strings, or its wall pieces are counted. The graphics and image managers
 * are shared globals, so they are started and shut down around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "GoldenFile.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/RenderTargetStack.h"
#include "core/ContentXmlDocument.h"
#include "animation/ColorMod.h"
#include "room/Backdrop.h"
#include "room/RoomDrawLog.h"

namespace {

using namespace ZIRK::Graphics;

// Entries shaped like the bundled ones, plus the special painting paths.
constexpr char kCatalogue[] = R"(<backdrops gfxroot="gfx/backdrop/">
  <b id="1" gfx="a.png" walls="1" wallvariants="2" floors="2" floorvariants="3"/>
  <b id="2" gfx="b.png" lfloorgfx="bl.png" nfloorgfx="bn.png" walls="2" wallvariants="3" floors="2" floorvariants="3"/>
  <b id="10" gfx="c.png" walls="2" wallvariants="3" floors="2" floorvariants="3"/>
  <b id="15" gfx="d.png" walls="1" wallvariants="1" floors="1" floorvariants="6"/>
  <b id="16" gfx="e.png" walls="1" wallvariants="1"/>
  <b id="20" gfx="f.png" walls="2" wallvariants="3" floors="1" floorvariants="2"/>
  <b id="21" gfx="g.png" walls="1" wallvariants="1" floors="1" floorvariants="0"/>
  <b id="22" gfx="h.png" walls="1" wallvariants="1" floors="2" floorvariants="6"/>
  <b id="23" gfx="i.png" fullimage="true" walls="1" wallvariants="1"/>
  <b id="24" gfx="j.png" floors="1" floorvariants="1"/>
</backdrops>)";

// Width and Height count grid cells including the outer ring of walls; RoomOf takes two off each
// to reach the inner area.
struct Shape
{
    int Number;
    int Width;
    int Height;
};
constexpr Shape kOneScreen{1, 15, 9};
constexpr Shape kTwoByTwo{8, 28, 16};
// This has the same grid as kOneScreen, so only the shape number tells the two apart.
constexpr Shape kNarrowAcross{2, 15, 9};
constexpr Shape kNarrowTall{5, 15, 16};
// An L keeps the full 28 x 16 grid, and its missing quarter is known from the shape number alone.
constexpr Shape kLNoTopLeft{9, 28, 16};
constexpr Shape kLNoBottomRight{12, 28, 16};

// The 9 x 6 blocks the wall pieces of a draw list were cut from.
std::set<std::pair<int, int>> WallBlocksUsed(const std::string& draws)
{
    std::set<std::pair<int, int>> blocks;
    std::istringstream lines(draws);
    for (std::string line; std::getline(lines, line);)
    {
        int x = 0;
        int y = 0;
        // Only lines with a piece position give two numbers, so a line such as "target walls" is
        // skipped. Integer division turns tiles into blocks: a piece at 10,13 lies in block 1,2.
        if (std::sscanf(line.c_str(), "wall %d,%d", &x, &y) == 2)
            blocks.insert({x / 9, y / 6});
    }
    return blocks;
}

// Cells are 40 units wide and the two corners are the centres of the first and last inner cells.
// For a width of 15, X runs from 60 to 40 * 13 + 20 = 540, which is 12 steps between 13 cells.
BackdropRoom RoomOf(const Shape& shape)
{
    BackdropRoom room;
    room.Shape = shape.Number;
    room.GridWidth = shape.Width;
    room.GridHeight = shape.Height;
    room.TopLeftPos = ZIRK::Math::Vector2(60.0f, 140.0f);
    room.BottomRightPos = ZIRK::Math::Vector2(40.0f * static_cast<float>(shape.Width - 2) + 20.0f,
                                              40.0f * static_cast<float>(shape.Height - 2) + 100.0f);
    return room;
}

// Painting over a headless graphics manager: no picture is loaded, so the pieces are chosen
// and recorded but draw nothing.
class BackdropPaintingTest : public ::testing::Test
{
protected:
    // The managers must be up before the Backdrop is built. If an assertion fails here, the test
    // body is skipped but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        m_backdrop = std::make_unique<Backdrop>();
        ContentXmlDocument document;
        // The size leaves out the terminating zero of the literal, which is not part of the
        // document.
        document.Parse("backdrops.xml", kCatalogue, sizeof(kCatalogue) - 1);
        m_backdrop->ReadConfigs(document, "backdrops.xml");
    }
    void TearDown() override
    {
        // Logs are locals of the code that attaches them, so none may stay attached after a test.
        // The backdrop then goes before the managers it was built on, and these are shut down in
        // reverse order.
        RoomDrawLog::Attach(nullptr);
        m_backdrop.reset();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    // Reseeding comes before Select and both generating steps, so the text depends on the
    // arguments alone and not on what the same backdrop painted earlier. The log is attached first
    // to catch everything, and detached before it goes out of scope.
    std::string Paint(int type, const BackdropRoom& room, uint32_t seed)
    {
        RoomDrawLog log;
        RoomDrawLog::Attach(&log);
        m_backdrop->Reseed(seed);
        m_backdrop->Select(type, room);
        m_backdrop->GenerateFloor();
        m_backdrop->GenerateWalls();
        RoomDrawLog::Attach(nullptr);
        return log.Text;
    }

    // A mismatch does not stop the test, so a loop over cases reports each golden file that
    // differs.
    void ExpectGolden(const std::string& name, const std::string& draws)
    {
        std::string message;
        EXPECT_TRUE(GoldenFile("backdrops/" + name + ".draws").Matches(draws, message)) << message;
    }

    // Held by pointer so that it can be built after the managers start and destroyed before they
    // stop.
    std::unique_ptr<Backdrop> m_backdrop;
};

TEST_F(BackdropPaintingTest, PaintsTheSameDrawsForTheSameSeedShapeAndType)
{
    const struct
    {
        const char* name;
        int type;
        Shape shape;
        uint32_t seed;
    } cases[] = {
        {"one-screen", 2, kOneScreen, 1234}, {"two-by-two", 10, kTwoByTwo, 77},
        {"narrow-across", 10, kNarrowAcross, 5}, {"narrow-tall", 10, kNarrowTall, 6},
        {"l-no-top-left", 10, kLNoTopLeft, 99}, {"l-no-bottom-right", 2, kLNoBottomRight, 31},
        {"tiled-large", 15, kTwoByTwo, 8}, {"fixed-pieces", 16, kOneScreen, 42},
    };
    for (const auto& c : cases)
    {
        const std::string draws = Paint(c.type, RoomOf(c.shape), c.seed);
        ExpectGolden(c.name, draws);
        EXPECT_EQ(Paint(c.type, RoomOf(c.shape), c.seed), draws) << c.name;
        // The next seed must change something in every case, even for type 16, whose entry has a
        // single wall block and no floor pieces.
        EXPECT_NE(Paint(c.type, RoomOf(c.shape), c.seed + 1), draws) << c.name;
    }
}

TEST_F(BackdropPaintingTest, WallsChangeWithTheRoomsCircumstances)
{
    BackdropRoom boss = RoomOf(kOneScreen);
    boss.RoomType = 5;
    ExpectGolden("boss-room", Paint(1, boss, 3));

    BackdropRoom shop = RoomOf(kOneScreen);
    shop.RoomType = 2;
    shop.ShopLevel = 5;
    ExpectGolden("shop-level-5", Paint(20, shop, 3));
    // Painting again with the same seed gives the draws just compared, so this counts the blocks
    // used in the golden list.
    EXPECT_GT(WallBlocksUsed(Paint(20, shop, 3)).size(), 1u);
    shop.ShopLevel = 1;
    EXPECT_EQ(WallBlocksUsed(Paint(20, shop, 3)).size(), 1u) << "a shop at level 1 paints every piece from one block";

    BackdropRoom joints = RoomOf(kNarrowAcross);
    joints.Stage = 10;
    joints.StageType = 1;
    ExpectGolden("narrow-joints", Paint(10, joints, 11));
}

// A shop's wall pieces take one of the set's three variants one time in 4, 3, 2 and 1 by shop
// level 2 to 5, and that variant is the plain one a third of the time: pinned counts for one
// seed of the pieces drawn from a variant block.
TEST_F(BackdropPaintingTest, AShopsLevelSetsHowOftenAWallPieceTakesAVariant)
{
    BackdropRoom shop = RoomOf(kTwoByTwo);
    shop.RoomType = 2;
    const struct
    {
        int level;
        int varied;
    } cases[] = {{2, 12}, {3, 24}, {4, 30}, {5, 58}};
    // The counts hold for this seed and room shape only. Drawing more or fewer random numbers
    // before or between the pieces can shift them even when the odds stay the same.
    for (const auto& c : cases)
    {
        shop.ShopLevel = c.level;
        std::istringstream lines(Paint(20, shop, 3));
        int varied = 0;
        int pieces = 0;
        for (std::string line; std::getline(lines, line);)
        {
            int x = 0;
            int y = 0;
            if (std::sscanf(line.c_str(), "wall %d,%d", &x, &y) != 2)
                continue;
            ++pieces;
            // Blocks are numbered row by row, two to a row, and each set has three, the first
            // being the plain one. A piece at 0,6 is in block 2 and counts as varied; one at 9,6
            // is in block 3, the plain block of the second set.
            varied += (x / 9 + 2 * (y / 6)) % 3 != 0 ? 1 : 0;
        }
        EXPECT_EQ(varied, c.varied) << "shop level " << c.level << " of " << pieces;
    }
}

// No floor variants, or a group whose piece numbers all lie past the six pieces: nothing to
// double up to a full list.
TEST_F(BackdropPaintingTest, AnEntryWithoutFloorPiecesPaintsABareFloorAndStops)
{
    // The newline and the trailing space in the search keep "target floor" from counting as a
    // floor piece. Finding "target walls" shows that painting went on after the floor.
    const std::string noVariants = Paint(21, RoomOf(kOneScreen), 9);
    EXPECT_EQ(noVariants.find("\nfloor "), std::string::npos);
    EXPECT_NE(noVariants.find("target walls"), std::string::npos);

    int bare = 0;
    // Type 22 has two groups of six variants, so the second begins past the six pieces that exist.
    // Over 16 seeds both groups should turn up, giving some bare floors but not only bare ones.
    for (uint32_t seed = 1; seed <= 16; ++seed)
    {
        const std::string draws = Paint(22, RoomOf(kOneScreen), seed);
        bare += draws.find("\nfloor ") == std::string::npos ? 1 : 0;
        EXPECT_NE(draws.find("target walls"), std::string::npos) << seed;
    }
    EXPECT_GT(bare, 0);
    EXPECT_LT(bare, 16);
}

TEST_F(BackdropPaintingTest, PicturesWithoutWallsOrPiecesPaintNoWalls)
{
    // A full image still opens and presents the wall target but puts nothing on it. Type 24 has no
    // walls and never opens that target, and type 0 has no entry, so only an empty floor is
    // presented.
    EXPECT_EQ(Paint(23, RoomOf(kOneScreen), 1), "target floor\nfull image at 0,0\npresent\ntarget walls\npresent\n");
    EXPECT_EQ(Paint(24, RoomOf(kOneScreen), 1).find("target walls"), std::string::npos);
    EXPECT_EQ(Paint(0, RoomOf(kOneScreen), 1), "target floor\npresent\n");
}

// Strips are given by their corners in pixels and are 52 deep, two tiles of 26. A 15 x 9 room
// measures 13 * 26 + 2 * 52 = 442 across, which is where the right strip of the narrow room ends.
// In the L shapes, the two strips along the notch overlap in a 52 x 52 corner.
TEST_F(BackdropPaintingTest, WallsAreCopiedInStripsAlongTheRoomsOutline)
{
    const struct
    {
        Shape shape;
        const char* strips;
    } cases[] = {
        {kNarrowAcross, "strip 0,52 to 52,234\nstrip 390,52 to 442,234\nstrip 52,52 to 390,104\n"
                        "strip 52,182 to 390,234\n"},
        {kLNoTopLeft, "strip 728,0 to 780,468\nstrip 52,416 to 728,468\nstrip 0,182 to 52,468\n"
                      "strip 338,0 to 390,286\nstrip 52,182 to 390,234\nstrip 390,0 to 728,52\n"},
        {kLNoBottomRight, "strip 0,0 to 52,468\nstrip 52,0 to 728,52\nstrip 728,0 to 780,286\n"
                          "strip 390,182 to 442,468\nstrip 390,234 to 728,286\nstrip 52,416 to 390,468\n"},
    };
    for (const auto& c : cases)
    {
        // Select runs before the log is attached, so only what RenderWalls records is compared. No
        // walls are generated first: the strips follow from the room alone.
        m_backdrop->Select(10, RoomOf(c.shape));
        RoomDrawLog log;
        RoomDrawLog::Attach(&log);
        m_backdrop->RenderWalls(ZIRK::Math::Vector2(), ColorMod(), 0);
        RoomDrawLog::Attach(nullptr);
        const size_t walls = log.Text.find("walls\n");
        // Without this stop, npos + 6 would wrap round to 5 and compare from a meaningless place.
        ASSERT_NE(walls, std::string::npos) << c.shape.Number;
        // Skips the six characters of "walls\n" and whatever was recorded before them. The rest
        // must match exactly, so the order of the strips counts too.
        EXPECT_EQ(log.Text.substr(walls + 6), c.strips) << c.shape.Number;
    }

    // An entry without walls draws neither the mask nor walls.
    m_backdrop->Select(24, RoomOf(kOneScreen));
    RoomDrawLog log;
    RoomDrawLog::Attach(&log);
    m_backdrop->RenderWalls(ZIRK::Math::Vector2(), ColorMod(), 0);
    RoomDrawLog::Attach(nullptr);
    EXPECT_EQ(log.Text, "");
}

TEST_F(BackdropPaintingTest, PaintingLeavesTheRenderTargetStackAsItFoundIt)
{
    const size_t depth = GetRenderTargetStackDepth();
    BackdropRoom room = RoomOf(kOneScreen);
    m_backdrop->Reseed(5);
    m_backdrop->Init(10, room);
    EXPECT_EQ(GetRenderTargetStackDepth(), depth);
    EXPECT_EQ(m_backdrop->GetCurrentType(), 10);
    // The inner area starts after 52 pixels of wall and holds 15 - 2 = 13 by 9 - 2 = 7 tiles of
    // 26, which puts the corner at 390,234.
    EXPECT_FLOAT_EQ(m_backdrop->GetBottomRight().X, 52.0f + 13.0f * 26.0f);
    EXPECT_FLOAT_EQ(m_backdrop->GetBottomRight().Y, 52.0f + 7.0f * 26.0f);
}

} // namespace
