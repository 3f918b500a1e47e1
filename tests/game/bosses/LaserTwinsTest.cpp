/*
 * Runs AI_Type410 on a pair of twins, of which the placed one leads and the other is brought along
 * by it. Tests write State, I1 and the facing in TargetPosition to enter an attack at a given
 * step, then advance it in one of three ways. A bare call to the routine suits single decisions,
 * the local Step also moves the animation on, and the world's Step runs everything, beams and
 * damage included. Both twins start from state 3, where only the leader chooses; the attacks met
 * here are 6 and 8 to 14.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "RoutineWorld.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kTwin = 410;

// The placed twin, with the twin it brought along in twin.
Entity_NPC* Twins(RoutineWorld& world, Entity_NPC*& twin, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* leader = world.SpawnAwake(kTwin, 0, at);
    twin = leader != nullptr ? leader->GetChildNPC() : nullptr;
    // SpawnAwake readies only the entity it spawns, so the twin has its Appearing flag cleared by
    // hand and gets one update. Callers must still assert the pointers, as both can be null.
    if (twin != nullptr)
    {
        twin->ClearEntityFlags(EntityFlag::Appearing);
        twin->Update();
    }
    return leader;
}

// A sweep's beam already turned to the angle.
Entity_Laser* ShootAngleForTest(Entity_NPC& npc, float angle)
{
    return CharacterHelpers::ShootAngle(6, npc.Position, angle, 60, Vector2(), &npc);
}

// The sprite advances after the routine, so each call of the routine sees the animation as the
// previous step left it. Nothing else in the world moves.
void Step(Entity_NPC& npc)
{
    AI_Type410(npc);
    npc.GetSprite().Update();
}

TEST(LaserTwinsTest, ThePlacedTwinBringsItsTwinAndEachHoldsTheOther)
{
    RoutineWorld world(51);
    Entity_NPC* twin = nullptr;
    Entity_NPC* leader = Twins(world, twin);
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(twin, nullptr);
    // The link runs both ways: each twin is the child of the other, so either can find its
    // partner.
    EXPECT_EQ(twin->GetChild(), leader);
    EXPECT_EQ(twin->SpawnerType, kTwin);
    EXPECT_NEAR((twin->Position - leader->Position).Length(), 40.0f, 0.5f);
    // Thirty frames give the brought twin time to run its own start, which must not bring another
    // one.
    world.Step(30);
    EXPECT_EQ(world.Living(kTwin).size(), 2u) << "the copy brings no third";
    for (Entity_NPC* one : {leader, twin})
    {
        EXPECT_FLOAT_EQ(one->SizeMulti.X, 1.2f);
        EXPECT_FLOAT_EQ(one->SizeMulti.Y, 0.5f);
    }
}

TEST(LaserTwinsTest, AFarHealthierTwinTurnsRedForAWhile)
{
    // The gap must exceed 300: at 300 nothing happens, at 301 the healthier twin is enraged. The
    // row with -400 shows that the weaker of the two is not.
    const struct
    {
        float Gap;
        bool Enraged;
    } cases[] = {{300.0f, false}, {301.0f, true}, {-400.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(52);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(twin, nullptr);
        twin->HitPoints = 100.0f;
        leader->HitPoints = 100.0f + c.Gap;
        Step(*leader);
        // After a single call 119 is expected, and the contact damage is already raised from 1 to
        // 1.5 in that same call.
        EXPECT_EQ(leader->I2, c.Enraged ? 119 : 0) << c.Gap;
        EXPECT_FLOAT_EQ(leader->CollisionDamage, c.Enraged ? 1.5f : 1.0f) << c.Gap;
        EXPECT_FLOAT_EQ(leader->GetSprite().GetColor().Tint[1], c.Enraged ? 0.3f : leader->BaseColor.Tint[1]);
    }
}

TEST(LaserTwinsTest, ALoneTwinStaysEnraged)
{
    RoutineWorld world(53);
    Entity_NPC* twin = nullptr;
    Entity_NPC* leader = Twins(world, twin);
    ASSERT_NE(twin, nullptr);
    twin->Remove();
    // Two world frames let the removal go through before the survivor's routine is run on its own.
    world.Step(2);
    for (int frame = 0; frame < 50; ++frame)
        Step(*leader);
    EXPECT_EQ(leader->GetChild(), nullptr);
    EXPECT_FLOAT_EQ(leader->CollisionDamage, 1.5f);
    EXPECT_FLOAT_EQ(leader->GetSprite().GetColor().Tint[1], 0.3f);
}

TEST(LaserTwinsTest, ShooterHitsNeverHurtATwin)
{
    RoutineWorld world(54);
    Entity_NPC* twin = nullptr;
    Entity_NPC* leader = Twins(world, twin);
    ASSERT_NE(leader, nullptr);
    // Type 39 is also one of the two kinds that the twins summon.
    Entity_NPC* shooter = world.SpawnAwake(39, 0, CellCentre(2, 2));
    ASSERT_NE(shooter, nullptr);
    leader->TakeDamage(5.0f, 0, EntityRef::FromEntity(shooter), 0);
    leader->TakeDamage(7.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    AI_Type410(*leader);
    ASSERT_EQ(leader->GetPendingDamageCount(), 2u);
    // The refused hit stays in the queue with its amount set to 0, so the count remains 2 and the
    // player's hit keeps its place and its full 7.
    EXPECT_EQ(leader->GetPendingDamage()[0].Amount, 0.0f);
    EXPECT_EQ(leader->GetPendingDamage()[1].Amount, 7.0f);
}

// The state one idle frame past the wait chooses, over many draws.
int CountChoices(RoutineWorld& world, Entity_NPC& leader, int32_t state)
{
    int count = 0;
    for (int draw = 0; draw < 2000; ++draw)
    {
        // Both values are restored before each draw, so every pass is a first choice made one
        // frame after the wait of 20 ends.
        leader.State = 3;
        leader.StateFrame = 21;
        AI_Type410(leader);
        count += leader.State == state ? 1 : 0;
    }
    (void)world;
    return count;
}

TEST(LaserTwinsTest, TheySummonOnlyWhileFewOthersAreAlive)
{
    // The partner is not counted among the others. One further enemy still allows a summon, two or
    // more forbid it.
    const struct
    {
        int Others;
        bool Summons;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(55);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(twin, nullptr);
        for (int i = 0; i < c.Others; ++i)
            world.SpawnAwake(41, 0, CellCentre(1 + i, 1));
        world.Step(2);
        // A confused partner rules out the pair jump. That keeps state 6 out of the results and
        // leaves four possible outcomes to add up.
        twin->AddEntityFlags(EntityFlag::Confused);
        std::map<int32_t, int> chosen;
        for (int draw = 0; draw < 2000; ++draw)
        {
            leader->State = 3;
            leader->StateFrame = 21;
            AI_Type410(*leader);
            chosen[leader->State] += 1;
        }
        EXPECT_EQ(chosen[13] + chosen[14] > 0, c.Summons) << c.Others << " others";
        EXPECT_GT(chosen[8], 0);
        EXPECT_EQ(chosen[6], 0) << "no jump with a stunned partner";
        // The four counts must make up all 2000 draws, so a choice of any other state would show
        // here.
        EXPECT_EQ(chosen[3] + chosen[8] + chosen[13] + chosen[14], 2000) << "else it stays idle";
    }
}

TEST(LaserTwinsTest, OnlyTheLeaderChooses)
{
    RoutineWorld world(56);
    Entity_NPC* twin = nullptr;
    Entity_NPC* leader = Twins(world, twin);
    ASSERT_NE(twin, nullptr);
    // The brought twin stays in state 3 for all 2000 draws, while the same draws make the leader
    // roll at least once.
    EXPECT_EQ(CountChoices(world, *twin, 3), 2000);
    EXPECT_GT(CountChoices(world, *leader, 8), 0);
}

TEST(LaserTwinsTest, APairJumpEndsAtOppositeWallsInADuelWhoseBeamsMeet)
{
    RoutineWorld world(57);
    Entity_NPC* twin = nullptr;
    Entity_NPC* leader = Twins(world, twin);
    ASSERT_NE(twin, nullptr);
    world.Player().Position = CellCentre(7, 6);
    // The jump is one choice among several, so the idle state is offered again until it comes up.
    for (int frame = 0; frame < 4000 && leader->State != 6; ++frame)
    {
        leader->State = 3;
        leader->StateFrame = 21;
        AI_Type410(*leader);
    }
    ASSERT_EQ(leader->State, 6);
    // Only the leader's routine has run in the loop, so it must have sent its partner into the
    // jump as well.
    ASSERT_EQ(twin->State, 6);
    const Vector2 a = leader->TargetPosition;
    const Vector2 b = twin->TargetPosition;
    EXPECT_TRUE(a.X == b.X || a.Y == b.Y) << "one row or one column";
    EXPECT_TRUE(std::fabs(a.X - b.X) > 300.0f || std::fabs(a.Y - b.Y) > 150.0f) << "opposite walls";
    Entity_Laser* beams[2] = {};
    // The world is stepped here because the jump and the beams need full updates. Each beam is
    // picked up from its owner's entity reference once that twin is in state 9; the cast gives
    // null while the reference holds no laser.
    for (int frame = 0; frame < 600 && (beams[0] == nullptr || beams[1] == nullptr); ++frame)
    {
        world.Step();
        if (leader->State == 9)
            beams[0] = dynamic_cast<Entity_Laser*>(leader->GetEntityRef());
        if (twin->State == 9)
            beams[1] = dynamic_cast<Entity_Laser*>(twin->GetEntityRef());
    }
    ASSERT_NE(beams[0], nullptr);
    ASSERT_NE(beams[1], nullptr);
    const Vector2 gap = twin->Position - leader->Position;
    const bool side = std::fabs(gap.X) > std::fabs(gap.Y);
    // Each beam covers half of the gap, less a fixed space between them. For twins 477 apart in a
    // row that is (477 - 157) / 2 = 160 each, so 157 stays open; in a column the space is 87.
    const float reach = side ? (std::fabs(gap.X) - 157.0f) * 0.5f : (std::fabs(gap.Y) - 87.0f) * 0.5f;
    EXPECT_NEAR(beams[0]->GetMaxDistance(), reach, 2.0f);
    EXPECT_NEAR(beams[1]->GetMaxDistance(), reach, 2.0f);
    EXPECT_LT(2.0f * reach, side ? std::fabs(gap.X) : std::fabs(gap.Y)) << "they stop short of each other";
    // The remainder brings the difference into the range from -180 to 180, so opposite beams pass
    // however their angles are written, for example 0 and 180 or -90 and 90.
    EXPECT_NEAR(std::fabs(std::remainder(beams[0]->AngleDegrees - beams[1]->AngleDegrees, 360.0f)), 180.0f, 0.01f);
}

TEST(LaserTwinsTest, EachLaserLeavesItsSideWithItsLook)
{
    // Only the beam that goes up gets the depth of -10. Left and right share one animation, and
    // the flip tells them apart.
    const struct
    {
        Vector2 Facing;
        float Angle;
        float Depth;
        const char* Loop;
        bool Flip;
    } cases[] = {
        {{-50.0f, 0.0f}, 180.0f, 3000.0f, "LaserLoopSide", true},
        {{0.0f, -50.0f}, -90.0f, -10.0f, "LaserLoopUp", false},
        {{50.0f, 0.0f}, 0.0f, 3000.0f, "LaserLoopSide", false},
        {{0.0f, 50.0f}, 90.0f, 3000.0f, "LaserLoopDown", false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(58);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(leader, nullptr);
        leader->State = 10;
        leader->I1 = 0;
        leader->TargetPosition = c.Facing;
        Entity_Laser* laser = nullptr;
        // The beam appears only after the opening animation, hence Step and not the bare routine.
        // The loop ends on the first step that leaves a laser in the reference.
        for (int frame = 0; frame < 60 && laser == nullptr; ++frame)
        {
            Step(*leader);
            laser = dynamic_cast<Entity_Laser*>(leader->GetEntityRef());
        }
        ASSERT_NE(laser, nullptr) << c.Angle;
        EXPECT_FLOAT_EQ(laser->AngleDegrees, c.Angle);
        EXPECT_FLOAT_EQ(laser->DepthOffset, c.Depth);
        EXPECT_EQ(laser->Timeout, 29) << "30, less the update it had at once";
        EXPECT_EQ(leader->GetSprite().MainAnimation.GetName(), c.Loop);
        EXPECT_EQ(leader->GetSprite().FlipX, c.Flip);
    }
}

TEST(LaserTwinsTest, DuringTheLaserLoopATwinTakesHalfAgainTheDamage)
{
    // The factor of 1.5 applies in steps 1 and 2 and changes the queued hit itself, 10 to 15.
    // Before and after them, in steps 0 and 3, the hit keeps its amount.
    const struct
    {
        int32_t Step;
        float Taken;
    } cases[] = {{0, 10.0f}, {1, 15.0f}, {2, 15.0f}, {3, 10.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(59);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(leader, nullptr);
        leader->State = 10;
        leader->I1 = c.Step;
        leader->TargetPosition = Vector2(50.0f, 0.0f);
        leader->TakeDamage(10.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
        AI_Type410(*leader);
        ASSERT_EQ(leader->GetPendingDamageCount(), 1u);
        EXPECT_FLOAT_EQ(leader->GetPendingDamage()[0].Amount, c.Taken) << c.Step;
    }
}

TEST(LaserTwinsTest, TheSweepTurnsBackAtItsBounds)
{
    // The beam swings up to 30 degrees to each side of the facing, 2 degrees a call; way 3 raises
    // the angle and way 2 lowers it. The bound is tested before the move, so 29 still goes on to
    // 31, while 30 turns and moves to 28 in the same call.
    const struct
    {
        Vector2 Facing;
        float Start;
        int32_t Way;
        int32_t Then;
        float Next;
    } cases[] = {
        {{50.0f, 0.0f}, 29.0f, 3, 3, 31.0f},   {{50.0f, 0.0f}, 30.0f, 3, 2, 28.0f},
        {{50.0f, 0.0f}, -29.0f, 2, 2, -31.0f}, {{50.0f, 0.0f}, -30.0f, 2, 3, -28.0f},
        {{0.0f, 50.0f}, 119.0f, 3, 3, 121.0f}, {{0.0f, 50.0f}, 120.0f, 3, 2, 118.0f},
        {{0.0f, 50.0f}, 61.0f, 2, 2, 59.0f},   {{0.0f, 50.0f}, 60.0f, 2, 3, 62.0f},
        {{-50.0f, 0.0f}, -150.0f, 3, 2, -152.0f}, {{-50.0f, 0.0f}, 150.0f, 2, 3, 152.0f},
        {{0.0f, -50.0f}, -60.0f, 3, 2, -62.0f}, {{0.0f, -50.0f}, -120.0f, 2, 3, -118.0f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(60);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(leader, nullptr);
        Entity_Laser* laser = ShootAngleForTest(*leader, c.Start);
        ASSERT_NE(laser, nullptr);
        // The sweep looks for its beam in the entity reference, so the one built here has to be
        // placed there before the call.
        leader->SetEntityRef(laser);
        leader->State = 11;
        leader->I1 = c.Way;
        leader->TargetPosition = c.Facing;
        AI_Type410(*leader);
        EXPECT_EQ(leader->I1, c.Then) << c.Start;
        EXPECT_NEAR(laser->AngleDegrees, c.Next, 0.001f) << c.Start;
    }
}

TEST(LaserTwinsTest, TheBurstsRollSetsItsBeatAndCount)
{
    // Rolls of 32 and below, 33 to 65 and from 66 upwards form three bands with 3, 3 and 4 beats.
    // An I2 of 50 raises the last from 4 to 6.
    const struct
    {
        float Roll;
        int32_t Rage;
        size_t Shots;
    } cases[] = {{10.0f, 0, 3}, {32.0f, 0, 3}, {33.0f, 0, 3}, {65.0f, 0, 3}, {66.0f, 0, 4}, {99.0f, 0, 4}, {99.0f, 50, 6}};
    for (const auto& c : cases)
    {
        RoutineWorld world(61);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(leader, nullptr);
        leader->State = 12;
        leader->I1 = 1;
        leader->StateFrame = 0;
        leader->V1.X = c.Roll;
        leader->I2 = c.Rage;
        leader->TargetPosition = Vector2(50.0f, 0.0f);
        for (int frame = 0; frame < 40 && leader->I1 == 1; ++frame)
            AI_Type410(*leader);
        EXPECT_EQ(leader->I1, 2);
        // Beats are counted by their sound and not by projectiles, since one beat of the low band
        // sends out two.
        EXPECT_EQ(world.CountSounds(178), c.Shots) << c.Roll << " " << c.Rage;
    }
}

TEST(LaserTwinsTest, ThePeriodOfTheBurstsShotsFollowsTheRoll)
{
    // The same bands set the tempo: the first shot comes on call 9, 8 or 7. The pairs 32 and 33,
    // and 65 and 66, lie on either side of the borders.
    const struct
    {
        float Roll;
        int32_t FirstShotFrame;
    } cases[] = {{32.0f, 9}, {33.0f, 8}, {65.0f, 8}, {66.0f, 7}};
    for (const auto& c : cases)
    {
        RoutineWorld world(62);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(leader, nullptr);
        leader->State = 12;
        leader->I1 = 1;
        leader->StateFrame = 0;
        leader->V1.X = c.Roll;
        leader->TargetPosition = Vector2(50.0f, 0.0f);
        int frame = 0;
        for (; frame < 40 && world.CountSounds(178) == 0; ++frame)
            AI_Type410(*leader);
        // The loop raises frame before it looks at the sound again, so its value is the number of
        // calls made, the firing one included.
        EXPECT_EQ(frame, c.FirstShotFrame) << c.Roll;
    }
}

TEST(LaserTwinsTest, ABurstsShotLeavesTheSideItFacesOrTheMiddle)
{
    // Facing sideways moves the starting point 30 towards that side; facing up or down leaves it
    // in the middle. The height is 15 above the twin in all four cases.
    const struct
    {
        Vector2 Facing;
        float X;
    } cases[] = {{{-50.0f, 0.0f}, -30.0f}, {{50.0f, 0.0f}, 30.0f}, {{0.0f, -50.0f}, 0.0f}, {{0.0f, 50.0f}, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "facing " << c.Facing.X << "," << c.Facing.Y);
        RoutineWorld world(63);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(leader, nullptr);
        leader->State = 12;
        leader->I1 = 1;
        leader->StateFrame = 0;
        leader->V1.X = 10.0f;
        leader->TargetPosition = c.Facing;
        std::vector<Entity*> shots;
        for (int frame = 0; frame < 40 && shots.empty(); ++frame)
        {
            AI_Type410(*leader);
            shots = world.Living(9);
        }
        ASSERT_EQ(shots.size(), 2u) << "the low roll's pair";
        for (const Entity* shot : shots)
        {
            EXPECT_NEAR(shot->Position.X - leader->Position.X, c.X, 0.01f);
            EXPECT_NEAR(shot->Position.Y - leader->Position.Y, -15.0f, 0.01f);
        }
    }
}

TEST(LaserTwinsTest, TheRollSendsTheCopyTheOtherWayFasterWhenEnraged)
{
    const struct
    {
        int32_t Rage;
        float Speed;
    } cases[] = {{0, 16.0f}, {30, 24.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(63);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(twin, nullptr);
        world.Player().Position = leader->Position + Vector2(200.0f, 0.0f);
        // Both twins stand on the same spot with the player 200 to the right, so only their roles
        // can send them in different directions.
        twin->Position = leader->Position;
        for (Entity_NPC* one : {leader, twin})
        {
            one->State = 8;
            one->I1 = 0;
            one->I2 = c.Rage;
            one->Velocity = Vector2();
        }
        // The start of the roll follows the animation, so both are stepped until each has left
        // step 0. The speed is read after one more step.
        for (int frame = 0; frame < 60 && (leader->I1 == 0 || twin->I1 == 0); ++frame)
        {
            Step(*leader);
            Step(*twin);
        }
        ASSERT_EQ(leader->I1, 1);
        ASSERT_EQ(twin->I1, 1);
        Step(*leader);
        Step(*twin);
        // An enraged twin rolls half again as fast: 16 x 1.5 = 24.
        EXPECT_NEAR(leader->Velocity.Length(), c.Speed, 0.01f);
        EXPECT_GT(leader->Velocity.X, 0.0f);
        EXPECT_LT(twin->Velocity.X, 0.0f) << "the copy rolls away";
    }
}

TEST(LaserTwinsTest, TheTauntAfterARollLeadsToTheAttackTheRollDrew)
{
    // The attack state is the drawn step plus 8, so 2 leads to 10, 3 to 11 and 4 to 12.
    const struct
    {
        int32_t Drawn;
        int32_t State;
    } cases[] = {{2, 10}, {3, 11}, {4, 12}};
    for (const auto& c : cases)
    {
        RoutineWorld world(64);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(leader, nullptr);
        leader->State = 8;
        leader->I1 = c.Drawn;
        leader->Velocity = Vector2();
        for (int frame = 0; frame < 120 && leader->State == 8; ++frame)
            Step(*leader);
        EXPECT_EQ(leader->State, c.State) << c.Drawn;
        // The attacks use I1 for their own steps, so it has to be back at 0 or the next one would
        // begin in the middle.
        EXPECT_EQ(leader->I1, 0) << c.Drawn;
    }
}

TEST(LaserTwinsTest, TheSummonBringsOneMinionAndPuffs)
{
    const struct
    {
        int32_t State;
        int32_t Type;
    } cases[] = {{13, 251}, {14, 39}};
    for (const auto& c : cases)
    {
        RoutineWorld world(64);
        Entity_NPC* twin = nullptr;
        Entity_NPC* leader = Twins(world, twin);
        ASSERT_NE(leader, nullptr);
        // The minions are counted beforehand, so the check concerns only what the summon adds.
        const size_t before = world.Living(c.Type, 0).size();
        leader->State = c.State;
        for (int frame = 0; frame < 60 && leader->State == c.State; ++frame)
            Step(*leader);
        EXPECT_EQ(leader->State, 3);
        EXPECT_EQ(world.Living(c.Type, 0).size(), before + 1);
        // The number of puffs may vary, so a range of 2 to 4 is accepted, while the minion and the
        // sound must come exactly once.
        const size_t puffs = world.Living(1000, 7).size();
        EXPECT_GE(puffs, 2u);
        EXPECT_LE(puffs, 4u);
        EXPECT_EQ(world.CountSounds(314), 1u);
    }
}

TEST(LaserTwinsTest, ATwinRemovedMidDuelLeavesTheOtherToFinish)
{
    RoutineWorld world(65);
    Entity_NPC* twin = nullptr;
    Entity_NPC* leader = Twins(world, twin);
    ASSERT_NE(twin, nullptr);
    leader->State = 9;
    leader->I1 = 0;
    twin->State = 9;
    twin->I1 = 0;
    // Twelve frames bring the duel under way before the partner is taken out of it.
    world.Step(12);
    twin->Remove();
    world.Step(120);
    EXPECT_EQ(leader->GetChild(), nullptr);
    // A direction or distance worked out from a partner that is gone could turn the position into
    // NaN or infinity, and both would fail here.
    EXPECT_TRUE(std::isfinite(leader->Position.X) && std::isfinite(leader->Position.Y));
    EXPECT_NE(leader->State, 9) << "the duel ends";
}

TEST(LaserTwinsTest, BothTwinsBeatenLeaveNoBossInTheRoom)
{
    RoutineWorld world(66);
    Entity_NPC* twin = nullptr;
    Entity_NPC* leader = Twins(world, twin);
    ASSERT_NE(twin, nullptr);
    world.Step(2);
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 2);
    // Each hit exceeds the remaining health by one but is only queued; the world steps below carry
    // it out.
    for (Entity_NPC* one : {leader, twin})
        one->TakeDamage(one->HitPoints + 1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    for (int frame = 0; frame < 120 && (leader->Exists() || twin->Exists()); ++frame)
        world.Step();
    // One further frame lets the room's count catch up after the last twin is gone.
    world.Step();
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 0);
}

} // namespace
