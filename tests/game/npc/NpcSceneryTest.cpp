/*
 * Checks NPCs that serve as scenery: shopkeepers, fires and barrels. Each is spawned with a chosen
 * seed and stepped once or more, so that it settles into its resting state before anything is done
 * to it. TakeDamage and Kill are followed by a Step, and the results are read after it. The seed
 * fixes what would otherwise vary, such as a shopkeeper's look and drops.
 */
#include <gtest/gtest.h>

#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

class NpcSceneryTest : public ::testing::Test
{
protected:
    // Spawns through the game and not through the world's shorter Spawn, because the seed has to
    // be passed along.
    Entity_NPC* SpawnNpc(int32_t type, int32_t variant, uint32_t seed)
    {
        return dynamic_cast<Entity_NPC*>(
            m_world.GetGame().Spawn(type, variant, Vector2(200, 200), Vector2(), nullptr, 0, seed));
    }

    int32_t CountType(int32_t type, int32_t variant)
    {
        int32_t count = 0;
        // Entities that no longer exist are not counted, even if the list still holds them.
        for (Entity* entity : m_world.List().GetRoomList())
            count += entity->Exists() && entity->Type == type && entity->Variant == variant ? 1 : 0;
        return count;
    }

    EntityWorld m_world;
};

TEST_F(NpcSceneryTest, AShopkeepersLookComesFromItsSeed)
{
    // The remainder plus one runs from 1 to 9, and these seeds reach both ends: 9 gives 1 and 17
    // gives 9, while 1 and 10 share look 2.
    for (uint32_t seed : {1u, 9u, 10u, 17u})
    {
        Entity_NPC* keeper = SpawnNpc(17, 0, seed);
        m_world.Step();
        EXPECT_EQ(keeper->SubType, static_cast<int32_t>(seed % 9 + 1));
        EXPECT_EQ(keeper->State, 3);
        EXPECT_TRUE(keeper->IsVisible()) << "scenery skips the appearance";
        EXPECT_TRUE(keeper->GetSprite().IsPlaying("Shopkeeper " + std::to_string(seed % 9 + 1)));
    }
}

TEST_F(NpcSceneryTest, AShopkeepersDropsRepeatWithItsSeed)
{
    int32_t drops[2] = {};
    for (int round = 0; round < 2; ++round)
    {
        Entity_NPC* keeper = SpawnNpc(17, 0, 4242);
        m_world.Step();
        // Drops of the first round may still lie in the room, so each round counts the increase
        // and not the total.
        const int32_t before = CountType(5, 20) + CountType(85, 0);
        keeper->Kill();
        m_world.Step();
        drops[round] = CountType(5, 20) + CountType(85, 0) - before;
        EXPECT_FALSE(keeper->Exists());
    }
    EXPECT_EQ(drops[0], drops[1]);
}

TEST_F(NpcSceneryTest, TearsDouseAFireButNotABlueOne)
{
    Entity_NPC* fire = SpawnNpc(33, 0, 5);
    Entity_NPC* blue = SpawnNpc(33, 2, 5);
    m_world.Step();
    ASSERT_EQ(fire->State, 8);
    ASSERT_EQ(blue->State, 8);
    const float full = fire->HitPoints;
    // Stops as soon as the fire is out. The blue fire takes the same hits, and the floor of 1 hit
    // point shows that a fire goes out without dying.
    for (int hit = 0; hit < 8 && fire->State == 8; ++hit)
    {
        fire->TakeDamage(3.5f, 0, Entity::EntityRef(), 0);
        blue->TakeDamage(3.5f, 0, Entity::EntityRef(), 0);
        m_world.Step();
        EXPECT_GE(fire->HitPoints, 1.0f);
    }
    EXPECT_LT(fire->HitPoints, full);
    EXPECT_EQ(fire->State, 3) << "out after enough tears";
    EXPECT_EQ(blue->State, 8);
    EXPECT_FLOAT_EQ(blue->HitPoints, full) << "tears do nothing to a blue fire";
    // Damage flag 4 marks an explosion. One point of it does what the 3.5-point tears could not,
    // so the kind of damage decides and not the amount.
    blue->TakeDamage(1.0f, 4, Entity::EntityRef(), 0);
    m_world.Step();
    EXPECT_EQ(blue->State, 3) << "an explosion puts it out";
    EXPECT_FALSE(blue->IsDead());
}

TEST_F(NpcSceneryTest, AnExplosionBlowsABarrelUpAtOnce)
{
    Entity_NPC* barrel = SpawnNpc(292, 0, 8);
    m_world.Step();
    ASSERT_EQ(barrel->State, 3);
    barrel->HitPoints = 5.0f;
    barrel->TakeDamage(1.0f, 4, Entity::EntityRef(), 0);
    m_world.Step();
    EXPECT_EQ(barrel->State, 16);
    // Plain subtraction would leave 4 of the 5 hit points; the explosion sets 0.5 instead, so the
    // barrel is blown but not dead.
    EXPECT_FLOAT_EQ(barrel->HitPoints, 0.5f);
    EXPECT_FALSE(barrel->IsDead());
    EXPECT_EQ(barrel->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_TRUE(barrel->GetSprite().IsPlaying("Blown"));
}

TEST_F(NpcSceneryTest, ABarrelsBlastHurtsWhatStandsNearIt)
{
    Entity_NPC* barrel = SpawnNpc(292, 0, 8);
    Entity* near = m_world.Spawn(11, 0, Vector2(250, 200));
    Entity* far = m_world.Spawn(11, 0, Vector2(450, 200));
    ASSERT_TRUE(near != nullptr && far != nullptr);
    m_world.Step(25);
    for (Entity* npc : {near, far})
        npc->MaxHitPoints = npc->HitPoints = 500.0f;
    barrel->HitPoints = 5.0f;
    barrel->TakeDamage(1.0f, 4, Entity::EntityRef(), 0);
    m_world.Step(2);
    EXPECT_EQ(barrel->State, 16);
    EXPECT_NEAR(500.0f - near->HitPoints, 60.0f, 0.01f) << "50 units away, inside the blast's 75";
    EXPECT_FLOAT_EQ(far->HitPoints, 500.0f) << "250 units away";
    EXPECT_TRUE(barrel->Exists()) << "the barrel is not hurt by its own blast";
}

TEST_F(NpcSceneryTest, TheBarrelsTouchCounterRunsDown)
{
    Entity_NPC* barrel = SpawnNpc(292, 0, 8);
    m_world.Step(10);
    // Ten steps are more than the count needs, so -4 also shows that it stops there.
    EXPECT_EQ(barrel->I1, -4) << "counts down to just below -3";
}

} // namespace
