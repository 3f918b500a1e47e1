#include <gtest/gtest.h>

#include <string>

#include "../entity/EntityWorld.h"
#include "core/ContentXmlDocument.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomLayout.h"

namespace {

// Bosses whose rooms lose their doors, and one that keeps them.
class RoomBossDoorsTest : public ::testing::Test
{
protected:
    RoomBossDoorsTest()
    {
        const std::string text = R"(<entities version="5">
            <entity id="901" variant="0" baseHP="10" bossID="6" />
            <entity id="902" variant="0" baseHP="10" bossID="55" />
            <entity id="903" variant="0" baseHP="10" bossID="62" />
            <entity id="904" variant="0" baseHP="10" bossID="1" />
            <entity id="905" variant="0" baseHP="10" bossID="23" />
            </entities>)";
        ContentXmlDocument document;
        document.Parse("bosses.xml", text.data(), text.size());
        m_world.Config().Read(document, "bosses.xml", false);
    }

    static RoomLayout BossLayout(int bossType)
    {
        RoomLayout layout;
        layout.Type = 5;
        layout.Shape = 1;
        layout.Width = 13;
        layout.Height = 7;
        layout.Doors = 0x0F;
        layout.Name = "boss";
        RoomLayoutSpawn spawn;
        spawn.X = 6;
        spawn.Y = 3;
        spawn.AddEntry({bossType, 0, 0, 1.0f});
        layout.Spawns.push_back(spawn);
        layout.SpawnCount = 1;
        return layout;
    }

    // Slots 0..3 that still hold a door, as a bit mask; walls stand in the others.
    int DoorMask()
    {
        Room& room = *m_world.GetGame().GetRoom();
        int mask = 0;
        for (int slot = 0; slot < 4; ++slot)
        {
            if (room.GetDoor(slot) != nullptr)
                mask |= 1 << slot;
            else
                EXPECT_EQ(room.GetGridEntity(RoomGrid::GetDoorGridIndex(slot, room.GetGridWidth(), room.GetGridHeight(), 1))->GetType(), GridEntityType::Wall)
                    << "slot " << slot;
        }
        return mask;
    }

    EntityWorld m_world;
};

TEST_F(RoomBossDoorsTest, SomeBossesTakeEveryDoorAway)
{
    struct Case
    {
        int bossType, bossId, challenge;
        bool clear;
        int doors;
    };
    const Case cases[] = {
        {901, 6, 0, false, 0},    {901, 6, 0, true, 0},     {901, 6, 31, false, 0}, {901, 6, 31, true, 0x0F},
        {902, 55, 0, false, 0},   {902, 55, 31, false, 0x0F}, {903, 62, 0, true, 0},  {903, 62, 31, false, 0},
        {904, 1, 0, false, 0x0F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "boss " << c.bossId << " challenge " << c.challenge << " clear " << c.clear);
        m_world.GetGame().Challenge = c.challenge;
        RoomLayout layout = BossLayout(c.bossType);
        RoomDescriptor descriptor;
        descriptor.Data = &layout;
        descriptor.AllowedDoors = 0x0F;
        descriptor.SetClear(c.clear);
        ASSERT_TRUE(m_world.GetGame().GetRoom()->Init(&layout, &descriptor));
        EXPECT_EQ(m_world.GetGame().GetRoom()->GetBossID(), c.bossId);
        EXPECT_EQ(DoorMask(), c.doors);
    }
}

// The sealing seed closes the floor's last boss room; a floor without one (nothing placed
// yet) has none to close, whatever room is entered.
TEST_F(RoomBossDoorsTest, TheSealingSeedNeedsALastBossRoom)
{
    m_world.GetGame().GetSeeds().AddSeedEffect(71);
    Level& level = m_world.GetGame().GetLevel();
    ASSERT_EQ(level.GetLastBossRoomListIndex(), -1);
    level.SetCurrentRoomIndex(30);
    RoomLayout layout = BossLayout(904);
    RoomDescriptor descriptor;
    descriptor.Data = &layout;
    descriptor.AllowedDoors = 0x0F;
    ASSERT_TRUE(m_world.GetGame().GetRoom()->Init(&layout, &descriptor));
    EXPECT_EQ(DoorMask(), 0x0F);
}

// A seeded collectible comes from the pool of the room's type: the treasure pool (0), the
// boss pool (2), the devil pool (3) behind the deal-guarding boss, the treasure pool for
// rooms without one, and pool 2 in the wave modes' treasure rooms but their special one.
TEST_F(RoomBossDoorsTest, SeededCollectiblesComeFromTheRoomsPool)
{
    struct Case
    {
        int type, bossType, difficulty, gridIndex, pool;
    };
    const Case cases[] = {
        {4, 0, 0, 40, 0}, {5, 904, 0, 40, 2}, {5, 905, 0, 40, 3}, {1, 0, 0, 40, 0}, {4, 0, 2, 40, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " boss " << c.bossType << " difficulty "
                                        << c.difficulty);
        m_world.GetGame().Difficulty = c.difficulty;
        RoomLayout layout = c.bossType != 0 ? BossLayout(c.bossType) : BossLayout(904);
        layout.Type = c.type;
        if (c.bossType == 0)
            layout.Spawns.clear();
        RoomDescriptor descriptor;
        descriptor.Data = &layout;
        descriptor.GridIndex = c.gridIndex;
        Room& room = *m_world.GetGame().GetRoom();
        ASSERT_TRUE(room.Init(&layout, &descriptor));
        ItemPool& pools = m_world.GetGame().GetItemPool();
        pools.Init(77, "itempools.xml");
        const int32_t drawn = room.GetSeededCollectible(4321);
        pools.Init(77, "itempools.xml");
        EXPECT_EQ(drawn, pools.GetCollectible(c.pool, true, 4321));
        EXPECT_GT(drawn, 0);
    }
}

} // namespace
