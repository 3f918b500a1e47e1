/*
 * Puts two rooms on a level, makes the plain one current by hand, then goes shop, plain, shop
 * through the game's room change. The room object is reused throughout, so its backdrop type is
 * read after each change. Returning to the shop shows that a second visit gives the same type as
 * the first.
 */
#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "level/LevelGenerator.h"
#include "room/RoomConfig.h"
#include "room/RoomLayout.h"

namespace {

// The rooms are placed at X 6 and 7 in row 3, and 3 * 13 + 6 = 45, so these indices must move with
// the coordinates.
constexpr int kPlainRoom = 45;
constexpr int kShopRoom = 46;
constexpr int kShopBackdrop = 20;

// A plain room beside a shop: every room entered chooses its own backdrop type as it is
// built, not only the first one shown.
TEST(RoomBackdropChoiceTest, EveryRoomEnteredChoosesItsOwnBackdrop)
{
    PlayWorld world;
    RoomLayout plain;
    RoomLayout shop;
    for (RoomLayout* layout : {&plain, &shop})
    {
        layout->Shape = 1;
        layout->Doors = (1u << 0) | (1u << 2);
    }
    plain.Type = ROOM_DEFAULT;
    shop.Type = ROOM_SHOP;
    Level& level = world.GetLevel();
    for (int x : {6, 7})
    {
        LevelGenerator::Room room;
        room.X = x;
        room.Y = 3;
        ASSERT_TRUE(level.PlaceRoom(room, x == 6 ? &plain : &shop, 11u + static_cast<uint32_t>(x)));
    }
    level.SetCurrentRoomIndex(kPlainRoom);
    world.GetRoom().SetDescriptor(&level.GetRoomByIdx(kPlainRoom));

    world.GetGame().ChangeRoom(kShopRoom);
    EXPECT_EQ(world.GetRoom().GetBackdropType(), kShopBackdrop);
    world.GetGame().ChangeRoom(kPlainRoom);
    const int plainBackdrop = world.GetRoom().GetBackdropType();
    EXPECT_NE(plainBackdrop, kShopBackdrop) << "the plain room does not keep the shop's backdrop";
    world.GetGame().ChangeRoom(kShopRoom);
    EXPECT_EQ(world.GetRoom().GetBackdropType(), kShopBackdrop);
}

} // namespace
