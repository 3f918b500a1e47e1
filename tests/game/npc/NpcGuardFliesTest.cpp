/*
 * Checks when a champion of colour 21 answers a hit with a guard fly. The fixture makes the
 * champion and counts the entities in the room list that name it as their spawner; the tests then
 * vary how many there are already, who strikes and how soon the next hit follows.
 */
#include <gtest/gtest.h>

#include "../entity/EntityWorld.h"
#include "entity/EntityFlag.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;

// A champion of the colour that releases guard flies when a player hits it.
class NpcGuardFliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_world.GetGame().GetPlayerManager().Init(0, 7);
        m_player = m_world.GetGame().GetPlayer(0);
        ASSERT_NE(m_player, nullptr);
        m_player->Position = Vector2(560, 400);
    }

    Entity_NPC* SpawnGuardedChampion()
    {
        auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(10, 0, Vector2(200, 220)));
        if (npc == nullptr)
            return nullptr;
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->Update();
        npc->Morph(10, 0, 0, 21);
        return npc;
    }

    // A negative type, the default, counts entities of all types.
    int CountSpawnedBy(const Entity* spawner, int type = -1)
    {
        int count = 0;
        for (Entity* entity : m_world.List().GetRoomList())
            count += entity->GetSpawnerEntity() == spawner && (type < 0 || entity->Type == type) ? 1 : 0;
        return count;
    }

    EntityWorld m_world;
    Entity_Player* m_player = nullptr;
};

TEST_F(NpcGuardFliesTest, AHitReleasesAFlyUntilFiveEntitiesCameFromTheChampion)
{
    struct Case
    {
        int Already;
        int After;
    };
    // The row from 4 to 5 is the last that releases a fly. At 5 and above nothing is added, and
    // nothing is taken away either.
    const Case cases[] = {{0, 1}, {3, 4}, {4, 5}, {5, 5}, {6, 6}};
    for (const Case& c : cases)
    {
        Entity_NPC* npc = SpawnGuardedChampion();
        ASSERT_NE(npc, nullptr);
        ASSERT_EQ(npc->GetChampionColorIdx(), 21);
        for (int i = 0; i < c.Already; ++i)
        {
            Entity* fly = m_world.Spawn(18, 0, Vector2(100.0f + 20.0f * static_cast<float>(i), 300), npc);
            ASSERT_NE(fly, nullptr);
            // The limit goes by the spawner link, so it is set explicitly, and the count is
            // asserted before the hit.
            fly->SetSpawnerEntity(npc);
        }
        ASSERT_EQ(CountSpawnedBy(npc), c.Already);
        npc->TakeDamage(1.0f, 0, EntityRef::FromEntity(m_player), 0);
        EXPECT_EQ(CountSpawnedBy(npc, 18), c.After) << c.Already << " there already";
        // The 60-frame timer starts even when the limit kept the fly back.
        EXPECT_EQ(npc->GetChampionTimer(), 60) << c.Already << " there already";
        npc->Remove();
    }
}

TEST_F(NpcGuardFliesTest, OnlyAPlayersHitOutsideTheCooldownReleasesAFly)
{
    Entity_NPC* npc = SpawnGuardedChampion();
    ASSERT_NE(npc, nullptr);
    Entity* other = m_world.Spawn(10, 0, Vector2(300, 300));
    ASSERT_NE(other, nullptr);
    // The two hits that must release nothing come first. Had either started the cooldown, the
    // player's plain hit after them would release no fly and the count of 1 would fail.
    npc->TakeDamage(1.0f, 0, EntityRef::FromEntity(other), 0);
    EXPECT_EQ(CountSpawnedBy(npc), 0) << "a monster's hit";
    npc->TakeDamage(1.0f, 0x10, EntityRef::FromEntity(m_player), 0);
    EXPECT_EQ(CountSpawnedBy(npc), 0) << "a hit with flag 0x10";
    npc->TakeDamage(1.0f, 0, EntityRef::FromEntity(m_player), 0);
    ASSERT_EQ(CountSpawnedBy(npc), 1);
    Entity* fly = nullptr;
    for (Entity* entity : m_world.List().GetRoomList())
        fly = entity->GetSpawnerEntity() == npc ? entity : fly;
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(dynamic_cast<Entity_NPC*>(fly)->DiesOnPlayerTouch);
    // No update has run since the last hit, so the cooldown is still at its full length.
    npc->TakeDamage(1.0f, 0, EntityRef::FromEntity(m_player), 0);
    EXPECT_EQ(CountSpawnedBy(npc), 1) << "a second hit within the 60 frames";
}

} // namespace
