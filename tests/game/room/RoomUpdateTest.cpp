/*
 * Drives a room through entry, updates, clearing, saving and re-entry, and checks the entities,
 * doors, descriptor and level state that result. The first fixture enters a room from one layout
 * and one descriptor: entering again with the same descriptor acts as a return visit, a fresh
 * descriptor gives a first one. New spawns are told by entity index; entry sets a mark, and each
 * counting helper reports what lies above it and then raises it. Tests that need a player use the
 * second fixture. Case tables run in one world, so game and level state carries over unless a case
 * sets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "../entity/EntityWorld.h"
#include "CapturedLog.h"
#include "Math/Random.h"
#include "PlayWorld.h"
#include "TempDir.h"
#include "app/Manager.h"
#include "audio/SFXManager.h"
#include "core/ContentXmlDocument.h"
#include "core/ids/EntityTypeIds.h"
#include "core/RoomType.h"
#include "entity/EntityFlag.h"
#include "entity/Entity_NPC.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"
#include "level/Level.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "room/Backdrop.h"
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
    // Prepares layout and descriptor without entering the room, so a test can still change either
    // one before it calls Build.
    RoomUpdateTest()
    {
        m_layout.Type = ROOM_DEFAULT;
        m_layout.Shape = 1;
        // Width and height count the inner cells. The walls add a ring around them, which makes
        // the grid 15 by 9 and is why the tests multiply a row by 15 to get a cell index.
        m_layout.Width = 13;
        m_layout.Height = 7;
        m_layout.Weight = 1.0f;
        m_layout.InitialWeight = 1.0f;
        m_layout.Name = "test";
        // One bit for each door slot, here slots 0 to 3.
        m_descriptor.AllowedDoors = 0x0F;
        SeedRandom(7);
        // The one entity entry this config gets; the test of remembered deaths spawns type 30 as
        // its monster.
        const std::string text = R"(<entities version="5">
            <entity id="30" variant="0" baseHP="10" collisionRadius="10" />
            </entities>)";
        ContentXmlDocument document;
        document.Parse("test.xml", text.data(), text.size());
        m_world.Config().Read(document, "test.xml", false);
    }

    Room& GetRoom() { return *m_world.GetGame().GetRoom(); }

    // Enters the room again from the top. The descriptor is not reset here, so a second call acts
    // as a return visit; a test that wants a first visit assigns a new descriptor before calling.
    void Build(int type = ROOM_DEFAULT)
    {
        m_layout.Type = type;
        m_descriptor.Data = &m_layout;
        ASSERT_TRUE(GetRoom().Init(&m_layout, &m_descriptor));
        // The mark starts over instead of only growing, so it fits the new entity list even if
        // that holds lower indexes than the last one. Whatever entry itself spawned ends up at or
        // below the mark and is not counted as new.
        m_lastIndex = -1;
        for (Entity* entity : m_world.List().GetRoomList())
            m_lastIndex = std::max(m_lastIndex, entity->Index);
    }

    // The entities of the kind spawned since the last call.
    int CountNew(int type, int variant)
    {
        int count = 0;
        // The old mark must stay in force for the whole walk, so the new maximum is gathered apart
        // and stored at the end. That way the list may hold its entities in any index order.
        int32_t last = m_lastIndex;
        for (Entity* entity : m_world.List().GetRoomList())
        {
            if (entity->Index <= m_lastIndex)
                continue;
            // Done before the kind is compared, so new entities of other kinds are used up as
            // well: a later count for one of those kinds no longer finds them.
            last = std::max(last, entity->Index);
            count += entity->Type == type && entity->Variant == variant ? 1 : 0;
        }
        m_lastIndex = last;
        return count;
    }

    // New pickups that the shop handed out for the slot, counted as CountNew counts.
    int CountNewWares(int32_t slot)
    {
        int count = 0;
        int32_t last = m_lastIndex;
        for (Entity* entity : m_world.List().GetRoomList())
        {
            if (entity->Index <= m_lastIndex)
                continue;
            last = std::max(last, entity->Index);
            // The cast gives null for anything that is not a pickup, and such entities are passed
            // over but still move the mark.
            const auto* pickup = dynamic_cast<const Entity_Pickup*>(entity);
            count += pickup != nullptr && pickup->ShopItemId == slot ? 1 : 0;
        }
        m_lastIndex = last;
        return count;
    }

    // CountNew of several variants of the type at once.
    std::vector<int> CountNewEach(int type, std::initializer_list<int> variants)
    {
        // Holds one count per variant, in the order given. All variants have to be counted in a
        // single walk, because a first CountNew would move the mark past the entities that a
        // second one looks for.
        std::vector<int> counts(variants.size(), 0);
        int32_t last = m_lastIndex;
        for (Entity* entity : m_world.List().GetRoomList())
        {
            if (entity->Index <= m_lastIndex)
                continue;
            last = std::max(last, entity->Index);
            int slot = 0;
            for (int variant : variants)
            {
                counts[slot] += entity->Type == type && entity->Variant == variant ? 1 : 0;
                ++slot;
            }
        }
        m_lastIndex = last;
        return counts;
    }

    // Neither reads nor moves the mark, so it can be repeated without changing the answer.
    // Entities that are dead but still listed are left out.
    int CountAll(int type, int variant)
    {
        int count = 0;
        for (Entity* entity : m_world.List().GetRoomList())
            count += entity->Type == type && entity->Variant == variant && !entity->IsDead() ? 1 : 0;
        return count;
    }

    // Gives null when the spawned entity is not of class T, so callers check the result before
    // they write to it.
    template <typename T>
    T* Spawn(int type, int variant, Vector2 position, int subtype = 0)
    {
        return dynamic_cast<T*>(m_world.Spawn(type, variant, position, nullptr, subtype));
    }

    // Returns the first living match in list order, and null if there is none or if that match is
    // not a T. Where several of a kind are expected, a test has to walk the list itself.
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

    // Reads slots 0 to 3 without a null check, so it may be called only while all four doors
    // exist.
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
    // Init is given the addresses of these two, so they are members that last through the test
    // body and not locals of Build.
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
    // Highest entity index already counted, shared by the three CountNew helpers.
    int32_t m_lastIndex = -1;
};

// Fields are set to distinctive values, so that one lost on the way through SaveState and the
// second Build fails a check of its own. The spawned entities cover both sides of the rule: some
// must return with their fields, others must not return at all.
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
    // Both chests have subtype 0. This one is also given a counter of 2, and it alone is expected
    // back.
    lockedChest->ChestCounter = 2;
    bomb->Flags = (1ull << 3) | (1ull << 59);
    bomb->ExplosionDamage = 100.0f;
    bomb->RadiusMultiplier = 1.5f;
    machine->UseCount = 4;
    machine->RestockCount = 7;
    // A machine in state 3 is not expected back, while the one put in state 4 below returns with
    // its use count.
    paidOut->State = 3;
    keptBroken->State = 4;
    keptBroken->UseCount = 6;
    link->LinkValue = 9;
    tail->LinkValue = 9;
    link->SetChild(tail);

    GetRoom().SaveState();
    // The old entities can still be read at this point, between SaveState and the next Build.
    EXPECT_EQ(tail->LinkValue, -1) << "the chain lets go of the head that leaves";
    Build();

    // Searched for by kind, since the pointers from before belong to the visit that has ended.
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
    EXPECT_EQ(bombBack->Flags, 1ull << 3) << "the in-flight bit is dropped";
    EXPECT_EQ(bombBack->ExplosionDamage, 100.0f);
    EXPECT_EQ(bombBack->RadiusMultiplier, 1.5f);
    // Only the multiplier was set before leaving, so this scale shows that the return applies it
    // to the sprite as well.
    EXPECT_EQ(bombBack->GetSpriteScale(), Vector2(1.5f, 1.5f));
    const auto* machineBack = Find<Entity_Slot>(EntSlot, 10);
    ASSERT_NE(machineBack, nullptr);
    EXPECT_EQ(machineBack->UseCount, 4);
    EXPECT_EQ(machineBack->RestockCount, 7);
    EXPECT_EQ(Find<Entity_Slot>(EntSlot, 1), nullptr) << "a paid-out machine is gone for good";
    const auto* brokenBack = Find<Entity_Slot>(EntSlot, 8);
    ASSERT_NE(brokenBack, nullptr);
    EXPECT_EQ(brokenBack->UseCount, 6);
    int links = 0;
    for (Entity* entity : m_world.List().GetRoomList())
    {
        if (auto* effect = dynamic_cast<Entity_Effect*>(entity); effect != nullptr && entity->Variant == 116)
        {
            ++links;
            // Either value passes for either link, because the walk does not tell head from tail.
            // The count after the loop makes sure that both came back.
            EXPECT_TRUE(effect->LinkValue == 9 || effect->LinkValue == -1) << effect->LinkValue;
        }
    }
    EXPECT_EQ(links, 2);
}

// Covers the three ways a queued restock can go: it waits out its thirty updates, it is carried
// out at once when the room is saved, or it is refused because the room is no shop. The first two
// end with the queue empty, the last one keeps it.
TEST_F(RoomUpdateTest, LeavingAShopWithARestockPendingRestocksItFirst)
{
    Build(ROOM_SHOP);
    // Column 3 of row 2, index 33.
    const int cell = 3 + 2 * 15;
    GetRoom().Shop().QueueShopRestock(cell, 4);
    EXPECT_EQ(GetRoom().Shop().GetShopRestockSlot(), 4);
    for (int frame = 0; frame < 29; ++frame)
        GetRoom().Update();
    // This count also raises the mark, so the ware found after the next update must have come from
    // that one update.
    EXPECT_EQ(CountNewWares(4), 0);
    GetRoom().Update();
    EXPECT_EQ(CountNewWares(4), 1) << "thirty frames after the purchase";
    EXPECT_EQ(GetRoom().Shop().GetShopRestockTimer(), -1);

    // A known seed set just before leaving lets the check below see that the restock changed it.
    m_descriptor.SpawnSeed = 5;
    GetRoom().Shop().QueueShopRestock(cell, 5);
    GetRoom().SaveState();
    EXPECT_EQ(CountNewWares(5), 1) << "leaving does not wait";
    EXPECT_NE(m_descriptor.SpawnSeed, 5u) << "each restock moves the seed on";
    EXPECT_EQ(GetRoom().Shop().GetShopRestockSlot(), -1);

    Build(ROOM_DEFAULT);
    GetRoom().Shop().QueueShopRestock(cell, 1);
    // Called directly instead of waiting for the countdown, so the delay cannot be the reason why
    // no ware appears.
    GetRoom().Shop().ShopRestockPartial();
    EXPECT_EQ(CountNewWares(1), 0) << "only shops restock";
    EXPECT_EQ(GetRoom().Shop().GetShopRestockSlot(), 1) << "the queue stays";
}

// The first bomb falls in the first update and the others in updates 6, 11, 16, 21, 26 and 31,
// which makes seven. The loop runs five updates past the 35, so an eighth bomb in update 36 would
// show.
TEST_F(RoomUpdateTest, ABombShowerOfThirtyFiveFramesDropsSevenBombsEveryFifthFrame)
{
    Build();
    GetRoom().StartBombRain(35);
    std::string drops;
    for (int frame = 0; frame < 40; ++frame)
    {
        GetRoom().Update();
        // Each update adds one character. A frame with two bombs writes a dot as well, so it
        // breaks the pattern just as a missed drop does.
        drops += CountNew(EntBomb, 3) == 1 ? 'B' : '.';
    }
    EXPECT_EQ(drops, "B....B....B....B....B....B....B.........");
}

// With no enemy alive the first update leaves only 19 of the 300 frames. Eighteen more bring the
// delay to 1, and the one after that starts wave 4 and sets the next delay.
TEST_F(RoomUpdateTest, AWaveWaveCountdownHoldsTheDoorsAndShortensWhenNoEnemyLives)
{
    m_world.GetGame().Difficulty = 2;
    m_world.GetGame().GetLevel().SetWaveModeWave(3);
    Build();
    GetRoom().SetWaveWaveDelay(300);
    GetRoom().Update();
    EXPECT_EQ(GetRoom().GetWaveWaveDelay(), 19);
    EXPECT_EQ(m_world.GetGame().GetLevel().GetWaveWavesCleared(), 3) << "the cut records the wave";
    for (int frame = 0; frame < 18; ++frame)
        GetRoom().Update();
    EXPECT_EQ(GetRoom().GetWaveWaveDelay(), 1);
    // Looked at with one frame left, so the doors must be held until the very end of the
    // countdown.
    EXPECT_FALSE(DoorsOpen()) << "a pending wave keeps the room shut";
    GetRoom().Update();
    EXPECT_EQ(m_world.GetGame().GetLevel().GetWaveModeWave(), 4) << "the countdown's end starts the next wave";
    // Eleven seconds at 30 updates a second make 330.
    EXPECT_EQ(GetRoom().GetWaveWaveDelay(), 330) << "wave 4 of stage 1 waits (4 + 8 - 1) seconds";

    // Difficulty 2 ran the countdown above; with 0 the same delay has to stand still.
    m_world.GetGame().Difficulty = 0;
    GetRoom().SetWaveWaveDelay(300);
    GetRoom().Update();
    EXPECT_EQ(GetRoom().GetWaveWaveDelay(), 300) << "outside the wave modes nothing counts down";
}

// A wall blast that ends on a door breaks it open; in a room not yet cleared the door shuts
// again at once. One on a free cell touches no door.
TEST_F(RoomUpdateTest, AWallBlastBreaksTheDoorUnderItAndAnUnclearedRoomShutsItAgain)
{
    const struct
    {
        const char* what;
        bool onDoor;
        bool clear;
        bool busted;
        bool open;
    } cases[] = {
        {"on the door of a cleared room", true, true, true, true},
        {"on the door of a room still fighting", true, false, true, false},
        {"on a free cell", false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Build();
        GridEntity_Door* door = GetRoom().GetDoor(0);
        ASSERT_NE(door, nullptr);
        door->SetRoomTypes(ROOM_DEFAULT, ROOM_DEFAULT);
        // The door is shut before the blast, so an open door at the end is the blast's doing. The
        // assert below confirms that marking the room clear did not open it first.
        door->Close(true);
        m_descriptor.SetClear(c.clear);
        ASSERT_FALSE(door->IsOpen());
        const Vector2 at = c.onDoor ? door->GetPosition() : Vector2(320, 280);
        auto* blast = Spawn<Entity_Effect>(1000, 36, at);
        ASSERT_NE(blast, nullptr);
        // The limit keeps a blast that never ends from hanging the test, and the check after the
        // loop then reports it. Only the effect is updated, not the room, so no room update can
        // open or shut the door in between.
        for (int frame = 0; frame < 200 && blast->Exists(); ++frame)
            blast->Update();
        EXPECT_FALSE(blast->Exists());
        EXPECT_EQ(door->Busted, c.busted);
        EXPECT_EQ(door->IsOpen(), c.open);
    }
}

struct FallingCase
{
    // At difficulty 2 or 3 this is a wave floor, which is turned into a stage before the rule
    // applies. {2, 0, 2} means stage 3 and drops dust like {3, 0, 0}. {3, 2, 2} means stage 5 of
    // type 0, whatever StageType says, and drops nothing, unlike {5, 2, 0}.
    int Stage;
    int StageType;
    int Difficulty;
    // The effect that falls: 41 dust, 87 leaves, 0 nothing.
    int Variant;
};

TEST_F(RoomUpdateTest, FallingDustAndLeavesFollowTheStageOneAtMostPerFrame)
{
    // Over 600 frames a roll of 1 in 6 to 1 in 30 surely succeeds; a stage without the rule
    // drops nothing at all. Wave floors 1 to 4 stand for stages 1, 3, 5 and 7 of type 0 and
    // floor 5 for stage 10.
    const FallingCase cases[] = {
        {1, 0, 0, 0},  {1, 2, 0, 87}, {2, 2, 0, 87}, {3, 0, 0, 41}, {3, 2, 0, 41}, {7, 0, 0, 41},
        {7, 2, 0, 41}, {5, 2, 0, 41}, {5, 0, 0, 0},  {2, 0, 2, 41}, {4, 0, 2, 41}, {1, 2, 2, 0},
        {2, 2, 2, 41}, {3, 2, 2, 0},  {5, 0, 2, 0},  {6, 0, 3, 0},
    };
    for (const FallingCase& c : cases)
    {
        m_world.GetGame().GetLevel().SetStage(c.Stage, c.StageType);
        m_world.GetGame().Difficulty = c.Difficulty;
        // Entering stage 1 of type 2 already brings leaves of its own. The mark set at the end of
        // Build leaves them out, so the counts below hold only what the updates dropped.
        Build();
        int dust = 0;
        int leaves = 0;
        bool onePerFrame = true;
        for (int frame = 0; frame < 600; ++frame)
        {
            GetRoom().Update();
            const std::vector<int> fallen = CountNewEach(EntEffect, {41, 87});
            const int newDust = fallen[0];
            const int newLeaves = fallen[1];
            // Dust and leaves share the limit of one a frame, and a single breach keeps this false
            // for the rest of the case.
            onePerFrame = onePerFrame && newDust + newLeaves <= 1;
            dust += newDust;
            leaves += newLeaves;
        }
        const std::string label = "stage " + std::to_string(c.Stage) + "." + std::to_string(c.StageType) +
                                  " difficulty " + std::to_string(c.Difficulty);
        EXPECT_EQ(dust > 0, c.Variant == 41) << label;
        EXPECT_EQ(leaves > 0, c.Variant == 87) << label;
        EXPECT_TRUE(onePerFrame) << label;
    }
}

TEST_F(RoomUpdateTest, TheRoomRemembersTheLast32DeathsOnFreeCells)
{
    Build();
    // Column 4 of row 3, index 49. The rock makes the monster's own cell a blocked one, so the
    // record has to name another position.
    const int rockCell = 4 + 3 * 15;
    ASSERT_TRUE(GetRoom().SpawnGridEntity(rockCell, GridEntityType::Rock, 0, 1, 0));
    Entity* monster = m_world.Spawn(30, 0, GetRoom().GetGridPosition(rockCell));
    ASSERT_NE(monster, nullptr);
    GetRoom().Population().RecordDeath(*monster);
    ASSERT_EQ(GetRoom().Population().GetRecentDeathCount(), 1);
    // A copy, because the forty deaths below push this record out while its sequence number is
    // still needed.
    const RoomDeathRecord first = GetRoom().Population().GetRecentDeath(0);
    EXPECT_EQ(first.Type, 30);
    EXPECT_EQ(GetRoom().GetGridCollisionAtPos(first.Position), GridCollisionClass::None)
        << "a death over a rock is remembered beside it";
    EXPECT_LT((first.Position - monster->Position).Length(), 60.0f);

    // One monster is given each type in turn, so the config needs no entries for them. Seven calls
    // must leave the count at 1.
    for (int type : {19, 28, 35, 62, 89, 216, 239})
    {
        monster->Type = type;
        GetRoom().Population().RecordDeath(*monster);
    }
    EXPECT_EQ(GetRoom().Population().GetRecentDeathCount(), 1) << "parts and leftovers are passed over";

    monster->Type = 30;
    // Together with the first death this makes 41 records, of which 32 stay: index 0 holds
    // sequence first + 9 and index 31 holds first + 40. The sum also shows that the seven deaths
    // passed over used up no sequence numbers.
    for (int death = 0; death < 40; ++death)
        GetRoom().Population().RecordDeath(*monster);
    ASSERT_EQ(GetRoom().Population().GetRecentDeathCount(), 32);
    EXPECT_EQ(GetRoom().Population().GetRecentDeath(31).Sequence - GetRoom().Population().GetRecentDeath(0).Sequence, 31)
        << "the oldest go first";
    EXPECT_EQ(GetRoom().Population().GetRecentDeath(31).Sequence, first.Sequence + 40);
    // With 32 records the last valid index is 31, so this is the first one past the end.
    EXPECT_EQ(GetRoom().Population().GetRecentDeath(32).Type, 0) << "out of range gives an empty record";

    Build();
    EXPECT_EQ(GetRoom().Population().GetRecentDeathCount(), 0) << "every room starts without deaths";
}

TEST_F(RoomUpdateTest, WaterFillsFloodedBackdropsAndSomeDryCaveRooms)
{
    Build();
    Room& room = GetRoom();
    // The argument is a backdrop number: 6 is a flooded kind and 1 a dry one. The result lands in
    // the view's water amount, as 1 or 0.
    room.RollWaterAmount(6);
    EXPECT_EQ(room.View().WaterAmount, 1.0f);
    room.RollWaterAmount(1);
    EXPECT_EQ(room.View().WaterAmount, 0.0f);
    // The cave rooms: one in five decoration seeds floods a room without pits.
    int flooded = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        m_descriptor.DecorationSeed = seed;
        room.RollWaterAmount(12);
        flooded += room.View().WaterAmount == 1.0f ? 1 : 0;
    }
    // One seed in five makes about 40 of the 200. The limits leave room for chance, yet a rate of
    // one in two, about 100, or one in twenty, about 10, would fail.
    EXPECT_GT(flooded, 20);
    EXPECT_LT(flooded, 70);
    // The roll goes by the descriptor's count, so a pit can be claimed here without placing one in
    // the grid.
    m_descriptor.PitsCount = 1;
    // Without the rule for pits, about ten of these fifty seeds would flood the room.
    for (uint32_t seed = 1; seed <= 50; ++seed)
    {
        m_descriptor.DecorationSeed = seed;
        room.RollWaterAmount(12);
        EXPECT_EQ(room.View().WaterAmount, 0.0f) << "a room with pits stays dry";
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
    // Seven rows fall back: five to subtype 0, and subtypes 8 and 11 of variant 10 to subtype 2.
    // The last three must come out unchanged, which shows that the fallback does not touch every
    // subtype.
    const UnlockCase cases[] = {
        {40, 4, 0}, {10, 7, 0}, {20, 5, 0}, {20, 6, 0}, {30, 4, 0},
        {10, 8, 2}, {10, 11, 2}, {10, 1, 1}, {40, 1, 1}, {20, 4, 4},
    };
    for (const UnlockCase& c : cases)
    {
        RoomLayoutEntry entry{EntPickup, static_cast<uint16_t>(c.Variant), static_cast<uint16_t>(c.Subtype), 1.0f};
        // The entry is rewritten in place, so the results are read from the same object.
        GetRoom().Population().ResolveLayoutEntry(entry, 20, 12345);
        EXPECT_EQ(entry.Subtype, c.Expected) << c.Variant << "." << c.Subtype;
        EXPECT_EQ(entry.Variant, c.Variant);
    }
}

// A random card of the layout is drawn from the resolution's stream among the runes only.
TEST_F(RoomUpdateTest, ARandomLayoutCardIsDrawnAmongTheRunes)
{
    std::string pocket = "<pocketitems>";
    // Ids 32 to 41 become runes and the rest of 1 to 54 cards, so a draw among the runes has to
    // end in that range, as the expected 37, 40 and 39 do.
    for (int id = 1; id <= 54; ++id)
        pocket += (id >= 32 && id <= 41 ? "<rune id=\"" : "<card id=\"") + std::to_string(id) + "\" />";
    pocket += "</pocketitems>";
    ItemConfig items;
    items.ReadPocketItems("pocketitems.xml", pocket.data(), pocket.size(), false);
    m_world.GetGame().GetItemPool().SetConfig(&items);
    Build();
    struct Case
    {
        uint32_t Seed;
        int Rune;
    };
    // Each expected id follows from its seed, so an added or reordered draw ahead of this one may
    // change it.
    for (const Case& c : {Case{12345, 37}, Case{777, 40}, Case{31, 39}})
    {
        // Entry 301 with subtype 0 asks for a random card. It resolves to pickup variant 300, with
        // the drawn id as its subtype.
        RoomLayoutEntry entry{EntPickup, 301, 0, 1.0f};
        GetRoom().Population().ResolveLayoutEntry(entry, 20, c.Seed);
        EXPECT_EQ(entry.Variant, 300) << c.Seed;
        EXPECT_EQ(entry.Subtype, c.Rune) << c.Seed;
    }
    // The config is a local that was passed by address, so the pool has to let go of it before the
    // test returns.
    m_world.GetGame().GetItemPool().SetConfig(nullptr);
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
    // Thirteen columns in rows 0, 2, 4 and 6 make 52 rocks, with an empty row between each two.
    for (int x = 0; x < 13; ++x)
    {
        for (int y = 0; y < 7; y += 2)
        {
            RoomLayoutSpawn spawn;
            spawn.X = static_cast<int16_t>(x);
            spawn.Y = static_cast<int16_t>(y);
            // Type 1000 in a layout entry places a rock, whereas the same number passed to Spawn
            // makes an effect.
            spawn.AddEntry({1000, 0, 0, 1.0f});
            m_layout.Spawns.push_back(spawn);
        }
    }
    // The layout keeps its spawn count apart from the vector, so the two have to be brought into
    // step by hand.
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
        // A new descriptor makes each case a first visit, free of pits and other state from the
        // case before. The seed is the same each time, so only the stage and the room type differ
        // between cases.
        m_descriptor = RoomDescriptor();
        m_descriptor.SpawnSeed = 99;
        Build(c.RoomType);
        int changed = 0;
        int rocks = 0;
        for (const RoomLayoutSpawn& spawn : m_layout.Spawns)
        {
            // Layout positions leave out the wall ring, so the spawn at 0, 0 lies in grid column 1
            // of row 1, index 16.
            const int index = GetRoom().GetGridIndexAt(spawn.X + 1, spawn.Y + 1);
            const GridEntity* grid = GetRoom().GetGridEntity(index);
            // The other rock kinds count as rocks too, so a rock that came out as one of them is
            // not mistaken for a lost one.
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
            // A hazard that is an entity cannot be found by grid kind, so the room's entity list
            // is searched for its type.
            for (Entity* entity : m_world.List().GetRoomList())
                changed += entity->Type == c.Kind ? 1 : 0;
        }
        const std::string label = "stage " + std::to_string(c.Stage) + "." + std::to_string(c.StageType);
        EXPECT_GT(rocks, 30) << label << ": most rocks stay";
        if (c.Kind == 0)
        {
            // Cases of kind 0 are the controls, one with a plain stage type and one with a
            // treasure room: all 52 rocks must remain.
            EXPECT_EQ(rocks, static_cast<int>(m_layout.Spawns.size())) << label;
        }
        else
        {
            EXPECT_GT(changed, 0) << label;
        }
        if (c.Kind == static_cast<int>(GridEntityType::Pit))
        {
            // Pits made from rocks must be entered in the descriptor's count, the same count that
            // keeps a room dry in the water roll.
            EXPECT_EQ(m_descriptor.PitsCount, changed) << label;
        }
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
    // The pending run requests are carried out before the score sheet is read, here and after the
    // second entry. The second time the figure must still be 1.
    m_world.GetGame().CarryOutRunRequests();
    EXPECT_EQ(m_world.GetGame().GetScoreSheet().RoomsExplored[ROOM_DICE], 1);
    GetRoom().SaveState();
    Build(ROOM_DICE);
    EXPECT_EQ(CountAll(EntEffect, 33), motes) << "the motes come back from the save, no new ones";
    EXPECT_EQ(CountAll(EntEffect, 76), 1) << "the dice floor is kept, not made again";
    m_world.GetGame().CarryOutRunRequests();
    EXPECT_EQ(m_world.GetGame().GetScoreSheet().RoomsExplored[ROOM_DICE], 1);

    // The leaves of the alternate first floors fall at every entry.
    m_world.GetGame().GetLevel().SetStage(1, 2);
    Build(ROOM_DICE);
    // This is the third entry with one and the same descriptor, so these leaves are not tied to
    // the first visit as the motes are.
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

TEST_F(RoomUpdateTest, ARoomWithoutAPlayerReportsNoBrokenRule)
{
    Build();
    // Capturing begins after Build, so only what the five updates write is searched.
    CapturedLog log;
    for (int frame = 0; frame < 5; ++frame)
        GetRoom().Update();
    EXPECT_FALSE(log.Contains("must always have at least one player")) << log.Text();
}

TEST_F(RoomUpdateTest, TheAnimatedBackdropsTickOnceAFrameAndTheTiledOneKeepsItsIdleGoing)
{
    Build();
    Level& level = m_world.GetGame().GetLevel();
    // Backdrop 26 is the tiled one, whose Idle loop is kept going by the room's update. Backdrop
    // 18 further down plays Idle1 and must only be ticked.
    GetRoom().View().SetBackdropType(26, level);
    Backdrop* backdrop = GetRoom().View().GetPaintedBackdrop();
    ASSERT_NE(backdrop, nullptr);
    ANM2& tiled = backdrop->GetSprite();
    ASSERT_TRUE(tiled.Loaded);
    EXPECT_FALSE(tiled.IsPlaying("Idle")) << "a loaded sprite plays nothing yet";
    GetRoom().Update();
    EXPECT_TRUE(tiled.IsPlaying("Idle"));
    // The update that starts the loop leaves it at frame 0 and each later one adds 1, hence 3
    // after three more.
    EXPECT_EQ(tiled.GetFrame(), 0);
    for (int frame = 0; frame < 3; ++frame)
        GetRoom().Update();
    EXPECT_EQ(tiled.GetFrame(), 3) << "one tick per update, not restarted";
    tiled.Stop();
    GetRoom().Update();
    EXPECT_TRUE(tiled.IsPlaying("Idle")) << "a stopped loop starts again";
    EXPECT_EQ(tiled.GetFrame(), 0);

    GetRoom().View().SetBackdropType(18, level);
    // The same backdrop object is asked again after the change of type, so its pointer has to stay
    // valid across SetBackdropType.
    ANM2& boss = backdrop->GetSprite();
    ASSERT_TRUE(boss.IsPlaying("Idle1"));
    // Only the difference matters: two updates must add exactly two frames, wherever the animation
    // stood.
    const int32_t start = boss.GetFrame();
    GetRoom().Update();
    GetRoom().Update();
    EXPECT_TRUE(boss.IsPlaying("Idle1")) << "only the tiled floor is held on Idle";
    EXPECT_EQ(boss.GetFrame(), start + 2);
}

// Pressing the plate turns variant 1 into 0 and variant 3 into 2 and starts both fires again,
// while the fire of variant 0 keeps its kind and its state.
TEST_F(RoomUpdateTest, PressedPlatesRelightTheFiresTheyKeptAsTheirPlainKinds)
{
    Build();
    const int plate = 2 + 2 * 15;
    ASSERT_TRUE(GetRoom().SpawnGridEntity(plate, GridEntityType::PressurePlate, 0, 1, 0));
    Entity_NPC* fires[3] = {};
    const int variants[3] = {1, 3, 0};
    for (int i = 0; i < 3; ++i)
    {
        fires[i] = Spawn<Entity_NPC>(33, variants[i], Vector2(200.0f + 80.0f * static_cast<float>(i), 300.0f));
        ASSERT_NE(fires[i], nullptr);
    }
    GetRoom().Update();
    // All three fires get the same state, so afterwards 8 marks those that were started again and
    // 3 the one left alone.
    for (Entity_NPC* fire : fires)
        fire->State = 3;
    GetRoom().GetGridEntity(plate)->SetState(1);
    GetRoom().Update();
    // Confirms that the room noticed the press; without that the fire checks below would say
    // nothing about relighting.
    ASSERT_TRUE(m_descriptor.GetPressurePlatesTriggered());
    EXPECT_EQ(fires[0]->Variant, 0);
    EXPECT_EQ(fires[1]->Variant, 2);
    EXPECT_EQ(fires[2]->Variant, 0);
    EXPECT_EQ(fires[0]->State, 8) << "started again from its first state, so burning";
    EXPECT_EQ(fires[1]->State, 8);
    EXPECT_EQ(fires[2]->State, 3) << "a plain fire is left as it is";
}

// The exits a clear tries, the award and the wave wave record, by difficulty and room type.
struct ClearCase
{
    int Difficulty;
    int RoomType;
    bool NoReward;
    int ExitTries;
    int Awards;
    int WavesCleared;
};

TEST_F(RoomUpdateTest, TheOnceOnlyClearTriesTheExitsRewardsAndRecordsTheWaveWave)
{
    // NoReward takes away the award alone; the exit tries and the recorded wave stay as they are.
    // Difficulties 2 and 3 make one exit try where difficulty 0 makes five, and they record the
    // current wave, 4, in an ordinary room but not in a shop.
    const ClearCase cases[] = {
        {0, ROOM_DEFAULT, false, 5, 1, 0}, {0, ROOM_DEFAULT, true, 5, 0, 0}, {2, ROOM_DEFAULT, false, 1, 1, 4},
        {3, ROOM_DEFAULT, true, 1, 0, 4},  {2, ROOM_SHOP, false, 1, 1, 0},   {0, ROOM_BOSS, false, 5, 1, 0},
    };
    Level& level = m_world.GetGame().GetLevel();
    for (const ClearCase& c : cases)
    {
        const std::string label = "difficulty " + std::to_string(c.Difficulty) + " type " +
                                  std::to_string(c.RoomType) + (c.NoReward ? " without reward" : "");
        m_world.GetGame().Difficulty = c.Difficulty;
        level.SetWaveModeWave(4);
        level.SetWaveWavesCleared(0);
        m_descriptor = RoomDescriptor();
        // The new descriptor has lost the door set given by the fixture's constructor, so it is
        // put back before entry.
        m_descriptor.AllowedDoors = 0x0F;
        Build(c.RoomType);
        // Marked as not clear after entry, so that the updates find a room without enemies and
        // carry out the clear that is measured here.
        m_descriptor.SetClear(false);
        m_descriptor.SetNoReward(c.NoReward);
        // Earlier cases may have raised these counters already, so the checks use the difference.
        const int tries = GetRoom().GetExitDoorTryCount();
        const int awards = GetRoom().ClearAward().GetClearAwardCount();
        // The extra updates give a second clear the chance to show up, which the check for a clear
        // count of 1 would catch.
        for (int frame = 0; frame < 3; ++frame)
            GetRoom().Update();
        EXPECT_TRUE(m_descriptor.IsClear()) << label;
        EXPECT_EQ(GetRoom().GetExitDoorTryCount() - tries, c.ExitTries) << label;
        EXPECT_EQ(GetRoom().ClearAward().GetClearAwardCount() - awards, c.Awards) << label;
        EXPECT_EQ(level.GetWaveWavesCleared(), c.WavesCleared) << label;
        EXPECT_EQ(m_descriptor.ClearCount, 1) << label << ": once only";
    }
}

TEST_F(RoomUpdateTest, TheClearSoundPlaysAtTheFirstClearOnlyRewardOrNot)
{
    // Sound 36 with a sample the test never plays: its entry shows when it last started.
    TempDir dir;
    dir.WriteFile("s.wav", "not read");
    dir.WriteFile("sounds.xml", "<sounds root=\"" + dir.Path() +
                                    "\"><sound id=\"36\"><sample path=\"s.wav\" /></sound></sounds>\n");
    Manager manager;
    // The global has to point at this local manager while the room plays sounds, and it is set
    // back to null at the end, before the manager goes out of scope.
    g_Manager = &manager;
    SFXManager& sounds = manager.GetSFXManager();
    ASSERT_TRUE(sounds.LoadXml((dir.Path() + "/sounds.xml").c_str(), false));
    int soundFrame = 100;
    sounds.SetFrameCounter(&soundFrame);

    // Without a reward no award is given, so the sound that follows must come from the clear
    // itself.
    m_descriptor.SetNoReward(true);
    Build();
    m_descriptor.SetClear(false);
    GetRoom().Update();
    // The counter counts two per logic frame: frame 50, and two frames of delay.
    EXPECT_EQ(sounds.GetEntry(36)->nextPlayFrame, 52) << "played at the clear";
    EXPECT_EQ(sounds.GetEntry(36)->volume, 1.0f);
    EXPECT_EQ(GetRoom().ClearAward().GetClearAwardCount(), 0);

    // The room is saved and entered again with its descriptor already clear, so no first clear is
    // left to make a sound.
    GetRoom().SaveState();
    Build();
    // As the floor does on entry, each door learns which rooms it joins.
    for (int slot = 0; slot < 4; ++slot)
        GetRoom().GetDoor(slot)->SetRoomTypes(ROOM_DEFAULT, ROOM_DEFAULT);
    for (int frame = 0; frame < 5; ++frame)
    {
        // The counter has to move on, or a repeated sound could give the same figure. One started
        // in the first pass would be due at 110 / 2 + 2 = 57 instead of 52.
        soundFrame += 10;
        GetRoom().Update();
    }
    EXPECT_TRUE(DoorsOpen()) << "a cleared room opens at once";
    EXPECT_EQ(sounds.GetEntry(36)->nextPlayFrame, 52) << "no second sound";
    EXPECT_EQ(m_descriptor.ClearCount, 1);
    g_Manager = nullptr;
}

struct MazeCase
{
    int Challenge;
    int Stage;
    bool Labyrinth;
    bool LastBossRoom;
    bool Connects;
};

TEST_F(RoomUpdateTest, TheMazeChallengesLastBossRoomOpensEveryDoorItHasAtItsClear)
{
    // Two rooms side by side: the boss room on the left, an ordinary one to its right.
    RoomConfig::Room neighbour = m_layout;
    Level& level = m_world.GetGame().GetLevel();
    // The two rooms stand at columns 6 and 7 of row 3 on the floor grid. With 13 columns to a row
    // those are indexes 6 + 3 * 13 = 45 and 46, the numbers used below.
    for (int x : {6, 7})
    {
        LevelGenerator::Room room;
        room.X = x;
        room.Y = 3;
        ASSERT_TRUE(level.PlaceRoom(room, x == 6 ? &m_layout : &neighbour, 3u + static_cast<uint32_t>(x)));
    }
    RoomDescriptor& boss = level.GetRoomByIdx(45);
    // A door is made only for challenge 31 in the last boss room, on stage 6 without the labyrinth
    // curse or on stage 5 with it. Each of the four rows that expect none breaks a single part of
    // that rule.
    const MazeCase cases[] = {
        {31, 6, false, true, true},  {31, 5, true, true, true},    {31, 6, true, true, false},
        {0, 6, false, true, false},  {31, 6, false, false, false}, {31, 5, false, true, false},
    };
    for (const MazeCase& c : cases)
    {
        const std::string label = "challenge " + std::to_string(c.Challenge) + " stage " + std::to_string(c.Stage) +
                                  (c.Labyrinth ? " labyrinth" : "") + (c.LastBossRoom ? "" : " not the last boss");
        m_world.GetGame().Challenge = c.Challenge;
        level.SetStage(c.Stage, 0);
        level.SetCurses(c.Labyrinth ? Level::kCurseLabyrinth : 0);
        // This descriptor lives in the level and is shared by all the cases, so what the previous
        // clear left in it has to be wiped first.
        boss.Flags = 0;
        boss.ListIndex = 0;
        // Bits 0 and 2 put slots 0 and 2 in the door set. Slot 0 leads to index 44, where no room
        // was placed, and slot 2 to 46, the neighbour.
        boss.AllowedDoors = 0x05;
        boss.DoorTargetGridIndex = {44, -1, 46, -1, -1, -1, -1, -1};
        // The boss room has list index 0, so 1 names some other room as the last boss room.
        level.SetLastBossRoomListIndex(c.LastBossRoom ? 0 : 1);
        m_layout.Type = ROOM_BOSS;
        // Init is called directly, because Build would enter with the fixture's own descriptor
        // instead of the one in the level.
        ASSERT_TRUE(GetRoom().Init(&m_layout, &boss));
        // The door made at entry is taken out, so one found in this slot after the clear must have
        // been made by the clear.
        GetRoom().RemoveDoor(2);
        boss.SetClear(false);
        for (int frame = 0; frame < 3; ++frame)
            GetRoom().Update();
        ASSERT_TRUE(boss.IsClear()) << label;
        const GridEntity_Door* door = GetRoom().GetDoor(2);
        EXPECT_EQ(door != nullptr, c.Connects) << label;
        if (door == nullptr)
            continue;
        EXPECT_EQ(door->TargetRoomIndex, 46) << label;
        EXPECT_EQ(door->Slot, 2) << label;
        EXPECT_EQ(door->CurrentRoomType, ROOM_BOSS) << label;
        EXPECT_EQ(door->TargetRoomType, ROOM_DEFAULT) << label;
        ASSERT_NE(GetRoom().GetDoor(0), nullptr);
        EXPECT_EQ(GetRoom().GetDoor(0)->TargetRoomIndex, -1) << label << ": no room stands behind slot 0";
        EXPECT_EQ(GetRoom().GetDoor(1), nullptr) << label << ": slot 1 is not in the door set";
    }
}

struct BlastCase
{
    bool LevelFlag;
    bool SecondVisit;
    bool Paused;
    int Blasts;
};

TEST_F(RoomUpdateTest, TheFloorBlastGoesOffOnTheFirstFrameOfAFirstVisitOnly)
{
    // Only the first row sets off a blast. Each of the others changes one condition: the level
    // flag, the first visit, or the game not being held.
    const BlastCase cases[] = {
        {true, false, false, 1},
        {false, false, false, 0},
        {true, true, false, 0},
        {true, false, true, 0},
    };
    Level& level = m_world.GetGame().GetLevel();
    for (const BlastCase& c : cases)
    {
        level.SetStateFlag(14, c.LevelFlag);
        m_descriptor = RoomDescriptor();
        m_descriptor.VisitedCount = c.SecondVisit ? 1 : 0;
        // Set before Build, so that entry falls on frame 100 and 101 is the first frame of the
        // visit. The loop goes on to 104, where a second blast would raise the count.
        m_world.GetGame().SetFrameCount(100);
        Build();
        m_world.GetGame().SetFrameHold(c.Paused ? 5 : 0);
        const int before = GetRoom().GetFloorBlastCount();
        for (int frame = 101; frame <= 104; ++frame)
        {
            m_world.GetGame().SetFrameCount(frame);
            GetRoom().Update();
        }
        EXPECT_EQ(GetRoom().GetFloorBlastCount() - before, c.Blasts)
            << c.LevelFlag << c.SecondVisit << c.Paused;
    }
    m_world.GetGame().SetFrameHold(0);
    level.SetStateFlag(14, false);
}

// A one-screen room of the type with its four doors, in a run with one player.
class RoomUpdatePlayTest : public ::testing::Test
{
protected:
    // Enters with the descriptor that belongs to the world, so its flags last from one call to the
    // next. The variant is a parameter because the wave boss tests need both 0 and 1.
    void Build(int type, int variant)
    {
        m_layout.Type = type;
        m_layout.Variant = variant;
        m_layout.Shape = 1;
        m_layout.Width = 13;
        m_layout.Height = 7;
        m_layout.Weight = 1.0f;
        m_layout.InitialWeight = 1.0f;
        m_world.Descriptor.Data = &m_layout;
        m_world.Descriptor.AllowedDoors = 0x0F;
        ASSERT_TRUE(m_world.GetRoom().Init(&m_layout, &m_world.Descriptor));
        // As the floor does on entry, each door learns which rooms it joins.
        for (int slot = 0; slot < 4; ++slot)
            m_world.GetRoom().GetDoor(slot)->SetRoomTypes(type, ROOM_DEFAULT);
    }

    // Goes by type alone, whatever the variant, and leaves out the dead.
    int Count(int type)
    {
        int count = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            count += entity->Type == type && !entity->IsDead() ? 1 : 0;
        return count;
    }

    PlayWorld m_world;
    RoomConfig::Room m_layout;
};

TEST_F(RoomUpdatePlayTest, WalkingUpIntoTheLastWaveBossRoomWakesItsBossOnceAndShutsTheRoom)
{
    m_world.GetGame().Difficulty = 2;
    Level& level = m_world.GetLevel();
    level.SetStage(7, 0);
    Build(ROOM_BOSS, 0);
    Room& room = m_world.GetRoom();
    // Positions grow downwards, so walking up means going from 330 to 300. The line that wakes the
    // boss lies between the two.
    m_world.Player.Position = Vector2(320, 330);
    room.Update();
    EXPECT_FALSE(level.GetStateFlag(12)) << "not yet above the line";
    // The room has to be clear and open at this point, or finding it shut further down would prove
    // nothing.
    ASSERT_TRUE(m_world.Descriptor.IsClear());
    ASSERT_TRUE(room.GetDoor(0)->IsOpen());

    m_world.Descriptor.SetFlag(RoomDescriptor::kFlagCoin, true);
    m_world.Player.Position = Vector2(320, 300);
    room.Update();
    EXPECT_TRUE(level.GetStateFlag(12));
    EXPECT_FALSE(m_world.Descriptor.HasFlag(RoomDescriptor::kFlagCoin)) << "the other boss music is off";
    EXPECT_FALSE(m_world.Descriptor.IsClear());
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(room.GetDoor(slot)->IsOpen()) << slot;
    ASSERT_EQ(Count(20), 1);
    for (Entity* entity : room.GetEntities()->GetRoomList())
    {
        if (entity->Type != 20)
            continue;
        EXPECT_FALSE(entity->HasEntityFlags(EntityFlag::Appearing)) << "it wakes at once";
        EXPECT_EQ(entity->SubType, -1);
    }
    // The player still stands above the line, yet with flag 12 already set a further update must
    // not bring another boss.
    room.Update();
    EXPECT_EQ(Count(20), 1) << "once per floor";
}

struct WaveFinalCase
{
    int Difficulty;
    int Stage;
    int RoomType;
    int Variant;
};

TEST_F(RoomUpdatePlayTest, TheWaveBossWakesOnlyInTheLastWaveFloorsFirstBossLayout)
{
    // Each row misses one condition: in order, the difficulty, the stage, the room type and the
    // layout variant.
    const WaveFinalCase cases[] = {
        {0, 7, ROOM_BOSS, 0}, {2, 6, ROOM_BOSS, 0}, {2, 7, ROOM_DEFAULT, 0}, {3, 7, ROOM_BOSS, 1}};
    for (const WaveFinalCase& c : cases)
    {
        m_world.GetGame().Difficulty = c.Difficulty;
        m_world.GetLevel().SetStage(c.Stage, 0);
        Build(c.RoomType, c.Variant);
        // At 200 the player is far above the line, which was crossed at 300 in the test before, so
        // the position cannot be what keeps the boss asleep.
        m_world.Player.Position = Vector2(320, 200);
        m_world.GetRoom().Update();
        EXPECT_FALSE(m_world.GetLevel().GetStateFlag(12)) << c.Difficulty << " " << c.Stage << " " << c.RoomType;
        EXPECT_EQ(Count(20), 0);
    }
}

TEST_F(RoomUpdatePlayTest, TheFloodRaisesTheWaterATenthAFrameUpToFull)
{
    Build(ROOM_DEFAULT, 0);
    Room& room = m_world.GetRoom();
    const int pitCell = 3 + 2 * 15;
    ASSERT_TRUE(room.SpawnGridEntity(pitCell, GridEntityType::Pit, 0, 1, 0));
    // The sprite's file name tells a plain pit from a water pit. It must start out plain, or the
    // change looked for later would show nothing.
    ASSERT_EQ(room.GetGridEntity(pitCell)->GetSprite().GetFilename().find("water"), std::string::npos);
    // The room has water from here on; its pits are drawn so once the flood is nearly full.
    m_world.Descriptor.SetHasWater(true);
    room.View().WaterAmount = 0.0f;
    room.Update();
    EXPECT_EQ(room.View().WaterAmount, 0.0f) << "no flood, no rise";
    // This effect on the player is what makes the water rise; the update before it left the amount
    // at 0.
    m_world.Player.GetEffects().AddCollectibleEffect(291);
    // Eight steps of a tenth bring the water to about 0.8, where the pits still have their plain
    // sprite. The ninth step takes it to 0.9 and changes them.
    for (int frame = 0; frame < 8; ++frame)
        room.Update();
    EXPECT_EQ(room.GetGridEntity(pitCell)->GetSprite().GetFilename().find("water"), std::string::npos);
    room.Update();
    // Tenths add up inexactly in floating point, hence the tolerance.
    EXPECT_NEAR(room.View().WaterAmount, 0.9f, 1e-4f);
    EXPECT_NE(room.GetGridEntity(pitCell)->GetSprite().GetFilename().find("water"), std::string::npos)
        << "the ninth frame turns the pits to water";
    // Three more steps from 0.9 would reach 1.2, so the exact 1.0 below shows that the rise is
    // capped.
    for (int frame = 0; frame < 3; ++frame)
        room.Update();
    EXPECT_EQ(room.View().WaterAmount, 1.0f);
}

} // namespace
