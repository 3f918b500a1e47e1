/*
 * Checks the routine for boss type 268 by forcing a state, its frame count and where needed its
 * animation, then running routine and sprite together. The attacks tested end in state 4, which
 * serves as the sign that an attack has finished. Apart from the spider test, which steps the
 * world to settle its extra enemies, time passes only through direct routine calls, so calls can
 * be counted exactly and queued damage stays readable.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// Velocity is cleared so that no drift from the spawn enters a test. A failed spawn is passed on
// as null.
Entity_NPC* Flyer(RoutineWorld& world, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* boss = world.SpawnAwake(268, 0, at);
    if (boss != nullptr)
        boss->Velocity = Vector2();
    return boss;
}

// Steps the routine and the sprite until the state ends or the frames run out.
void RunFlyerState(Entity_NPC& boss, int32_t state, int frames)
{
    // If the boss is not in the given state to begin with, nothing runs at all; a test that
    // depends on the run has to make sure of the state first.
    for (int frame = 0; frame < frames && boss.State == state; ++frame)
    {
        AI_Type268(boss);
        boss.GetSprite().Update();
    }
}

// The side is read from I1: 0 is left, 1 up, 2 right and 3 down. Each side has its own animation
// and beam angle, and the sideways beams lie at depth -10 while the vertical ones lie at 0.
TEST(ScreamingFlyerTest, TheBeamLeavesTheSideTheAttackChose)
{
    const struct
    {
        int32_t Side;
        const char* Animation;
        float Angle;
        Vector2 Offset;
        float Depth;
    } cases[] = {
        {0, "Attack2Left", 180.0f, {-30.0f, 0.0f}, -10.0f},
        {1, "Attack2Up", 270.0f, {0.0f, -10.0f}, 0.0f},
        {2, "Attack2Right", 0.0f, {30.0f, 0.0f}, -10.0f},
        {3, "Attack2Down", 90.0f, {0.0f, 10.0f}, 0.0f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(41);
        Entity_NPC* boss = Flyer(world);
        ASSERT_NE(boss, nullptr);
        boss->State = 8;
        boss->StateFrame = 0;
        boss->I1 = c.Side;
        Entity_Laser* laser = nullptr;
        // Stops on the frame the laser is found, with the attack still running; the rest of state
        // 8 is played out after the beam has been checked.
        for (int frame = 0; frame < 60 && laser == nullptr; ++frame)
        {
            AI_Type268(*boss);
            EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), c.Animation);
            boss->GetSprite().Update();
            for (Entity* entity : world.Living(7))
                laser = dynamic_cast<Entity_Laser*>(entity);
        }
        ASSERT_NE(laser, nullptr) << c.Animation;
        EXPECT_EQ(laser->AngleDegrees, c.Angle);
        EXPECT_EQ(laser->GetHomingType(), 2);
        EXPECT_EQ(laser->DepthOffset, c.Depth);
        RunFlyerState(*boss, 8, 60);
        EXPECT_EQ(boss->State, 4);
    }
}

// The boss counts towards the four: with one other enemy alive there is room for 4 - 2 = 2
// spiders, and with three others for none.
TEST(ScreamingFlyerTest, TheSpidersFillTheRoomUpToFourEnemies)
{
    const struct
    {
        int Others;
        size_t Spiders;
    } cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(42);
        Entity_NPC* boss = Flyer(world);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < c.Others; ++i)
            world.SpawnAwake(41, 0, CellCentre(1 + i, 1));
        // Stepped before the attack is set up, so these frames do not use up any of state 13.
        world.Step(2);
        boss->State = 13;
        boss->StateFrame = 0;
        // The state is entered by hand, so its animation has to be started by hand as well.
        boss->GetSprite().Play("Attack1", true);
        RunFlyerState(*boss, 13, 90);
        EXPECT_EQ(boss->State, 4);
        EXPECT_EQ(world.Living(85).size(), c.Spiders) << c.Others << " others alive";
        for (Entity* spider : world.Living(85))
            EXPECT_EQ(static_cast<Entity_NPC*>(spider)->State, 6) << "thrown in an arc";
    }
}

// Only the two conditions together cancel a hit: flag 0x4 and a source of the same kind. The hit
// is not removed from the queue; its amount is brought down to 0.
TEST(ScreamingFlyerTest, ItsOwnKindsBlastsLeaveItUnhurtButOthersDoNot)
{
    const struct
    {
        bool OwnKind;
        uint32_t Flags;
        float Left;
    } cases[] = {{true, 0x4, 0.0f}, {false, 0x4, 9.0f}, {true, 0, 9.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(43);
        Entity_NPC* boss = Flyer(world);
        Entity_NPC* other = c.OwnKind ? Flyer(world, CellCentre(2, 2)) : world.SpawnAwake(41, 0, CellCentre(2, 2));
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(other, nullptr);
        boss->TakeDamage(9.0f, c.Flags, EntityRef::FromEntity(other), 0);
        AI_Type268(*boss);
        // Asserted first because the next line reads element 0 of the pending list.
        ASSERT_EQ(boss->GetPendingDamageCount(), 1u);
        EXPECT_EQ(boss->GetPendingDamage()[0].Amount, c.Left) << c.OwnKind << " " << c.Flags;
    }
}

TEST(ScreamingFlyerTest, TheLandingBlastsAndShakesWhereItComesDown)
{
    RoutineWorld world(44);
    Entity_NPC* boss = Flyer(world);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = CellCentre(12, 7);
    boss->State = 6;
    // A count of 80 is past the 75-frame wait, so the test begins with the descent.
    boss->StateFrame = 80;
    boss->GetSprite().Play("FlyDown", true);
    RunFlyerState(*boss, 6, 60);
    EXPECT_EQ(boss->State, 4);
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_EQ(world.Living(1000, 61).size(), 1u);
    EXPECT_EQ(world.CountSounds(48), 1u);
}

TEST(ScreamingFlyerTest, TheFlightWaitsSeventyFiveFramesBeforeComingDown)
{
    RoutineWorld world(45);
    Entity_NPC* boss = Flyer(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 6;
    boss->StateFrame = 0;
    boss->GetSprite().Play("FlyUp", true);
    int down = 0;
    // Counting starts at 1, so down holds the number of the call that began the descent, and 0
    // means it has not happened yet. A wait of 75 calls puts it on the 76th.
    for (int frame = 1; frame <= 120 && down == 0; ++frame)
    {
        AI_Type268(*boss);
        boss->GetSprite().Update();
        if (boss->GetSprite().MainAnimation.GetName() == "FlyDown")
            down = frame;
        // Frame 40 lies well inside the wait, when the boss must not be touchable.
        if (frame == 40)
        {
            EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None) << "out of reach in the air";
        }
    }
    EXPECT_EQ(down, 76);
}

TEST(ScreamingFlyerTest, AFrightenedFlyerScreamsAndTheScreamEndsInTheWalk)
{
    RoutineWorld world(46);
    Entity_NPC* boss = Flyer(world);
    ASSERT_NE(boss, nullptr);
    boss->AddEntityFlags(EntityFlag::Feared);
    boss->State = 4;
    AI_Type268(*boss);
    // Without this assertion a boss that never screamed would pass the state check below, as the
    // run would do nothing and leave it in state 4.
    ASSERT_EQ(boss->State, 16);
    // The run ends on the very call that leaves state 16, so a second scream cannot start before
    // the sound is counted, even if the fear is still there.
    RunFlyerState(*boss, 16, 90);
    EXPECT_EQ(boss->State, 4);
    EXPECT_EQ(world.CountSounds(122), 1u);
}

} // namespace
