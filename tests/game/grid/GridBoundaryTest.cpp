/*
 * Checks exact limits in two kinds of grid entity: when a broken pile heals the player, and how a
 * door looks depending on how long ago the room was entered. The pile tests set up the player's
 * counters and health, break one pile and report the gain in hearts. The door tests fix the room's
 * frame count, make a door, move the count on by an age and then bar or unlock the door. Each
 * table holds values on both sides of a limit, so a shift by one shows up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "BuildDir.h"
#include "EntityFloorWorld.h"
#include "FloorWorld.h"
#include "Math/Random.h"
#include "RequireContent.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Poop.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

namespace {

using Door = GridEntity_Door;
using Poop = GridEntity_Poop;
// A broken poop as its state is saved with the room.
constexpr int32_t kPoopBroken = 4;

// A pile next to the first player, whose pile form counts the piles' collectibles it picked up.
class PoopHeartTest : public ::testing::Test
{
protected:
    PoopHeartTest()
    {
        m_player.Init(EntPlayer, 0, 0, 1);
        m_player.Position = ZIRK::Math::Vector2(400, 400);
        m_world.GetFloor().GetPlayerManager().AddPlayer(&m_player);
    }
    ~PoopHeartTest() override { m_world.GetFloor().GetPlayerManager().RemoveAllPlayers(); }

    // The half hearts the player gains when a pile of the colour breaks.
    int HeartsFromBreaking(uint32_t colour, int picked, std::initializer_list<int> carried, int challenge = 0)
    {
        // The counter is written directly and the collectibles separately, so a case can have one
        // without the other.
        m_player.Inventory.PlayerFormCounters[9] = picked;
        // The player is shared by all calls of a test, so what an earlier case carried is cleared
        // first.
        for (int id : {36, 236, 291})
            m_player.Inventory.CollectibleNum[id] = 0;
        for (int id : carried)
            m_player.Inventory.CollectibleNum[id] = 1;
        m_world.GetFloor().Challenge = challenge;
        // Starting at 2 of 12 leaves room to heal, so a gain is not cut off by full health. A half
        // heart takes Hearts from 2 to 3 and the result is 1.
        m_player.Health.MaxHearts = 12;
        m_player.Health.Hearts = 2;
        Room& room = m_world.GetFloor().GetRoom();
        room.Reset();
        // A fixed seed makes the chance of breaking a gold pile play out the same way in every
        // run.
        SeedRandom(3);
        EXPECT_TRUE(room.SpawnGridEntity(kCell, GridEntityType::Poop, colour, 77, 0));
        auto* poop = dynamic_cast<Poop*>(room.GetGridEntity(kCell));
        // A fatal assertion cannot be used in a function that returns a value, so a null pile is
        // reported here and checked again below.
        EXPECT_NE(poop, nullptr);
        // A gold pile takes about one hit in three.
        for (int hit = 0; poop != nullptr && hit < 60 && poop->GetState() < kPoopBroken; ++hit)
            poop->Destroy(true);
        // The loop gives up after 60 hits, so a pile that does not break fails here instead of
        // hanging the test.
        EXPECT_TRUE(poop != nullptr && poop->GetState() == kPoopBroken);
        return m_player.Health.Hearts - 2;
    }

    static constexpr int kCell = 4 + 3 * 15;
    // The room's entities still ask for the player while the world goes.
    Entity_Player m_player;
    EntityFloorWorld m_world;
};

TEST_F(PoopHeartTest, ThreeOfThePilesCollectiblesPickedUpMakeEveryBrokenPileAHalfHeart)
{
    struct Case
    {
        uint32_t Colour;
        int Picked;
        std::initializer_list<int> Carried;
        int Challenge;
        int Gained;
        const char* Why;
    };
    const Case cases[] = {
        {Poop::Normal, 3, {}, 0, 1, "three picked up"},
        {Poop::Normal, 2, {}, 0, 0, "two are not enough"},
        {Poop::Normal, 2, {36, 236, 291}, 0, 0, "carrying the three is not picking them up"},
        {Poop::Normal, 4, {}, 0, 1, "more than three"},
        {Poop::Corn, 3, {}, 0, 1, "corn piles too"},
        {Poop::Gold, 3, {}, 0, 1, "gold piles too"},
        {Poop::White, 3, {}, 0, 1, "white piles too"},
        {Poop::Red, 3, {}, 0, 0, "not red piles"},
        {Poop::Normal, 3, {}, 25, 0, "not in the challenge without poop hearts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeartsFromBreaking(c.Colour, c.Picked, c.Carried, c.Challenge), c.Gained) << c.Why;
}

constexpr int kGridBoundaryRightSlot = 2;
// Row 4, last column of a 15 by 9 grid: cell 74, halfway down the right wall.
constexpr int kGridBoundaryRightDoorCell = 4 * 15 + 14;
constexpr int kGridBoundaryArrival = 100;

// A door made on the arrival frame, barred or opened some frames later.
class DoorTimingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both door tests read animation names or frame numbers, which come from the sprite files.
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/grid/door_01_normaldoor.anm2"),
                          "the door sprites");
    }

    static Door& MakeDoor(FloorWorld& world, int current, int target)
    {
        // The arrival frame must be set before the door is spawned, because the tests measure a
        // door's age from it. Age 11, for example, is frame 111.
        world.SetFrameCount(kGridBoundaryArrival);
        EXPECT_TRUE(world.GetRoom().SpawnDoor(kGridBoundaryRightSlot, kGridBoundaryRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kGridBoundaryRightSlot);
        door.TargetRoomIndex = 70;
        door.SetRoomTypes(current, target);
        return door;
    }
};

TEST_F(DoorTimingTest, BarsSlideInOnlyWhenBarredMoreThanTenFramesAfterArrival)
{
    struct Case
    {
        int Age;
        const char* Extra;
    };
    // The limit lies between 10 and 11: a door barred at frame 110 shows its bars in place, at 111
    // they slide in.
    const Case cases[] = {{0, "Idle"}, {9, "Idle"}, {10, "Idle"}, {11, "Appear"}, {40, "Appear"}};
    for (const Case& c : cases)
    {
        // A new world for each case keeps an earlier door's state and frame count out of the next
        // one.
        FloorWorld world;
        world.Descriptor.SetClear(false);
        Door& door = MakeDoor(world, 6, 1);
        world.SetFrameCount(kGridBoundaryArrival + c.Age);
        door.Bar();
        EXPECT_TRUE(door.ExtraVisible) << "age " << c.Age;
        EXPECT_EQ(door.ExtraSprite.MainAnimation.GetName(), std::string(c.Extra)) << "age " << c.Age;
    }
}

TEST_F(DoorTimingTest, ADoorOpeningInItsFirstFramesShowsOpenAtOnce)
{
    struct Case
    {
        int Age;
        int Stage;
        int Target;
        bool AtLastFrame;
    };
    // The first kind of door jumps to open below an age of 30 frames, the second already stops
    // doing so at 10. The ages 10 and 29 appear for both, with opposite results.
    const Case cases[] = {
        {9, 3, 1, true},  {10, 3, 1, true},  {29, 3, 1, true},  {30, 3, 1, false},
        {9, 9, 5, true},  {10, 9, 5, false}, {29, 9, 5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "age " << c.Age << " stage " << c.Stage << " target " << c.Target);
        FloorWorld world;
        world.GetLevel().SetStage(c.Stage);
        Door& door = MakeDoor(world, 1, c.Target);
        world.SetFrameCount(kGridBoundaryArrival + c.Age);
        ASSERT_TRUE(door.TryUnlock(true));
        const ANM2& sprite = door.GetSprite();
        // Frames count from zero, so the last is the count minus one. Comparing with the expected
        // flag also fails a door that jumps to the end when it should play its opening.
        EXPECT_EQ(sprite.GetFrame() == sprite.MainAnimation.GetFrameCount() - 1, c.AtLastFrame);
    }
}

} // namespace
