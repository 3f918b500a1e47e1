#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

// A boss beaten in its room is counted out by the room, which then knows no boss is left.
TEST(BossDeathTest, EveryFirstBossHandsItsDeathToTheRoom)
{
    for (const int32_t type : {20, 43, 46, 47, 48, 50, 63, 64, 65, 67, 69, 82, 83, 102, 267, 268, 36, 52, 270, 100, 101, 68, 403})
    {
        CapturedLog log;
        RoutineWorld world(61);
        Entity_NPC* boss = world.SpawnAwake(type, 0, CellCentre(7, 2));
        ASSERT_NE(boss, nullptr) << type;
        ASSERT_TRUE(boss->IsBoss()) << type;
        // The room counts a newcomer once more on the step that meets it.
        world.Step(2);
        EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 1) << type;
        boss->TakeDamage(boss->HitPoints + 1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
        for (int frame = 0; frame < 90 && boss->Exists(); ++frame)
            world.Step();
        world.Step();
        EXPECT_TRUE(boss->HasEntityFlags(EntityFlag::BossDeathHandled)) << type;
        EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 0) << type;
        EXPECT_EQ(world.GetRoom().BossesRemaining, 0) << type;
        EXPECT_FALSE(log.Contains("last boss died without triggering")) << type;
    }
}

} // namespace
