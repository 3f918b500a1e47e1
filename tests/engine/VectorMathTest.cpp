/*
 * Pins down the conventions of the 2D vector, scalar, angle and direction helpers with small
 * hand-checked numbers. Y grows downwards, angles are in degrees, and a positive turn leads from
 * right to down. Edge cases get fixed answers: zero vectors, crossed clamp bounds, an empty input
 * range, ties between axes and indices outside the direction table. Exact comparison is used where
 * the numbers come out exact in float, and a tolerance where roots, trigonometry or wrapping are
 * involved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CapturedLog.h"
#include "Math/Angles.h"
#include "Math/Directions.h"
#include "Math/Interpolation.h"
#include "Math/Vector2.h"
#include "Math/WorldScale.h"

namespace {

using ZIRK::Math::Vector2;

constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector2& actual, const Vector2& expected)
{
    EXPECT_NEAR(actual.X, expected.X, kTolerance) << "x";
    EXPECT_NEAR(actual.Y, expected.Y, kTolerance) << "y";
}

// A zero vector has no direction, so normalizing or resizing it must give zero again rather than a
// division by its length. For (3, 4) the length is 5, hence (0.6, 0.8), and resized to 10 it
// becomes (6, 8).
TEST(Vector2Test, NormalizeKeepsZeroAndScalesToUnitLength)
{
    EXPECT_EQ(Vector2(0, 0).Normalized(), Vector2(0, 0));
    ExpectNear(Vector2(3, 4).Normalized(), Vector2(0.6f, 0.8f));

    Vector2 v(-6, 8);
    v.Normalize();
    ExpectNear(v, Vector2(-0.6f, 0.8f));

    Vector2 zero;
    zero.Resize(10);
    EXPECT_EQ(zero, Vector2(0, 0));
    EXPECT_EQ(Vector2(0, 0).Resized(10), Vector2(0, 0));
    ExpectNear(Vector2(3, 4).Resized(10), Vector2(6, 8));
}

TEST(Vector2Test, AnglesFollowTheScreenWhereYGrowsDownwards)
{
    ExpectNear(Vector2(1, 0).Rotated(90), Vector2(0, 1));
    ExpectNear(Vector2(2, 1).Rotated(180), Vector2(-2, -1));
    EXPECT_NEAR(Vector2(0, -1).GetAngleDegrees(), -90.0f, kTolerance);
    // Neighbouring floats near 180 lie about 1.5e-5 apart, more than kTolerance, so one rounding
    // step needs the wider margin.
    EXPECT_NEAR(Vector2(-1, 0).GetAngleDegrees(), 180.0f, 1e-4f);
    ExpectNear(Vector2::FromAngle(90), Vector2(0, 1));
    ExpectNear(Vector2::FromAngle(-135), Vector2(-std::sqrt(0.5f), -std::sqrt(0.5f)));
}

TEST(Vector2Test, ProductsDistancesAndArithmetic)
{
    const Vector2 a(2, 3);
    const Vector2 b(-4, 5);
    // By hand: 2 * -4 + 3 * 5 = 7 for the dot product, 2 * 5 - 3 * -4 = 22 for the cross product,
    // and 6 * 6 + 2 * 2 = 40 for the squared distance.
    EXPECT_EQ(a.Dot(b), 7.0f);
    EXPECT_EQ(a.Cross(b), 22.0f);
    EXPECT_EQ(a.DistanceSquared(b), 40.0f);
    EXPECT_NEAR(a.Distance(b), std::sqrt(40.0f), kTolerance);
    EXPECT_EQ(a.LengthSquared(), 13.0f);
    EXPECT_EQ(a + b, Vector2(-2, 8));
    EXPECT_EQ(a - b, Vector2(6, -2));
    EXPECT_EQ(a * 2.0f, Vector2(4, 6));
    EXPECT_EQ(b / 2.0f, Vector2(-2, 2.5f));
    EXPECT_EQ(a.MultiplyComponents(b), Vector2(-8, 15));
    EXPECT_NE(a, b);

    Vector2 c = a;
    c += b;
    c *= 0.5f;
    EXPECT_EQ(c, Vector2(-1, 4));

    // Negative zero compares equal to zero, so the sign bit is what shows that each component was
    // really negated.
    const Vector2 negZero = Vector2(0, 0).Negate();
    EXPECT_TRUE(std::signbit(negZero.X));
    EXPECT_TRUE(std::signbit(negZero.Y));
}

TEST(Vector2Test, LerpMovesInPlaceAndClampLetsTheMinimumWin)
{
    Vector2 v(0, 10);
    v.Lerp(Vector2(10, 20), 0.25f);
    EXPECT_EQ(v, Vector2(2.5f, 12.5f));

    EXPECT_EQ(Vector2(-5, 50).Clamped(Vector2(0, 0), Vector2(10, 20)), Vector2(0, 20));
    // Crossed bounds: the lower bound is applied last.
    EXPECT_EQ(Vector2(5, 5).Clamped(Vector2(8, 8), Vector2(2, 2)), Vector2(8, 8));
    Vector2 w(30, -30);
    w.Clamp(-10, -10, 10, 10);
    EXPECT_EQ(w, Vector2(10, -10));
}

TEST(ScalarMathTest, LerpAndRemap)
{
    EXPECT_EQ(ZIRK::Math::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_EQ(ZIRK::Math::LerpVector2(Vector2(0, 10), Vector2(10, 0), 0.5f), Vector2(5, 5));
    EXPECT_EQ(ZIRK::Math::InverseLerp(10, 20, 15), 0.5f);

    // The input 5 lies halfway through 0..10 and maps to 150. The input 20 gives the factor 2,
    // which runs on to 300 unless the last argument clamps it to 200.
    EXPECT_EQ(ZIRK::Math::Remap(5, 0, 10, 100, 200, false), 150.0f);
    EXPECT_EQ(ZIRK::Math::Remap(20, 0, 10, 100, 200, false), 300.0f);
    EXPECT_EQ(ZIRK::Math::Remap(20, 0, 10, 100, 200, true), 200.0f);
    EXPECT_EQ(ZIRK::Math::Remap(-5, 0, 10, 100, 200, true), 100.0f);
}

TEST(ScalarMathTest, RemapWithEqualBoundsReportsAndGoesOn)
{
    CapturedLog log;
    // (5 - 3) / 0 is +infinity, clamped to the end of the output range.
    EXPECT_EQ(ZIRK::Math::Remap(5, 3, 3, 100, 200, true), 200.0f);
    EXPECT_TRUE(log.Contains("[ASSERT] - ZIRK::Math::InverseLerp: Start and End parameters cannot be the same!"));
}

// Whole turns are taken off until the angle fits: 1000 - 3 * 360 = -80. Both ends of the range
// stay as they are, so 180 and -180 are not merged.
TEST(AngleTest, NormalizeAngleLandsInHalfTurnRange)
{
    struct Case
    {
        float in, out;
    };
    const Case cases[] = {
        {540, 180}, {-190, 170}, {190, -170}, {360, 0}, {-360, 0}, {720, 0}, {1000, -80}, {180, 180}, {-180, -180}, {45, 45},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-4f) << c.in;
}

// From 170 to -170 the plain difference is -340, which wraps to +20, so half way is 180. From 350
// to 10 a quarter of the 20 degrees gives 355, reported as -5.
TEST(AngleTest, LerpAngleTurnsTheShorterWay)
{
    EXPECT_NEAR(LerpAngle(170, -170, 0.5f), 180.0f, 1e-4f);
    EXPECT_NEAR(LerpAngle(-170, 170, 0.5f), 180.0f, 1e-4f);
    EXPECT_NEAR(LerpAngle(-10, 10, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(LerpAngle(350, 10, 0.25f), -5.0f, 1e-4f);
    EXPECT_NEAR(LerpAngle(90, 180, 1.0f), 180.0f, 1e-4f);
}

// The axis with the larger absolute value wins and keeps its sign. A tie gives (0, 1) whatever the
// signs, as (3, -3) shows, and so does the zero vector.
TEST(DirectionTest, SnapToMajorAxis)
{
    struct Case
    {
        Vector2 in, out;
    };
    const Case cases[] = {
        {{-3, 3}, {0, 1}},  {{3, -3}, {0, 1}},  {{0, 0}, {0, 1}},   {{5, 1}, {1, 0}},   {{-5, 1}, {-1, 0}},
        {{1, -5}, {0, -1}}, {{-1, 5}, {0, 1}}, {{0.5f, 0}, {1, 0}}, {{0, -0.1f}, {0, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToMajorAxis(c.in), c.out) << c.in.X << "," << c.in.Y;
}

// The order is left, up, right, down. An index outside 0..3, negative ones included, gives the
// zero vector rather than wrapping round.
TEST(DirectionTest, DirectionTableAndOutOfRangeIndices)
{
    EXPECT_EQ(DirectionToVector(0), Vector2(-1, 0));
    EXPECT_EQ(DirectionToVector(1), Vector2(0, -1));
    EXPECT_EQ(DirectionToVector(2), Vector2(1, 0));
    EXPECT_EQ(DirectionToVector(3), Vector2(0, 1));
    EXPECT_EQ(DirectionToVector(-1), Vector2(0, 0));
    EXPECT_EQ(DirectionToVector(4), Vector2(0, 0));
    EXPECT_EQ(DirectionToVector(-7), Vector2(0, 0));
}

TEST(DirectionTest, ScreenDistanceAsWorldDistance)
{
    // Both axes grow by the same factor, 20 / 13, and the sign is kept.
    ExpectNear(ScreenToWorldScale(Vector2(13, -6.5f)), Vector2(20, -10));
}

} // namespace
