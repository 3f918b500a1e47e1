#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

// The swarm weaver and the placed laser twin, which brings its twin along.
const std::initializer_list<PlacedKind> kDeepRoom = {
    {413, 0, 0, {200.0f, 280.0f}},
    {410, 0, 0, {440.0f, 280.0f}},
};

TEST(DeepFloorBossDeterminismTest, ARoomOfTheWeaverAndTheTwinsGivesOneDigestAfter600Steps)
{
    const uint64_t first = RoomDigest(kDeepRoom, 41, 600);
    EXPECT_EQ(RoomDigest(kDeepRoom, 41, 600), first);
    EXPECT_NE(RoomDigest(kDeepRoom, 42, 600), first) << "the seed decides the room";
}

// The weaver's shooters and boomerangs and the twins' summons taken away while the bosses use
// them leave nothing dangling.
TEST(DeepFloorBossDeterminismTest, MinionsRemovedMidAttackLeaveTheBossesWhole)
{
    RoutineWorld world(43);
    PlaceToughened(world, kDeepRoom);
    for (int frame = 0; frame < 400; ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
        if (frame % 7 != 0)
            continue;
        for (const int32_t minion : {308, 39, 251, 72, 73})
            for (Entity* entity : world.Living(minion))
                entity->Remove();
    }
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        EXPECT_TRUE(std::isfinite(entity->Position.X) && std::isfinite(entity->Position.Y)) << entity->Type;
    }
    EXPECT_EQ(world.Living(413).size(), 1u);
    EXPECT_EQ(world.Living(410).size(), 2u);
}

} // namespace
