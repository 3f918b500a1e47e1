/*
 * Checks what turning a room to gold does to its grid: a plain poop ends as variant 3, a poop that
 * already has variant 3 keeps its very object, and a rock stays but is tinted, as floor and walls
 * are.
 */
#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "grid/GridEntity.h"
#include "room/Room.h"

namespace {

// Cell indexes are column plus row times 15, so this is column 3 of row 3, index 48.
constexpr int kPoopCell = 3 + 3 * 15;
constexpr int kRockCell = 7 + 3 * 15;
constexpr int kGoldenPoopCell = 9 + 3 * 15;

// A room of 15 by 9 cells with poop, golden poop and a rock turned to gold.
TEST(RoomTurnGoldTest, PoopTurnsGoldenAndTheRestIsTinted)
{
    PlayWorld world;
    Room& room = world.GetRoom();
    ASSERT_TRUE(room.SpawnGridEntity(kPoopCell, GridEntityType::Poop, 0, 11u, 0));
    ASSERT_TRUE(room.SpawnGridEntity(kRockCell, GridEntityType::Rock, 0, 13u, 0));
    ASSERT_TRUE(room.SpawnGridEntity(kGoldenPoopCell, GridEntityType::Poop, 3, 14u, 0));
    const GridEntity* golden = room.GetGridEntity(kGoldenPoopCell);

    room.TurnGold();

    // Looked up afresh after the call, so the checks hold whether the poop was changed in place or
    // replaced.
    const GridEntity* poop = room.GetGridEntity(kPoopCell);
    ASSERT_NE(poop, nullptr);
    EXPECT_EQ(poop->GetType(), GridEntityType::Poop);
    EXPECT_EQ(poop->GetVariant(), 3u);
    EXPECT_EQ(room.GetGridEntity(kGoldenPoopCell), golden) << "golden poop stays as it is";

    GridEntity* rock = room.GetGridEntity(kRockCell);
    ASSERT_NE(rock, nullptr);
    const ColorMod& tint = rock->GetSprite().GetColor();
    EXPECT_FLOAT_EQ(tint.Colorize[0], 3.0f);
    EXPECT_FLOAT_EQ(tint.Colorize[1], 1.8f);
    EXPECT_FLOAT_EQ(tint.Colorize[2], 0.0f);
    EXPECT_FLOAT_EQ(tint.Colorize[3], 0.8f);
    EXPECT_FLOAT_EQ(room.View().FloorColor.Colorize[0], 5.0f);
    EXPECT_FLOAT_EQ(room.View().FloorColor.Colorize[1], 3.0f);
    EXPECT_FLOAT_EQ(room.View().WallColor.Colorize[3], 0.8f);
}

} // namespace
