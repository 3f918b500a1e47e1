#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "PlayWorld.h"
#include "core/RoomType.h"
#include "entity/Entity.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "room/Room.h"
#include "room/RoomLayout.h"

namespace {

constexpr int32_t kBossSlot = 20;

// A boss room of four door slots, one of them joined to the floor, on a floor seeded by hand:
// the room is the floor's last boss room unless a test says otherwise.
class RoomSpecialDoorsTest : public ::testing::Test
{
protected:
    RoomSpecialDoorsTest()
    {
        SeedRandom(11);
        m_deal.Type = ROOM_DEVIL;
        m_deal.Shape = 1;
        m_deal.Doors = 0x0F;
        m_layout.Type = ROOM_BOSS;
        m_layout.Shape = 1;
        m_layout.Width = 13;
        m_layout.Height = 7;
        m_layout.Doors = 0x0F;
        m_layout.Name = "boss";
        m_world.GetGame().Difficulty = 0;
    }

    Level& GetLevel() { return m_world.GetLevel(); }
    Room& GetRoom() { return m_world.GetRoom(); }
    Game& GetGame() { return m_world.GetGame(); }

    void Enter(int32_t stage, uint32_t allowedDoors = 0x01, bool lastBoss = true, uint32_t floorSeed = 777)
    {
        Level& level = GetLevel();
        level.SeedFloor(floorSeed);
        level.SetStage(stage);
        RoomDescriptor* record = level.GetRoomInSlot(kBossSlot);
        record->Data = &m_layout;
        record->ListIndex = kBossSlot;
        record->AllowedDoors = allowedDoors;
        record->DecorationSeed = 4242;
        record->SpawnSeed = 99;
        level.SetLastBossRoomListIndex(lastBoss ? kBossSlot : kBossSlot + 1);
        ASSERT_TRUE(GetRoom().Init(&m_layout, record));
        // Red hearts lost in the room and on the floor: the deal chance starts at its base.
        GetRoom().SetRedHeartDamage();
        level.SetStateFlag(2, true);
    }

    struct Door
    {
        int Slot;
        int32_t Target;
        int32_t TargetType;
        bool Open;
    };
    // Every door of the room in a slot the floor did not join.
    std::vector<Door> SpecialDoors()
    {
        const uint32_t joined = GetLevel().GetRoomInSlot(kBossSlot)->AllowedDoors;
        std::vector<Door> doors;
        for (int slot = 0; slot < 8; ++slot)
        {
            const GridEntity_Door* door = GetRoom().GetDoor(slot);
            if (door != nullptr && (joined & (1u << slot)) == 0)
                doors.push_back({slot, door->TargetRoomIndex, door->TargetRoomType, door->IsOpen()});
        }
        return doors;
    }

    void Give(int32_t collectible) { ++m_world.Player.Inventory.CollectibleNum[collectible]; }
    void TakeAll()
    {
        for (int32_t id : {51, 260, 215, 498, 499, 550})
            m_world.Player.Inventory.CollectibleNum[id] = 0;
    }

    void Unlock(int32_t achievement) { m_world.GetManager().GetPersistentGameData().UnlockAchievement(achievement); }

    // The devil room behind the door, laid out before the door asks for it.
    void LayDealRoom() { GetLevel().GetRoomByIdx(-1).Data = &m_deal; }

    PlayWorld m_world;
    RoomLayout m_layout;
    RoomLayout m_deal;
};

// The chance from its base of 0.01 (red hearts lost in room and floor) through every factor.
TEST_F(RoomSpecialDoorsTest, TheDealChanceAddsItsFactorsInOrder)
{
    struct Case
    {
        const char* Label;
        std::vector<int32_t> Items;
        bool RoomUnhurt, FloorUnhurt, Flag0, Flag6;
        int32_t LastDealStage;
        float Chance;
    };
    const Case cases[] = {
        {"base", {}, false, false, false, false, 0, 0.01f},
        {"deal item", {51}, false, false, false, false, 0, 0.11f},
        {"deal item and bonus", {51, 260}, false, false, false, false, 0, 0.26f},
        {"two copies", {51, 51}, false, false, false, false, 0, 0.16f},
        {"floor flag 0", {}, false, false, true, false, 0, 0.36f},
        {"floor flag 6", {}, false, false, false, true, 0, 0.11f},
        {"room unhurt", {}, true, false, false, false, 0, 0.36f},
        {"floor unhurt", {}, false, true, false, false, 0, 1.0f},
        {"deal item, nothing lost", {51}, true, true, false, false, 0, 1.45f},
        {"deal last floor", {51}, true, true, false, false, 4, 0.3625f},
        {"deal this floor", {51}, true, true, false, false, 5, 0.3625f},
        {"deal two floors back", {51}, true, true, false, false, 3, 0.725f},
        {"deal three floors back", {51}, true, true, false, false, 2, 1.45f},
        {"deal on a deeper floor", {51}, true, true, false, false, 6, 1.45f},
        {"certain deal", {215}, false, false, false, false, 0, 66.6f},
        {"always a deal", {499}, false, false, false, false, 0, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Label);
        Enter(5);
        TakeAll();
        for (int32_t item : c.Items)
            Give(item);
        if (!c.RoomUnhurt)
            GetRoom().SetRedHeartDamage();
        else
            GetRoom().Init(&m_layout, GetLevel().GetRoomInSlot(kBossSlot));
        GetLevel().SetStateFlag(2, !c.FloorUnhurt);
        GetLevel().SetStateFlag(0, c.Flag0);
        GetLevel().SetStateFlag(6, c.Flag6);
        GetGame().SetLastDevilRoomStage(c.LastDealStage);
        EXPECT_NEAR(GetRoom().GetDevilRoomChance(), c.Chance, 1e-5f);
    }
}

// In the wave modes the deal waits for the eleventh wave (the twelfth in wave-hard); a
// disabled devil room has no chance.
TEST_F(RoomSpecialDoorsTest, WaveModesAndADisabledRoomOverrideTheChance)
{
    struct Case
    {
        int32_t Difficulty, Wave;
        bool Disabled;
        float Chance;
    };
    const Case cases[] = {{2, 10, false, 0.0f}, {2, 11, false, 1.0f}, {3, 11, false, 0.0f},
                          {3, 12, false, 1.0f}, {0, 0, true, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.Difficulty << " wave " << c.Wave);
        Enter(5);
        GetLevel().SetStateFlag(2, false);
        if (c.Disabled)
            GetLevel().DisableDevilRoom();
        GetGame().Difficulty = c.Difficulty;
        GetLevel().SetWaveModeWave(c.Wave);
        EXPECT_FLOAT_EQ(GetRoom().GetDevilRoomChance(), c.Chance);
    }
}

// A chance of 1 opens a door whatever the roll; the base chance against the floor's roll fails
// and shuts the devil room for the floor; a room that is not the last boss room rolls nothing.
TEST_F(RoomSpecialDoorsTest, TheDealDoorFollowsItsRoll)
{
    Enter(5);
    Give(499);
    LayDealRoom();
    ASSERT_TRUE(GetRoom().TrySpawnDevilRoomDoor(false));
    const std::vector<Door> doors = SpecialDoors();
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0].Slot, 1) << "the slot the decoration seed gives";
    EXPECT_EQ(doors[0].Target, -1);
    EXPECT_EQ(doors[0].TargetType, ROOM_DEVIL);
    EXPECT_TRUE(GetGame().GetStateFlag(5));
    EXPECT_TRUE(doors[0].Open);
    EXPECT_EQ(GetGame().GetLastDevilRoomStage(), 5);
    EXPECT_FALSE(GetLevel().IsDevilRoomDisabled());

    // The base chance of 0.01 against the floor's roll: below it the door opens, above it the
    // devil room is shut for the floor.
    for (const uint32_t floorSeed : {777u, 0x9E3779B9u})
    {
        TakeAll();
        Enter(5, 0x01, true, floorSeed);
        LayDealRoom();
        RNG copy = GetLevel().GetDevilAngelRoomRNG();
        const float roll = copy.RandomFloat();
        SCOPED_TRACE(testing::Message() << "roll " << roll);
        const bool opens = roll < 0.01f;
        EXPECT_EQ(floorSeed == 777u, opens) << "the seeds give a roll on either side";
        EXPECT_EQ(GetRoom().TrySpawnDevilRoomDoor(false), opens);
        EXPECT_EQ(GetLevel().IsDevilRoomDisabled(), !opens);
        EXPECT_EQ(SpecialDoors().size(), opens ? 1u : 0u);
    }

    Give(499);
    Enter(5, 0x01, false);
    const uint32_t before = GetLevel().GetDevilAngelRoomRNG().GetSeed();
    EXPECT_FALSE(GetRoom().TrySpawnDevilRoomDoor(false));
    EXPECT_FALSE(GetLevel().IsDevilRoomDisabled());
    EXPECT_EQ(GetLevel().GetDevilAngelRoomRNG().GetSeed(), before) << "no roll";
}

// The twin-doors item opens a devil and an angel door while the deal room is still empty; once
// the deal room is laid out the door is a single one.
TEST_F(RoomSpecialDoorsTest, TwinDealDoorsOpenOnlyBeforeTheDealRoomIsLaidOut)
{
    Enter(5);
    Give(499);
    Give(498);
    ASSERT_TRUE(GetRoom().TrySpawnDevilRoomDoor(false));
    std::vector<Door> doors = SpecialDoors();
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[0].Slot, 1);
    EXPECT_EQ(doors[0].TargetType, ROOM_ANGEL);
    EXPECT_EQ(doors[1].Slot, 3);
    EXPECT_EQ(doors[1].TargetType, ROOM_DEVIL);
    EXPECT_EQ(doors[0].Target, -1);
    EXPECT_EQ(doors[1].Target, -1);

    Enter(5);
    LayDealRoom();
    ASSERT_TRUE(GetRoom().TrySpawnDevilRoomDoor(false));
    EXPECT_EQ(SpecialDoors().size(), 1u);
}

// The boss-rush door wants the sixth floor's last boss beaten within par; at par it opens,
// one frame over only with the start room's prize or when time is ignored; never twice.
TEST_F(RoomSpecialDoorsTest, TheBossRushDoorKeepsToItsParTime)
{
    struct Case
    {
        int32_t Stage, ParTime;
        bool Prize, IgnoreTime, Made;
    };
    const Case cases[] = {
        {6, 0, false, false, true},  {6, -1, false, false, false}, {6, -1, true, false, true},
        {6, -1, false, true, true},  {5, 0, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.Stage << " par " << c.ParTime << " prize " << c.Prize);
        TakeAll();
        if (c.Prize)
            Give(550);
        Enter(c.Stage);
        GetGame().BossRushParTime = c.ParTime;
        EXPECT_EQ(GetRoom().TrySpawnBossRushDoor(c.IgnoreTime), c.Made);
        const std::vector<Door> doors = SpecialDoors();
        ASSERT_EQ(doors.size(), c.Made ? 1u : 0u);
        if (!c.Made)
            continue;
        EXPECT_EQ(doors[0].Target, -5);
        EXPECT_EQ(doors[0].TargetType, ROOM_BOSSRUSH);
        EXPECT_TRUE(GetGame().GetStateFlag(38));
        EXPECT_FALSE(GetRoom().TrySpawnBossRushDoor(true)) << "a second door";
    }
}

// The eighth floor's door needs its achievement and a frame count at most its par time.
TEST_F(RoomSpecialDoorsTest, ThePaleFleshDoorKeepsToItsParTime)
{
    Enter(8);
    GetGame().StageNineParTime = 100;
    GetGame().SetFrameCount(100);
    EXPECT_FALSE(GetRoom().TrySpawnPaleFleshDoor(false, false)) << "locked";
    Unlock(234);
    GetGame().SetFrameCount(101);
    EXPECT_FALSE(GetRoom().TrySpawnPaleFleshDoor(false, false));
    GetGame().SetFrameCount(100);
    ASSERT_TRUE(GetRoom().TrySpawnPaleFleshDoor(false, false));
    const std::vector<Door> doors = SpecialDoors();
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0].Target, -8);
    EXPECT_TRUE(GetGame().GetStateFlag(39));
    EXPECT_FALSE(GetRoom().TrySpawnPaleFleshDoor(false, true));
}

// The eleventh floor's start room gets a shut door in slot 1; a second try finds it taken.
TEST_F(RoomSpecialDoorsTest, TheHiddenFloorDoorTakesSlotOneOnce)
{
    Unlock(155);
    Enter(11, 0x01);
    GetLevel().SetCurrentRoomIndex(GetLevel().GetStartingRoomIndex());
    CapturedLog log;
    ASSERT_TRUE(GetRoom().TrySpawnHiddenFloorDoor());
    const GridEntity_Door* door = GetRoom().GetDoor(1);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->TargetRoomIndex, -7);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_FALSE(GetRoom().TrySpawnHiddenFloorDoor());
    EXPECT_TRUE(log.Contains("[warn] no space for Vadu Viruz door\n"));

    GetLevel().SetStage(10);
    GetRoom().RemoveDoor(1);
    EXPECT_FALSE(GetRoom().TrySpawnHiddenFloorDoor());
}

// The first floor's boss beaten within 1800 frames plays the hint once; a bomb in the start
// room then uncovers the prize once, and the answer is false either way.
TEST_F(RoomSpecialDoorsTest, AFastFirstBossUncoversTheStartRoomPrize)
{
    m_world.GetManager().GetPersistentGameData().IncreaseEventCounter(25, 1);
    GetGame().GetItemPool().Init(77, "itempools.xml");
    Enter(1);
    GetGame().SetFrameCount(1801);
    EXPECT_FALSE(GetRoom().TryTriggerFastClearHint());
    GetGame().SetFrameCount(1800);
    ASSERT_TRUE(GetRoom().TryTriggerFastClearHint());
    EXPECT_EQ(GetRoom().Soundscape().HintSoundTimer, 0);
    EXPECT_FALSE(GetRoom().TryTriggerFastClearHint()) << "once a floor";

    auto prizes = [this] {
        int count = 0;
        for (const Entity* entity : GetRoom().GetEntities()->GetRoomList())
            count += entity->Type == 5 && entity->Variant == 110 ? 1 : 0;
        return count;
    };
    EXPECT_FALSE(GetRoom().TrySpawnStartRoomSecret()) << "not the start room";
    EXPECT_EQ(prizes(), 0);
    GetLevel().SetCurrentRoomIndex(GetLevel().GetStartingRoomIndex());
    EXPECT_FALSE(GetRoom().TrySpawnStartRoomSecret());
    EXPECT_EQ(prizes(), 1);
    EXPECT_FALSE(GetRoom().TrySpawnStartRoomSecret());
    EXPECT_EQ(prizes(), 1) << "the prize was taken out of the pools";
}

} // namespace
