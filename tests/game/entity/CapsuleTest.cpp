/*
 * Checks how a capsule is built from a centre, size, axis factors and rotation, and how two
 * capsules report their overlap. The expected values follow by hand from the distance between the
 * segments and the sum of the radii.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "entity/Capsule.h"

namespace {

using ZIRK::Math::Vector2;

void ExpectNear(const Vector2& actual, const Vector2& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-4f);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-4f);
}

TEST(CapsuleTest, TheSegmentRunsAlongTheLongerAxisAndTurnsWithTheRotation)
{
    // The smaller factor gives the radius, 10 * 1, and the difference the half length, 10 * (3 -
    // 1) = 20, so the ends lie at 100 - 20 and 100 + 20.
    const Capsule wide = MakeCapsule(Vector2(100, 50), 10.0f, Vector2(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(wide.Radius, 10.0f);
    EXPECT_FLOAT_EQ(wide.HalfLength, 20.0f);
    ExpectNear(wide.EndA, Vector2(80, 50));
    ExpectNear(wide.EndB, Vector2(120, 50));

    const Capsule tall = MakeCapsule(Vector2(100, 50), 10.0f, Vector2(1, 2), 0.0f);
    EXPECT_FLOAT_EQ(tall.Radius, 10.0f);
    EXPECT_FLOAT_EQ(tall.HalfLength, 10.0f);
    ExpectNear(tall.Direction, Vector2(0, 1));

    // A quarter turn takes the offset (-20, 0) of EndA to (0, -20), hence y = 30.
    const Capsule turned = MakeCapsule(Vector2(100, 50), 10.0f, Vector2(3, 1), 90.0f);
    ExpectNear(turned.EndA, Vector2(100, 30));
    ExpectNear(turned.EndB, Vector2(100, 70));

    // Equal factors make a circle: both ends fall on the centre, whatever the rotation.
    const Capsule round = MakeCapsule(Vector2(0, 0), 5.0f, Vector2(1, 1), 30.0f);
    EXPECT_FLOAT_EQ(round.HalfLength, 0.0f);
    EXPECT_EQ(round.EndA, round.EndB);
}

TEST(CapsuleTest, OverlapGivesTheWayOutForTheSecondShape)
{
    struct Case
    {
        const char* name;
        Capsule a;
        Capsule b;
        bool overlap;
        // How far b has to move to leave a; compared just for overlapping pairs.
        Vector2 separation;
    };
    // End to end, the near ends at 10 and 25 are 15 apart against a reach of 20, which leaves 5.
    // In "apart" the gap equals the reach, and touching is no overlap. The crossed segments have
    // no gap to give a direction, so the line between the centres does: (3, 4) / 5 times the reach
    // of 10 is (6, 8).
    const Case cases[] = {
        {"end to end", MakeCapsule(Vector2(0, 0), 10, Vector2(2, 1), 0), MakeCapsule(Vector2(35, 0), 10, Vector2(2, 1), 0),
         true, Vector2(5, 0)},
        {"side by side", MakeCapsule(Vector2(0, 0), 10, Vector2(3, 1), 0),
         MakeCapsule(Vector2(5, -18), 10, Vector2(3, 1), 0), true, Vector2(0, -2)},
        {"apart", MakeCapsule(Vector2(0, 0), 10, Vector2(2, 1), 0), MakeCapsule(Vector2(40, 0), 10, Vector2(2, 1), 0),
         false, Vector2()},
        {"turned apart", MakeCapsule(Vector2(0, 0), 10, Vector2(2, 1), 90),
         MakeCapsule(Vector2(35, 0), 10, Vector2(2, 1), 90), false, Vector2()},
        {"circle at a segment's side", MakeCapsule(Vector2(0, 0), 10, Vector2(3, 1), 0),
         MakeCapsule(Vector2(-12, 15), 8, Vector2(1, 1), 0), true, Vector2(0, 3)},
        {"crossed", MakeCapsule(Vector2(0, 0), 5, Vector2(4, 1), 0), MakeCapsule(Vector2(3, 4), 5, Vector2(1, 4), 0),
         true, Vector2(6, 8)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector2 separation;
        EXPECT_EQ(CapsuleOverlap(c.a, c.b, separation), c.overlap);
        if (c.overlap)
            ExpectNear(separation, c.separation);
    }
}

TEST(CapsuleTest, ShapesSharingACentreOrANaNPositionGiveNoDirection)
{
    // Starts nonzero, to show that the overlap call writes the zero itself.
    Vector2 separation(1, 1);
    const Capsule a = MakeCapsule(Vector2(10, 10), 5, Vector2(2, 1), 0);
    EXPECT_TRUE(CapsuleOverlap(a, MakeCapsule(Vector2(10, 10), 5, Vector2(1, 2), 0), separation));
    EXPECT_EQ(separation, Vector2());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(CapsuleOverlap(a, MakeCapsule(Vector2(nan, 10), 5, Vector2(2, 1), 0), separation));
}

} // namespace
