/*
 * Tests the eye of type 60, which turns towards the player and fires a laser along its facing.
 * Direct calls to AI_Type60 stand for frames, and the facing in degrees is kept in V1.X, from
 * which the laser takes its angle. The eye spawns in state 3, turns in state 4 and fires in state
 * 8, then goes back to turning. Most tests skip the spawn state through TurningEye, so that they
 * start from a known facing.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// An eye awake and turning at facing 0 degrees.
Entity_NPC* TurningEye(RoutineWorld& world, int32_t variant)
{
    Entity_NPC* eye = world.SpawnAwake(60, variant, CellCentre(6, 3));
    // Null is handed to the caller, because the fatal ASSERT macros work only in functions that
    // return void.
    if (eye == nullptr)
        return nullptr;
    eye->State = 4;
    eye->V1.X = 0.0f;
    return eye;
}

TEST(TurningEyeTest, TheEyeDestroysTheRockItIsPlacedOn)
{
    RoutineWorld world(1);
    // Cells count along rows of 15, so column 6 in row 3 is cell 51.
    ASSERT_TRUE(world.GetRoom().SpawnGridEntity(6 + 3 * 15, GridEntityType::Rock, 0, 1, 0));
    // The rock has to block the cell first, or finding it open at the end would prove nothing.
    ASSERT_NE(world.GetRoom().GetGridCollision(6 + 3 * 15), GridCollisionClass::None);
    Entity_NPC* eye = world.SpawnAwake(60, 0, CellCentre(6, 3));
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->State, 3);
    EXPECT_EQ(eye->RenderZOffset, -3000);
    EXPECT_EQ(eye->TargetPosition, CellCentre(6, 3));
    EXPECT_EQ(world.GetRoom().GetGridCollision(6 + 3 * 15), GridCollisionClass::None) << "the rock is broken";
}

TEST(TurningEyeTest, TheEyeTurnsFasterWhenItsTargetIsNear)
{
    // The greatest turn: (variant + 1) x 3 + 3 - distance / 330 degrees.
    const struct
    {
        int32_t Variant;
        float Distance;
        float Turn;
    } cases[] = {{0, 330.0f, 5.0f}, {0, 99.0f, 5.7f}, {1, 330.0f, 8.0f}, {1, 165.0f, 8.5f}};
    // For variant 0 at 99 the limit is 3 + 3 - 0.3 = 5.7, for variant 1 at 165 it is 6 + 3 - 0.5 =
    // 8.5. A half turn is far more than either, so one call turns by the full limit.
    for (const auto& c : cases)
    {
        RoutineWorld world(2);
        Entity_NPC* eye = TurningEye(world, c.Variant);
        ASSERT_NE(eye, nullptr);
        // The target to the left: a half turn, which the nudged e.Y = 0.001 sends the negative way.
        world.Player().Position = eye->Position - Vector2(c.Distance, 0);
        world.Player().Velocity = Vector2();
        AI_Type60(*eye);
        EXPECT_NEAR(eye->V1.X, -c.Turn, 1e-3f) << "variant " << c.Variant << " at " << c.Distance;
        EXPECT_EQ(eye->State, 4) << "far from aimed, it does not fire";
    }
}

TEST(TurningEyeTest, AnAimedEyeFiresALaserAlongItsFacing)
{
    const struct
    {
        int32_t Variant;
        int32_t LaserVariant;
        int32_t ShotFrame;
        int32_t Back;
    } cases[] = {{0, 2, 9, 23}, {1, 1, 8, 27}};
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        Entity_NPC* eye = TurningEye(world, c.Variant);
        ASSERT_NE(eye, nullptr);
        // Straight along facing 0, so the eye is aimed from the start and only the chance to fire
        // is awaited.
        world.Player().Position = eye->Position + Vector2(200, 0);
        for (int i = 0; i < 300 && eye->State != 8; ++i)
            AI_Type60(*eye);
        ASSERT_EQ(eye->State, 8) << "aimed and on screen, it fires within a few chances of 1 in 10";
        // Kept from the moment of firing, to compare with the laser's angle.
        const float facing = eye->V1.X;
        // For variant 0 nine calls pass without a laser and the tenth creates it.
        for (int32_t frame = 0; frame < c.ShotFrame; ++frame)
            AI_Type60(*eye);
        EXPECT_TRUE(world.Living(7).empty()) << "variant " << c.Variant << " before its shot frame";
        AI_Type60(*eye);
        const auto lasers = world.Living(7);
        ASSERT_EQ(lasers.size(), 1u) << "variant " << c.Variant;
        const auto* laser = dynamic_cast<const Entity_Laser*>(lasers.front());
        ASSERT_NE(laser, nullptr);
        EXPECT_EQ(laser->Variant, c.LaserVariant);
        EXPECT_NEAR(laser->StartAngleDegrees, facing, 1e-3f);
        EXPECT_FLOAT_EQ(laser->DepthOffset, 3000.0f);
        // Runs on until StateFrame has passed Back - 1, which is 22 for variant 0. The eye must
        // still be in state 8 then, and the next call ends it.
        while (eye->StateFrame <= c.Back - 1)
            AI_Type60(*eye);
        EXPECT_EQ(eye->State, 8) << "variant " << c.Variant << " still firing at frame " << c.Back - 1;
        AI_Type60(*eye);
        EXPECT_EQ(eye->State, 4) << "variant " << c.Variant << " turns again at frame " << c.Back;
    }
}

TEST(TurningEyeTest, AConfusedEyeNeverFires)
{
    RoutineWorld world(4);
    Entity_NPC* eye = TurningEye(world, 0);
    ASSERT_NE(eye, nullptr);
    eye->AddEntityFlags(0x200);
    world.Player().Position = eye->Position + Vector2(200, 0);
    // The same target position and number of calls as in the firing test, so the flag 0x200 is
    // what holds the shot back.
    for (int i = 0; i < 300; ++i)
        AI_Type60(*eye);
    EXPECT_EQ(eye->State, 4);
}

} // namespace
