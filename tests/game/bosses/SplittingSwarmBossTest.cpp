/*
 * Checks AI_Type273, the routine of a boss that fights whole until it falls below half its hit
 * points, then goes on as a head and a separate body. I1 tells the forms apart, 1 whole and 2
 * split, while V2 keeps the last seen hit points in X and a damage meter in Y that makes the body
 * attack more often. Tests of the split form go through SplitHead first, since the body exists
 * only after the split and a world step. Random choices are covered by running many seeds and
 * comparing the set or the number of outcomes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// The whole boss and the head are found as variant 0 of type 273; the body is variant 10 of the
// same type, so one routine serves both.
constexpr int32_t kSwarm = 273;
constexpr int32_t kBody = 10;

Entity_NPC* SpawnSwarm(RoutineWorld& world, const Vector2& at = CellCentre(7, 4))
{
    return world.SpawnAwake(kSwarm, 0, at);
}

// Returns null while the boss is whole, which the split test uses as its sign that no body was
// left.
Entity_NPC* BodyOf(RoutineWorld& world)
{
    const std::vector<Entity*> bodies = world.Living(kSwarm, kBody);
    return bodies.empty() ? nullptr : dynamic_cast<Entity_NPC*>(bodies.front());
}

// A head already split from its body, back in its drift.
Entity_NPC* SplitHead(RoutineWorld& world)
{
    Entity_NPC* head = SpawnSwarm(world);
    if (head == nullptr)
        return nullptr;
    // 0.4 is below the half mark, so the next routine call starts the split.
    head->HitPoints = head->MaxHitPoints * 0.4f;
    AI_Type273(*head);
    // The body becomes visible to BodyOf only after the world has stepped, so this must come
    // before a caller asks for it.
    world.Step();
    // The split leaves the head in state 16. Drift is forced here instead of playing the split
    // out, and invincibility is lifted by hand for the same reason.
    head->State = 4;
    head->SetInvincible(false);
    return head;
}

TEST(SplittingSwarmBossTest, TheWholeBossWaitsSixtyToNinetyFramesBeforeItsFirstChoice)
{
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u})
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = SpawnSwarm(world);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->State, 4);
        EXPECT_EQ(boss->I1, 1);
        EXPECT_GE(boss->StateFrame, 60);
        EXPECT_LT(boss->StateFrame, 90);
        // V2.X starts at the current hit points, so the first frame sees no loss and the damage
        // meter stays empty.
        EXPECT_FLOAT_EQ(boss->V2.X, boss->HitPoints);
    }
}

TEST(SplittingSwarmBossTest, ItSplitsOnlyBelowHalfItsHitPointsAndLeavesABody)
{
    // The comparison is strict: at exactly half the boss stays whole, and 0.49 is enough to split
    // it.
    const struct
    {
        float Fraction;
        bool Splits;
    } cases[] = {{0.5f, false}, {0.49f, true}, {0.1f, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(41);
        Entity_NPC* boss = SpawnSwarm(world);
        ASSERT_NE(boss, nullptr);
        boss->HitPoints = boss->MaxHitPoints * c.Fraction;
        AI_Type273(*boss);
        EXPECT_EQ(boss->I1, c.Splits ? 2 : 1) << c.Fraction;
        EXPECT_EQ(boss->State == 16, c.Splits) << c.Fraction;
        world.Step();
        Entity_NPC* body = BodyOf(world);
        EXPECT_EQ(body != nullptr, c.Splits) << c.Fraction;
        if (body == nullptr)
            continue;
        // The body starts in state 1 and leaves it by itself. The limit of 60 frames keeps a body
        // that never gets out from hanging the test; the check below then fails.
        for (int i = 0; i < 60 && body->State == 1; ++i)
            world.Step();
        EXPECT_EQ(body->State, 16);
        EXPECT_EQ(body->TargetPosition, body->Position);
        Entity* mark = body->GetChild();
        ASSERT_NE(mark, nullptr);
        // The body carries a child entity, held 4 right and 2 down of it.
        EXPECT_EQ(mark->Position, body->Position + Vector2(4.0f, 2.0f));
        EXPECT_EQ(world.CountSounds(122), 1u);
    }
}

// The sets must match exactly, so an attack that is never chosen fails the test just as one that
// does not belong to the form. States 9 and 11 are open to the split head alone.
TEST(SplittingSwarmBossTest, TheDriftChoosesAmongTheAttacksOfItsForm)
{
    const struct
    {
        bool Split;
        std::set<int32_t> States;
    } cases[] = {{false, {8, 10}}, {true, {8, 9, 10, 11}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(42);
        Entity_NPC* boss = c.Split ? SplitHead(world) : SpawnSwarm(world);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = boss->Position + Vector2(100.0f, 5.0f);
        std::set<int32_t> states;
        for (uint32_t seed = 1; seed < 400; ++seed)
        {
            boss->State = 4;
            // A StateFrame of 0 ends the wait, so every call makes a choice. State and velocity
            // are also reset, which keeps one seed's result from leaking into the next.
            boss->StateFrame = 0;
            boss->Velocity = Vector2();
            SeedRandom(seed);
            AI_Type273(*boss);
            states.insert(boss->State);
        }
        EXPECT_EQ(states, c.States) << c.Split;
    }
}

// Near the player's column the head dashes up or down; a rolled speed of 0 leaps instead.
TEST(SplittingSwarmBossTest, ADashWithNoSpeedBecomesAnEightFrameLeapBeyondThePlayer)
{
    RoutineWorld world(43);
    Entity_NPC* head = SplitHead(world);
    ASSERT_NE(head, nullptr);
    const Vector2 d(5.0f, 120.0f);
    bool leapt = false;
    // Tries seeds until one rolls a dash without speed, which shows as state 9 with a zero V1 and
    // a StateFrame of 8. The position, state and frame are restored first, because a failed try
    // may have changed them.
    for (uint32_t seed = 1; seed < 2000 && !leapt; ++seed)
    {
        world.Player().Position = head->Position + d;
        head->State = 4;
        head->StateFrame = 0;
        SeedRandom(seed);
        AI_Type273(*head);
        leapt = head->State == 9 && head->V1 == Vector2() && head->StateFrame == 8;
    }
    ASSERT_TRUE(leapt);
    // The target lies half the distance beyond the player. With an offset of (5, 120) that is a
    // further (2.5, 60), or one and a half times the offset from the head.
    EXPECT_NEAR(head->TargetPosition.X, world.Player().Position.X + d.X * 0.5f, 1.0f);
    EXPECT_NEAR(head->TargetPosition.Y, world.Player().Position.Y + d.Y * 0.5f, 1.0f);
}

TEST(SplittingSwarmBossTest, TheDamageMeterIsCappedAtThirtyFiveAndDrainsAQuarterPerFrame)
{
    RoutineWorld world(44);
    Entity_NPC* boss = SpawnSwarm(world);
    ASSERT_NE(boss, nullptr);
    // State 99 is one no other test uses; it keeps attacks out of the way so that the meter can be
    // watched alone.
    boss->State = 99;
    boss->V2 = Vector2(boss->HitPoints, 0.0f);
    boss->HitPoints -= 10.0f;
    AI_Type273(*boss);
    // The loss of 10 is added and the frame's drain of 0.25 taken off at once, leaving 9.75.
    EXPECT_FLOAT_EQ(boss->V2.Y, 9.75f);
    boss->HitPoints -= 100.0f;
    AI_Type273(*boss);
    // The cap applies before the drain: 9.75 plus 100 is cut to 35, then loses 0.25.
    EXPECT_FLOAT_EQ(boss->V2.Y, 34.75f);
    // Draining 34.75 at 0.25 a frame takes 139 frames. The rest of the 200 show that the meter
    // stops at zero and does not go negative.
    for (int i = 0; i < 200; ++i)
        AI_Type273(*boss);
    EXPECT_FLOAT_EQ(boss->V2.Y, 0.0f);
}

TEST(SplittingSwarmBossTest, AnAngryBodyAttacksOftenerAndEachAttackLowersItsMeterByFour)
{
    // Out of 500 seeds, a meter of 5 should attack in 4 to 16 percent of cases and a meter of 20
    // in 30 to 80 percent. The ranges are wide because the outcome is random, but they do not
    // overlap.
    const struct
    {
        float Meter;
        int MinAttacks;
        int MaxAttacks;
    } cases[] = {{5.0f, 20, 80}, {20.0f, 150, 400}};
    for (const auto& c : cases)
    {
        RoutineWorld world(45);
        Entity_NPC* head = SplitHead(world);
        ASSERT_NE(head, nullptr);
        Entity_NPC* body = BodyOf(world);
        ASSERT_NE(body, nullptr);
        int attacks = 0;
        for (uint32_t seed = 1; seed <= 500; ++seed)
        {
            body->State = 16;
            body->StateFrame = 15;
            // X is set to the current hit points so that the routine sees no new damage, which
            // would raise the meter and spoil the sum below.
            body->V2 = Vector2(body->HitPoints, c.Meter);
            SeedRandom(seed);
            AI_Type273(*body);
            if (body->State == 8)
            {
                ++attacks;
                if (c.Meter > 5.0f)
                {
                    // A meter of 20 ends at 15.75: 4 for the attack and 0.25 for the ordinary
                    // drain of that frame.
                    EXPECT_FLOAT_EQ(body->V2.Y, c.Meter - 4.0f - 0.25f);
                }
            }
        }
        EXPECT_GE(attacks, c.MinAttacks) << c.Meter;
        EXPECT_LE(attacks, c.MaxAttacks) << c.Meter;
    }
}

TEST(SplittingSwarmBossTest, TheFirePatternsFireTheirRingsOnTheirBeats)
{
    const struct
    {
        int32_t Kind;
        int32_t Every;
        size_t Count;
    } cases[] = {{0, 3, 5}, {1, 3, 5}, {2, 22, 3}, {3, 22, 10}, {8, 13, 8}, {9, 10, 3}};
    for (const auto& c : cases)
    {
        // A pattern fires when the frame is a multiple of its beat, and negative multiples count
        // too, since their remainder is also 0. Kind 2, for example, fires on 22 and -22 but not
        // on 23.
        for (const int32_t frame : {c.Every, c.Every + 1, -c.Every})
        {
            RoutineWorld world(46);
            Entity_NPC* boss = SpawnSwarm(world);
            ASSERT_NE(boss, nullptr);
            const size_t before = world.Living(9).size();
            AI_Type273_FirePattern(*boss, c.Kind, frame);
            const size_t shots = world.Living(9).size() - before;
            if (frame % c.Every == 0)
            {
                EXPECT_GE(shots, 1u) << "kind " << c.Kind << " frame " << frame;
                EXPECT_LE(shots, c.Count) << "kind " << c.Kind << " frame " << frame;
                EXPECT_EQ(world.CountSounds(116), 1u);
            }
            else
            {
                EXPECT_EQ(shots, 0u) << "kind " << c.Kind << " frame " << frame;
            }
        }
    }
}

TEST(SplittingSwarmBossTest, NoFliesJoinAStreamWithFifteenOtherEnemiesAlive)
{
    for (const int32_t crowd : {0, 15})
    {
        RoutineWorld world(47);
        Entity_NPC* boss = SpawnSwarm(world);
        ASSERT_NE(boss, nullptr);
        for (int32_t i = 0; i < crowd; ++i)
            world.SpawnAwake(10, 0, CellCentre(i % 13, 6 + i / 13));
        world.Step();
        // Flies already alive are taken out of the count, leaving just those added by the calls
        // below.
        const size_t before = world.Living(18).size();
        boss->State = 10;
        boss->I2 = 0;
        boss->GetSprite().Play("Swarm2Loop", true);
        // Four frame values with seven seeds each give the stream 28 chances to add a fly, so the
        // empty room must show at least one.
        for (int32_t frame = 0; frame < 120; frame += 30)
        {
            for (uint32_t seed = 1; seed < 8; ++seed)
            {
                boss->StateFrame = frame;
                boss->State = 10;
                SeedRandom(seed);
                AI_Type273(*boss);
            }
        }
        const size_t flies = world.Living(18).size() - before;
        if (crowd == 0)
            EXPECT_GT(flies, 0u);
        else
            EXPECT_EQ(flies, 0u);
    }
}

TEST(SplittingSwarmBossTest, ASplitHeadsChargedVolleyFliesAtThePlayer)
{
    RoutineWorld world(47);
    Entity_NPC* head = SplitHead(world);
    ASSERT_NE(head, nullptr);
    const Vector2 home = head->Position;
    world.Player().Position = home + Vector2(-160.0f, 60.0f);
    head->State = 8;
    head->GetSprite().Play("HeadCharge", true);
    std::vector<Entity*> shots;
    for (int i = 0; i < 60 && shots.empty(); ++i)
    {
        // The head is put back every frame because it would otherwise drift, and the direction to
        // the player is worked out from this fixed point.
        head->Position = home;
        world.Step();
        shots = world.Living(9);
    }
    ASSERT_EQ(shots.size(), 15u);
    // Aimed at seven per frame with at most three and a half of scatter: every shot closes in.
    const Vector2 toPlayer = (world.Player().Position - home).Normalized();
    // The worst case is 7 less 3.5 of scatter straight backward, which leaves 3.5. The limit of 3
    // keeps half a unit of slack.
    for (const Entity* shot : shots)
        EXPECT_GT(shot->Velocity.Dot(toPlayer), 3.0f) << shot->Velocity.X << "," << shot->Velocity.Y;
}

TEST(SplittingSwarmBossTest, LasersFiredNearAWallLastNinetyFramesAndNeverTurn)
{
    RoutineWorld world(48);
    Entity_NPC* head = SplitHead(world);
    ASSERT_NE(head, nullptr);
    head->Position = world.Grid().GetTopLeftPos() + Vector2(30.0f, 30.0f);
    head->State = 11;
    head->GetSprite().Play("HeadShoot2Start", true);
    std::vector<Entity_Laser*> lasers;
    for (int i = 0; i < 40 && lasers.empty(); ++i)
    {
        // Pinned again before each step so that the head is still beside the wall on the frame it
        // fires.
        head->Position = world.Grid().GetTopLeftPos() + Vector2(30.0f, 30.0f);
        world.Step();
        for (Entity* entity : world.Living(7))
            lasers.push_back(dynamic_cast<Entity_Laser*>(entity));
    }
    ASSERT_EQ(lasers.size(), 4u);
    for (Entity_Laser* laser : lasers)
    {
        ASSERT_NE(laser, nullptr);
        // The laser may have counted down a few frames before the test sees it, so the limit sits
        // a little below 90.
        EXPECT_GE(laser->Timeout, 85);
        EXPECT_FLOAT_EQ(laser->DepthOffset, 1000.0f);
    }
    EXPECT_EQ(head->StateFrame, 75);
}

TEST(SplittingSwarmBossTest, AKilledBodyStaysAsACorpseAndLosesItsMark)
{
    RoutineWorld world(49);
    Entity_NPC* head = SplitHead(world);
    ASSERT_NE(head, nullptr);
    Entity_NPC* body = BodyOf(world);
    ASSERT_NE(body, nullptr);
    // Fetched before the kill, since the body may no longer lead to its mark afterwards.
    Entity* mark = body->GetChild();
    ASSERT_NE(mark, nullptr);
    body->Kill();
    AI_Type273(*body);
    // The routine turns the kill into a lasting corpse. It stays in the room with no hit points,
    // does no contact damage, collides with players only and no longer holds the doors shut.
    EXPECT_FALSE(body->IsDead());
    EXPECT_TRUE(body->Exists());
    EXPECT_FLOAT_EQ(body->HitPoints, 0.0f);
    EXPECT_FLOAT_EQ(body->CollisionDamage, 0.0f);
    EXPECT_FALSE(body->CanShutDoors());
    EXPECT_EQ(body->GetEntityCollisionClass(), EntityCollisionClass::PlayerOnly);
    EXPECT_FALSE(mark->Exists());
    EXPECT_EQ(world.CountSounds(261), 1u);
    // Thirty further frames make sure that the corpse is not merely removed late.
    world.Step(30);
    EXPECT_TRUE(body->Exists());
}

} // namespace
