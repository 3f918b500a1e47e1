/*
 * Checks two bosses that change their behaviour when they lose their head at low health: the
 * floater (AI_Type63) by entering state 9, the walker (AI_Type64) by hiding a sprite layer and
 * cutting its shot short. Threshold tests call the routine directly, so that a change can be
 * pinned to one call. Where movement or projectile timing matters, in the dash and the ten-shot
 * attack, the whole world is stepped instead.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/AnmLayerState.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Only whether the state is 9 is compared, so the 4 in the first row stands for any other state.
// The fractions 0.34 and 0.32 lie on either side of a third.
TEST(HeadlessBossesTest, TheFloaterGoesHeadlessBelowAThirdOfItsHealth)
{
    const struct
    {
        float Fraction;
        int32_t State;
    } cases[] = {{0.34f, 4}, {0.32f, 9}};
    for (const auto& c : cases)
    {
        RoutineWorld world(41);
        Entity_NPC* floater = world.SpawnAwake(63, 0, CellCentre(7, 4));
        ASSERT_NE(floater, nullptr);
        floater->HitPoints = floater->MaxHitPoints * c.Fraction;
        AI_Type63(*floater);
        EXPECT_EQ(floater->State == 9, c.State == 9) << c.Fraction;
    }
}

// State 0 goes before low health: the first call does the set-up and ends in state 4 even at 0.2,
// and the second makes the change.
TEST(HeadlessBossesTest, AFloaterBornWeakSetsUpFirstAndGoesHeadlessNext)
{
    RoutineWorld world(42);
    Entity_NPC* floater = world.SpawnNpc(63, 0, CellCentre(7, 4));
    ASSERT_NE(floater, nullptr);
    floater->State = 0;
    floater->HitPoints = floater->MaxHitPoints * 0.2f;
    AI_Type63(*floater);
    EXPECT_EQ(floater->State, 4);
    AI_Type63(*floater);
    EXPECT_EQ(floater->State, 9);
}

TEST(HeadlessBossesTest, TheFloaterSummonsOnlyWhileFewerThanThreeEnemiesLive)
{
    // The floater counts itself, so one other enemy makes two alive and allows the summon, while
    // two others make three and forbid it.
    const struct
    {
        int Others;
        bool Summons;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(43);
        Entity_NPC* floater = world.SpawnAwake(63, 0, CellCentre(7, 2));
        ASSERT_NE(floater, nullptr);
        for (int i = 0; i < c.Others; ++i)
            world.SpawnAwake(77, 0, CellCentre(1 + 2 * i, 7));
        // The room counts a newcomer once more on the step that meets it.
        world.Step(2);
        bool summoned = false;
        // A summon is not certain on a given frame, so the routine gets up to 600 tries from the
        // same state and places. The row that forbids it has to come through all of them.
        for (int frame = 0; frame < 600 && !summoned; ++frame)
        {
            floater->State = 4;
            floater->Position = CellCentre(7, 2);
            world.Player().Position = CellCentre(7, 2) + Vector2(0.0f, 200.0f);
            AI_Type63(*floater);
            summoned = floater->State == 13;
        }
        EXPECT_EQ(summoned, c.Summons) << c.Others + 1 << " alive";
    }
}

TEST(HeadlessBossesTest, TheDashWrapsRoundTheRoomAndEndsPastItsStart)
{
    RoutineWorld world(44);
    Entity_NPC* floater = world.SpawnAwake(63, 0, CellCentre(7, 4));
    ASSERT_NE(floater, nullptr);
    floater->State = 8;
    floater->StateFrame = 0;
    floater->TargetPosition = floater->Position;
    floater->GetSprite().Play("AttackDash", true);
    floater->GetSprite().FlipX = false;
    // Wrapping sends the floater back to a smaller X, so the largest X has to be remembered along
    // the way to show that it went more than 200 units past the right edge.
    float furthest = floater->Position.X;
    int frames = 0;
    for (; frames < 200 && floater->State == 8; ++frames)
    {
        world.Step();
        furthest = std::max(furthest, floater->Position.X);
    }
    EXPECT_EQ(floater->State, 4) << "back past its start after " << frames << " frames";
    EXPECT_GE(floater->StateFrame, 1) << "it wrapped";
    EXPECT_GT(furthest, world.Grid().GetBottomRightPos().X + 200.0f) << "left the room unclamped";
}

TEST(HeadlessBossesTest, TheAlternateFloaterFiresTenShotsNineteenFramesIntoItsWindUp)
{
    RoutineWorld world(45);
    Entity_NPC* floater = world.SpawnAwake(63, 0, CellCentre(5, 4), 1);
    ASSERT_NE(floater, nullptr);
    floater->State = 9;
    floater->HitPoints = floater->MaxHitPoints * 0.2f;
    world.Player().Position = CellCentre(9, 4);
    int windUp = -1;
    int fired = -1;
    size_t shots = 0;
    for (int frame = 0; frame < 60 && fired < 0; ++frame)
    {
        world.Player().Position = CellCentre(9, 4);
        // The attack is spotted by this count rising within one step, and the projectiles are
        // counted right after that same step.
        const size_t sounds = world.CountSounds(104);
        world.Step();
        if (windUp < 0 && floater->ProjectileDelay > 0)
            windUp = frame;
        if (world.CountSounds(104) > sounds)
        {
            fired = frame;
            shots = world.Living(9).size();
        }
    }
    ASSERT_GE(windUp, 0);
    // The wind-up frame is the first of the nineteen.
    EXPECT_EQ(fired - windUp, 18);
    EXPECT_EQ(shots, 10u);
}

// Three calls in a row: at 0.51 nothing changes, at 0.49 the head layer is hidden and one burst
// appears, and the third, still below half, must not add another.
TEST(HeadlessBossesTest, TheWalkerLosesItsHeadOnceBelowHalfItsHealth)
{
    RoutineWorld world(46);
    Entity_NPC* walker = world.SpawnAwake(64, 0, CellCentre(7, 4));
    ASSERT_NE(walker, nullptr);
    walker->HitPoints = walker->MaxHitPoints * 0.51f;
    AI_Type64(*walker);
    EXPECT_EQ(walker->I1, 0);
    walker->HitPoints = walker->MaxHitPoints * 0.49f;
    AI_Type64(*walker);
    EXPECT_EQ(walker->I1, 1);
    const AnmLayerState* head = walker->GetSprite().GetLayer(1);
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->Visible);
    const size_t bursts = world.Living(1000, 1).size();
    EXPECT_EQ(bursts, 1u);
    AI_Type64(*walker);
    EXPECT_EQ(world.Living(1000, 1).size(), bursts) << "only once";
}

// Both rows make one call from the same point, StateFrame 30 of state 8. With its head on the
// walker stays in the shot; headless it is already done and back in state 4.
TEST(HeadlessBossesTest, TheWalkersShotEndsSoonerHeadless)
{
    const struct
    {
        int32_t Head;
        int32_t StateAfter;
    } cases[] = {{0, 8}, {1, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(47);
        Entity_NPC* walker = world.SpawnAwake(64, 0, CellCentre(7, 4));
        ASSERT_NE(walker, nullptr);
        walker->I1 = c.Head;
        walker->State = 8;
        walker->StateFrame = 30;
        AI_Type64(*walker);
        EXPECT_EQ(walker->State, c.StateAfter) << "head " << (c.Head == 0 ? "on" : "off");
    }
}

} // namespace
