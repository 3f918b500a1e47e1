#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../entity/EntityWorld.h"
#include "Math/Random.h"
#include "core/ContentXmlDocument.h"
#include "core/NamedIds.h"
#include "core/RoomType.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "pickups/Entity_Slot.h"
#include "room/Room.h"
#include "room/RoomLayoutSpawn.h"
#include "weapons/Entity_Bomb.h"

namespace {

using ZIRK::Math::Vector2;

// A one-screen room of the type on a floor of the stage, with the four doors.
class RoomUpdateTest : public ::testing::Test
{
protected:
    RoomUpdateTest()
    {
        m_layout.Type = ROOM_DEFAULT;
        m_layout.Shape = 1;
        m_layout.Width = 13;
        m_layout.Height = 7;
        m_layout.Weight = 1.0f;
        m_layout.InitialWeight = 1.0f;
        m_layout.Name = "test";
        m_descriptor.AllowedDoors = 0x0F;
        SeedRandom(7);
        const std::string text = R"(<entities version="5">
            <entity id="30" variant="0" baseHP="10" collisionRadius="10" />
            </entities>)";
        ContentXmlDocument document;
        document.Parse("test.xml", text.data(), text.size());
        m_world.Config().Read(document, "test.xml", false);
    }

    Room& GetRoom() { return *m_world.GetGame().GetRoom(); }

    void Build(int type = ROOM_DEFAULT)
    {
        m_layout.Type = type;
        m_descriptor.Data = &m_layout;
        ASSERT_TRUE(GetRoom().Init(&m_layout, &m_descriptor));
        m_lastIndex = -1;
        for (Entity* entity : m_world.List().GetRoomList())
            m_lastIndex = std::max(m_lastIndex, entity->Index);
    }

    // The entities of the kind spawned since the last call.
    int CountNew(int type, int variant)
    {
        int count = 0;
        int32_t last = m_lastIndex;
        for (Entity* entity : m_world.List().GetRoomList())
        {
            if (entity->Index <= m_lastIndex)
                continue;
            last = std::max(last, entity->Index);
            count += entity->Type == type && entity->Variant == variant ? 1 : 0;
        }
        m_lastIndex = last;
        return count;
    }

    int CountAll(int type, int variant)
    {
        int count = 0;
        for (Entity* entity : m_world.List().GetRoomList())
            count += entity->Type == type && entity->Variant == variant && !entity->IsDead() ? 1 : 0;
        return count;
    }

    template <typename T>
    T* Spawn(int type, int variant, Vector2 position, int subtype = 0)
    {
        return dynamic_cast<T*>(m_world.Spawn(type, variant, position, nullptr, subtype));
    }

    template <typename T>
    T* Find(int type, int variant)
    {
        for (Entity* entity : m_world.List().GetRoomList())
        {
            if (entity->Type == type && entity->Variant == variant && !entity->IsDead())
                return dynamic_cast<T*>(entity);
        }
        return nullptr;
    }

    bool DoorsOpen()
    {
        for (int slot = 0; slot < 4; ++slot)
        {
            if (!GetRoom().GetDoor(slot)->IsOpen())
                return false;
        }
        return true;
    }

    EntityWorld m_world;
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
    int32_t m_lastIndex = -1;
};

TEST_F(RoomUpdateTest, EveryKeptFieldOfPickupsBombsSlotsAndLinksComesBack)
{
    Build();
    auto* ware = Spawn<Entity_Pickup>(EntPickup, 10, Vector2(100, 160), 1);
    auto* lockedChest = Spawn<Entity_Pickup>(EntPickup, 53, Vector2(140, 160));
    auto* emptyChest = Spawn<Entity_Pickup>(EntPickup, 50, Vector2(180, 160));
    auto* bomb = Spawn<Entity_Bomb>(EntBomb, 0, Vector2(220, 160));
    auto* machine = Spawn<Entity_Slot>(EntSlot, 10, Vector2(260, 160));
    auto* paidOut = Spawn<Entity_Slot>(EntSlot, 1, Vector2(300, 160));
    auto* keptBroken = Spawn<Entity_Slot>(EntSlot, 8, Vector2(340, 160));
    auto* link = Spawn<Entity_Effect>(EntEffect, 116, Vector2(380, 160));
    auto* tail = Spawn<Entity_Effect>(EntEffect, 116, Vector2(420, 160));
    ASSERT_TRUE(ware && lockedChest && emptyChest && bomb && machine && paidOut && keptBroken && link && tail);
    ware->Charge = 3;
    ware->Price = 5;
    ware->ShopItemId = 2;
    ware->Touched = true;
    ware->TheresOptionsPickup = true;
    ware->AutoUpdatePrice = false;
    lockedChest->ChestCounter = 2;
    bomb->TearFlags = (1ull << 3) | (1ull << 59);
    bomb->ExplosionDamage = 100.0f;
    bomb->RadiusMultiplier = 1.5f;
    machine->Counter = 4;
    machine->SecondCounter = 7;
    paidOut->MachineState = 3;
    keptBroken->MachineState = 4;
    keptBroken->Counter = 6;
    link->LinkValue = 9;
    tail->LinkValue = 9;
    link->SetChild(tail);

    GetRoom().SaveState();
    EXPECT_EQ(tail->LinkValue, -1) << "the chain lets go of the head that leaves";
    Build();

    const auto* wareBack = Find<Entity_Pickup>(EntPickup, 10);
    ASSERT_NE(wareBack, nullptr);
    EXPECT_EQ(wareBack->Charge, 3);
    EXPECT_EQ(wareBack->Price, 5);
    EXPECT_EQ(wareBack->ShopItemId, 2);
    EXPECT_TRUE(wareBack->Touched);
    EXPECT_TRUE(wareBack->TheresOptionsPickup);
    EXPECT_FALSE(wareBack->AutoUpdatePrice);
    EXPECT_NE(Find<Entity_Pickup>(EntPickup, 53), nullptr) << "a locked chest with openings left is kept empty";
    EXPECT_EQ(Find<Entity_Pickup>(EntPickup, 50), nullptr) << "an empty chest is not";
    const auto* bombBack = Find<Entity_Bomb>(EntBomb, 0);
    ASSERT_NE(bombBack, nullptr);
    EXPECT_EQ(bombBack->TearFlags, 1ull << 3) << "the in-flight bit is dropped";
    EXPECT_EQ(bombBack->ExplosionDamage, 100.0f);
    EXPECT_EQ(bombBack->RadiusMultiplier, 1.5f);
    EXPECT_EQ(bombBack->GetSpriteScale(), Vector2(1.5f, 1.5f));
    const auto* machineBack = Find<Entity_Slot>(EntSlot, 10);
    ASSERT_NE(machineBack, nullptr);
    EXPECT_EQ(machineBack->Counter, 4);
    EXPECT_EQ(machineBack->SecondCounter, 7);
    EXPECT_EQ(Find<Entity_Slot>(EntSlot, 1), nullptr) << "a paid-out machine is gone for good";
    const auto* brokenBack = Find<Entity_Slot>(EntSlot, 8);
    ASSERT_NE(brokenBack, nullptr);
    EXPECT_EQ(brokenBack->Counter, 6);
    int links = 0;
    for (Entity* entity : m_world.List().GetRoomList())
    {
        if (auto* effect = dynamic_cast<Entity_Effect*>(entity); effect != nullptr && entity->Variant == 116)
        {
            ++links;
            EXPECT_TRUE(effect->LinkValue == 9 || effect->LinkValue == -1) << effect->LinkValue;
        }
    }
    EXPECT_EQ(links, 2);
}

TEST_F(RoomUpdateTest, LeavingAShopWithARestockPendingRestocksItFirst)
{
    Build(ROOM_SHOP);
    const int cell = 3 + 2 * 15;
    GetRoom().QueueShopRestock(cell, 4);
    EXPECT_EQ(GetRoom().GetShopRestockSlot(), 4);
    for (int frame = 0; frame < 29; ++frame)
        GetRoom().Update();
    EXPECT_EQ(CountNew(EntPickup, 150), 0);
    GetRoom().Update();
    EXPECT_EQ(CountNew(EntPickup, 150), 1) << "thirty frames after the purchase";
    EXPECT_EQ(GetRoom().GetShopRestockTimer(), -1);

    m_descriptor.SpawnSeed = 5;
    GetRoom().QueueShopRestock(cell, 5);
    GetRoom().SaveState();
    EXPECT_EQ(CountNew(EntPickup, 150), 1) << "leaving does not wait";
    EXPECT_NE(m_descriptor.SpawnSeed, 5u) << "each restock moves the seed on";
    EXPECT_EQ(GetRoom().GetShopRestockSlot(), -1);

    Build(ROOM_DEFAULT);
    GetRoom().QueueShopRestock(cell, 1);
    GetRoom().ShopRestockPartial();
    EXPECT_EQ(CountNew(EntPickup, 150), 0) << "only shops restock";
    EXPECT_EQ(GetRoom().GetShopRestockSlot(), 1) << "the queue stays";
}

TEST_F(RoomUpdateTest, ABombShowerOfThirtyFiveFramesDropsSevenBombsEveryFifthFrame)
{
    Build();
    GetRoom().StartBombRain(35);
    std::string drops;
    for (int frame = 0; frame < 40; ++frame)
    {
        GetRoom().Update();
        drops += CountNew(EntBomb, 3) == 1 ? 'B' : '.';
    }
    EXPECT_EQ(drops, "B....B....B....B....B....B....B.........");
}

TEST_F(RoomUpdateTest, AGreedWaveCountdownHoldsTheDoorsAndShortensWhenNoEnemyLives)
{
    m_world.GetGame().Difficulty = 2;
    Build();
    GetRoom().SetGreedWaveDelay(300);
    GetRoom().Update();
    EXPECT_EQ(GetRoom().GetGreedWaveDelay(), 19);
    for (int frame = 0; frame < 18; ++frame)
        GetRoom().Update();
    EXPECT_EQ(GetRoom().GetGreedWaveDelay(), 1);
    EXPECT_FALSE(DoorsOpen()) << "a pending wave keeps the room shut";
    GetRoom().Update();
    EXPECT_EQ(GetRoom().GetGreedWaveDelay(), 0);

    m_world.GetGame().Difficulty = 0;
    GetRoom().SetGreedWaveDelay(300);
    GetRoom().Update();
    EXPECT_EQ(GetRoom().GetGreedWaveDelay(), 300) << "outside the greed modes nothing counts down";
}

struct FallingCase
{
    int Stage;
    int StageType;
    int Difficulty;
    bool Dust;
};

TEST_F(RoomUpdateTest, FallingDustFollowsTheStageOneAtMostPerFrame)
{
    // Over 600 frames a roll of 1 in 6 to 1 in 30 surely succeeds; a stage without the rule
    // drops nothing at all. Greed floors 2 and 4 stand for stages 3 and 7 of type 0.
    const FallingCase cases[] = {
        {1, 0, 0, false}, {1, 2, 0, false}, {3, 0, 0, true}, {3, 2, 0, true}, {7, 0, 0, true},
        {7, 2, 0, true},  {5, 2, 0, true},  {5, 0, 0, false}, {2, 0, 2, true}, {4, 0, 2, true}, {1, 2, 2, false},
    };
    for (const FallingCase& c : cases)
    {
        m_world.GetGame().GetLevel().SetStage(c.Stage, c.StageType);
        m_world.GetGame().Difficulty = c.Difficulty;
        Build();
        int dust = 0;
        bool onePerFrame = true;
        for (int frame = 0; frame < 600; ++frame)
        {
            GetRoom().Update();
            const int newDust = CountNew(EntEffect, 41);
            onePerFrame = onePerFrame && newDust <= 1;
            dust += newDust;
        }
        const std::string label = "stage " + std::to_string(c.Stage) + "." + std::to_string(c.StageType) +
                                  " difficulty " + std::to_string(c.Difficulty);
        EXPECT_EQ(dust > 0, c.Dust) << label;
        EXPECT_TRUE(onePerFrame) << label;
    }
}

TEST_F(RoomUpdateTest, TheRoomRemembersTheLast32DeathsOnFreeCells)
{
    Build();
    const int rockCell = 4 + 3 * 15;
    ASSERT_TRUE(GetRoom().SpawnGridEntity(rockCell, GridEntityType::Rock, 0, 1, 0));
    Entity* monster = m_world.Spawn(30, 0, GetRoom().GetGridPosition(rockCell));
    ASSERT_NE(monster, nullptr);
    GetRoom().RecordDeath(*monster);
    ASSERT_EQ(GetRoom().GetRecentDeathCount(), 1);
    const RoomDeathRecord first = GetRoom().GetRecentDeath(0);
    EXPECT_EQ(first.Type, 30);
    EXPECT_EQ(GetRoom().GetGridCollisionAtPos(first.Position), GridCollisionClass::None)
        << "a death over a rock is remembered beside it";
    EXPECT_LT((first.Position - monster->Position).Length(), 60.0f);

    for (int type : {19, 28, 35, 62, 89, 216, 239})
    {
        monster->Type = type;
        GetRoom().RecordDeath(*monster);
    }
    EXPECT_EQ(GetRoom().GetRecentDeathCount(), 1) << "parts and leftovers are passed over";

    monster->Type = 30;
    for (int death = 0; death < 40; ++death)
        GetRoom().RecordDeath(*monster);
    ASSERT_EQ(GetRoom().GetRecentDeathCount(), 32);
    EXPECT_EQ(GetRoom().GetRecentDeath(31).Sequence - GetRoom().GetRecentDeath(0).Sequence, 31)
        << "the oldest go first";
    EXPECT_EQ(GetRoom().GetRecentDeath(31).Sequence, first.Sequence + 40);
    EXPECT_EQ(GetRoom().GetRecentDeath(32).Type, 0) << "out of range gives an empty record";

    Build();
    EXPECT_EQ(GetRoom().GetRecentDeathCount(), 0) << "every room starts without deaths";
}

TEST_F(RoomUpdateTest, WaterFillsFloodedBackdropsAndSomeDryCaveRooms)
{
    Build();
    Room& room = GetRoom();
    room.RollWaterAmount(6);
    EXPECT_EQ(room.WaterAmount, 1.0f);
    room.RollWaterAmount(1);
    EXPECT_EQ(room.WaterAmount, 0.0f);
    // The cave rooms: one in five decoration seeds floods a room without pits.
    int flooded = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        m_descriptor.DecorationSeed = seed;
        room.RollWaterAmount(12);
        flooded += room.WaterAmount == 1.0f ? 1 : 0;
    }
    EXPECT_GT(flooded, 20);
    EXPECT_LT(flooded, 70);
    m_descriptor.PitsCount = 1;
    for (uint32_t seed = 1; seed <= 50; ++seed)
    {
        m_descriptor.DecorationSeed = seed;
        room.RollWaterAmount(12);
        EXPECT_EQ(room.WaterAmount, 0.0f) << "a room with pits stays dry";
    }
}

struct UnlockCase
{
    int Variant;
    int Subtype;
    int Expected;
};

TEST_F(RoomUpdateTest, LockedPickupKindsFallBackToTheirPlainOnes)
{
    Build();
    const UnlockCase cases[] = {
        {40, 4, 0}, {10, 7, 0}, {20, 5, 0}, {20, 6, 0}, {30, 4, 0},
        {10, 8, 2}, {10, 11, 2}, {10, 1, 1}, {40, 1, 1}, {20, 4, 4},
    };
    for (const UnlockCase& c : cases)
    {
        RoomLayoutEntry entry{EntPickup, static_cast<uint16_t>(c.Variant), static_cast<uint16_t>(c.Subtype), 1.0f};
        GetRoom().ResolveLayoutEntry(entry, 20, 12345);
        EXPECT_EQ(entry.Subtype, c.Expected) << c.Variant << "." << c.Subtype;
        EXPECT_EQ(entry.Variant, c.Variant);
    }
}

struct RockCase
{
    int Stage;
    int StageType;
    int RoomType;
    // What some of the rocks became: a grid kind, or an entity type when Entity is set.
    int Kind;
    bool Entity;
};

TEST_F(RoomUpdateTest, RocksOfTheAlternateStagesSometimesBecomeTheStagesHazards)
{
    for (int x = 0; x < 13; ++x)
    {
        for (int y = 0; y < 7; y += 2)
        {
            RoomLayoutSpawn spawn;
            spawn.X = static_cast<int16_t>(x);
            spawn.Y = static_cast<int16_t>(y);
            spawn.AddEntry({1000, 0, 0, 1.0f});
            m_layout.Spawns.push_back(spawn);
        }
    }
    m_layout.SpawnCount = static_cast<uint16_t>(m_layout.Spawns.size());
    const RockCase cases[] = {
        {1, 2, ROOM_DEFAULT, 33, true},
        {3, 2, ROOM_DEFAULT, static_cast<int>(GridEntityType::Pit), false},
        {5, 2, ROOM_DEFAULT, static_cast<int>(GridEntityType::Spikes), false},
        {7, 2, ROOM_DEFAULT, static_cast<int>(GridEntityType::Poop), false},
        {3, 0, ROOM_DEFAULT, 0, false},
        {3, 2, ROOM_TREASURE, 0, false},
    };
    for (const RockCase& c : cases)
    {
        m_world.GetGame().GetLevel().SetStage(c.Stage, c.StageType);
        m_descriptor = RoomDescriptor();
        m_descriptor.SpawnSeed = 99;
        Build(c.RoomType);
        int changed = 0;
        int rocks = 0;
        for (const RoomLayoutSpawn& spawn : m_layout.Spawns)
        {
            const int index = GetRoom().GetGridIndexAt(spawn.X + 1, spawn.Y + 1);
            const GridEntity* grid = GetRoom().GetGridEntity(index);
            const bool rock = grid != nullptr && (grid->GetType() == GridEntityType::Rock ||
                                                  grid->GetType() == GridEntityType::RockBomb ||
                                                  grid->GetType() == GridEntityType::RockAlt ||
                                                  grid->GetType() == GridEntityType::RockTinted ||
                                                  grid->GetType() == GridEntityType::RockSuperSpecial);
            rocks += rock ? 1 : 0;
            if (!c.Entity && grid != nullptr && static_cast<int>(grid->GetType()) == c.Kind)
                ++changed;
        }
        if (c.Entity)
        {
            for (Entity* entity : m_world.List().GetRoomList())
                changed += entity->Type == c.Kind ? 1 : 0;
        }
        const std::string label = "stage " + std::to_string(c.Stage) + "." + std::to_string(c.StageType);
        EXPECT_GT(rocks, 30) << label << ": most rocks stay";
        if (c.Kind == 0)
            EXPECT_EQ(rocks, static_cast<int>(m_layout.Spawns.size())) << label;
        else
            EXPECT_GT(changed, 0) << label;
        if (c.Kind == static_cast<int>(GridEntityType::Pit))
            EXPECT_EQ(m_descriptor.PitsCount, changed) << label;
    }
}

TEST_F(RoomUpdateTest, OnlyTheFirstVisitBringsAmbienceAndCountsTheRoomExplored)
{
    // Stage 9 always has its motes, at least five of them.
    m_world.GetGame().GetLevel().SetStage(9, 0);
    m_descriptor.SpawnSeed = 31;
    Build(ROOM_DICE);
    const int motes = CountAll(EntEffect, 33);
    EXPECT_GE(motes, 5);
    EXPECT_EQ(CountAll(EntEffect, 76), 1) << "the dice room's floor";
    EXPECT_EQ(m_world.GetGame().GetScoreSheet().RoomsExplored[ROOM_DICE], 1);
    GetRoom().SaveState();
    Build(ROOM_DICE);
    EXPECT_EQ(CountAll(EntEffect, 33), motes) << "the motes come back from the save, no new ones";
    EXPECT_EQ(CountAll(EntEffect, 76), 1) << "the dice floor is kept, not made again";
    EXPECT_EQ(m_world.GetGame().GetScoreSheet().RoomsExplored[ROOM_DICE], 1);

    // The leaves of the alternate first floors fall at every entry.
    m_world.GetGame().GetLevel().SetStage(1, 2);
    Build(ROOM_DICE);
    EXPECT_EQ(CountAll(EntEffect, 87), 10);
}

TEST_F(RoomUpdateTest, TheInBetweenFrameIsMarkedUntilTheNextUpdate)
{
    Build();
    EXPECT_FALSE(GetRoom().IsInterpolationDone());
    GetRoom().InterpolationUpdate();
    EXPECT_TRUE(GetRoom().IsInterpolationDone());
    GetRoom().Update();
    EXPECT_FALSE(GetRoom().IsInterpolationDone());
}

} // namespace
