#include <gtest/gtest.h>

#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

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

TEST_F(NpcLifecycleTest, ABossDiesThroughItsDeathState)
{
    Entity_NPC* boss = SpawnNpc(20);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->IsBoss());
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
    npc->AddFreeze(Entity::EntityRef::FromEntity(npc), 5);
    m_world.Step(3);
    ASSERT_TRUE(npc->HasEntityFlags(EntityFlag::Frozen));
    EXPECT_EQ(npc->State, 0) << "the set-up state was taken, but the routine did not run";
    m_world.Step(10);
    EXPECT_EQ(npc->State, 4);
}

TEST(NpcRoutineTableTest, RefusesTypesOutsideTheNpcsAndSecondClaims)
{
    const NpcRoutineTable::Routine routine = [](Entity_NPC& npc) { npc.I1 = 7; };
    EXPECT_FALSE(NpcRoutineTable::Register(9, routine));
    EXPECT_FALSE(NpcRoutineTable::Register(1000, routine));
    EXPECT_FALSE(NpcRoutineTable::Register(11, routine)) << "the walkers' family owns it";
    EXPECT_NE(NpcRoutineTable::Find(11), nullptr);
    EXPECT_NE(NpcRoutineTable::Find(17), nullptr);
    EXPECT_EQ(NpcRoutineTable::Find(999), nullptr);
    EXPECT_TRUE(NpcRoutineTable::Register(999, routine));
    EXPECT_EQ(NpcRoutineTable::Find(999), routine);
}

TEST(NpcDamageLimitTest, FactorFollowsTheMeanDamage)
{
    struct Case
    {
        float MaxHitPoints, Seconds, Mean, Factor;
    };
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
    m_world.Step();
    const float taken = before - npc->HitPoints;
    const float f = npc->MaxHitPoints / 60.0f / (30.0f * 30.0f);
    EXPECT_NEAR(taken, 30.0f * std::min(f + std::max(0.09f - 0.18f * f, 0.0f), 1.0f), 0.01f);
}

} // namespace
