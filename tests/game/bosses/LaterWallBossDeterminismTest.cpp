#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace later_wall_boss_determinism_test {

using ZIRK::Math::Vector2;

// The head thrower and its head, the teleporting bomber with a chaser and a hole of each kind, and
// the face on the top wall, and the orbit bouncer with its orbiters.
const std::initializer_list<PlacedKind> kRoom = {
    {405, 0, 0, {120.0f, 200.0f}}, {405, 0, 2, {520.0f, 200.0f}}, {405, 1, 0, {320.0f, 300.0f}},
    {404, 0, 0, {200.0f, 360.0f}}, {404, 0, 1, {440.0f, 360.0f}}, {404, 1, 0, {320.0f, 360.0f}},
    {291, 0, 0, {160.0f, 280.0f}}, {291, 1, 0, {480.0f, 280.0f}}, {291, 2, 0, {320.0f, 220.0f}},
    {266, 0, 0, {320.0f, 160.0f}}, {409, 0, 0, {400.0f, 240.0f}},
};

TEST(LaterWallBossDeterminismTest, ARoomOfEveryLaterBossGivesOneDigestAfter600Steps)
{
    const uint64_t first = RoomDigest(kRoom, 95, 600);
    EXPECT_EQ(RoomDigest(kRoom, 95, 600), first);
    EXPECT_NE(RoomDigest(kRoom, 96, 600), first) << "the seed decides the room";
}

} // namespace later_wall_boss_determinism_test
