/*
 * Checks how a Room answers from its descriptor and that descriptor's layout, and what it keeps
 * itself: grid, doors, slowdown and shockwave ids. The room holds a pointer to the descriptor, so
 * a later change to the record shows through the room, and setters such as SetClear write into the
 * record's flag bits. Without a descriptor the getters fall back to neutral values. Plates and
 * monster marks change only when Update runs, so those tests set up the grid first and read it
 * afterwards.
 */
#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "core/WindowLayout.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

TEST(RoomAccessorTest, WithoutADescriptorTheRoomAnswersNeutrally)
{
    Room room;
    EXPECT_EQ(room.GetRoomShape(), 1);
    // Asking for all bits at once shows that the answer comes from the missing layout and not from
    // the choice of mask.
    EXPECT_FALSE(room.HasLayoutFlags(~0u));
    EXPECT_EQ(room.GetSpawnSeed(), 0u);
    // The clear state lives in the descriptor's flags, so without a descriptor the call leaves
    // nothing behind.
    room.SetClear(true);
    EXPECT_FALSE(room.IsClear());
    EXPECT_FALSE(room.HasWaterPits());
    EXPECT_EQ(room.GetGridSize(), 15 * 9);
}

TEST(RoomAccessorTest, DescriptorAndLayoutValuesComeThroughTheRoom)
{
    RoomConfig::Room layout;
    layout.Shape = 9;
    layout.Flags = 4;
    RoomDescriptor descriptor;
    descriptor.SpawnSeed = 77;
    // Bit 0 is clear, bit 1 pressure plates triggered, bit 5 water.
    descriptor.Flags = 32 | 2;
    Room room;
    room.SetDescriptor(&descriptor);
    EXPECT_EQ(room.GetRoomShape(), 1) << "a record without a layout";
    // The layout is attached after SetDescriptor, and the room still sees it because it reads
    // through the pointer.
    descriptor.Data = &layout;
    room.SetGridSize(28, 16);

    EXPECT_EQ(room.GetRoomShape(), 9);
    // One shared bit is enough: 4 & (4 | 8) is 4, while 4 & 8 is 0.
    EXPECT_TRUE(room.HasLayoutFlags(4 | 8));
    EXPECT_FALSE(room.HasLayoutFlags(8));
    EXPECT_EQ(room.GetSpawnSeed(), 77u);
    EXPECT_EQ(room.GetGridSize(), 448);
    EXPECT_TRUE(room.HasWaterPits());
    EXPECT_TRUE(descriptor.GetHasWater());
    EXPECT_TRUE(descriptor.GetPressurePlatesTriggered());

    room.SetClear(true);
    EXPECT_TRUE(room.IsClear());
    // The flags go from 34 to 35 and back to 34, so the water and plate bits survive both changes.
    EXPECT_EQ(descriptor.Flags, 1u | 32u | 2u);
    room.SetClear(false);
    EXPECT_FALSE(room.IsClear());
    EXPECT_EQ(descriptor.Flags, 32u | 2u);
}

TEST(RoomAccessorTest, DoorsAndShockwavesOutsideTheirSlotsAreRefused)
{
    Room room;
    for (const int slot : {-1, 0, 7, 8})
        EXPECT_EQ(room.GetDoor(slot), nullptr) << slot;
    CapturedLog log;
    room.SetShockwaveParam(1, ShockwaveParams());
    // The accepted id is checked first, before a refused one puts the message into the log.
    EXPECT_FALSE(log.Contains("Shockwave id is too large!"));
    for (const int id : {2, -1})
    {
        room.SetShockwaveParam(id, ShockwaveParams());
        EXPECT_TRUE(log.Contains("Shockwave id is too large!")) << id;
    }
}

// A slot names the cell of its door: once another grid entity takes that cell, the slot is
// empty rather than naming the newcomer.
TEST(RoomAccessorTest, ADoorSlotLetsGoOfItsCellWhenAnotherGridEntityTakesIt)
{
    Room room;
    const int cell = room.GetGridIndexAt(7, 0);
    ASSERT_TRUE(room.SpawnDoor(1, cell));
    GridEntity_Door* door = room.GetDoor(1);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(room.GetGridEntity(cell), door);
    EXPECT_FALSE(room.SpawnDoor(1, room.GetGridIndexAt(7, 8))) << "the slot holds a door";

    room.SetGridPath(cell, 0);
    ASSERT_TRUE(room.SpawnGridEntity(cell, GridEntityType::Rock, 0, 1, 0));
    EXPECT_EQ(room.GetDoor(1), nullptr);
    // The same call was refused while the slot held its door; it succeeds now because the rock
    // took that door's cell, with no separate step to empty the slot.
    ASSERT_TRUE(room.SpawnDoor(1, room.GetGridIndexAt(7, 8)));
    EXPECT_EQ(room.GetDoor(1), room.GetGridEntity(room.GetGridIndexAt(7, 8)));
}

// The corner moves by half of what the screen gains: 120 more in width takes 19 to 79, and 30 more
// in height takes -8 to 7. Each size gets a new room, and the globals are put back at the end
// because other tests share them.
TEST(RoomAccessorTest, TheSurfaceCornerFollowsTheScreenSizeTheRoomIsMadeWith)
{
    const float width = ScreenWidth;
    const float height = ScreenHeight;
    {
        Room room;
        EXPECT_EQ(room.View().GetRenderSurfaceTopLeft(), Vector2(19, -8)) << "the 480 x 270 screen";
    }
    ScreenWidth = 600.0f;
    ScreenHeight = 300.0f;
    {
        Room room;
        EXPECT_EQ(room.View().GetRenderSurfaceTopLeft(), Vector2(79, 7));
    }
    ScreenWidth = width;
    ScreenHeight = height;
}

TEST(RoomAccessorTest, SlowDownKeepsTheLongerRequest)
{
    Room room;
    EXPECT_FALSE(room.HasSlowDown());
    // The longest request comes first, so both later ones have something to overwrite if the room
    // merely kept the latest.
    room.SetSlowDown(30);
    room.SetSlowDown(10);
    room.SetSlowDown(-5);
    EXPECT_TRUE(room.HasSlowDown()) << "a shorter or negative request leaves the longer one";
}

TEST(RoomAccessorTest, DescriptorSeedsAndFlagsComeThroughTheRoom)
{
    Room room;
    {
        CapturedLog log;
        EXPECT_EQ(room.GetRoomConfigStage(), 0);
        EXPECT_TRUE(log.Contains("Room stage config is missing, returning a default one"));
    }
    EXPECT_FALSE(room.IsSacrificeDone());
    RoomConfig::Room layout;
    layout.StageID = 14;
    RoomDescriptor descriptor;
    descriptor.Data = &layout;
    descriptor.DecorationSeed = 3;
    descriptor.AwardSeed = 4;
    descriptor.FinalBossDistance = 6;
    room.SetDescriptor(&descriptor);
    EXPECT_EQ(room.GetRoomConfigStage(), 14);
    EXPECT_EQ(room.GetDecorationSeed(), 3u);
    EXPECT_EQ(room.GetAwardSeed(), 4u);
    EXPECT_EQ(room.GetFinalBossDistance(), 6);
    room.SetSacrificeDone(true);
    room.SetAmbushDone(true);
    EXPECT_EQ(descriptor.Flags, 4u | 8u) << "bits 2 and 3";
    EXPECT_TRUE(room.IsSacrificeDone());
    EXPECT_TRUE(room.IsAmbushDone());
    // The id advances before it is returned, so a new room starts at 1, and it then alternates
    // between 0 and 1, below the id 2 that SetShockwaveParam refuses.
    EXPECT_EQ(room.GetNextShockwaveId(), 1);
    EXPECT_EQ(room.GetNextShockwaveId(), 0);
    EXPECT_EQ(room.GetNextShockwaveId(), 1);
}

// Marks up to 900 lose 100 and stop at 0, so 60 becomes 0 and not -40. Values from 901 up are left
// as they are, as are 0 and negative ones.
TEST(RoomAccessorTest, MonsterMarksFadeByAHundredOnEveryThirdFrame)
{
    struct Case
    {
        int Before;
        int After;
    };
    const Case cases[] = {{100, 0}, {250, 150}, {60, 0}, {900, 800}, {901, 901}, {950, 950}, {1000, 1000},
                          {3000, 3000}, {0, 0}, {-5, -5}};
    Room room;
    // In the default room, 15 cells wide, the ten cases fill cells 16 to 25, all inside the second
    // row.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        room.SetGridPath(16 + i, cases[i].Before);
    // Without a running game the frame counter stands at 0, a multiple of 3.
    room.Update();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(room.GetGridPath(16 + i), cases[i].After) << cases[i].Before;
}

TEST(RoomPressurePlateTest, AllPlainPlatesPressedTriggerOnce)
{
    Room room;
    RoomDescriptor descriptor;
    room.SetDescriptor(&descriptor);
    room.SpawnGridEntity(16, GridEntityType::PressurePlate, 0, 1, 0);
    room.SpawnGridEntity(17, GridEntityType::PressurePlate, 0, 1, 0);
    // This plate has variant 2 and is never pressed, yet it does not hold back the trigger.
    room.SpawnGridEntity(18, GridEntityType::PressurePlate, 2, 1, 0);
    room.Update();
    EXPECT_TRUE(room.HasTriggerPressurePlates());
    EXPECT_FALSE(descriptor.GetPressurePlatesTriggered());
    // Pressing a plate only changes its state; the room notices at its next Update, which is when
    // the descriptor's bit can be set.
    room.GetGridEntity(16)->SetState(1);
    room.Update();
    EXPECT_FALSE(descriptor.GetPressurePlatesTriggered()) << "one plain plate is still up";
    room.GetGridEntity(17)->SetState(1);
    room.Update();
    EXPECT_TRUE(descriptor.GetPressurePlatesTriggered());
    EXPECT_EQ(descriptor.Flags & 2u, 2u);

    Room other;
    RoomDescriptor otherDescriptor;
    other.SetDescriptor(&otherDescriptor);
    // With no plain plate in the room, none is left up either, but that must not count as all of
    // them being pressed.
    other.SpawnGridEntity(16, GridEntityType::PressurePlate, 2, 1, 0);
    other.Update();
    EXPECT_FALSE(other.HasTriggerPressurePlates()) << "plates of another variant need no pressing";
    EXPECT_FALSE(otherDescriptor.GetPressurePlatesTriggered());
}

} // namespace
