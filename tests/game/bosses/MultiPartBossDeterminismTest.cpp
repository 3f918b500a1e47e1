#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// The door-framed boss in its doorways with its foot, and a chain of each chained kind.
const std::initializer_list<PlacedKind> kRoom = {
    {45, 0, 0, {80.0f, 280.0f}},  {45, 0, 0, {320.0f, 160.0f}}, {45, 0, 0, {560.0f, 280.0f}},
    {45, 0, 0, {320.0f, 400.0f}}, {45, 0, 0, {320.0f, 280.0f}}, {28, 0, 0, {120.0f, 200.0f}},
    {28, 0, 1, {520.0f, 200.0f}}, {28, 1, 0, {120.0f, 360.0f}}, {28, 2, 0, {520.0f, 360.0f}},
};

TEST(MultiPartBossDeterminismTest, ARoomOfEveryMultiPartBossGivesOneDigestAfter600Steps)
{
    const uint64_t first = RoomDigest(kRoom, 95, 600);
    EXPECT_EQ(RoomDigest(kRoom, 95, 600), first);
    EXPECT_NE(RoomDigest(kRoom, 96, 600), first) << "the seed decides the room";
}

} // namespace
