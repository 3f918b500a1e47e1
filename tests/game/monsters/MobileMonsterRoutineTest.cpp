/*
 * Runs monster routines in small prepared rooms and checks the choices they make: when a charge
 * starts, which hits count, what is left behind at death. A RoutineWorld built from a fixed seed
 * holds the player, the room and the monster under test. Some cases call world.Step so that whole
 * frames run, while others set state, health or position by hand and call one AI_Type function
 * directly, so that a single decision can be read straight after it. The charger and burster cases
 * that turn on an exact distance pin the monster in place before each frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

TEST(MobileMonsterRoutineTest, ALineChargerChargesOnlyAtAPlayerInLineNearAndInSight)
{
    const struct
    {
        Vector2 Offset;
        bool Rock;
        bool Charges;
        const char* Why;
    } cases[] = {
        {{0, 120}, false, true, "in its column, near"},
        {{160, 0}, false, true, "in its row, near"},
        {{15, 120}, false, true, "within 20 of its column"},
        {{25, 120}, false, false, "more than 20 off its column"},
        {{0, 200}, false, false, "200 or more away"},
        {{0, 120}, true, false, "behind a rock"},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(9);
        const Vector2 start = CellCentre(4, 1);
        Entity_NPC* charger = world.SpawnAwake(32, 0, start);
        ASSERT_NE(charger, nullptr);
        world.Player().Position = start + c.Offset;
        if (c.Rock)
        {
            // Index 4 + 3 * 15 is column 4, row 3 of a grid 15 cells wide. The charger stands in
            // row 1 and the player 120 below it, in row 4, so the rock lies between them in the
            // same column.
            ASSERT_TRUE(world.GetRoom().SpawnGridEntity(4 + 3 * 15, GridEntityType::Rock, 0, 1, 0));
        }
        bool charged = false;
        for (int frame = 0; frame < 8 && !charged; ++frame)
        {
            // Start and speed are restored each round because the steps may move the charger, and
            // a few units of drift would blur the line between 15 and 25 off its column.
            charger->Position = start;
            charger->Velocity = Vector2();
            world.Player().Velocity = Vector2();
            AI_Type32(*charger);
            charged = charger->State == 8;
            world.Step();
        }
        EXPECT_EQ(charged, c.Charges) << c.Why;
    }
}

TEST(MobileMonsterRoutineTest, AFearedShieldedChargerChargesAway)
{
    RoutineWorld world(10);
    const Vector2 start = CellCentre(6, 4);
    Entity_NPC* charger = world.SpawnAwake(41, 0, start);
    ASSERT_NE(charger, nullptr);
    world.Player().Position = start + Vector2(120, 0);
    // It looks on every third frame, offset by its index.
    while ((CurrentStepFacts().FrameCount + charger->Index) % 3 != 0)
        world.Step();
    // The waiting steps ran the charger's routine too, so place, speed and state are put back
    // before the one call that counts.
    charger->Position = start;
    charger->Velocity = Vector2();
    charger->State = 4;
    charger->AddEntityFlags(EntityFlag::Feared);
    AI_Type41(*charger);
    ASSERT_EQ(charger->State, 8);
    // TargetPosition holds a direction here, not a place: the player is 120 to the right, so
    // straight away is (-1, 0).
    EXPECT_EQ(charger->TargetPosition, Vector2(-1, 0)) << "straight away from the player";
}

TEST(MobileMonsterRoutineTest, TheReleaserLeavesFewerFliesInACrowdedRoom)
{
    // Five is one above the largest release, ceil(4 / 1) = 4, so the first round passes the
    // comparison and later rounds may only equal or undercut the one before.
    size_t fewer = 5;
    for (const int others : {0, 8, 15})
    {
        RoutineWorld world(11);
        // The crowd fills columns 1 to 12 of row 6 first, then row 7: 15 others make 12 and 3.
        for (int i = 0; i < others; ++i)
            world.SpawnAwake(77, 0, CellCentre(1 + i % 12, 6 + i / 12));
        Entity_NPC* releaser = world.SpawnAwake(22, 0, CellCentre(7, 2));
        ASSERT_NE(releaser, nullptr);
        world.Step();
        // Read before Die, so the expected number rests on the crowd as it stood while the
        // releaser lived. With 5 alive it is ceil(4 / 2) = 2, and with 15 alive ceil(4 / 4) = 1.
        const float alive = static_cast<float>(releaser->GetAliveEnemyCount());
        releaser->Die();
        releaser->HitPoints = -1.0f;
        AI_Type22(*releaser);
        // The total is taken over three types, so the check does not depend on which of them came
        // out.
        const size_t flies = world.Living(13).size() + world.Living(14).size() + world.Living(18).size();
        EXPECT_EQ(flies, static_cast<size_t>(std::ceil(4.0f / (1.0f + 0.2f * alive)))) << alive << " alive";
        EXPECT_LE(flies, fewer) << others << " others alive";
        fewer = flies;
    }
}

TEST(MobileMonsterRoutineTest, TheRegrowingWalkerGetsUpOnceUnlessHitWhileRegrowing)
{
    RoutineWorld world(12);
    Entity_NPC* walker = world.SpawnAwake(24, 0, CellCentre(3, 3));
    ASSERT_NE(walker, nullptr);
    walker->Die();
    walker->HitPoints = -2.0f;
    AI_Type24(*walker);
    EXPECT_FALSE(walker->IsDead()) << "it gets up";
    EXPECT_FLOAT_EQ(walker->HitPoints, 10.0f);
    EXPECT_EQ(walker->State, 3) << "regrowing";
    // Nothing ran since the first call, so the walker is still in state 3 and this second death
    // falls inside its regrowing.
    walker->Die();
    AI_Type24(*walker);
    EXPECT_TRUE(walker->IsDead()) << "hit again while regrowing, it stays down";
}

TEST(MobileMonsterRoutineTest, TheOrbiterCirclesItsDrifterAndBecomesAFlyWhenItDies)
{
    RoutineWorld world(13);
    world.Player().Position = CellCentre(13, 7);
    Entity_NPC* drifter = world.SpawnAwake(26, 2, CellCentre(6, 3));
    ASSERT_NE(drifter, nullptr);
    // The test spawns the drifter alone; the one entity of type 96 found here came with it.
    std::vector<Entity*> orbiters = world.Living(96);
    ASSERT_EQ(orbiters.size(), 1u);
    auto* orbiter = dynamic_cast<Entity_NPC*>(orbiters[0]);
    // SpawnAwake prepared the drifter only, so the orbiter's Appearing flag has to be cleared by
    // hand.
    orbiter->ClearEntityFlags(EntityFlag::Appearing);
    EXPECT_EQ(orbiter->GetParent(), drifter);
    world.Step(150);
    float farthest = 0.0f;
    for (int frame = 0; frame < 50; ++frame)
    {
        world.Step();
        // Measured against the drifter, which may move itself, so that the circle is judged and
        // not the path through the room.
        const Vector2 off = orbiter->Position - drifter->Position;
        farthest = std::max(farthest, std::fabs(off.X));
        EXPECT_LT(std::fabs(off.Y), 24.0f) << "at most 20 up or down, and a frame of drift";
    }
    EXPECT_GT(farthest, 15.0f) << "a circle 25 wide";
    EXPECT_LT(farthest, 30.0f);
    drifter->Kill();
    world.Step(2);
    // The same pointer is read before and after the drifter's death: the orbiter changes its type
    // in place and is not replaced by a new entity.
    EXPECT_EQ(orbiter->Type, 18) << "freed as a plain fly";
    EXPECT_FALSE(orbiter->IsInvincible());
}

TEST(MobileMonsterRoutineTest, TheSilentDrifterFiresOnlyWhenItDies)
{
    RoutineWorld world(14);
    Entity_NPC* drifter = world.SpawnAwake(26, 1, world.Player().Position + Vector2(80, 0));
    ASSERT_NE(drifter, nullptr);
    world.Step(90);
    EXPECT_TRUE(world.Living(9).empty()) << "never shoots while alive";
    drifter->Die();
    AI_Type26(*drifter);
    EXPECT_EQ(world.Living(9).size(), 4u) << "four shots along the axes";
}

TEST(MobileMonsterRoutineTest, TheHiddenShooterTakesOnlyHitsThroughCover)
{
    const struct
    {
        // The 0x8000 bit decides: 0x4 alone is refused, and adding 0x8000 to it lets the hit
        // through.
        uint32_t Flags;
        bool Hurts;
    } cases[] = {{0x0, false}, {0x4, false}, {0x8000, true}, {0x8004, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(15);
        world.Player().Position = CellCentre(13, 7);
        Entity_NPC* shooter = world.SpawnAwake(27, 0, CellCentre(2, 1));
        ASSERT_NE(shooter, nullptr);
        shooter->StateFrame = 5;
        const float full = shooter->HitPoints;
        shooter->TakeDamage(3.0f, c.Flags, EntityRef(), 0);
        // Its hiding time runs down by one on every seventh frame.
        const bool tick = (CurrentStepFacts().FrameCount + shooter->Index) % 7 == 0;
        // The tick was worked out under the same frame count this update runs with, as no step
        // comes between. Health is compared afterwards, so a hit that is paid out during the
        // update is covered as well.
        shooter->Update();
        EXPECT_EQ(shooter->HitPoints < full, c.Hurts) << "flags " << c.Flags;
        if (!c.Hurts)
        {
            // From 5, a refused hit of 3 ends at 6; on a frame where the countdown also runs, the
            // gain is taken back and it ends at 5.
            EXPECT_EQ(shooter->StateFrame, tick ? 5 : 6) << "half the refused hit, rounded, added to its hiding";
        }
    }
}

TEST(MobileMonsterRoutineTest, OnlyTheDarkSpitterFlagsItsShots)
{
    const struct
    {
        int32_t Type;
        uint64_t Flag;
    } cases[] = {{12, 0x0}, {248, 0x1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(16);
        Entity_NPC* spitter = world.SpawnAwake(c.Type, 0, world.Player().Position + Vector2(120, 0));
        ASSERT_NE(spitter, nullptr);
        for (int frame = 0; frame < 60 && world.Living(9).empty(); ++frame)
            world.Step();
        const std::vector<Entity*> shots = world.Living(9);
        ASSERT_FALSE(shots.empty()) << "type " << c.Type << " shot within range";
        const auto* shot = dynamic_cast<const Entity_Projectile*>(shots[0]);
        ASSERT_NE(shot, nullptr);
        // Only the lowest bit is compared, so other flags on the shot do not matter.
        EXPECT_EQ(shot->ProjectileFlags & 0x1, c.Flag) << "type " << c.Type;
    }
}

TEST(MobileMonsterRoutineTest, AFearedHiderNeverShoots)
{
    // The run without fear proves that a shot does come within 300 frames from this spot;
    // otherwise the feared run could pass for some other reason.
    for (const bool feared : {false, true})
    {
        RoutineWorld world(17);
        Entity_NPC* hider = world.SpawnAwake(27, 1, world.Player().Position + Vector2(120, 0));
        ASSERT_NE(hider, nullptr);
        bool shot = false;
        for (int frame = 0; frame < 300 && !shot; ++frame)
        {
            // Set again before every step, so the fear holds for the whole run even if a step
            // clears it.
            if (feared)
                hider->AddEntityFlags(EntityFlag::Feared);
            world.Step();
            shot = !world.Living(9).empty();
        }
        EXPECT_EQ(shot, !feared) << "feared " << feared;
    }
}

TEST(MobileMonsterRoutineTest, TheChasingBursterKillsItselfOnlyBesideThePlayer)
{
    const struct
    {
        float Distance;
        bool Bursts;
    } cases[] = {{20.0f, true}, {150.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(18);
        const Vector2 player = world.Player().Position;
        Entity_NPC* burster = world.SpawnAwake(16, 2, player + Vector2(c.Distance, 0));
        ASSERT_NE(burster, nullptr);
        for (int frame = 0; frame < 10; ++frame)
        {
            // Pinned each frame, because a burster that chases would close the 150 and end up
            // beside the player.
            burster->Position = player + Vector2(c.Distance, 0);
            burster->Velocity = Vector2();
            world.Step();
        }
        EXPECT_EQ(burster->IsDead() || !burster->Exists(), c.Bursts) << "at " << c.Distance;
    }
}

TEST(MobileMonsterRoutineTest, TheBouncerKeepsItsDiagonalPushSlowerWithTheFlyFriend)
{
    float speeds[2] = {};
    for (const bool flyFriend : {false, true})
    {
        RoutineWorld world(19);
        world.Player().Position = CellCentre(13, 7);
        // Both runs share seed 19 and the same places; this count is the one thing set differently
        // between them.
        world.Player().Inventory.CollectibleNum[9] = flyFriend ? 1 : 0;
        Entity_NPC* bouncer = world.SpawnAwake(25, 0, CellCentre(7, 4));
        ASSERT_NE(bouncer, nullptr);
        world.Step(30);
        float least = 1e9f;
        float sum = 0.0f;
        for (int frame = 0; frame < 60; ++frame)
        {
            world.Step();
            // Keeps the smallest speed seen on either axis over all 60 frames, so a single frame
            // at rest on one axis brings it to zero and fails the check below.
            least = std::min({least, std::fabs(bouncer->Velocity.X), std::fabs(bouncer->Velocity.Y)});
            sum += bouncer->Velocity.Length();
        }
        EXPECT_GT(least, 0.0f) << "it never stops on either axis, fly friend " << flyFriend;
        speeds[flyFriend ? 1 : 0] = sum / 60.0f;
    }
    EXPECT_LT(speeds[1], speeds[0]) << "the fly friend slows the push";
}

} // namespace
