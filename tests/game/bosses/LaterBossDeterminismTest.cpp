/*
 * Runs a crowded room of bosses from fixed seeds to show that the simulation repeats exactly and
 * survives losing its minions. The first test compares digests of whole runs; the second steps a
 * world by hand, removes minions on a schedule and then inspects what remains. Both start from the
 * same placement list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Every form of the sliding summoners, the burrowers and the moody blob, with a pulse mine.
const std::initializer_list<PlacedKind> kLaterRoom = {
    {261, 0, 0, {120.0f, 200.0f}}, {261, 1, 0, {520.0f, 200.0f}}, {261, 0, 1, {120.0f, 360.0f}},
    {261, 0, 2, {520.0f, 360.0f}}, {269, 0, 0, {200.0f, 280.0f}}, {269, 0, 1, {440.0f, 280.0f}},
    {269, 0, 2, {320.0f, 180.0f}}, {401, 0, 0, {320.0f, 380.0f}}, {401, 0, 1, {240.0f, 380.0f}},
    {402, 0, 0, {400.0f, 380.0f}}, {402, 0, 1, {320.0f, 280.0f}}, {295, 0, 0, {160.0f, 160.0f}},
};

TEST(LaterBossDeterminismTest, ARoomOfEveryLaterBossGivesOneDigestAfter600Steps)
{
    const uint64_t first = RoomDigest(kLaterRoom, 97, 600);
    EXPECT_EQ(RoomDigest(kLaterRoom, 97, 600), first);
    EXPECT_NE(RoomDigest(kLaterRoom, 98, 600), first) << "the seed decides the room";
}

// Minions and mines taken away while the bosses use them leave nothing dangling.
TEST(LaterBossDeterminismTest, MinionsRemovedMidAttackLeaveTheBossesWhole)
{
    RoutineWorld world(99);
    PlaceToughened(world, kLaterRoom);
    for (int frame = 0; frame < 400; ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
        // Frame 0 already qualifies, so the sweep runs on frames 0, 7 and so on up to 399, 58
        // times in all; it also takes the 295 placed at the start.
        if (frame % 7 != 0)
            continue;
        for (const int32_t minion : {217, 85, 23, 244, 58, 295})
            for (Entity* entity : world.Living(minion))
                entity->Remove();
    }
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        EXPECT_TRUE(std::isfinite(entity->Position.X) && std::isfinite(entity->Position.Y)) << entity->Type;
    }
    // Fails only when both kinds are gone; one survivor of either kind is enough.
    EXPECT_FALSE(world.Living(402).empty() && world.Living(261).empty());
}

} // namespace
