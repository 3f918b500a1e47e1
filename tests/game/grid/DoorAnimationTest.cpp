/*
 * Checks which animation, frame, extra sprite and placement a door shows as it is made, unlocked,
 * barred and opened. Stage, difficulty and the clear flag are set before the door gets its room
 * types, because that is when it picks its look. The frame counter then decides whether an opening
 * plays or is skipped to its end. Some tests use the fixture's world, while three of the
 * table-driven ones build a fresh world for each row so that no door carries over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BuildDir.h"
#include "FloorWorld.h"
#include "RequireContent.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "room/RoomLayout.h"

using Door = GridEntity_Door;
using ZIRK::Math::Vector2;

namespace {

constexpr int kRightSlot = 2;
// Row 4, column 14 of a grid 15 cells wide gives index 74, the middle of the right wall in a room
// 9 rows high.
constexpr int kRightDoorCell = 4 * 15 + 14;
// The frame on which the door arrives in the room.
constexpr int kArrival = 100;

// A door with the bundled door sprites, made on the arrival frame.
class DoorAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/grid/door_01_normaldoor.anm2"),
                          "the door sprites");
        m_world = std::make_unique<FloorWorld>();
        m_world->SetFrameCount(kArrival);
    }

    // The target index goes in before SetRoomTypes, which picks the variant and look from the run
    // as it stands at that moment. Set the stage and clear flag before calling this, since a later
    // change does not remake the choice.
    Door& MakeDoor(int current, int target)
    {
        EXPECT_TRUE(m_world->GetRoom().SpawnDoor(kRightSlot, kRightDoorCell));
        Door& door = *m_world->GetRoom().GetDoor(kRightSlot);
        door.TargetRoomIndex = 70;
        door.SetRoomTypes(current, target);
        EXPECT_TRUE(door.GetSprite().Loaded);
        return door;
    }

    static std::string_view Playing(const ANM2& sprite) { return sprite.MainAnimation.GetName(); }

    std::unique_ptr<FloorWorld> m_world;
};

// A door unlocked soon after arrival jumps to its last frame instead of playing the opening. For
// the plain door on stage 3 the limit lies between 25 and 35 frames; for target type 5 on stage 9
// it is shorter, between 5 and 25.
TEST_F(DoorAnimationTest, ADoorOpeningAsTheRoomIsEnteredShowsOpenAtOnce)
{
    struct Case
    {
        int age, stage, target;
        bool atLastFrame;
    };
    const Case cases[] = {
        {5, 3, 1, true}, {25, 3, 1, true}, {35, 3, 1, false}, {25, 9, 5, false}, {5, 9, 5, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "age " << c.age << " stage " << c.stage << " target " << c.target);
        FloorWorld world;
        world.GetLevel().SetStage(c.stage);
        // The door is made at frame 100 and the clock is moved afterwards, so age 25 means an
        // unlock at frame 125.
        world.SetFrameCount(kArrival);
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kRightSlot, kRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kRightSlot);
        door.SetRoomTypes(1, c.target);
        world.SetFrameCount(kArrival + c.age);
        EXPECT_TRUE(door.TryUnlock(true));
        const ANM2& sprite = door.GetSprite();
        // Frames count from 0, so the last one is the count less one.
        EXPECT_EQ(sprite.GetFrame() == sprite.MainAnimation.GetFrameCount() - 1, c.atLastFrame);
    }
}

// The double lock (target 20) and the cracked door (target 19) share the main animation Close with
// the plain door, so only the extra sprite tells these three apart.
TEST_F(DoorAnimationTest, EachClosedVariantShowsItsOwnLook)
{
    struct Case
    {
        int current, target, stage;
        const char* main;
        bool extraVisible;
        const char* extra;
    };
    const Case cases[] = {
        {1, 1, 3, "Close", false, ""},
        {1, 7, 3, "Hidden", false, ""},
        {1, 4, 3, "KeyClosed", false, ""},
        {1, 20, 3, "Close", true, "TwoChains"},
        {1, 19, 3, "Close", true, "Idle"},
        {1, 5, 9, "Closed", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " to " << c.target);
        FloorWorld world;
        world.GetLevel().SetStage(c.stage);
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kRightSlot, kRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kRightSlot);
        door.TargetRoomIndex = 70;
        door.SetRoomTypes(c.current, c.target);
        EXPECT_EQ(Playing(door.GetSprite()), c.main);
        EXPECT_EQ(door.ExtraVisible, c.extraVisible);
        if (c.extraVisible)
        {
            EXPECT_EQ(Playing(door.ExtraSprite), c.extra);
        }
    }
}

// Both rows have the same stage and room types, so difficulty alone swaps the file. It has to be
// set before SetRoomTypes.
TEST_F(DoorAnimationTest, ATreasureDoorTakesTheWaveLookOnlyInAWaveRun)
{
    const struct
    {
        int difficulty;
        const char* file;
    } cases[] = {
        {0, "gfx/grid/Door_02_TreasureRoomDoor.anm2"},
        {2, "gfx/grid/Door_31_TreasureRoomDoorWave.anm2"},
    };
    for (const auto& c : cases)
    {
        FloorWorld world;
        world.GetLevel().SetStage(3);
        world.Difficulty = c.difficulty;
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kRightSlot, kRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kRightSlot);
        door.TargetRoomIndex = 70;
        door.SetRoomTypes(1, 4);
        EXPECT_EQ(door.GetSprite().GetFilename(), c.file) << "difficulty " << c.difficulty;
    }
}

TEST_F(DoorAnimationTest, AKeyOrTheGoldenKeyPicksTheOpeningAnimation)
{
    // On stage 1 a door to room type 4 starts unlocked, so a later stage is needed for a lock that
    // takes the key.
    m_world->GetLevel().SetStage(3);
    m_world->Player.AddKeys(1);
    Door& door = MakeDoor(1, 4);
    m_world->SetFrameCount(kArrival + 60);
    ASSERT_TRUE(door.TryUnlock(false));
    EXPECT_EQ(Playing(door.GetSprite()), "KeyOpen");
    EXPECT_EQ(door.GetSprite().GetFrame(), 0) << "a door opened long after arrival plays its opening";
}

TEST_F(DoorAnimationTest, TheGoldenKeyOpensWithItsOwnAnimation)
{
    m_world->GetLevel().SetStage(3);
    m_world->Player.AddGoldenKey();
    Door& door = MakeDoor(1, 4);
    ASSERT_TRUE(door.TryUnlock(false));
    EXPECT_EQ(Playing(door.GetSprite()), "GoldenKeyOpen");
}

TEST_F(DoorAnimationTest, TheSecondChainWaitsForTheFirstToComeOff)
{
    m_world->Player.AddKeys(2);
    Door& door = MakeDoor(1, 21);
    m_world->SetFrameCount(kArrival + 60);
    // The first call spends one of the two keys and starts the chain's fall, yet returns false
    // because the door is still shut. The next call spends nothing, which the remaining count of 1
    // shows.
    EXPECT_FALSE(door.TryUnlock(false));
    EXPECT_EQ(Playing(door.ExtraSprite), "KeyOpenChain1");
    EXPECT_FALSE(door.TryUnlock(false)) << "refused while the first chain still falls";
    EXPECT_EQ(m_world->Player.GetNumKeys(), 1);
    for (int frame = 0; frame < 10; ++frame)
        door.Update();
    EXPECT_TRUE(door.TryUnlock(false));
    EXPECT_EQ(Playing(door.ExtraSprite), "KeyOpenChain2");
    EXPECT_EQ(m_world->Player.GetNumKeys(), 0);
}

TEST_F(DoorAnimationTest, BarsSlideInAfterArrivalAndVanishWhenTheDoorOpens)
{
    // The bars depend on the clear flag at the time the room types are given, so it is cleared
    // before MakeDoor.
    m_world->Descriptor.SetClear(false);
    Door& door = MakeDoor(6, 1);
    EXPECT_EQ(Playing(door.ExtraSprite), "Idle") << "bars present on arrival just stand";
    m_world->SetFrameCount(kArrival + 20);
    door.Bar();
    EXPECT_EQ(Playing(door.GetSprite()), "Closed");
    EXPECT_EQ(Playing(door.ExtraSprite), "Appear");
    door.Open();
    // The extra sprite stays visible after opening, or its Vanish animation would not be seen.
    EXPECT_TRUE(door.ExtraVisible);
    EXPECT_EQ(Playing(door.ExtraSprite), "Vanish");
}

TEST_F(DoorAnimationTest, TheBossDoorShowsItsKeyFromOutside)
{
    Door& door = MakeDoor(1, 5);
    EXPECT_TRUE(door.GetSprite().GetLayer(1)->Visible);
}

TEST_F(DoorAnimationTest, TheBossDoorHidesItsKeyFromInside)
{
    Door& door = MakeDoor(5, 1);
    EXPECT_FALSE(door.GetSprite().GetLayer(1)->Visible);
}

TEST_F(DoorAnimationTest, TheSealedBossDoorShakesTheRoomWhileItOpens)
{
    m_world->GetLevel().SetStage(9);
    Door& door = MakeDoor(1, 5);
    // Sixty frames after arrival the opening plays in full; right after arrival it would be
    // skipped, and there would be no shaking to measure.
    m_world->SetFrameCount(kArrival + 60);
    ASSERT_TRUE(door.TryUnlock(false));
    ASSERT_EQ(Playing(door.GetSprite()), "Opening");
    std::vector<int> shakes;
    // Only the door is updated, not the world, so the countdown readings come from the door: 4
    // after each of the first four updates, then 0.
    for (int frame = 0; frame < 6; ++frame)
    {
        door.Update();
        shakes.push_back(m_world->GetScreenShakeCountdown());
    }
    const std::vector<int> expected = {4, 4, 4, 4, 0, 0};
    EXPECT_EQ(shakes, expected);
    EXPECT_EQ(m_world->GetRoom().GetGridCollision(kRightDoorCell), GridCollisionClass::Wall)
        << "nobody passes while it grinds";
    // These are the seventh and eighth updates. The cell turns passable somewhere between the
    // sixth and the eighth, later than the shaking ends.
    door.Update();
    door.Update();
    EXPECT_EQ(m_world->GetRoom().GetGridCollision(kRightDoorCell), GridCollisionClass::WallExceptPlayer)
        << "it lets the player through once the opening has played";
}

TEST_F(DoorAnimationTest, ARoomTurnsEveryDoorAndItsBarsOutOfTheirWall)
{
    RoomLayout layout;
    layout.Type = 1;
    layout.Shape = 1;
    layout.Width = 13;
    layout.Height = 7;
    m_world->Descriptor.Data = &layout;
    // Bits 0 to 3 allow one door on each wall, and Init makes the doors from this mask.
    m_world->Descriptor.AllowedDoors = 0x0F;
    m_world->Descriptor.DecorationSeed = 4321;
    ASSERT_TRUE(m_world->GetRoom().Init(&layout, &m_world->Descriptor));
    m_world->Descriptor.SetClear(false);
    struct Case
    {
        int slot;
        float degrees;
        Vector2 inward;
    };
    // The top wall is the unturned pose. The others differ from it by quarter turns, and the
    // offset is 15 units toward the room's inside whichever wall holds the door.
    const Case cases[] = {
        {0, -90.0f, Vector2(15, 0)}, {1, 0.0f, Vector2(0, 15)}, {2, 90.0f, Vector2(-15, 0)}, {3, 180.0f, Vector2(0, -15)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        Door* door = m_world->GetRoom().GetDoor(c.slot);
        ASSERT_NE(door, nullptr);
        door->TargetRoomIndex = 70;
        door->SetRoomTypes(6, 1);
        ASSERT_TRUE(door->ExtraSprite.Loaded) << "the bars of an uncleared miniboss room";
        for (const ANM2* sprite : {&door->GetSprite(), &door->ExtraSprite})
        {
            EXPECT_EQ(sprite->GetRotation(), c.degrees);
            EXPECT_NEAR(sprite->GetOffset().X, c.inward.X, 1e-4f);
            EXPECT_NEAR(sprite->GetOffset().Y, c.inward.Y, 1e-4f);
        }
    }
}

} // namespace
