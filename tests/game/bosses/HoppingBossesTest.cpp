/*
 * Steps a world holding a type 43 boss until a laser appears, once with the player on each side,
 * then checks the laser's angle, parent, depth and remaining timeout.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// The laser hopper's taunt fires a level beam toward the player's side, whichever side that is.
TEST(HoppingBossesTest, TheLaserHoppersBeamPointsAtThePlayer)
{
    struct Case
    {
        float PlayerX;
        float Angle;
    };
    const Case cases[] = {{520.0f, 0.0f}, {80.0f, 180.0f}};
    for (const Case& c : cases)
    {
        RoutineWorld world(31);
        world.Player().Position = Vector2(c.PlayerX, 280.0f);
        Entity_NPC* boss = world.SpawnAwake(43, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        Entity_Laser* laser = nullptr;
        // The 900 frames are the 30 seconds of the failure message. The search ends on the first
        // frame with a laser, before further updates shrink its Timeout.
        for (int frame = 0; frame < 900 && laser == nullptr; ++frame)
        {
            // Restored before every step, so the player is still on the expected side when the
            // beam is aimed.
            world.Player().Position = Vector2(c.PlayerX, 280.0f);
            world.Step();
            for (Entity* entity : world.Living(7))
                laser = dynamic_cast<Entity_Laser*>(entity);
        }
        ASSERT_NE(laser, nullptr) << "the boss taunts within 30 seconds";
        EXPECT_EQ(laser->Variant, 1);
        EXPECT_EQ(laser->AngleDegrees, c.Angle) << "player at x " << c.PlayerX;
        EXPECT_EQ(laser->GetParent(), boss);
        EXPECT_EQ(laser->DepthOffset, 3000.0f);
        EXPECT_GE(laser->Timeout, 28) << "thirty frames, counted down by its first updates";
        EXPECT_LE(laser->Timeout, 30);
    }
}

} // namespace
