/*
 * Runs one room of seven placed entities for 600 steps and compares digests: the same seed has to
 * give the same digest twice, and another seed a different one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace worm_heart_body_digest {

using ZIRK::Math::Vector2;

// A worm of each kind, a heart and a body of each build.
const std::initializer_list<PlacedKind> kRoom = {
    {62, 0, 0, {120.0f, 200.0f}}, {62, 1, 0, {520.0f, 200.0f}}, {62, 2, 0, {320.0f, 360.0f}},
    {78, 0, 0, {320.0f, 160.0f}}, {79, 0, 0, {120.0f, 360.0f}}, {79, 1, 0, {520.0f, 360.0f}},
    {79, 2, 0, {320.0f, 280.0f}},
};

TEST(WormHeartAndBodyDeterminismTest, ARoomOfTheWormsTheHeartAndTheBodiesGivesOneDigestAfter600Steps)
{
    const uint64_t first = RoomDigest(kRoom, 62, 600);
    // A difference here means that something besides the seed and the placement reached the
    // result.
    EXPECT_EQ(RoomDigest(kRoom, 62, 600), first);
    EXPECT_NE(RoomDigest(kRoom, 63, 600), first) << "the seed decides the room";
}

} // namespace worm_heart_body_digest
