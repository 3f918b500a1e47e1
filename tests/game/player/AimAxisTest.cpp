/*
 * Checks that MajorAxisWithSign reduces an aim to a signed unit step along one axis.
 */
#include <gtest/gtest.h>

#include "player/AimAxis.h"

namespace {

using ZIRK::Math::Vector2;

TEST(AimAxisTest, TheLargerAxisWinsAndATieGoesVerticalKeepingItsSign)
{
    struct Case
    {
        Vector2 aim;
        Vector2 axis;
    };
    // With (0.7, -0.7) the axes tie, so vertical wins and keeps its minus, giving (0, -1). A zero
    // aim ties too and gives (0, 1), even with a negative zero in X.
    const Case cases[] = {
        {Vector2(0.8f, 0.6f), Vector2(1, 0)},   {Vector2(-0.8f, 0.6f), Vector2(-1, 0)},
        {Vector2(0.6f, 0.8f), Vector2(0, 1)},   {Vector2(0.6f, -0.8f), Vector2(0, -1)},
        {Vector2(0.7f, 0.7f), Vector2(0, 1)},   {Vector2(-0.7f, -0.7f), Vector2(0, -1)},
        {Vector2(0.7f, -0.7f), Vector2(0, -1)}, {Vector2(-0.7f, 0.7f), Vector2(0, 1)},
        {Vector2(0, 0), Vector2(0, 1)},         {Vector2(0.5f, 0), Vector2(1, 0)},
        {Vector2(0, -0.5f), Vector2(0, -1)},    {Vector2(-0.0f, 0), Vector2(0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MajorAxisWithSign(c.aim), c.axis) << c.aim.X << "," << c.aim.Y;
}

} // namespace
