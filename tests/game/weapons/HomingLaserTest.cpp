/*
 * Exercises the path of a homing laser, from its control points to the samples taken along them.
 * StraightPath lets UpdateHoming fill an empty path, Bend hands target positions to BendTowards,
 * and Resample turns the curve into SampleCount + 1 points, which Simplify thins out and CutAtGrid
 * shortens. Resample also blends with the samples of the call before, so the number and order of
 * calls matter. The ring, loop and curved builders lay their own control points, and the last
 * tests use a bare room grid.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "roomgrid/RoomGrid.h"
#include "weapons/HomingLaser.h"

namespace {

using ZIRK::Math::Vector2;

constexpr Vector2 kRoomTopLeft(60.0f, 140.0f);
constexpr Vector2 kRoomBottomRight(580.0f, 420.0f);

// The new path has no control points, so UpdateHoming lays a straight one between Start and End,
// which must be set by then. The radius is the reach within which a later Bend in attract mode
// takes targets.
HomingLaser StraightPath(const Vector2& start, const Vector2& end, float homingRadius = 120.0f)
{
    HomingLaser path;
    path.Start = start;
    path.End = end;
    path.HomingRadius = homingRadius;
    path.UpdateHoming(HomingLaser::kModeNone, nullptr);
    return path;
}

// Targets go in as bare positions, so no entities are needed. A second call on the same path works
// on the points the first one left, which the moving-target test relies on.
void Bend(HomingLaser& path, int32_t mode, std::initializer_list<Vector2> targets)
{
    HomingLaser::TargetList list;
    for (const Vector2& target : targets)
        list.Append(target);
    path.BendTowards(mode, list, kRoomTopLeft, kRoomBottomRight);
}

TEST(HomingLaserTest, AnEmptyPathBecomesAStraightOneSampledEvenly)
{
    HomingLaser path = StraightPath(Vector2(0, 0), Vector2(500, 0));
    ASSERT_EQ(path.ControlPoints.Size(), 2);
    // Both handles sit at the middle of the segment, 250 of 500, which keeps the curve on the
    // straight line.
    EXPECT_FLOAT_EQ(path.ControlPoints[0].HandleOut.X, 250.0f);
    EXPECT_FLOAT_EQ(path.ControlPoints[1].HandleIn.X, 250.0f);

    // 50 steps make 51 samples with both ends included, so sample i belongs near x = 500 / 50 * i.
    path.SampleCount = 50;
    path.Resample(0.9f);
    ASSERT_EQ(path.Samples.Size(), 51);
    EXPECT_NEAR(path.Length, 500.0f, 0.01f);
    for (int32_t i = 0; i < path.Samples.Size(); ++i)
    {
        EXPECT_NEAR(path.Samples[i].X, 10.0f * static_cast<float>(i), 2.0f) << i;
        EXPECT_FLOAT_EQ(path.Samples[i].Y, 0.0f) << i;
    }
}

TEST(HomingLaserTest, SamplesOfABentPathKeepEvenStepsAcrossUnequalSegments)
{
    HomingLaser path = StraightPath(Vector2(0, 0), Vector2(400, 0));
    // The bend leaves a short and a long segment, with chords of about 141 and 316 units. Giving
    // both the same number of samples would make the steps uneven.
    Bend(path, HomingLaser::kModeChain, {Vector2(100, 100)});
    ASSERT_EQ(path.ControlPoints.Size(), 3);
    path.SampleCount = 40;
    path.Resample(1.0f);
    const float step = path.Length / 40.0f;
    // Samples are placed along 10-chord measures: each step lies within 20% of the even one.
    for (int32_t i = 1; i < path.Samples.Size(); ++i)
        EXPECT_NEAR(path.Samples[i].Distance(path.Samples[i - 1]), step, step * 0.2f) << i;
}

TEST(HomingLaserTest, SegmentDistanceMeasuresToTheCurveAndGivesItsParameter)
{
    const HomingLaser path = StraightPath(Vector2(0, 0), Vector2(200, 0));
    // Starts outside the curve's range of 0 to 1, so a parameter that was never written fails the
    // check.
    float t = -1.0f;
    // The distance comes back squared: 10 units off the line give 100, and (-30, 40) gives 900 +
    // 1600 = 2500.
    EXPECT_NEAR(HomingLaser::GetSegmentDistance(Vector2(100, 10), path.ControlPoints[0], path.ControlPoints[1], &t),
                100.0f, 0.01f);
    EXPECT_NEAR(t, 0.5f, 0.001f);
    EXPECT_NEAR(HomingLaser::GetSegmentDistance(Vector2(-30, 40), path.ControlPoints[0], path.ControlPoints[1], &t),
                2500.0f, 0.01f)
        << "a point behind the start measures to the start";
    EXPECT_FLOAT_EQ(t, 0.0f);
}

TEST(HomingLaserTest, AttractionTakesOnlyTargetsAheadNearAndClearOfTheEnds)
{
    struct Case
    {
        const char* name;
        float length;
        Vector2 target;
        bool taken;
    };
    // The rows sit close to the limits. (200, 125) is 125 off the line against a reach of 120, and
    // (60, 50) is about 78 from the start, under 80. (60, 60) is about 85 from both ends of the
    // 120 segment. With 119 both ends are still more than 80 away, so there the length of the
    // segment alone turns the target down.
    const Case cases[] = {
        {"beside the middle", 400.0f, Vector2(200, 70), true},
        {"out of the homing reach", 400.0f, Vector2(200, 125), false},
        {"behind the start", 400.0f, Vector2(-150, 20), false},
        {"within 80 of the start", 400.0f, Vector2(60, 50), false},
        {"within 80 of the end", 400.0f, Vector2(340, 50), false},
        {"on a segment of exactly 120", 120.0f, Vector2(60, 60), true},
        {"on a segment just short of 120", 119.0f, Vector2(60, 60), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HomingLaser path = StraightPath(Vector2(0, 0), Vector2(c.length, 0));
        Bend(path, HomingLaser::kModeAttract, {c.target});
        ASSERT_EQ(path.ControlPoints.Size(), c.taken ? 3 : 2);
        if (c.taken)
        {
            EXPECT_FLOAT_EQ(path.ControlPoints[1].Position.X, c.target.X);
            EXPECT_FLOAT_EQ(path.ControlPoints[1].Position.Y, c.target.Y);
        }
    }
}

TEST(HomingLaserTest, AttractionInsertsAtMostFourTargets)
{
    // A reach of 400 covers all six targets and none is within 80 of either end, so the limit on
    // insertions is what shows: 2 ends + 4 targets = 6 points.
    HomingLaser path = StraightPath(Vector2(0, 0), Vector2(1000, 0), 400.0f);
    Bend(path, HomingLaser::kModeAttract,
         {Vector2(150, 90), Vector2(300, -90), Vector2(450, 90), Vector2(600, -90), Vector2(750, 90), Vector2(900, -90)});
    EXPECT_EQ(path.ControlPoints.Size(), 6);
}

TEST(HomingLaserTest, AKeptBentPathFollowsItsMovingTarget)
{
    HomingLaser path = StraightPath(Vector2(0, 0), Vector2(400, 0));
    Bend(path, HomingLaser::kModeAttract, {Vector2(200, 70)});
    ASSERT_EQ(path.ControlPoints.Size(), 3);
    // The control points are not cleared between the two calls, which is what makes this a kept
    // path.
    Bend(path, HomingLaser::kModeAttract, {Vector2(230, 60)});
    ASSERT_EQ(path.ControlPoints.Size(), 3) << "a kept path moves its points instead of growing";
    EXPECT_FLOAT_EQ(path.ControlPoints[1].Position.X, 230.0f);
    EXPECT_FLOAT_EQ(path.ControlPoints[1].Position.Y, 60.0f);
}

TEST(HomingLaserTest, RightAngleHandlesTurnInAxisAlignedElbows)
{
    HomingLaser path = StraightPath(Vector2(0, 0), Vector2(400, 0));
    // Each handle checked below keeps the y of its own point, so a segment leaves and arrives
    // along x. The last handle takes its x from the middle of its segment, (200 + 400) / 2 = 300.
    Bend(path, HomingLaser::kModeChain, {Vector2(200, 100)});
    ASSERT_EQ(path.ControlPoints.Size(), 3);
    const BezierPoint& first = path.ControlPoints[0];
    const BezierPoint& bend = path.ControlPoints[1];
    const BezierPoint& last = path.ControlPoints[2];
    EXPECT_FLOAT_EQ(first.HandleOut.Y, 0.0f) << "the start leaves along x";
    EXPECT_FLOAT_EQ(bend.HandleIn.Y, bend.Position.Y);
    EXPECT_FLOAT_EQ(bend.HandleOut.Y, bend.Position.Y) << "the bend's handles lie across the turn";
    EXPECT_FLOAT_EQ(last.HandleIn.Y, last.Position.Y);
    EXPECT_FLOAT_EQ(last.HandleIn.X, 300.0f);
}

TEST(HomingLaserTest, SeekingStepsFortyUnitsTowardTheTargetAndStopsOnLeavingTheRoom)
{
    HomingLaser path = StraightPath(Vector2(100, 280), Vector2(500, 280));
    Bend(path, HomingLaser::kModeSeek, {Vector2(300, 150)});
    const int32_t count = path.ControlPoints.Size();
    ASSERT_GT(count, 3);
    // The walk ends at the room's edge or at 25 points. Which comes first here depends on how it
    // turns around the target, so the check further down accepts either.
    EXPECT_LE(count, 25);
    for (int32_t i = 1; i < count; ++i)
        EXPECT_NEAR(path.ControlPoints[i].Position.Distance(path.ControlPoints[i - 1].Position), 40.0f, 0.01f) << i;
    const Vector2 last = path.ControlPoints[count - 1].Position;
    const bool outside = last.X <= kRoomTopLeft.X || last.Y <= kRoomTopLeft.Y || last.X >= kRoomBottomRight.X ||
                         last.Y >= kRoomBottomRight.Y;
    EXPECT_TRUE(outside || count == 25);
    EXPECT_LT(path.ControlPoints[1].Position.Y, 280.0f) << "the first step already turns toward the target";
}

TEST(HomingLaserTest, SeekingEndsOnTheFirstStepOntoOrPastTheRoomEdge)
{
    // Straight toward a target beyond the right edge, 40 a step: the step onto x = 580 is outside.
    const struct
    {
        float StartX;
        int32_t Points;
    } cases[] = {{100.0f, 13}, {20.0f, 15}, {140.0f, 12}};
    // From x = 100 the edge is 480 units away, which is 12 steps and so 13 points with the start.
    // From 140 it is 11 steps and 12 points. The start at 20 lies left of the room, yet the walk
    // does not end there: it takes 14 steps and has 15 points.
    for (const auto& c : cases)
    {
        // The straight path ends at x = 500, 420 or 540, short of the room's edge, so seeking has
        // to run on past the old end.
        HomingLaser path = StraightPath(Vector2(c.StartX, 280), Vector2(c.StartX + 400.0f, 280));
        Bend(path, HomingLaser::kModeSeek, {Vector2(900, 280)});
        ASSERT_EQ(path.ControlPoints.Size(), c.Points) << "from x = " << c.StartX;
        EXPECT_FLOAT_EQ(path.ControlPoints.Back().Position.X, 580.0f) << "from x = " << c.StartX;
    }
}

TEST(HomingLaserTest, ARingClosesOnItsFirstPointAfterSixSixthsOfATurn)
{
    HomingLaser ring;
    // Six sixths need seven points, as the last repeats the first. Two points a sixth of a turn
    // apart on a circle are one radius apart, hence the 50 between neighbours.
    ring.BuildRingPath(Vector2(300, 280), HomingLaser::kModeNone, nullptr, 50.0f);
    ASSERT_EQ(ring.ControlPoints.Size(), 7);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_NEAR(ring.ControlPoints[i].Position.Distance(Vector2(300, 280)), 50.0f, 1e-3f) << i;
    EXPECT_NEAR(ring.ControlPoints[6].Position.Distance(ring.ControlPoints[0].Position), 0.0f, 1e-3f);
    EXPECT_NEAR(ring.ControlPoints[1].Position.Distance(ring.ControlPoints[0].Position), 50.0f, 1e-3f)
        << "a sixth of a turn apart";
}

TEST(HomingLaserTest, SimplifyDropsOnlyStraightRuns)
{
    HomingLaser straight = StraightPath(Vector2(0, 0), Vector2(500, 0));
    // Simplify works on samples, so Resample has to come first. The unthinned set of 51 stays
    // available in NonOptimizedSamples.
    straight.Resample(0.9f);
    straight.Simplify(0.001f);
    EXPECT_EQ(straight.Samples.Size(), 2);
    EXPECT_EQ(straight.NonOptimizedSamples.Size(), 51);

    HomingLaser bent = StraightPath(Vector2(0, 0), Vector2(500, 0));
    Bend(bent, HomingLaser::kModeChain, {Vector2(250, 150)});
    bent.Resample(1.0f);
    const int32_t before = bent.Samples.Size();
    bent.Simplify(0.001f);
    EXPECT_GT(bent.Samples.Size(), before / 2) << "a visibly bent beam keeps its samples";
}

TEST(HomingLaserTest, TheFarEndOfALongPathLagsBehindItsStart)
{
    HomingLaser path = StraightPath(Vector2(0, 0), Vector2(400, 0));
    path.SampleCount = 10;
    path.Resample(0.9f);
    // With no control points left, UpdateHoming builds the straight path again from the moved
    // ends. The samples are kept on purpose, since the next Resample blends from them.
    path.ControlPoints.Clear();
    path.Start = Vector2(0, 100);
    path.End = Vector2(400, 100);
    path.UpdateHoming(HomingLaser::kModeNone, nullptr);
    path.Resample(0.9f);
    EXPECT_NEAR(path.Samples[0].Y, 100.0f, 0.001f) << "the start follows at once";
    // The end keeps 0.9 of its old y of 0 and takes 0.1 of the new 100, which gives 10.
    EXPECT_NEAR(path.Samples[10].Y, 10.0f, 0.01f) << "the end moves by 1 - 0.9 of the way";
}

TEST(HomingLaserTest, TheLoopCirclesItsStartBeforeRunningToTheEnd)
{
    HomingLaser path;
    path.Start = Vector2(0, 0);
    path.End = Vector2(100, 0);
    // Points 1 to 6 lie on the circle, beginning at -0.7 radians. Point 7 is halfway along the run
    // to the end, at x = 50, and point 8 is the end.
    path.BuildLoopPath(60.0f);
    ASSERT_EQ(path.ControlPoints.Size(), 9);
    for (int32_t i = 1; i <= 6; ++i)
        EXPECT_NEAR(path.ControlPoints[i].Position.Length(), 60.0f, 0.001f) << i;
    EXPECT_NEAR(std::atan2(path.ControlPoints[1].Position.Y, path.ControlPoints[1].Position.X), -0.7f, 0.0001f);
    EXPECT_FLOAT_EQ(path.ControlPoints[7].Position.X, 50.0f);
    EXPECT_FLOAT_EQ(path.ControlPoints[8].Position.X, 100.0f);
}

class HomingLaserGridTest : public ::testing::Test
{
protected:
    HomingLaserGridTest() { m_grid.SetShape(1, 15, 9); }

    RoomGrid m_grid;
};

TEST_F(HomingLaserGridTest, AnUnbentCurveRunsStraightToTheWall)
{
    HomingLaser path;
    path.Start = Vector2(200, 280);
    // The middle point lies 80 ahead of the start, at x = 280. The last number limits the far
    // part, but 0 sets no limit: the beam still runs 320 units on to x = 600.
    path.BuildCurvedPath(Vector2(1, 0), Vector2(), 80.0f, 0.0f, 0.0f, m_grid);
    ASSERT_EQ(path.ControlPoints.Size(), 3);
    EXPECT_FLOAT_EQ(path.ControlPoints[0].HandleOut.X, 200.0f) << "the start handle coincides with the start";
    EXPECT_FLOAT_EQ(path.ControlPoints[1].Position.X, 280.0f);
    EXPECT_NEAR(path.End.X, 600.0f, 0.001f);
    EXPECT_NEAR(path.End.Y, 280.0f, 0.001f);
}

TEST_F(HomingLaserGridTest, AFullCurveTurnsTheFarPartRightAround)
{
    HomingLaser path;
    path.Start = Vector2(300, 280);
    // At a full bend the middle point lies 80 to the side and no longer ahead, and the far part
    // runs back from there by the limit of 100, to x = 300 - 100 = 200.
    path.BuildCurvedPath(Vector2(1, 0), Vector2(), 80.0f, 1.0f, 100.0f, m_grid);
    ASSERT_EQ(path.ControlPoints.Size(), 3);
    EXPECT_NEAR(path.ControlPoints[1].Position.X, 300.0f, 0.001f);
    EXPECT_NEAR(path.ControlPoints[1].Position.Y, 360.0f, 0.001f) << "the middle lies s units to the side";
    EXPECT_NEAR(path.End.X, 200.0f, 0.001f) << "the far part runs back, at most 100 units";
    EXPECT_NEAR(path.End.Y, 360.0f, 0.001f);
}

TEST_F(HomingLaserGridTest, GridCutsStopAtObstaclesButKeepTheFirstTwoSamples)
{
    HomingLaser path = StraightPath(Vector2(100, 280), Vector2(500, 280));
    // 40 steps over 400 units put sample i near x = 100 + 10 * i, so sample 1 falls into the cell
    // looked up at x = 110.
    path.SampleCount = 40;
    path.Resample(1.0f);
    const int32_t near = m_grid.GetGridIndex(Vector2(110, 280));
    const int32_t far = m_grid.GetGridIndex(Vector2(300, 280));
    m_grid.SetGridEntity(far, GridEntityType::Rock, GridCollisionClass::Solid);

    HomingLaser walls = path;
    EXPECT_FALSE(walls.CutAtGrid(Vector2(), 3, m_grid)) << "only beams stopped by obstacles cut";
    EXPECT_EQ(walls.Samples.Size(), 41);

    // Each cut works on its own copy, because the uncut path is needed afterwards to look up the
    // first sample that was dropped.
    HomingLaser cut = path;
    EXPECT_TRUE(cut.CutAtGrid(Vector2(), 6, m_grid));
    ASSERT_LT(cut.Samples.Size(), 41);
    EXPECT_EQ(m_grid.GetGridCollisionAtPos(cut.Samples.Back()), GridCollisionClass::None);
    EXPECT_EQ(m_grid.GetGridCollisionAtPos(path.Samples[cut.Samples.Size()]), GridCollisionClass::Solid)
        << "the cut falls on the first sample in the rock";

    // The far rock is cleared so that the near one is the only obstacle. Sample 1 already lies in
    // it and is kept all the same.
    m_grid.SetGridEntity(far, GridEntityType::Null, GridCollisionClass::None);
    m_grid.SetGridEntity(near, GridEntityType::Rock, GridCollisionClass::Solid);
    HomingLaser early = path;
    early.CutAtGrid(Vector2(), 6, m_grid);
    EXPECT_EQ(early.Samples.Size(), 2) << "samples 0 and 1 are never cut";
}

} // namespace
