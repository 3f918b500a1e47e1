/*
 * Checks the geometry and texture coordinates of the quads that a beam's strip is drawn with.
 * Build turns a list of world samples into edge points held by the strip, and drawing then writes
 * one text line per quad into an attached log. The tests parse that log back into quads and
 * compare corners in render units, where 10 world units are 6.5. Build has to come before a draw,
 * and one built strip can be drawn repeatedly with different styles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "animation/AnmLayerFrame.h"
#include "animation/ColorMod.h"
#include "weapons/LaserDrawLog.h"
#include "weapons/LaserStrip.h"

namespace {

using ZIRK::Math::Vector2;

// One recorded quad: its texture rectangle and its corners near-left, near-right, far-left, far-right.
struct DrawnQuad
{
    // The label at the start of the log line. It is one word, because the parser stops at white
    // space.
    std::string Part;
    float U0, V0, U1, V1;
    Vector2 Corner[4];
};

// Strips of beams on the 480 by 270 screen at twice its pixels: world (60 + 10i, 140) lies at
// render (71 + 6.5i, 44), on whole half pixels.
class LaserStripDrawTest : public GraphicsTest::HeadlessGraphicsTest
{
protected:
    // The base class sets up graphics first, since the image is made on top of it. The frame
    // covers U 4 to 16 and V 8 to 28. A strip takes its U range from it but runs V from 0 along
    // the beam, while the start piece uses both ranges.
    void SetUp() override
    {
        HeadlessGraphicsTest::SetUp();
        m_image = MakeImage("Laser Strip", 32);
        m_frame.XCrop = 4.0f;
        m_frame.YCrop = 8.0f;
        m_frame.Width = 12.0f;
        m_frame.Height = 20.0f;
        m_frame.YPivot = 10.0f;
        LaserDrawLog::Attach(&m_log);
    }
    void TearDown() override
    {
        // The log is a member of this fixture, so it is detached before it goes away. The image
        // handle is let go before the base class tears graphics down.
        LaserDrawLog::Attach(nullptr);
        m_image = ZIRK::Graphics::ProceduralImageHandle();
        HeadlessGraphicsTest::TearDown();
    }

    // A line of count samples has count - 1 segments, and so many quads when nothing is clipped.
    static HomingLaser::SampleList Line(int32_t count, const Vector2& from, const Vector2& step)
    {
        HomingLaser::SampleList samples;
        for (int32_t i = 0; i < count; ++i)
            samples.Append(from + step * static_cast<float>(i));
        return samples;
    }
    // An empty log gives an empty list, so tests assert the size before they index.
    std::vector<DrawnQuad> Drawn() const
    {
        std::vector<DrawnQuad> quads;
        std::istringstream lines(m_log.Text);
        std::string line;
        while (std::getline(lines, line))
        {
            DrawnQuad q;
            char part[32] = {};
            // A full line yields 13 values: the label, 4 texture coordinates and 8 corner
            // coordinates. The width 31 leaves room in the 32 byte buffer for the terminating
            // zero.
            const int read = std::sscanf(line.c_str(), "%31s uv %f,%f-%f,%f at %f,%f %f,%f %f,%f %f,%f", part, &q.U0,
                                         &q.V0, &q.U1, &q.V1, &q.Corner[0].X, &q.Corner[0].Y, &q.Corner[1].X,
                                         &q.Corner[1].Y, &q.Corner[2].X, &q.Corner[2].Y, &q.Corner[3].X,
                                         &q.Corner[3].Y);
            EXPECT_EQ(read, 13) << line;
            q.Part = part;
            quads.push_back(q);
        }
        return quads;
    }
    void Draw(const LaserStrip::Style& style)
    {
        // Drawing appends to the log, so it is emptied first and Drawn sees the quads of this call
        // alone.
        m_log.Text.clear();
        m_strip.Draw(*m_image.Get(), m_frame, ColorMod(), style, "strip");
    }

    ZIRK::Graphics::ProceduralImageHandle m_image;
    AnmLayerFrame m_frame;
    LaserStrip m_strip;
    LaserDrawLog m_log;
};

TEST_F(LaserStripDrawTest, FiftyOneSamplesDrawFiftyJoinedQuadsWithTheTextureRunningOn)
{
    m_strip.Build(Line(51, Vector2(60, 140), Vector2(10, 0)), Vector2(0, 0), 6.0f, false);
    // Four points per segment, 50 * 4.
    ASSERT_EQ(m_strip.GetCount(), 200);
    Draw({});
    const std::vector<DrawnQuad> quads = Drawn();
    ASSERT_EQ(quads.size(), 50u);
    float along = 0.0f;
    for (size_t i = 0; i < quads.size(); ++i)
    {
        const DrawnQuad& q = quads[i];
        EXPECT_FLOAT_EQ(q.U0, 4.0f);
        EXPECT_FLOAT_EQ(q.U1, 16.0f);
        EXPECT_NEAR(q.V0, along, 0.01f) << i;
        // Carries the end of this quad's texture to the next one, whose V0 must equal it. Starting
        // from 0, the 50 steps of 6.5 add up to 325.
        along = q.V1;
        // Along +x the left side is the normal (0, -1): up the screen, 6 wide each way.
        EXPECT_NEAR(q.Corner[0].X, 71.0f + 6.5f * static_cast<float>(i), 0.01f) << i;
        // The half width of 6 is already in render units and is not scaled like the samples: 44 -
        // 6 = 38 and 44 + 6 = 50.
        EXPECT_NEAR(q.Corner[0].Y, 38.0f, 0.01f) << i;
        EXPECT_NEAR(q.Corner[3].Y, 50.0f, 0.01f) << i;
        if (i > 0)
        {
            EXPECT_NEAR(q.Corner[0].X, quads[i - 1].Corner[2].X, 0.01f) << "edges meet " << i;
        }
    }
    EXPECT_NEAR(along, 325.0f, 0.01f) << "500 world units drawn";
}

// Widening adds 1.5 per 1000 render units, so after 325 the edge is 12 * 1.4875 = 17.85. Narrowing
// takes off half over the first 300. With both flags the factors multiply, giving 8.925.
TEST_F(LaserStripDrawTest, TheGrowingAndDwindlingFlagsScaleTheEdgesAlongTheBeam)
{
    struct Case
    {
        bool widens;
        bool narrows;
        float lastWidth;
    };
    // The beam draws 325 render units; each edge is 12 wide unscaled.
    const Case cases[] = {
        {false, false, 12.0f},
        {true, false, 12.0f * (1.0f + 1.5f * 0.325f)},
        {false, true, 6.0f},  // past 300 units the narrowing stops at half
        {true, true, 12.0f * (1.0f + 1.5f * 0.325f) * 0.5f},
    };
    // Built once for the four styles, so the scaling must happen while drawing and leave the
    // stored points alone.
    m_strip.Build(Line(51, Vector2(60, 140), Vector2(10, 0)), Vector2(0, 0), 6.0f, false);
    for (const Case& c : cases)
    {
        LaserStrip::Style style;
        style.Widens = c.widens;
        style.Narrows = c.narrows;
        Draw(style);
        const std::vector<DrawnQuad> quads = Drawn();
        ASSERT_EQ(quads.size(), 50u);
        EXPECT_NEAR(quads.front().Corner[1].Y - quads.front().Corner[0].Y, 12.0f, 0.01f) << "no change at the start";
        EXPECT_NEAR(quads.back().Corner[3].Y - quads.back().Corner[2].Y, c.lastWidth, 0.01f)
            << c.widens << c.narrows;
    }
}

TEST_F(LaserStripDrawTest, TheNarrowingReachesHalfAtThreeHundredUnitsAndNotBefore)
{
    // 30 segments of 6.5 draw 195 units, 50 draw 325.
    struct Case
    {
        int32_t samples;
        float lastWidth;
    };
    // After 195 units the factor is 1 - 0.5 * 0.65 = 0.675, so the edge is 8.1 wide. The longer
    // beam is past 300 and stays at 6.
    const Case cases[] = {{31, 12.0f * (1.0f - 0.5f * 195.0f / 300.0f)}, {51, 6.0f}};
    LaserStrip::Style style;
    style.Narrows = true;
    for (const Case& c : cases)
    {
        m_strip.Build(Line(c.samples, Vector2(60, 140), Vector2(10, 0)), Vector2(0, 0), 6.0f, false);
        Draw(style);
        const std::vector<DrawnQuad> quads = Drawn();
        ASSERT_FALSE(quads.empty());
        EXPECT_NEAR(quads.back().Corner[3].Y - quads.back().Corner[2].Y, c.lastWidth, 0.01f) << c.samples;
    }
}

// Twelve samples 30 degrees apart make 11 segments and 44 points. The list does not repeat its
// first sample, so closing puts the first edge in place of the last sample's own edge, as points
// 42 and 43. The comparisons are exact because even a tiny difference would mean a seam.
TEST_F(LaserStripDrawTest, ARingClosesOnItsFirstEdge)
{
    HomingLaser::SampleList samples;
    for (int32_t i = 0; i < 12; ++i)
    {
        const float turn = static_cast<float>(i) * 3.14159265f / 6.0f;
        samples.Append(Vector2(200 + 40 * std::cos(turn), 200 + 40 * std::sin(turn)));
    }
    m_strip.Build(samples, Vector2(3, -2), 5.0f, true);
    ASSERT_EQ(m_strip.GetCount(), 44);
    EXPECT_EQ(m_strip.GetPoint(42), m_strip.GetPoint(0));
    EXPECT_EQ(m_strip.GetPoint(43), m_strip.GetPoint(1));
    Draw({});
    const std::vector<DrawnQuad> quads = Drawn();
    ASSERT_EQ(quads.size(), 11u);
    EXPECT_EQ(quads.back().Corner[2], quads.front().Corner[0]) << "no gap at the seam";
    EXPECT_EQ(quads.back().Corner[3], quads.front().Corner[1]);
}

TEST_F(LaserStripDrawTest, AShadowStopsAtTheFloorLine)
{
    // Straight down from render y 44 in steps of 6.5: the floor at 60 cuts the third quad
    // (57 to 63.5) and drops the ones that start below it.
    m_strip.Build(Line(6, Vector2(60, 140), Vector2(0, 10)), Vector2(0, 0), 6.0f, false);
    LaserStrip::Style style;
    // The floor line is given in render units, like the corners, and not in world units.
    style.ClipsToFloor = true;
    style.FloorY = 60.0f;
    Draw(style);
    const std::vector<DrawnQuad> quads = Drawn();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(quads[1].Corner[2].Y, 57.0f, 0.01f);
    EXPECT_NEAR(quads[2].Corner[2].Y, 60.0f, 0.01f);
    EXPECT_NEAR(quads[2].Corner[3].Y, 60.0f, 0.01f);
    // Three full steps of 6.5. The cut moves the corners from 63.5 up to 60 but leaves V1 as it
    // was.
    EXPECT_NEAR(quads[2].V1, 19.5f, 0.01f) << "the texture keeps its place along the beam";
}

// The piece runs backwards, from the strip's first edge at x 71 to the pivot at 64.5, so the strip
// must be built first. It takes the strip's width of 12 at the near end and flares to the frame's
// width of 12 times the scale 2, which is 24, at the far end.
TEST_F(LaserStripDrawTest, TheStartPieceRunsFromTheStripsFirstEdgeToTheOriginsPivot)
{
    m_strip.Build(Line(3, Vector2(60, 140), Vector2(10, 0)), Vector2(0, 0), 6.0f, false);
    // This test does not go through the Draw helper, so it empties the log itself.
    m_log.Text.clear();
    m_strip.DrawStartPiece(*m_image.Get(), Vector2(40, 140), Vector2(60, 140), Vector2(0, 0), m_frame, 2.0f,
                           ColorMod(), "start");
    const std::vector<DrawnQuad> quads = Drawn();
    ASSERT_EQ(quads.size(), 1u);
    const DrawnQuad& q = quads[0];
    EXPECT_FLOAT_EQ(q.U0, 4.0f);
    // The frame's top at 8 plus a small inset of 0.01; the bottom is 8 + 20 = 28.
    EXPECT_NEAR(q.V0, 8.01f, 0.001f);
    EXPECT_FLOAT_EQ(q.U1, 16.0f);
    EXPECT_FLOAT_EQ(q.V1, 28.0f);
    EXPECT_NEAR(q.Corner[0].X, 71.025f, 0.001f) << "pushed a hair along the beam";
    EXPECT_NEAR(q.Corner[0].Y, 38.0f, 0.01f);
    // The pivot 10 units on from the origin (40, 140) is world (50, 140), render x 64.5;
    // the piece is 12 wide at x scale 2.
    EXPECT_NEAR(q.Corner[2].X, 64.5f, 0.01f);
    // Half of 24 on either side of the axis: 44 - 12 = 32 and 44 + 12 = 56.
    EXPECT_NEAR(q.Corner[2].Y, 32.0f, 0.01f);
    EXPECT_NEAR(q.Corner[3].Y, 56.0f, 0.01f);
}

} // namespace
