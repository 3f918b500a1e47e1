/*
 * Drives the boss of type 260 and its guards through a small test room and checks the routine's
 * rules at their exact boundaries. Some tests let the room step by itself, while others write
 * State, StateFrame or V2 by hand and call AI_Type260 directly, so that one decision is seen
 * without the rest of the fight. The boss and its guards are tied by the guard's parent pointer
 * and by I1, which is the number of guards left on the boss but the orbit slot on a guard. Random
 * choices are tested by reseeding over many seeds or by fixing the room's seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// The boss and its guards share this entity type; the guards differ by variant, which is why one
// routine, AI_Type260, runs both.
constexpr int32_t kPeeling = 260;
constexpr int32_t kGuard = 10;

// Returns the result of SpawnAwake unchecked, so each caller asserts that it is not null before
// touching the boss.
Entity_NPC* SpawnBoss(RoutineWorld& world, int32_t subtype, const Vector2& at = CellCentre(7, 4))
{
    return world.SpawnAwake(kPeeling, 0, at, subtype);
}

// Matches on the parent pointer, so a guard that belongs to another boss, or to none, is left out.
// The order is that of the room's list and need not be slot order; callers that need a certain
// slot look at I1.
std::vector<Entity_NPC*> GuardsOf(RoutineWorld& world, const Entity_NPC& boss)
{
    std::vector<Entity_NPC*> guards;
    for (Entity* entity : world.Living(kPeeling, kGuard))
    {
        if (entity->GetParent() == &boss)
            guards.push_back(dynamic_cast<Entity_NPC*>(entity));
    }
    return guards;
}

// Reads the alpha of the first sprite layer. A sprite without layers gives -1, a value no test
// expects, so a missing layer fails the check instead of reading past an empty list.
float LayerAlpha(Entity_NPC& npc)
{
    return npc.GetSprite().LayerStates.empty() ? -1.0f : npc.GetSprite().LayerStates.front().Color.Tint[3];
}

// A skinless boss sliding along the top wall, its guards gone.
Entity_NPC* SkinlessBoss(RoutineWorld& world, int32_t subtype)
{
    // Takes a shortcut past the rise and the peel. The guards are removed and the count in I1 is
    // set to 0 by hand, since the boss has had no step in which to notice that they are gone;
    // state 3 is the slide.
    Entity_NPC* boss = SpawnBoss(world, subtype);
    if (boss == nullptr)
        return nullptr;
    for (Entity_NPC* guard : GuardsOf(world, *boss))
        guard->Remove();
    boss->I1 = 0;
    boss->State = 3;
    boss->StateFrame = 0;
    return boss;
}

std::vector<Entity*> Shots(RoutineWorld& world)
{
    return world.Living(9);
}

TEST(PeelingBossTest, TheSubTypeGivesTheGuardsThatCircleAtFiftyUnits)
{
    // Each sub type above 0 has one guard fewer than the last.
    const struct
    {
        int32_t SubType;
        int32_t Guards;
    } cases[] = {{0, 3}, {1, 2}, {2, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* boss = SpawnBoss(world, c.SubType, at);
        ASSERT_NE(boss, nullptr);
        // These are the values right after the spawn, before the room has made a step: state 4 is
        // the boss still in its skin, half transparent and not targetable.
        EXPECT_EQ(boss->State, 4);
        EXPECT_EQ(boss->I1, c.Guards);
        EXPECT_EQ(boss->TargetPosition, Vector2(0.3f, 0.0f));
        EXPECT_TRUE(boss->HasEntityFlags(EntityFlag::NotTargetable));
        EXPECT_FLOAT_EQ(LayerAlpha(*boss), 0.5f);
        EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::PlayerObjects);
        EXPECT_EQ(boss->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
        const std::vector<Entity_NPC*> guards = GuardsOf(world, *boss);
        ASSERT_EQ(guards.size(), static_cast<size_t>(c.Guards)) << c.SubType;
        for (Entity_NPC* guard : guards)
        {
            // The slot number spreads the guards evenly round the circle. With two guards, slot 1
            // gives 1 / 2 * 6.283 = 3.14 radians, so it stands 50 units to the left of the boss,
            // opposite slot 0.
            const float a = static_cast<float>(guard->I1) / static_cast<float>(c.Guards) * 6.2831853f;
            EXPECT_NEAR(guard->Position.X, at.X + 50.0f * std::cos(a), 0.01f);
            EXPECT_NEAR(guard->Position.Y, at.Y + 50.0f * std::sin(a), 0.01f);
            EXPECT_EQ(guard->SpawnerType, kPeeling);
        }
    }
}

TEST(PeelingBossTest, DamageInTheSkinAndWhilePeelingIsDiscardedButNotOnceSkinless)
{
    // States 4 and 16 are the skin and the peel, where a hit must cost nothing. States 3, 8 and 9
    // are the slide and its two attacks, where it must count.
    const struct
    {
        int32_t State;
        bool Hurt;
    } cases[] = {{4, false}, {16, false}, {3, true}, {8, true}, {9, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(4);
        Entity_NPC* boss = SpawnBoss(world, 0);
        ASSERT_NE(boss, nullptr);
        boss->State = c.State;
        // Writing State does not start an animation, so the peeling case also plays the one that
        // belongs to it.
        if (c.State == 16)
            boss->GetSprite().Play("Peel", true);
        // Health is noted before the first two steps, so the harmless cases also prove that
        // nothing else changes it.
        const float before = boss->HitPoints;
        world.Step(2);
        boss->TakeDamage(10.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
        world.Step(2);
        if (c.Hurt)
            EXPECT_LT(boss->HitPoints, before) << c.State;
        else
            EXPECT_FLOAT_EQ(boss->HitPoints, before) << c.State;
    }
}

TEST(PeelingBossTest, TheFirstGuardLeavesAfterNinetyFramesAndTheOthersWhenOneDies)
{
    RoutineWorld world(5);
    Entity_NPC* boss = SpawnBoss(world, 0);
    ASSERT_NE(boss, nullptr);
    std::vector<Entity_NPC*> guards = GuardsOf(world, *boss);
    ASSERT_EQ(guards.size(), 3u);
    // The limit is strict: at age 90 the three guards still circle in state 3, and slot 0 leaves
    // for state 4 one step later, at age 91.
    while (guards[0]->GetFrameCount() < 90)
        world.Step();
    for (Entity_NPC* guard : guards)
        EXPECT_EQ(guard->State, 3) << "age 90, slot " << guard->I1;
    world.Step();
    for (Entity_NPC* guard : guards)
        EXPECT_EQ(guard->State, guard->I1 == 0 ? 4 : 3) << "age 91, slot " << guard->I1;
    // Finds slot 0 by its I1, because the list order is not relied upon.
    Entity_NPC* first = guards[0]->I1 == 0 ? guards[0] : (guards[1]->I1 == 0 ? guards[1] : guards[2]);
    EXPECT_EQ(first->GetEntityCollisionClass(), EntityCollisionClass::All);
    // Losing one guard is what releases the other two. They are about age 96 after these steps,
    // and at age 91 they were still circling, so age alone had not sent them off.
    first->Remove();
    world.Step(5);
    EXPECT_EQ(boss->I1, 2);
    for (Entity_NPC* guard : guards)
    {
        // The removed guard is only compared by address here, not read, because it may be gone
        // from the room after the steps.
        if (guard != first)
        {
            EXPECT_EQ(guard->State, 4) << guard->I1;
        }
    }
}

// Counterpart of the test above: with sub type 1 no guard stays behind, so both slots change state
// on the same step, from age 90 to 91.
TEST(PeelingBossTest, GuardsOfTheOtherSubTypesAllLeaveAfterNinetyFrames)
{
    RoutineWorld world(6);
    Entity_NPC* boss = SpawnBoss(world, 1);
    ASSERT_NE(boss, nullptr);
    std::vector<Entity_NPC*> guards = GuardsOf(world, *boss);
    ASSERT_EQ(guards.size(), 2u);
    while (guards[0]->GetFrameCount() < 90)
        world.Step();
    EXPECT_EQ(guards[0]->State, 3);
    EXPECT_EQ(guards[1]->State, 3);
    world.Step();
    EXPECT_EQ(guards[0]->State, 4);
    EXPECT_EQ(guards[1]->State, 4);
}

// The spacing divisor falls in a straight line from 3 at age 90 to 2 at age 150. At age 120 it is
// 3 - 30 / 60 = 2.5, so slot 1 sits at 360 / 2.5 = 144 degrees before the common rotation is
// added, between 120 at the start and 180 at the end.
TEST(PeelingBossTest, TheOrbitWidensFromThirdsToHalvesBetweenAgesNinetyAndOneFifty)
{
    const struct
    {
        int32_t Age;
        float Slots;
    } cases[] = {{60, 3.0f}, {90, 3.0f}, {120, 2.5f}, {149, 2.0167f}, {150, 2.0f}, {200, 2.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7);
        Entity_NPC* boss = SpawnBoss(world, 0);
        ASSERT_NE(boss, nullptr);
        std::vector<Entity_NPC*> guards = GuardsOf(world, *boss);
        // Slot 1 is followed because slot 0 leaves the orbit at age 91, while this one still
        // circles at age 200 as long as no guard dies.
        Entity_NPC* second = guards[0]->I1 == 1 ? guards[0] : (guards[1]->I1 == 1 ? guards[1] : guards[2]);
        while (second->GetFrameCount() < c.Age)
            world.Step();
        // The boss is stopped and the guard's routine is called once more by hand, so the guard is
        // placed round the position the boss has now and not the one it had earlier in the step.
        boss->Velocity = Vector2();
        AI_Type260(*second);
        const float frame = static_cast<float>(world.GetRoom().GetFrameCount());
        // The rotation comes from the room's frame count, not the guard's age, so the guards turn
        // together at 2 degrees a frame. The last factor turns degrees into radians.
        const float angle = (1.0f / c.Slots * 360.0f + 2.0f * frame - 40.0f) * 0.017453292f;
        EXPECT_NEAR(second->Position.X, boss->Position.X + 50.0f * std::cos(angle), 0.1f) << c.Age;
        EXPECT_NEAR(second->Position.Y, boss->Position.Y + 50.0f * std::sin(angle), 0.1f) << c.Age;
    }
}

TEST(PeelingBossTest, AGuardWithoutItsBossLeavesOnItsFirstOrbitFrame)
{
    RoutineWorld world(8);
    // Spawned directly, without a parent. It starts in the circling state like the others, but the
    // first call of the routine finds no boss to circle and sends it off to chase.
    Entity_NPC* guard = world.SpawnAwake(kPeeling, kGuard, CellCentre(3, 3));
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->State, 3);
    EXPECT_TRUE(guard->HasEntityFlags(EntityFlag::NoBossHealthCount));
    AI_Type260(*guard);
    EXPECT_EQ(guard->State, 4);
    // Having no boss from the start is not the same as losing one: guards whose boss is killed die
    // with it, as GuardsDieWithTheirBoss checks.
    EXPECT_FALSE(guard->IsDead()) << "it never had a boss to lose";
}

TEST(PeelingBossTest, ACirclingGuardCannotBeHurtButAChasingOneCan)
{
    for (const bool chasing : {false, true})
    {
        RoutineWorld world(9);
        Entity_NPC* boss = SpawnBoss(world, 0);
        ASSERT_NE(boss, nullptr);
        Entity_NPC* guard = GuardsOf(world, *boss).back();
        if (chasing)
        {
            // Both fields are set because a guard that leaves the orbit by itself also changes its
            // collision class to All; writing State alone would give a mixture that play does not
            // produce.
            guard->State = 4;
            guard->SetEntityCollisionClass(EntityCollisionClass::All);
        }
        const float before = guard->HitPoints;
        guard->TakeDamage(1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
        world.Step(2);
        if (chasing)
            EXPECT_LT(guard->HitPoints, before);
        else
            EXPECT_FLOAT_EQ(guard->HitPoints, before);
    }
}

// A killed boss leaves the room at once; its guards go with it rather than fight on, whether they
// were circling it or still appearing when it died.
TEST(PeelingBossTest, GuardsDieWithTheirBoss)
{
    for (const bool circling : {true, false})
    {
        RoutineWorld world(10);
        Entity_NPC* boss = SpawnBoss(world, 0);
        ASSERT_NE(boss, nullptr);
        // After 30 steps the guards circle in state 3, and after 2 they have not reached it yet.
        // The assertion on State below makes sure that each pass really tests the stage it names.
        world.Step(circling ? 30 : 2);
        const std::vector<Entity_NPC*> guards = GuardsOf(world, *boss);
        ASSERT_EQ(guards.size(), 3u);
        ASSERT_EQ(guards[0]->State == 3, circling);
        boss->Kill();
        world.Step(40);
        EXPECT_FALSE(boss->Exists());
        EXPECT_TRUE(world.Living(kPeeling, kGuard).empty()) << (circling ? "circling" : "appearing");
    }
}

TEST(PeelingBossTest, AChasingGuardShootsOnlyAfterNinetyFramesAndWithinTwoHundredUnits)
{
    // Both limits are probed from each side: frame 90 against 91, and 199 units against 201. The
    // chase must have lasted more than 90 frames.
    const struct
    {
        int32_t Frames;
        float Distance;
        bool Shoots;
    } cases[] = {{91, 100.0f, true}, {90, 100.0f, false}, {91, 199.0f, true}, {91, 201.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(11);
        Entity_NPC* guard = world.SpawnAwake(kPeeling, kGuard, CellCentre(7, 4));
        ASSERT_NE(guard, nullptr);
        guard->State = 4;
        bool shot = false;
        // The shot also depends on a random draw, so up to 399 seeds are tried. A positive case
        // stops at the first shot, while a negative one must get through the whole range without
        // any.
        for (uint32_t seed = 1; seed < 400 && !shot; ++seed)
        {
            // The routine may change what it is given, so position, speed, state and frame are put
            // back before each try; otherwise a later seed would be tested under other conditions.
            world.Player().Position = guard->Position + Vector2(c.Distance, 0.0f);
            world.Player().Velocity = Vector2();
            guard->Velocity = Vector2();
            guard->State = 4;
            guard->StateFrame = c.Frames;
            SeedRandom(seed);
            AI_Type260(*guard);
            shot = guard->State == 8;
        }
        EXPECT_EQ(shot, c.Shoots) << c.Frames << " frames at " << c.Distance;
    }
}

TEST(PeelingBossTest, WithoutGuardsItRisesToTheTopWallPeelsAndSlides)
{
    RoutineWorld world(12);
    Entity_NPC* boss = SpawnBoss(world, 0);
    ASSERT_NE(boss, nullptr);
    for (Entity_NPC* guard : GuardsOf(world, *boss))
        guard->Remove();
    // The boss needs a few steps to count its guards again. Six are allowed, and the assertion
    // after the loop reports a count that did not reach 0.
    for (int i = 0; i < 6 && boss->I1 > 0; ++i)
        world.Step();
    EXPECT_EQ(boss->I1, 0);
    // The change of look comes on the step after the count reaches 0: the angry skin, targetable,
    // and no longer at half alpha.
    world.Step();
    EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "AngrySkin");
    EXPECT_FALSE(boss->HasEntityFlags(EntityFlag::NotTargetable));
    EXPECT_GT(LayerAlpha(*boss), 0.5f);
    const float top = world.Grid().GetTopLeftPos().Y;
    // The waiting loops are bounded, so a boss stuck in a state fails the next check instead of
    // hanging the run. The order is state 4 up to the wall, 16 while it peels, then 3.
    for (int i = 0; i < 400 && boss->State == 4; ++i)
        world.Step();
    EXPECT_EQ(boss->State, 16);
    EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "Peel");
    EXPECT_EQ(world.CountSounds(314), 1u);
    EXPECT_GE(world.CountSounds(300), 1u);
    for (int i = 0; i < 400 && boss->State == 16; ++i)
        world.Step();
    EXPECT_EQ(boss->State, 3);
    EXPECT_FLOAT_EQ(LayerAlpha(*boss), 1.0f);
    // The slide runs 30 units below the top edge of the grid; the wall-turn test expects the same
    // height.
    EXPECT_FLOAT_EQ(boss->Position.Y, top + 30.0f);
}

TEST(PeelingBossTest, TheSlideChoosesSpitOrLaserOnlyAfterSixtyFrames)
{
    // The slide may pick an attack only when StateFrame is above 60, so 60 must give nothing for
    // any seed and 61 must give both attacks for some seeds.
    const struct
    {
        int32_t StateFrame;
        bool Chooses;
    } cases[] = {{60, false}, {61, true}};
    for (const auto& c : cases)
    {
        bool chose = false;
        bool sawSpit = false;
        bool sawLaser = false;
        RoutineWorld world(40);
        Entity_NPC* boss = SkinlessBoss(world, 0);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = CellCentre(7, 7);
        // The search ends early once both attacks have been seen. In the row with 60 that does not
        // happen, so all 2999 seeds are tried there.
        for (uint32_t seed = 1; seed < 3000 && !(sawSpit && sawLaser); ++seed)
        {
            boss->State = 3;
            boss->StateFrame = c.StateFrame;
            // A non-zero value is planted so that the check below can tell that entering the spit,
            // state 8, clears V2.X.
            boss->V2.X = 5.0f;
            SeedRandom(seed);
            AI_Type260(*boss);
            if (boss->State == 8)
            {
                sawSpit = true;
                EXPECT_EQ(boss->V2.X, 0.0f);
            }
            sawLaser = sawLaser || boss->State == 9;
            chose = chose || boss->State != 3;
        }
        EXPECT_EQ(chose, c.Chooses) << c.StateFrame;
        EXPECT_EQ(sawSpit && sawLaser, c.Chooses) << c.StateFrame;
    }
}

TEST(PeelingBossTest, TheSpreadSpitFiresFiveShotsDownOnTheShootEvent)
{
    RoutineWorld world(13);
    Entity_NPC* boss = SkinlessBoss(world, 0);
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    // Runs until the boss has gone back to sliding by itself, so the count covers the whole
    // attack: five shots but a single sound.
    for (int i = 0; i < 200 && boss->State == 8; ++i)
        world.Step();
    EXPECT_EQ(boss->State, 3);
    const std::vector<Entity*> shots = Shots(world);
    ASSERT_EQ(shots.size(), 5u);
    for (Entity* shot : shots)
        EXPECT_GT(shot->Velocity.Y, 0.0f);
    // One sound for the volley, unlike the stream of sub type 2, which plays it once per shot.
    EXPECT_EQ(world.CountSounds(306), 1u);
}

TEST(PeelingBossTest, TheStreamZigZagsFurtherFromTheAimLineShotByShot)
{
    RoutineWorld world(14);
    Entity_NPC* boss = SkinlessBoss(world, 2);
    ASSERT_NE(boss, nullptr);
    // The player stands straight below the boss, so the aim line points down and the offsets can
    // be measured from it.
    world.Player().Position = Vector2(boss->Position.X, boss->Position.Y + 200.0f);
    boss->State = 8;
    std::vector<float> offsets;
    size_t seen = 0;
    for (int i = 0; i < 200 && boss->State == 8; ++i)
    {
        // The boss is held still on each step; if it slid sideways, the line to the player would
        // tilt and spoil the measured angles.
        boss->Velocity = Vector2();
        boss->TargetPosition = Vector2();
        world.Step();
        const std::vector<Entity*> shots = Shots(world);
        // A longer list means a new shot, and the newest is taken from its end.
        if (shots.size() > seen)
        {
            const Entity* shot = shots.back();
            // X is passed first, so the angle is measured from straight down: 0 is on the aim
            // line, and the sign tells the side.
            offsets.push_back(std::atan2(shot->Velocity.X, shot->Velocity.Y) * 57.29578f);
            seen = shots.size();
        }
    }
    ASSERT_GE(offsets.size(), 4u);
    EXPECT_NEAR(offsets[0], 0.0f, 0.5f);
    // Shot k lies 7.5 * k degrees off the line, on the other side from the one before: 0, then
    // 7.5, 15 and 22.5 in size. Opposite signs give a negative product, such as 7.5 * -15 =
    // -112.5; the bound is just above zero because shot 0 has no side, so its product with shot 1
    // is about 0.
    for (size_t k = 1; k < offsets.size(); ++k)
    {
        EXPECT_NEAR(std::abs(offsets[k]), 7.5f * static_cast<float>(k), 0.6f) << k;
        EXPECT_LT(offsets[k] * offsets[k - 1], 0.1f) << "the side alternates at shot " << k;
    }
    EXPECT_EQ(world.CountSounds(306), offsets.size());
}

TEST(PeelingBossTest, TheLaserAttackOfEachSubType)
{
    // Sub type 0 fires one laser straight down at 90 degrees, and sub type 2 fires two along the
    // diagonals, which also carry an extra tear flag. Sub type 1 is missing because its state 9
    // throws spiders, tested below.
    const struct
    {
        int32_t SubType;
        std::vector<float> Angles;
        uint64_t Flags;
    } cases[] = {{0, {90.0f}, 0}, {2, {135.0f, 45.0f}, 0x80000}};
    for (const auto& c : cases)
    {
        RoutineWorld world(15);
        Entity_NPC* boss = SkinlessBoss(world, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        std::vector<Entity_Laser*> lasers;
        // Stops at the first step that shows a laser, since a further pass would add the same ones
        // to the list again.
        for (int i = 0; i < 200 && boss->State == 9 && lasers.empty(); ++i)
        {
            world.Step();
            for (Entity* entity : world.Living(7))
                lasers.push_back(dynamic_cast<Entity_Laser*>(entity));
        }
        ASSERT_EQ(lasers.size(), c.Angles.size()) << c.SubType;
        for (size_t k = 0; k < lasers.size(); ++k)
        {
            ASSERT_NE(lasers[k], nullptr);
            EXPECT_FLOAT_EQ(lasers[k]->AngleDegrees, c.Angles[k]) << c.SubType;
            EXPECT_FLOAT_EQ(lasers[k]->DepthOffset, 3000.0f);
            // Only the one bit is compared, so other flags on the laser do not matter.
            EXPECT_EQ(lasers[k]->TearFlags & 0x80000, c.Flags);
        }
        EXPECT_EQ(world.CountSounds(305), 1u);
    }
}

TEST(PeelingBossTest, TheSpiderThrowerThrowsOneOrTwoSpidersBySeed)
{
    // The counts are results of the random draws under these seeds. A change to the number or
    // order of draws, in the room or the routine, can change them without the throw being wrong.
    const struct
    {
        uint32_t Seed;
        size_t Spiders;
    } cases[] = {{1, 2}, {2, 2}, {3, 1}, {4, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(c.Seed);
        Entity_NPC* boss = SkinlessBoss(world, 1);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        for (int i = 0; i < 200 && boss->State == 9; ++i)
        {
            boss->StateFrame = 0;
            world.Step();
        }
        EXPECT_EQ(world.Living(85).size(), c.Spiders) << c.Seed;
        // State 9 is the laser for the other sub types, so this checks that the thrower does not
        // fire one too.
        EXPECT_TRUE(world.Living(7).empty());
    }
}

TEST(PeelingBossTest, TheSkinlessBossTurnsBackAtTheSideWalls)
{
    RoutineWorld world(16);
    Entity_NPC* boss = SkinlessBoss(world, 0);
    ASSERT_NE(boss, nullptr);
    const float startSign = boss->TargetPosition.X;
    bool turned = false;
    for (int i = 0; i < 900 && !turned; ++i)
    {
        // Held at 0, the frame count stays under the 60 an attack needs, so nothing interrupts the
        // slide before the wall.
        boss->StateFrame = 0;
        world.Player().Position = CellCentre(7, 7);
        world.Step();
        // The product is negative only when the direction has flipped, as in 0.3 * -0.3, whichever
        // way the boss started.
        turned = boss->TargetPosition.X * startSign < 0.0f;
    }
    EXPECT_TRUE(turned);
    EXPECT_NEAR(std::abs(boss->TargetPosition.X), 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(boss->Position.Y, world.Grid().GetTopLeftPos().Y + 30.0f);
}

// The guards stay faint for good: their half alpha is their own colour, not a passing one that a
// frame count or a hit's flash would end.
TEST(PeelingBossTest, ItsGuardsStayFaintThroughAHit)
{
    RoutineWorld world(5);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* boss = SpawnBoss(world, 0);
    ASSERT_NE(boss, nullptr);
    const std::vector<Entity_NPC*> guards = GuardsOf(world, *boss);
    ASSERT_FALSE(guards.empty());
    Entity_NPC* guard = guards.back();
    EXPECT_FLOAT_EQ(guard->GetColor().Tint[3], 0.5f);
    // The hit comes while the guard still circles, when it loses no health. The 40 steps give a
    // passing colour time to run out, so the second reading shows the colour that remains.
    guard->TakeDamage(1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    world.Step(40);
    ASSERT_TRUE(guard->Exists());
    EXPECT_FLOAT_EQ(guard->GetColor().Tint[3], 0.5f);
}

} // namespace
