/*
 * Runs a room holding these bosses twice from one seed and compares digests, so a routine that
 * draws on anything but the seeded state shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace peeling_rolling {

using ZIRK::Math::Vector2;

// Every kind of the peeling, rolling and swarm-splitting bosses, guards and pair included.
const std::initializer_list<PlacedKind> kRoom = {
    {260, 0, 0, {160.0f, 200.0f}}, {260, 0, 1, {320.0f, 200.0f}}, {260, 0, 2, {480.0f, 200.0f}},
    {260, 10, 0, {320.0f, 300.0f}}, {265, 0, 0, {160.0f, 360.0f}}, {265, 0, 1, {320.0f, 380.0f}},
    {265, 0, 2, {480.0f, 360.0f}}, {273, 0, 0, {560.0f, 280.0f}},
};

TEST(PeelingRollingBossDeterminismTest, ARoomOfEveryPeelingAndRollingKindGivesOneDigestAfter600Steps)
{
    const uint64_t first = RoomDigest(kRoom, 95, 600);
    EXPECT_EQ(RoomDigest(kRoom, 95, 600), first);
    // Without this check a digest that ignored the room would pass the comparison above.
    EXPECT_NE(RoomDigest(kRoom, 96, 600), first) << "the seed decides the room";
}

} // namespace peeling_rolling
