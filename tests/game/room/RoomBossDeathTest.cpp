#include <gtest/gtest.h>

#include <vector>

#include "Math/Random.h"
#include "MusicTable.h"
#include "PlayWorld.h"
#include "audio/Music.h"
#include "core/RoomType.h"
#include "entity/Entity.h"
#include "entity/EntityFlag.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

constexpr int kBossType = 20;
constexpr int kMinibossType = 49;


struct Drop
{
    int Variant;
    int Subtype;
    ZIRK::Math::Vector2 Velocity;
};

// Bosses dying in a room of 15 by 9 cells with the first player in it.
class RoomBossDeathTest : public ::testing::Test
{
protected:
    RoomBossDeathTest() { SeedRandom(5); }

    Room& GetRoom() { return m_world.GetRoom(); }

    Entity_NPC* SpawnBoss(int type, int variant = 0)
    {
        Entity* entity = m_world.GetGame().Spawn(type, variant, ZIRK::Math::Vector2(200.0f, 200.0f),
                                                 ZIRK::Math::Vector2(), nullptr, 0, ++m_seed);
        return dynamic_cast<Entity_NPC*>(entity);
    }

    // The pickups in the room, in spawn order.
    std::vector<Drop> Drops()
    {
        std::vector<Drop> drops;
        for (Entity* entity : GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == 5)
                drops.push_back({entity->Variant, entity->SubType, entity->Velocity});
        return drops;
    }

    void ClearPickups()
    {
        for (Entity* entity : GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == 5)
                entity->Remove();
        GetRoom().GetEntities()->Reset();
    }

    PlayWorld m_world;
    uint32_t m_seed = 300;
};

// With two bosses alive the first death drops nothing; the second plays the victory music and
// drops the two red hearts, each flying off at speed 7.
TEST_F(RoomBossDeathTest, OnlyTheLastBossDropsItsLootAndPlaysTheVictoryMusic)
{
    ASSERT_TRUE(LoadNumberedTracks(m_world.GetManager().GetMusic(), 103));
    GetRoom().Type = ROOM_BOSS;
    Entity_NPC* first = SpawnBoss(kBossType);
    Entity_NPC* second = SpawnBoss(kBossType);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    GetRoom().BossesRemaining = 2;
    GetRoom().TriggerBossDeath(*first);
    EXPECT_EQ(GetRoom().BossesRemaining, 1);
    EXPECT_TRUE(Drops().empty());
    EXPECT_TRUE(first->HasEntityFlags(EntityFlag::BossDeathHandled));

    GetRoom().TriggerBossDeath(*second);
    EXPECT_EQ(GetRoom().BossesRemaining, 0);
    const std::vector<Drop> drops = Drops();
    ASSERT_EQ(drops.size(), 2u);
    for (const Drop& drop : drops)
    {
        EXPECT_EQ(drop.Variant, 10);
        EXPECT_NEAR(drop.Velocity.Length(), 7.0f, 0.01f);
    }
    Music& music = m_world.GetManager().GetMusic();
    EXPECT_EQ(music.GetCurrentMusicID(), 83);
    EXPECT_EQ(music.GetQueuedMusicID(), 37);
}

// Red hearts by room type and difficulty: two in a boss room, none on hard, one in the boss
// rush (without the boss-colour achievement), none in other rooms.
TEST_F(RoomBossDeathTest, RedHeartsDependOnRoomTypeAndDifficulty)
{
    const struct
    {
        int RoomType;
        int Difficulty;
        size_t Hearts;
    } cases[] = {{ROOM_BOSS, 0, 2}, {ROOM_BOSS, 1, 0}, {ROOM_BOSSRUSH, 0, 1}, {ROOM_DEFAULT, 0, 0}};
    for (const auto& c : cases)
    {
        GetRoom().Type = c.RoomType;
        m_world.GetGame().Difficulty = c.Difficulty;
        Entity_NPC* boss = SpawnBoss(kBossType);
        ASSERT_NE(boss, nullptr);
        ClearPickups();
        GetRoom().BossesRemaining = 1;
        GetRoom().TriggerBossDeath(*boss);
        EXPECT_EQ(Drops().size(), c.Hearts) << "room type " << c.RoomType << ", difficulty " << c.Difficulty;
    }
}

// A friendly boss is only marked; the count stays.
TEST_F(RoomBossDeathTest, FriendlyBossIsNotCounted)
{
    GetRoom().Type = ROOM_BOSS;
    Entity_NPC* boss = SpawnBoss(kBossType);
    ASSERT_NE(boss, nullptr);
    boss->AddEntityFlags(EntityFlag::Friendly);
    GetRoom().BossesRemaining = 1;
    GetRoom().TriggerBossDeath(*boss);
    EXPECT_EQ(GetRoom().BossesRemaining, 1);
    EXPECT_TRUE(boss->HasEntityFlags(EntityFlag::BossDeathHandled));
    EXPECT_TRUE(Drops().empty());
}

// The miniboss of type 49 leaves its collectible one time in four, else two hearts flying
// apart at speed 5.
TEST_F(RoomBossDeathTest, MinibossLeavesACollectibleOrTwoHeartsFlyingApart)
{
    GetRoom().Type = ROOM_MINIBOSS;
    int collectibles = 0;
    constexpr int kDeaths = 400;
    // The bundled content has no such monster: a bare one of the type stands in for it.
    Entity_NPC miniboss;
    miniboss.Type = kMinibossType;
    miniboss.Position = ZIRK::Math::Vector2(200.0f, 200.0f);
    for (int i = 0; i < kDeaths; ++i)
    {
        m_world.Descriptor.SpawnSeed = 1000u + 7919u * static_cast<uint32_t>(i);
        miniboss.InitSeed = 77u + static_cast<uint32_t>(i);
        ClearPickups();
        GetRoom().BossesRemaining = 1;
        GetRoom().TriggerBossDeath(miniboss);
        const std::vector<Drop> drops = Drops();
        if (drops.size() == 1)
        {
            EXPECT_EQ(drops[0].Variant, 100);
            EXPECT_EQ(drops[0].Subtype, 15);
            ++collectibles;
            continue;
        }
        ASSERT_EQ(drops.size(), 2u) << "death " << i;
        EXPECT_EQ(drops[0].Variant, 10);
        EXPECT_EQ(drops[1].Variant, 10);
        EXPECT_NEAR(drops[0].Velocity.Length(), 5.0f, 0.01f);
        EXPECT_NEAR((drops[0].Velocity + drops[1].Velocity).Length(), 0.0f, 0.01f);
    }
    EXPECT_NEAR(static_cast<double>(collectibles) / kDeaths, 0.25, 0.07);
}

// An angel beaten in an angel room leaves the key piece of its kind and counts for the score;
// the same angel elsewhere leaves neither.
TEST_F(RoomBossDeathTest, AnAngelBeatenInAnAngelRoomLeavesItsKeyPieceAndScores)
{
    const struct
    {
        int RoomType;
        int AngelType;
        int Piece;
    } cases[] = {{ROOM_ANGEL, 271, 238}, {ROOM_ANGEL, 272, 239}, {ROOM_DEFAULT, 271, 0}};
    // The bundled content has no such boss: a bare one of the type stands in for it.
    Entity_NPC angel;
    angel.Position = ZIRK::Math::Vector2(200.0f, 200.0f);
    for (const auto& c : cases)
    {
        ClearPickups();
        GetRoom().Type = c.RoomType;
        angel.Type = c.AngelType;
        angel.ClearEntityFlags(EntityFlag::BossDeathHandled);
        GetRoom().BossesRemaining = 1;
        const int killsBefore = m_world.GetGame().GetScoreSheet().SpecialBossKills;
        GetRoom().TriggerBossDeath(angel);
        m_world.GetGame().CarryOutRunRequests();
        const std::vector<Drop> drops = Drops();
        const bool scored = m_world.GetGame().GetScoreSheet().SpecialBossKills == killsBefore + 1;
        EXPECT_EQ(scored, c.Piece != 0) << c.RoomType << " " << c.AngelType;
        if (c.Piece == 0)
        {
            EXPECT_TRUE(drops.empty());
            continue;
        }
        ASSERT_EQ(drops.size(), 1u) << c.AngelType;
        EXPECT_EQ(drops[0].Variant, 100);
        EXPECT_EQ(drops[0].Subtype, c.Piece);
    }
}

} // namespace
