#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "TempDir.h"
#include "entity/PlayerConfig.h"
#include "grid/GridEntity_Door.h"

namespace {

using Door = GridEntity_Door;

// The door cell of the right wall of a 15 by 9 room.
constexpr int kRightSlot = 2;
constexpr int kRightDoorCell = 4 * 15 + 14;
constexpr int kTreasureRoomType = 4;

// One player type that starts with a key and some coins and bombs, one that starts with none.
constexpr const char* kPlayers = R"(<players>
    <player id="0" name="Keyholder" hp="2" keys="1" coins="3" bombs="2" />
    <player id="1" name="Emptyhand" hp="2" />
</players>)";

// A world whose player is started afresh as one of the fixture's player types.
class PocketWorld
{
public:
    explicit PocketWorld(int32_t playerType)
    {
        m_dir.WriteFile("players.xml", kPlayers);
        EXPECT_TRUE(PlayerConfig::Load((m_dir / "players.xml").c_str(), false));
        m_world.Player.Init(1, 0, playerType, 1);
    }

    Entity_Player& Player() { return m_world.Player; }

    // The locked door of a treasure room on the second floor, which only a key opens.
    Door& LockedDoor()
    {
        m_world.GetLevel().SetStage(2);
        EXPECT_TRUE(m_world.GetRoom().SpawnDoor(kRightSlot, kRightDoorCell));
        Door& door = *m_world.GetRoom().GetDoor(kRightSlot);
        door.TargetRoomIndex = 70;
        door.SetRoomTypes(1, kTreasureRoomType);
        EXPECT_EQ(door.GetDoorVariant(), 1);
        return door;
    }

private:
    TempDir m_dir;
    PlayWorld m_world;
};

TEST(PlayerPocketTest, ThePlayerTypesStartingKeyOpensALockedDoor)
{
    struct Case
    {
        int32_t playerType;
        bool opens;
        int32_t keysLeft, coins, bombs;
    };
    const Case cases[] = {
        {0, true, 0, 3, 2},
        {1, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "player type " << c.playerType);
        PocketWorld world(c.playerType);
        Door& door = world.LockedDoor();
        EXPECT_EQ(door.TryUnlock(false), c.opens);
        EXPECT_EQ(door.IsOpen(), c.opens);
        EXPECT_EQ(world.Player().GetNumKeys(), c.keysLeft);
        EXPECT_EQ(world.Player().GetNumCoins(), c.coins);
        EXPECT_EQ(world.Player().GetNumBombs(), c.bombs);
    }
}

TEST(PlayerPocketTest, TheGoldenKeyOpensDoorsUntilTheNextFloor)
{
    {
        PocketWorld world(1);
        world.Player().AddGoldenKey();
        world.Player().GiveStartingItems();
        EXPECT_TRUE(world.LockedDoor().TryUnlock(false)) << "the golden key opens without a key";
    }
    PocketWorld world(1);
    world.Player().AddGoldenKey();
    world.Player().GiveStartingItems();
    world.Player().TriggerNewStage();
    EXPECT_FALSE(world.Player().HasGoldenKey());
    Door& door = world.LockedDoor();
    EXPECT_FALSE(door.TryUnlock(false)) << "the golden key lasts one floor";
    EXPECT_FALSE(door.IsOpen());
}

} // namespace
