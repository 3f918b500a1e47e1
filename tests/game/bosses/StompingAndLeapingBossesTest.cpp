/*
 * Calls the routines of two bosses, AI_Type101 and AI_Type100, by hand and checks what one call or
 * a short run of calls does. A test builds a RoutineWorld with a fixed seed, spawns the boss
 * awake, writes State and working fields such as I1, I2 and StateFrame straight into it, calls the
 * routine, then reads back the fields, the spawned entities and the recorded sounds. The type 101
 * cases are mostly steered by sprite animation and frame, the type 100 cases by StateFrame. That
 * setup follows any world step, because a step may move the entities.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kStomper = 101;
constexpr int32_t kLeaper = 100;

// Puts the current animation at its end without playing it through, so the next routine call takes
// its finished branch. The routine may start another animation in that call, so a loop has to
// repeat this before each call.
void EndAnimation(Entity_NPC& npc)
{
    npc.GetSprite().MainAnimation.SetFrame(1000.0f);
    npc.GetSprite().MainAnimation.Playing = false;
}

// Play comes first because restarting the animation after SetFrame would lose the chosen frame.
void AtAnimationFrame(Entity_NPC& npc, const char* name, int frame)
{
    npc.GetSprite().Play(name, true);
    npc.GetSprite().MainAnimation.SetFrame(static_cast<float>(frame));
}

// Collects every living type 9 entity in the room, whoever fired it, so a test must start without
// any. The cast yields null for an entity that is not an Entity_Projectile, and callers use the
// pointers unchecked.
std::vector<Entity_Projectile*> LandingShots(RoutineWorld& world)
{
    std::vector<Entity_Projectile*> shots;
    for (Entity* entity : world.Living(9))
        shots.push_back(dynamic_cast<Entity_Projectile*>(entity));
    return shots;
}

// Fills row 8 from column 1 onwards, away from a boss in column 7. The largest count used here is
// 5, which ends at column 5. The boss counts as alive too, so a case with 3 others means 4 alive.
void AddWalkers(RoutineWorld& world, int count)
{
    for (int i = 0; i < count; ++i)
        world.SpawnAwake(10, 0, CellCentre(1 + i, 8));
    // The room counts a newcomer once more on the step that meets it.
    world.Step(2);
}

// --- The stomping boss ---

TEST(StompingBossTest, ACrowdedRoomNeverGetsTheSpiderAttack)
{
    // State 8 is the throwing attack checked further down. With 2 others there are 3 alive and it
    // may still be drawn; with 3 others there are 4 alive and it must drop out.
    const struct
    {
        int Others;
        std::set<int32_t> Allowed;
    } cases[] = {{2, {6, 8, 9}}, {3, {6, 9}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(51);
        Entity_NPC* boss = world.SpawnAwake(kStomper, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        AddWalkers(world, c.Others);
        std::set<int32_t> seen;
        // The sets are compared for equality, so the run has to be long enough to draw each
        // allowed state at least once, not just to avoid the forbidden one.
        for (int frame = 0; frame < 3000; ++frame)
        {
            // Going back to state 3 with a fresh Idle puts every call in front of the same choice.
            // A call that stays in 3 has chosen nothing and is not recorded.
            boss->State = 3;
            boss->GetSprite().Play("Idle", true);
            AI_Type101(*boss);
            if (boss->State != 3)
                seen.insert(boss->State);
        }
        EXPECT_EQ(seen, c.Allowed) << c.Others + 1 << " alive";
    }
}

TEST(StompingBossTest, ASeriesStompsAtLeastFourTimesOrThreeForTheDarkForm)
{
    for (const int32_t variant : {0, 1})
    {
        int fewest = 1000;
        int most = 0;
        // Whether a series goes on past its minimum is a matter of chance, so one seed proves
        // little. Over 60 seeds the shortest series must hit the minimum exactly and at least one
        // must run longer.
        for (uint32_t seed = 1; seed <= 60; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = world.SpawnAwake(kStomper, variant, CellCentre(7, 4));
            ASSERT_NE(boss, nullptr);
            boss->State = 7;
            boss->I2 = 0;
            // The call that opens the series finishes no stomp, hence the start at -1. Leaving
            // state 7 on the fifth call therefore counts as 4 stomps.
            int stomps = -1;
            // The cap keeps a series that never ends from hanging the test; the check for state 4
            // below then fails instead.
            while (boss->State == 7 && stomps < 100)
            {
                EndAnimation(*boss);
                AI_Type101(*boss);
                ++stomps;
            }
            EXPECT_EQ(boss->State, 4);
            EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "Down");
            fewest = std::min(fewest, stomps);
            most = std::max(most, stomps);
        }
        EXPECT_EQ(fewest, variant == 0 ? 4 : 3) << variant;
        EXPECT_GT(most, fewest) << "1 in 7 finished stomps go on";
    }
}

// I2 is the index of the stomp and decides both the limb and the side. An even index is flipped,
// an odd one is not; in variant 0 the indices 0 and 1 use the arm and those from 2 on use the leg,
// while variant 1 keeps to the arm.
TEST(StompingBossTest, TheStompsAlternateHandsAndTurnToLegsForTheFirstForm)
{
    const struct
    {
        int32_t Variant;
        const char* Names[5];
    } cases[] = {
        {0, {"StompArm", "StompArm", "StompLeg", "StompLeg", "StompLeg"}},
        {1, {"StompArm", "StompArm", "StompArm", "StompArm", "StompArm"}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(52);
        Entity_NPC* limb = world.SpawnAwake(kStomper, c.Variant, CellCentre(7, 4));
        ASSERT_NE(limb, nullptr);
        for (int32_t k = 0; k < 5; ++k)
        {
            limb->State = 7;
            // I1 at 1 marks a raised limb as opposed to the boss itself; attack two gives its
            // limbs the same mark.
            limb->I1 = 1;
            limb->I2 = k;
            limb->GetSprite().Play("Idle", true);
            AI_Type101(*limb);
            EXPECT_EQ(limb->GetSprite().MainAnimation.GetName(), c.Names[k]) << k;
            EXPECT_EQ(limb->GetSprite().FlipX, k % 2 == 0) << k;
        }
    }
}

TEST(StompingBossTest, ItCanBeTouchedOnlyOnTheGroundFramesOfEachState)
{
    // The first eight rows are pairs on either side of a switch: Up can be touched through frame
    // 19, Down from frame 5, and StompArm from 10 through 31. The last two rows sample a single
    // frame of each attack.
    const struct
    {
        int32_t State;
        const char* Animation;
        int Frame;
        EntityCollisionClass Expected;
    } cases[] = {
        {6, "Up", 19, EntityCollisionClass::All},      {6, "Up", 20, EntityCollisionClass::None},
        {4, "Down", 4, EntityCollisionClass::None},    {4, "Down", 5, EntityCollisionClass::All},
        {7, "StompArm", 9, EntityCollisionClass::None}, {7, "StompArm", 10, EntityCollisionClass::All},
        {7, "StompArm", 31, EntityCollisionClass::All}, {7, "StompArm", 32, EntityCollisionClass::None},
        {9, "Attack2", 20, EntityCollisionClass::None}, {8, "Attack1", 5, EntityCollisionClass::All},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(53);
        Entity_NPC* boss = world.SpawnAwake(kStomper, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->State = c.State;
        // Index 0 goes with StompArm in this form, so state and animation agree when the routine
        // runs.
        boss->I2 = 0;
        AtAnimationFrame(*boss, c.Animation, c.Frame);
        AI_Type101(*boss);
        EXPECT_EQ(boss->GetEntityCollisionClass(), c.Expected) << c.Animation << " " << c.Frame;
    }
}

TEST(StompingBossTest, TheLandingRingsEightShotsAndAStompShakesWithoutShots)
{
    // Each event frame is paired with the frame before it, which must do nothing: Down acts on 9
    // and not on 8, StompArm on 10 and not on 9. A Sound of -1 means that the call must be silent.
    const struct
    {
        int32_t State;
        const char* Animation;
        int Frame;
        int32_t Sound;
        size_t Shots;
    } cases[] = {{4, "Down", 9, 52, 8}, {4, "Down", 8, -1, 0}, {7, "StompArm", 10, 48, 0}, {7, "StompArm", 9, -1, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(54);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* boss = world.SpawnAwake(kStomper, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->State = c.State;
        boss->I2 = 0;
        AtAnimationFrame(*boss, c.Animation, c.Frame);
        // Spawning may already have recorded sounds, so the list is emptied right before the one
        // call under test. Otherwise the check for silence could fail for an unrelated reason.
        world.Sounds.clear();
        AI_Type101(*boss);
        const auto shots = LandingShots(world);
        EXPECT_EQ(shots.size(), c.Shots) << c.Animation << " " << c.Frame;
        for (Entity_Projectile* shot : shots)
            EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 0.01f);
        if (c.Sound > 0)
            EXPECT_EQ(world.CountSounds(c.Sound), 1u);
        else
            EXPECT_TRUE(world.Sounds.empty());
    }
}

TEST(StompingBossTest, AttackTwoRaisesFourLimbsOrThreeForTheDarkForm)
{
    // Limbs rise every tenth frame from frame 6 on. Four of them end at 36, and variant 1 stops
    // after 26.
    const struct
    {
        int32_t Variant;
        std::vector<int32_t> Frames;
    } cases[] = {{0, {6, 16, 26, 36}}, {1, {6, 16, 26}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(55);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* boss = world.SpawnAwake(kStomper, c.Variant, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        boss->StateFrame = 0;
        boss->I2 = 0;
        std::vector<int32_t> raised;
        for (int frame = 0; frame < 44; ++frame)
        {
            // Counting before and after each call ties a new limb to the StateFrame that raised
            // it. The boss has the same type and is in both counts, so it cancels out.
            const size_t before = world.Living(kStomper).size();
            // The animation is kept playing without a forced restart, so it does not count as
            // finished and end the attack early. StateFrame alone then sets the timing.
            boss->GetSprite().Play("Attack2", false);
            boss->GetSprite().MainAnimation.Playing = true;
            AI_Type101(*boss);
            ASSERT_EQ(boss->State, 9);
            if (world.Living(kStomper).size() > before)
                raised.push_back(boss->StateFrame);
        }
        EXPECT_EQ(raised, c.Frames) << c.Variant;
        int32_t index = 0;
        // The limbs are expected in the order they were raised, with I2 running 0, 1, 2 and so on.
        // That index later picks arm or leg and the side, so the first form gets two arms and then
        // two legs.
        for (Entity* entity : world.Living(kStomper))
        {
            auto* limb = dynamic_cast<Entity_NPC*>(entity);
            if (limb == boss)
                continue;
            EXPECT_EQ(limb->I1, 1);
            EXPECT_EQ(limb->State, 7);
            EXPECT_EQ(limb->I2, index++);
            EXPECT_TRUE(limb->HasEntityFlags(EntityFlag::NoBossHealthCount));
            EXPECT_GE((limb->Position - world.Player().Position).Length(), 0.0f);
        }
    }
}

// The I1 mark makes the difference here: a boss in state 7 with a finished animation goes on with
// its series, whereas a marked limb is gone after the same single call.
TEST(StompingBossTest, ALimbStompsOnceAndGoesAway)
{
    RoutineWorld world(56);
    Entity_NPC* limb = world.SpawnAwake(kStomper, 0, CellCentre(7, 4));
    ASSERT_NE(limb, nullptr);
    limb->State = 7;
    limb->I1 = 1;
    EndAnimation(*limb);
    AI_Type101(*limb);
    EXPECT_FALSE(limb->Exists());
}

TEST(StompingBossTest, AttackOneThrowsSpidersOrLaunchesAHopper)
{
    // Type 85 comes in twos or threes by chance, so the row gives a range; the single type 29 has
    // equal bounds.
    const struct
    {
        int32_t Variant;
        int32_t Type;
        size_t Fewest;
        size_t Most;
    } cases[] = {{0, 85, 2, 3}, {1, 29, 1, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(57);
        Entity_NPC* boss = world.SpawnAwake(kStomper, c.Variant, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->State = 8;
        // Frame 19 is tried first to show that nothing is thrown early. The throw sound is counted
        // over both calls, so it has to come from frame 20 alone.
        AtAnimationFrame(*boss, "Attack1", 19);
        AI_Type101(*boss);
        EXPECT_TRUE(world.Living(c.Type).empty());
        AtAnimationFrame(*boss, "Attack1", 20);
        AI_Type101(*boss);
        const auto thrown = world.Living(c.Type);
        EXPECT_GE(thrown.size(), c.Fewest);
        EXPECT_LE(thrown.size(), c.Most);
        for (Entity* entity : thrown)
        {
            auto* minion = dynamic_cast<Entity_NPC*>(entity);
            EXPECT_EQ(minion->SpawnerType, kStomper);
            // The world is not stepped after the throw, so these are the starting states of the
            // minions: 6 for type 85 and 4 for type 29.
            EXPECT_EQ(minion->State, c.Type == 85 ? 6 : 4);
        }
        EXPECT_EQ(world.CountSounds(16), 1u);
    }
}

// The second stomper carries no I1 mark, so being of the same kind is enough to spare the boss.
// The routine changes the queued hit in place: its amount drops from 5 to 0 but the entry stays,
// which is why the count is 1 in both cases.
TEST(StompingBossTest, ItsOwnKindsStompsDoNotHurtIt)
{
    RoutineWorld world(58);
    Entity_NPC* boss = world.SpawnAwake(kStomper, 0, CellCentre(7, 4));
    Entity_NPC* limb = world.SpawnAwake(kStomper, 0, CellCentre(2, 2));
    ASSERT_TRUE(boss != nullptr && limb != nullptr);
    const struct
    {
        Entity* Source;
        float Expected;
    } cases[] = {{limb, 0.0f}, {&world.Player(), 5.0f}};
    for (const auto& c : cases)
    {
        // Without this the entry at index 0 would still be the hit of the previous case.
        boss->ClearPendingDamage();
        boss->TakeDamage(5.0f, 4, EntityRef::FromEntity(c.Source), 0);
        boss->GetSprite().Play("Idle", true);
        AI_Type101(*boss);
        ASSERT_EQ(boss->GetPendingDamageCount(), 1u);
        EXPECT_FLOAT_EQ(boss->GetPendingDamage()[0].Amount, c.Expected);
    }
}

// --- The leaping spawner ---

TEST(LeapingSpawnerBossTest, AfterBreedingItAlwaysLeapsNextAndTheLeapResetsTheCount)
{
    RoutineWorld world(61);
    Entity_NPC* boss = world.SpawnAwake(kLeaper, 0, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    // At 30 away the ordinary draw would not pick a leap, as the near-target test shows. State 6
    // can therefore only come from I1, which is 1 after breeding.
    world.Player().Position = boss->Position + Vector2(30.0f, 0.0f);
    for (int i = 0; i < 50; ++i)
    {
        boss->State = 4;
        boss->I1 = 1;
        AI_Type100(*boss);
        EXPECT_EQ(boss->State, 6);
        EXPECT_EQ(boss->I1, 0);
        EXPECT_NEAR(boss->V1.Length(), 4.0f, 1e-4f);
    }
}

TEST(LeapingSpawnerBossTest, TheChoiceOfDecisionsByFormAndCrowd)
{
    // State 4 in a set means that a call may also decide nothing. With 6 alive variant 0 is left
    // with the leap alone, while variant 1 loses just state 9, since its state 8 fires shots and
    // adds no minion.
    const struct
    {
        int32_t Variant;
        int Others;
        std::set<int32_t> Allowed;
    } cases[] = {
        {0, 4, {4, 6, 8, 9}}, {0, 5, {6}}, {1, 5, {4, 6, 8}}, {1, 4, {4, 6, 8, 9}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(62);
        Entity_NPC* boss = world.SpawnAwake(kLeaper, c.Variant, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        AddWalkers(world, c.Others);
        std::set<int32_t> seen;
        for (int frame = 0; frame < 400; ++frame)
        {
            boss->State = 4;
            // I1 must be 0 here, or the forced leap after breeding would hide the draw.
            boss->I1 = 0;
            boss->Position = CellCentre(7, 4);
            // At 150 away the leap is open to the draw, while at 100 it is not, so the limit lies
            // between the two.
            world.Player().Position = boss->Position + Vector2(150.0f, 0.0f);
            AI_Type100(*boss);
            seen.insert(boss->State);
        }
        EXPECT_EQ(seen, c.Allowed) << "variant " << c.Variant << " with " << c.Others + 1 << " alive";
    }
}

TEST(LeapingSpawnerBossTest, ANearTargetIsNeverLeaptAtByTheDraw)
{
    RoutineWorld world(63);
    Entity_NPC* boss = world.SpawnAwake(kLeaper, 0, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    // The leap is one outcome of a random draw, so a single call that misses it would show
    // nothing.
    for (int frame = 0; frame < 300; ++frame)
    {
        boss->State = 4;
        boss->I1 = 0;
        boss->Position = CellCentre(7, 4);
        world.Player().Position = boss->Position + Vector2(100.0f, 0.0f);
        AI_Type100(*boss);
        EXPECT_NE(boss->State, 6) << "100 away is not far";
    }
}

TEST(LeapingSpawnerBossTest, ALeapIsUntouchableInTheAirAndCrushesWhatItLandsOn)
{
    RoutineWorld world(64);
    Entity_NPC* boss = world.SpawnAwake(kLeaper, 0, CellCentre(7, 4));
    Entity_NPC* twin = world.SpawnAwake(kLeaper, 0, CellCentre(8, 4));
    Entity_NPC* walker = world.SpawnAwake(10, 0, CellCentre(6, 4));
    Entity_NPC* far = world.SpawnAwake(10, 0, CellCentre(1, 8));
    ASSERT_TRUE(boss != nullptr && twin != nullptr && walker != nullptr && far != nullptr);
    // The room's partitions take the newcomers in on a step.
    world.Step();
    // The step may have moved both, so they go back to one cell on either side of the boss. Being
    // equally near, they differ in kind alone when the landing hits.
    walker->Position = CellCentre(6, 4);
    twin->Position = CellCentre(8, 4);
    boss->State = 6;
    boss->StateFrame = 0;
    // A zero V1 gives the leap no sideways travel.
    boss->V1 = Vector2();
    for (int32_t frame = 1; frame <= 42; ++frame)
    {
        // Pending damage is cleared each frame so that the 100 dealt on frame 23 does not show up
        // again on frame 24.
        walker->ClearPendingDamage();
        twin->ClearPendingDamage();
        far->ClearPendingDamage();
        boss->Position = CellCentre(7, 4);
        AI_Type100(*boss);
        ASSERT_EQ(boss->StateFrame, frame);
        // The boss is out of reach from frame 6 through 22. On 23 it can be touched again and
        // deals its landing damage in the same call.
        const bool airborne = frame >= 6 && frame <= 22;
        EXPECT_EQ(boss->GetEntityCollisionClass(),
                  airborne ? EntityCollisionClass::None : EntityCollisionClass::PlayerObjects)
            << frame;
        EXPECT_EQ(walker->GetFrameDamage(), frame == 23 ? 100.0f : 0.0f) << frame;
        EXPECT_EQ(twin->GetFrameDamage(), 0.0f) << "its own kind is spared";
        EXPECT_EQ(far->GetFrameDamage(), 0.0f);
        // The leap still holds on frame 41, and the 42nd call returns to state 4.
        EXPECT_EQ(boss->State, frame > 41 ? 4 : 6) << frame;
    }
    EXPECT_EQ(world.CountSounds(14), 1u);
    EXPECT_EQ(world.CountSounds(48), 1u);
}

TEST(LeapingSpawnerBossTest, ItBreedsOneMinionBySubTypeWhileFewerThanTwoAreItsBrood)
{
    // The brood is made of type 18 spawned by the boss, a type that none of these rows breeds.
    // What counts is thus who spawned a minion, not its type: one still allows breeding, two stop
    // it.
    const struct
    {
        int32_t SubType;
        int32_t Type;
        int32_t Variant;
        int Brood;
        bool Breeds;
    } cases[] = {
        {0, 30, 2, 0, true}, {1, 94, 0, 0, true}, {2, 30, 0, 1, true}, {0, 30, 2, 2, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(65);
        Entity_NPC* boss = world.SpawnAwake(kLeaper, 0, CellCentre(7, 3), c.SubType);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < c.Brood; ++i)
            world.GetFloor().Spawn(18, 0, CellCentre(1 + i, 8), Vector2(), boss, 0, 7);
        world.Step();
        boss->State = 8;
        // The routine advances StateFrame before acting on it, so 17 makes this call frame 18, the
        // breeding frame.
        boss->StateFrame = 17;
        boss->I1 = 0;
        const size_t before = world.Living(c.Type, c.Variant).size();
        AI_Type100(*boss);
        const auto after = world.Living(c.Type, c.Variant);
        EXPECT_EQ(after.size() - before, c.Breeds ? 1u : 0u) << c.SubType << " brood " << c.Brood;
        // Setting I1 to 1 is what forces the leap at the next decision. When nothing is bred it
        // must stay 0.
        EXPECT_EQ(boss->I1, c.Breeds ? 1 : 0);
        if (c.Breeds)
        {
            EXPECT_FLOAT_EQ(after.back()->HitPoints, 10.0f);
            // The place is measured from the boss as it stands now, because the step above may
            // have moved it off its cell.
            EXPECT_EQ(after.back()->Position, boss->Position + Vector2(0.0f, 30.0f));
        }
    }
}

TEST(LeapingSpawnerBossTest, ThePaleFormFiresEightShotsInsteadOfBreeding)
{
    RoutineWorld world(66);
    Entity_NPC* boss = world.SpawnAwake(kLeaper, 1, CellCentre(7, 3));
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    boss->StateFrame = 17;
    AI_Type100(*boss);
    const auto shots = LandingShots(world);
    ASSERT_EQ(shots.size(), 8u);
    for (Entity_Projectile* shot : shots)
        EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 0.01f);
    // Firing does not count as breeding, so no leap is forced afterwards.
    EXPECT_EQ(boss->I1, 0);
    // The first call makes this 45 and state 8 still holds; the second makes it 46 and the boss
    // goes back to 4.
    boss->StateFrame = 44;
    AI_Type100(*boss);
    EXPECT_EQ(boss->State, 8);
    AI_Type100(*boss);
    EXPECT_EQ(boss->State, 4);
}

TEST(LeapingSpawnerBossTest, TheThrowBySubTypeOnItsNinthFrame)
{
    RoutineWorld world(67);
    const Vector2 at = CellCentre(7, 3);
    {
        Entity_NPC* boss = world.SpawnAwake(kLeaper, 0, at, 2);
        ASSERT_NE(boss, nullptr);
        // With the player straight below, the aim has no sideways part. The two flies share 13
        // downwards and part by 5.2 to either side, which is 0.4 of 13.
        world.Player().Position = at + Vector2(0.0f, 200.0f);
        boss->State = 9;
        boss->StateFrame = 8;
        AI_Type100(*boss);
        const auto flies = world.Living(18);
        ASSERT_EQ(flies.size(), 2u);
        std::vector<float> xs;
        for (Entity* fly : flies)
        {
            EXPECT_NEAR(fly->Velocity.Y, 13.0f, 1e-3f);
            xs.push_back(fly->Velocity.X);
            EXPECT_TRUE(dynamic_cast<Entity_NPC*>(fly)->DiesOnPlayerTouch);
            EXPECT_FALSE(fly->HasEntityFlags(EntityFlag::Appearing));
        }
        // Sorting makes the check independent of which fly was thrown first.
        std::sort(xs.begin(), xs.end());
        EXPECT_NEAR(xs[0], -5.2f, 1e-3f);
        EXPECT_NEAR(xs[1], 5.2f, 1e-3f);
        // Both blocks share one world, so the first boss must go before the second is spawned. Its
        // flies are type 18 and do not disturb the count of shots.
        boss->Remove();
    }
    {
        Entity_NPC* boss = world.SpawnAwake(kLeaper, 0, at, 1);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        boss->StateFrame = 8;
        AI_Type100(*boss);
        const auto shots = LandingShots(world);
        ASSERT_EQ(shots.size(), 6u);
        for (Entity_Projectile* shot : shots)
            EXPECT_NEAR(shot->Velocity.Length(), 8.0f, 0.01f);
        EXPECT_EQ(world.CountSounds(178), 1u);
        // Frame 30 still belongs to the throw, and frame 31 ends it.
        boss->StateFrame = 29;
        AI_Type100(*boss);
        EXPECT_EQ(boss->State, 9);
        AI_Type100(*boss);
        EXPECT_EQ(boss->State, 4);
    }
}

} // namespace
