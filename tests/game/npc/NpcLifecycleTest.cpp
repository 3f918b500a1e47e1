/*
 * Follows NPCs through their life: appearing, the set-up state, the routine of their type, and
 * death. Around that path it checks what can hold an NPC back or change it, such as freezing, room
 * speed, player auras, seeds, the damage limit and the draining debug flag. Some tests advance the
 * whole world with Step, others call the NPC's own Update to see the effect of a single frame.
 * Where rows share one world, settings are set anew for each and the NPC is removed before the
 * next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../entity/EntityWorld.h"
#include "CapturedLog.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "player/Entity_Player.h"
#include "player/TemporaryEffects.h"
#include "room/Room.h"
#include "save/Seeds.h"

namespace {

using ZIRK::Math::Vector2;

class NpcLifecycleTest : public ::testing::Test
{
protected:
    Entity_NPC* SpawnNpc(int32_t type, int32_t variant = 0, Vector2 position = Vector2(200, 220))
    {
        return dynamic_cast<Entity_NPC*>(m_world.Spawn(type, variant, position));
    }

    EntityWorld m_world;
};

TEST_F(NpcLifecycleTest, AWalkerAppearsRunsItsRoutineDiesAndLeaves)
{
    Entity_NPC* npc = SpawnNpc(11);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->State, 1) << "Init leaves the NPC appearing";
    EXPECT_TRUE(npc->HasEntityFlags(EntityFlag::Appearing));
    EXPECT_EQ(npc->GetCamouflageColor(), ColorMod(0, 0, 0, 0, 0, 0, 0)) << "all zero, not neutral";

    m_world.Step();
    EXPECT_EQ(npc->State, 1);
    EXPECT_EQ(npc->GetNextState(), 4) << "the routine's set-up chose its walking state";
    EXPECT_FALSE(npc->IsVisible());
    m_world.Step(4);
    EXPECT_TRUE(npc->IsVisible()) << "shown on the fifth appearing frame";
    EXPECT_TRUE(npc->GetSprite().IsPlaying("Appear"));

    // Starts at five for the steps already taken. The limit of 100 turns an entrance that never
    // ends into a failed check instead of an endless loop.
    int appearing = 5;
    while (npc->State == 1 && appearing < 100)
    {
        m_world.Step();
        ++appearing;
    }
    EXPECT_GE(appearing, 20);
    EXPECT_EQ(npc->State, 4);

    npc->Kill();
    m_world.Step();
    EXPECT_FALSE(npc->Exists()) << "an ordinary NPC bursts and is removed on its next update";
}

TEST_F(NpcLifecycleTest, NPCsInARoomWithoutAPlayerReportNoBrokenRule)
{
    // A flier, a walker and a kind that only ever targets the first player; their own
    // updates, without the room's.
    std::vector<Entity_NPC*> npcs;
    // This test sets up no player, so an update that asked for one without checking would leave
    // the message searched for below in the log.
    for (int32_t type : {10, 11, 53})
    {
        npcs.push_back(SpawnNpc(type));
        ASSERT_NE(npcs.back(), nullptr) << type;
    }
    CapturedLog log;
    for (int frame = 0; frame < 40; ++frame)
    {
        for (Entity_NPC* npc : npcs)
            npc->Update();
    }
    EXPECT_FALSE(log.Contains("must always have at least one player")) << log.Text();
}

TEST_F(NpcLifecycleTest, ABossDiesThroughItsDeathState)
{
    Entity_NPC* boss = SpawnNpc(20);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->IsBoss());
    // Lets the entrance pass before the kill, so the state seen next is the one chosen by the
    // death.
    m_world.Step(30);
    boss->Kill();
    m_world.Step();
    EXPECT_EQ(boss->State, 18);
    EXPECT_TRUE(boss->Exists());
    m_world.Step();
    EXPECT_FALSE(boss->Exists()) << "without a death animation it finishes at once";
}

TEST_F(NpcLifecycleTest, WithoutTheAppearFlagTheSetUpStateIsTakenAtOnce)
{
    Entity_NPC* npc = SpawnNpc(37);
    ASSERT_NE(npc, nullptr);
    npc->ClearEntityFlags(EntityFlag::Appearing);
    m_world.Step();
    EXPECT_EQ(npc->State, 0) << "a type without a routine stays in its set-up state";
    EXPECT_TRUE(npc->IsVisible());
}

TEST_F(NpcLifecycleTest, AFrozenNpcRunsNoRoutine)
{
    Entity_NPC* npc = SpawnNpc(11);
    npc->ClearEntityFlags(EntityFlag::Appearing);
    // The freeze is given 5, so the NPC is still frozen after 3 steps. The 10 steps that follow
    // outlast it, and the routine then picks state 4.
    npc->AddFreeze(Entity::EntityRef::FromEntity(npc), 5);
    m_world.Step(3);
    ASSERT_TRUE(npc->HasEntityFlags(EntityFlag::Frozen));
    EXPECT_EQ(npc->State, 0) << "the set-up state was taken, but the routine did not run";
    m_world.Step(10);
    EXPECT_EQ(npc->State, 4);
}

TEST(NpcRoutineTableTest, RefusesTypesOutsideTheNpcsAndSecondClaims)
{
    // A lambda without captures converts to a plain function pointer, which can be compared with
    // what Find returns.
    const NpcRoutineTable::Routine routine = [](Entity_NPC& npc) { npc.I1 = 7; };
    EXPECT_FALSE(NpcRoutineTable::Register(9, routine));
    EXPECT_FALSE(NpcRoutineTable::Register(1000, routine));
    EXPECT_FALSE(NpcRoutineTable::Register(11, routine)) << "the walkers' family owns it";
    EXPECT_NE(NpcRoutineTable::Find(11), nullptr);
    EXPECT_NE(NpcRoutineTable::Find(17), nullptr);
    EXPECT_EQ(NpcRoutineTable::Find(999), nullptr);
    // Comes after the lookup that expects 999 to be free. Together with the refused 1000 it shows
    // that 999 is the highest type accepted.
    EXPECT_TRUE(NpcRoutineTable::Register(999, routine));
    EXPECT_EQ(NpcRoutineTable::Find(999), routine);
}

TEST(NpcDamageLimitTest, FactorFollowsTheMeanDamage)
{
    struct Case
    {
        float MaxHitPoints, Seconds, Mean, Factor;
    };
    // Here f is MaxHitPoints / Seconds / (Mean * 30), and the factor is f plus 0.09 - 0.18 * f
    // while that is positive, at most 1. For the first row 600 / 60 / 600 = 1/60, and 0.0167 +
    // 0.09 - 0.003 = 0.1037. In the fourth f is 3.33 and is cut to 1; with no health at all 0.09
    // remains. A mean of 0 cannot be divided by and gives 1.
    const Case cases[] = {
        {600.0f, 60.0f, 20.0f, 0.1037f}, // f = 1/60
        {600.0f, 60.0f, 2.0f, 0.2267f},  // f = 1/6
        {600.0f, 60.0f, 0.0f, 1.0f},     // no damage yet
        {100.0f, 10.0f, 0.1f, 1.0f},     // slow damage is never raised
        {0.0f, 60.0f, 5.0f, 0.09f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Entity_NPC::DamageLimitFactor(c.MaxHitPoints, c.Seconds, c.Mean), c.Factor, 0.0005f)
            << c.MaxHitPoints << " " << c.Mean;
}

TEST_F(NpcLifecycleTest, TheDamageLimitScalesAFramesHits)
{
    Entity_NPC* npc = SpawnNpc(20);
    m_world.Step(25);
    npc->DamageLimitSeconds = 60.0f;
    const float before = npc->HitPoints;
    npc->TakeDamage(30.0f, 0, Entity::EntityRef(), 0);
    // The loss is read after this step, since the test is about what the frame's hits come to once
    // the limit has been applied.
    m_world.Step();
    const float taken = before - npc->HitPoints;
    // The same formula with the single hit of 30 as the mean damage, over 30 frames a second.
    const float f = npc->MaxHitPoints / 60.0f / (30.0f * 30.0f);
    EXPECT_NEAR(taken, 30.0f * std::min(f + std::max(0.09f - 0.18f * f, 0.0f), 1.0f), 0.01f);
}

} // namespace

TEST_F(NpcLifecycleTest, TheRoomAndThePlayersEffectsReachEveryNpc)
{
    struct Case
    {
        int32_t WatchState;
        int32_t Challenge;
        int32_t PlayerEffect;
        bool Feared;
        bool Confused;
        const char* Why;
    };
    const Case cases[] = {
        {0, 0, 0, false, false, "a plain room"},
        {1, 0, 0, false, false, "a slowed room drags"},
        {2, 0, 0, false, false, "a sped-up room moves half a step more"},
        {0, 22, 0, false, false, "the fast-room challenge moves three quarters more"},
        {0, 0, 93, true, false, "a player's fear aura"},
        {0, 0, 497, false, true, "a player's confusing aura"},
    };
    m_world.GetGame().GetPlayerManager().Init(0, 7);
    Entity_Player* player = m_world.GetGame().GetPlayer(0);
    ASSERT_NE(player, nullptr);
    player->Position = Vector2(560, 400);
    // Filled in by the first row and used as the measure for the speed rows, so the plain room
    // must stay first in the table.
    float plainStep = 0.0f;
    for (const Case& c : cases)
    {
        Room& room = *m_world.GetGame().GetRoom();
        // All three influences are set again for each row, so that a slowed room or an aura does
        // not reach the next NPC.
        room.Soundscape().BrokenWatchState = c.WatchState;
        m_world.GetGame().Challenge = c.Challenge;
        player->GetEffects() = TemporaryEffects();
        if (c.PlayerEffect != 0)
            player->GetEffects().AddCollectibleEffect(c.PlayerEffect);
        Entity_NPC* npc = SpawnNpc(37, 0, Vector2(200, 220));
        npc->ClearEntityFlags(EntityFlag::Appearing);
        // Spends the set-up update first; the step is measured over the second one, with a known
        // velocity.
        npc->Update();
        npc->Velocity = Vector2(4, 0);
        const float before = npc->Position.X;
        npc->Update();
        const float step = npc->Position.X - before;
        if (c.WatchState == 0 && c.Challenge == 0 && c.PlayerEffect == 0)
        {
            plainStep = step;
        }
        else if (c.WatchState == 1)
        {
            EXPECT_LT(step, plainStep) << c.Why;
        }
        else if (c.WatchState == 2)
        {
            // The extra distance is compared with the velocity left after the update, not the 4 it
            // began with, hence the tolerance of 0.2.
            EXPECT_NEAR(step, plainStep + npc->Velocity.X * 0.5f, 0.2f) << c.Why;
        }
        else if (c.Challenge == 22)
        {
            EXPECT_NEAR(step, plainStep + npc->Velocity.X * 0.75f, 0.2f) << c.Why;
        }
        // Checked for all rows, so the speed rows also show that they cause neither fear nor
        // confusion.
        EXPECT_EQ(npc->HasEntityFlags(EntityFlag::Feared), c.Feared) << c.Why;
        EXPECT_EQ(npc->HasEntityFlags(EntityFlag::Confused), c.Confused) << c.Why;
        npc->Remove();
        m_world.Step();
    }
    m_world.GetGame().Challenge = 0;
}

TEST_F(NpcLifecycleTest, TheSpecialSeedsReachEveryNpcAndNoneLeavesItAsItWas)
{
    struct Case
    {
        int32_t Seed;
        bool Shadowless;
        bool Invincible;
    };
    // 0: no seed at all; the others by their own rule.
    const Case cases[] = {{0, false, false},
                          {SeedShadowEnemies, true, false},
                          {SeedDrainBosses, false, true}};
    Seeds& seeds = m_world.GetGame().GetSeeds();
    for (const Case& c : cases)
    {
        seeds.ClearSeedEffects();
        if (c.Seed != 0)
            seeds.AddSeedEffect(c.Seed);
        Entity_NPC* npc = SpawnNpc(10, 0, Vector2(200, 220));
        ASSERT_NE(npc, nullptr);
        npc->ClearEntityFlags(EntityFlag::Appearing);
        const float shadow = npc->ShadowSize;
        // Without a shadow to begin with, the check for a vanished one would prove nothing.
        ASSERT_GT(shadow, 0.0f);
        npc->Update();
        npc->Update();
        EXPECT_EQ(npc->ShadowSize == 0.0f, c.Shadowless) << c.Seed;
        EXPECT_EQ(npc->IsInvincible(), c.Invincible) << c.Seed;
        npc->Remove();
        m_world.Step();
    }
    seeds.ClearSeedEffects();
}

TEST_F(NpcLifecycleTest, TheDrainingDebugFlagBleedsEveryNpcByKind)
{
    // PerFrame is the expected loss in one update. The plain NPC loses 1 * 6 * 100 = 600; two of
    // the others lose three times that and the last about a third.
    struct Case
    {
        int32_t Type, Variant;
        float PerFrame;
    };
    // 900 hit points lose 1 per frame, x 6 in an ordinary room, x 100 under the debug flag.
    const Case cases[] = {{10, 0, 600.0f}, {75, 0, 1800.0f}, {260, 10, 1800.0f}, {275, 0, 199.998f}};
    m_world.GetGame().SetDebugFlag(10, true);
    for (const Case& c : cases)
    {
        Entity_NPC* npc = SpawnNpc(c.Type, c.Variant, Vector2(200, 220));
        ASSERT_NE(npc, nullptr);
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->Update();
        // Past its entrance, the wall boss's second form stands idle and can be hurt.
        npc->State = 3;
        npc->SetInvincible(false);
        npc->MaxHitPoints = 900.0f;
        // Far above the maximum of 900, so that even a loss of 1800 leaves the NPC alive to be
        // measured. The loss follows the maximum, not this value.
        npc->HitPoints = 5000.0f;
        npc->Update();
        EXPECT_NEAR(5000.0f - npc->HitPoints, c.PerFrame, 0.1f) << c.Type << "." << c.Variant;
        // Less than the smallest loss in the table, so one more update must kill any of them.
        npc->HitPoints = 1.0f;
        npc->Update();
        EXPECT_TRUE(npc->IsDead()) << "drained dry under the debug flag";
        npc->Remove();
        m_world.Step();
    }
    m_world.GetGame().SetDebugFlag(10, false);
}
