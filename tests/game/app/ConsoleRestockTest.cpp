#include <gtest/gtest.h>

#include <vector>

#include "PlayWorld.h"
#include "app/ConsoleWindowHost.h"
#include "core/RoomType.h"
#include "entity/EntityList.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomLayout.h"
#include "save/PersistentGameData.h"

namespace {

// The console's restock is the room's full restock: outside a shop, the first player's use of
// the rerolling die.
TEST(ConsoleRestockTest, TheRestockCommandRestocksTheRoomInFull)
{
    PlayWorld world;
    world.GetRoom().Type = ROOM_DEFAULT;
    world.Player.Actives.ActiveUsedFlag = false;
    ConsoleWindowHost host;
    host.RestockShop();
    EXPECT_TRUE(world.Player.Actives.ActiveUsedFlag);
}

// In a shop the wares lying there go and each ware spot of the layout gets a new ware, slot by
// slot of a table built anew, in the layout's order; a spot without a ware gets none.
TEST(ConsoleRestockTest, AShopRestockHandsEachWareSpotTheNextSlotOfANewTable)
{
    PlayWorld world;
    Room& room = world.GetRoom();
    room.Type = ROOM_SHOP;
    RoomLayout layout;
    layout.Type = ROOM_SHOP;
    layout.Width = 13;
    layout.Height = 7;
    const int spots[][2] = {{2, 2}, {5, 2}, {8, 2}, {11, 2}};
    for (const auto& spot : spots)
    {
        RoomLayoutSpawn spawn;
        spawn.X = spot[0];
        spawn.Y = spot[1];
        // The third spot holds a plain coin, which is no ware.
        if (spot[0] == 8)
            spawn.AddEntry({5, 20, 1, 1.0f});
        else
            spawn.AddEntry({5, 150, 0, 1.0f});
        layout.Spawns.push_back(spawn);
    }
    world.Descriptor.Data = &layout;
    world.Descriptor.SpawnSeed = 97531u;
    world.Descriptor.AwardSeed = 24680u;
    world.Descriptor.ShopItemIdx = 6;
    auto* old = dynamic_cast<Entity_Pickup*>(world.GetGame().Spawn(5, 150, ZIRK::Math::Vector2(120.0f, 200.0f),
                                                                   ZIRK::Math::Vector2(), nullptr, 0, 3u));
    ASSERT_NE(old, nullptr);
    ASSERT_NE(old->Price, 0);

    ConsoleWindowHost host;
    host.RestockShop();

    EXPECT_FALSE(old->Exists());
    const EntityList::EL& list = room.GetEntities()->GetRoomList();
    std::vector<Entity_Pickup*> wares;
    for (uint32_t i = 0; i < list.Count; ++i)
        if (auto* pickup = dynamic_cast<Entity_Pickup*>(list.Get(i)); pickup != nullptr && pickup->Exists() && pickup->Price != 0)
            wares.push_back(pickup);
    ASSERT_EQ(wares.size(), 3u);
    const int wareSpots[] = {0, 1, 3};
    for (size_t i = 0; i < wares.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(wares[i]->ShopItemId, static_cast<int32_t>(i)) << "one slot after the other";
        const int column = spots[wareSpots[i]][0] + 1;
        const int row = spots[wareSpots[i]][1] + 1;
        EXPECT_EQ(room.GetGridIndex(wares[i]->Position), room.GetGridIndexAt(column, row));
        EXPECT_NE(wares[i]->Variant, 150) << "the placeholder became a ware of its slot";
    }
    EXPECT_EQ(world.Descriptor.ShopItemIdx, 3);
    EXPECT_EQ(world.Descriptor.SpawnSeed, 97531u) << "a full restock leaves the spawn seed as it was";
}

// The console's unlock answers whether the slot took the achievement: a new one is unlocked and
// saved, one already held or a slot that cannot be written answers false and leaves it as it was.
TEST(ConsoleAchievementsTest, TheUnlockCommandAnswersWhatTheSlotTook)
{
    PlayWorld world;
    PersistentGameData& data = world.GetManager().GetPersistentGameData();
    ConsoleWindowHost host;
    const struct
    {
        const char* name;
        bool readOnly;
        bool held;
        bool answer;
        bool unlocked;
    } cases[] = {
        {"new", false, false, true, true},
        {"already held", false, true, false, true},
        {"read-only slot", true, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        data.EditRecord().Achievements[5] = c.held ? 1 : 0;
        data.ReadOnly = c.readOnly;
        data.Dirty = false;
        EXPECT_EQ(host.UnlockAchievement(5), c.answer);
        EXPECT_EQ(data.GetRecord().Achievements[5] != 0, c.unlocked);
        EXPECT_EQ(data.Dirty, c.answer) << "only a new unlock is saved";
    }
}

TEST(ConsoleAchievementsTest, WithoutAManagerNothingIsUnlocked)
{
    ConsoleWindowHost host;
    EXPECT_FALSE(host.UnlockAchievement(5));
}

// A restart from the console needs both the program and a game: with either gone it asks for
// nothing, with both it starts the chosen character again.
TEST(ConsoleRestockTest, ARestartNeedsTheProgramAndAGame)
{
    PlayWorld world;
    ConsoleWindowHost host;
    Manager* const manager = g_Manager;
    Game* const game = g_Game;
    const struct
    {
        bool Manager;
        bool Game;
        int PlayerType;
    } cases[] = {{true, false, 0}, {false, true, 0}, {true, true, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "manager " << c.Manager << " game " << c.Game);
        g_Manager = c.Manager ? manager : nullptr;
        g_Game = c.Game ? game : nullptr;
        host.RestartRun(3);
        g_Manager = manager;
        g_Game = game;
        EXPECT_EQ(manager->GetRunStartRequest().playerType, c.PlayerType);
    }
}

} // namespace
