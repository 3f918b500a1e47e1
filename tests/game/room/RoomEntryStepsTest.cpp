/*
 * Enters rooms through Room::Init and checks what the entry itself does to the run, the floor and
 * the room's contents. A test fills a RoomLayout, ties it to a RoomDescriptor and builds the room;
 * entering again with the same descriptor is a later visit, with a new one a first visit. The
 * fixture's world lives for a whole test, so counters, stage and challenge carry over from one
 * build to the next, and cases that need a fresh run create their own PlayWorld. Stage,
 * difficulty, seeds and the current room index have to be set before the build, because the entry
 * reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Math/RNG.h"
#include "CapturedLog.h"
#include "PlayWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomLayout.h"
#include "save/PersistentGameData.h"

// The steps of entering a room that reach beyond its own cells: counters and flags of the
// run, the floor's crawl-space rock and markers, challenge and start-room extras, doors a
// boss takes away, the miniboss title and the marked enemy.
namespace {

using ZIRK::Math::Vector2;

// Gives a bare 13 by 7 room with no spawns and no doors, so anything found after the entry comes
// from the entry steps or from what the test added. The descriptor keeps the layout's address, so
// the returned value must live in a local for as long as the room is used.
RoomLayout EntryLayout(int type, int variant = 0)
{
    RoomLayout layout;
    layout.Type = type;
    layout.Variant = variant;
    layout.Shape = 1;
    layout.Width = 13;
    layout.Height = 7;
    layout.Weight = 1.0f;
    layout.InitialWeight = 1.0f;
    layout.Name = "entry";
    return layout;
}

// Positions count from the first cell inside the walls, while the room's grid includes the wall
// ring: a spawn at (4, 2) appears in grid cell (5, 3). SpawnCount is refreshed on each call so
// that it stays equal to the length of the list.
void AddSpawn(RoomLayout& layout, int x, int y, RoomLayoutEntry entry)
{
    RoomLayoutSpawn spawn;
    spawn.X = static_cast<int16_t>(x);
    spawn.Y = static_cast<int16_t>(y);
    spawn.AddEntry(entry);
    layout.Spawns.push_back(spawn);
    layout.SpawnCount = static_cast<uint16_t>(layout.Spawns.size());
}

class RoomEntryStepsTest : public ::testing::Test
{
protected:
    // Links the descriptor to the layout before the entry and returns what Init reports. The visit
    // history lives in the descriptor, so the caller picks a first or a later visit by passing a
    // new or a used one.
    bool Build(RoomLayout& layout, RoomDescriptor& descriptor)
    {
        descriptor.Data = &layout;
        return m_world.GetRoom().Init(&layout, &descriptor);
    }

    // Live entities of the type and variant, in list order.
    std::vector<Entity*> Find(int type, int variant)
    {
        // The pointers belong to the room's entity list, so they are collected again after each
        // build instead of being kept across one.
        std::vector<Entity*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
        {
            if (entity->Type == type && entity->Variant == variant && !entity->IsDead())
                found.push_back(entity);
        }
        return found;
    }

    // Walks the cells and skips the empty ones. A negative variant counts each variant of the
    // type.
    int CountGrid(GridEntityType type, int variant = -1)
    {
        Room& room = m_world.GetRoom();
        int count = 0;
        for (int index = 0; index < room.GetGridSize(); ++index)
        {
            const GridEntity* entity = room.GetGridEntity(index);
            if (entity != nullptr && entity->GetType() == type &&
                (variant < 0 || static_cast<int>(entity->GetVariant()) == variant))
                ++count;
        }
        return count;
    }

    // Moves the floor's idea of where the player is but builds nothing; a Build has to follow for
    // the entry steps to see it.
    void EnterStartRoom() { Level().SetCurrentRoomIndex(Level().GetStartingRoomIndex()); }
    ::Level& Level() { return m_world.GetLevel(); }
    Game& GetGame() { return m_world.GetGame(); }

    // One world for the whole test. What an earlier Build leaves in the game or the level is still
    // there for the next.
    PlayWorld m_world;
};

// The count goes by descriptor: six different records make six visits, and entering the first one
// again adds nothing. Achievement 379 opens exactly at the sixth visit (i == 5) on difficulty 0,
// and stays locked on difficulty 2 although the visits still count.
TEST_F(RoomEntryStepsTest, ShopsCountTheFirstVisitAndTheSixthUnlocksItsAchievementOutsideTheWaveModes)
{
    for (int difficulty : {0, 2})
    {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        // The visit count and the achievement belong to the world, so each difficulty starts with
        // its own; a shared one would begin the second round at six.
        PlayWorld world;
        world.GetGame().Difficulty = difficulty;
        RoomLayout shop = EntryLayout(ROOM_SHOP);
        // Created at full size, so the records don't move while the room and its world may still
        // refer to them.
        std::vector<RoomDescriptor> shops(6);
        for (size_t i = 0; i < shops.size(); ++i)
        {
            shops[i].Data = &shop;
            ASSERT_TRUE(world.GetRoom().Init(&shop, &shops[i]));
            EXPECT_EQ(world.GetManager().GetPersistentGameData().IsAchievementUnlocked(379),
                      i == 5 && difficulty == 0);
        }
        // Coming back into a shop is no new visit.
        ASSERT_TRUE(world.GetRoom().Init(&shop, &shops[0]));
        EXPECT_EQ(world.GetGame().GetShopVisitCount(), 6);
    }
}

// Three entries into two treasure rooms count as 2, because the third uses a record that was
// already visited. Game flag 6 is still off after the treasure rooms and goes on when a devil room
// is entered.
TEST_F(RoomEntryStepsTest, TreasureRoomsCountTheFirstVisitAndDevilRoomsSetTheirFlag)
{
    RoomLayout treasure = EntryLayout(ROOM_TREASURE);
    RoomDescriptor first;
    RoomDescriptor second;
    ASSERT_TRUE(Build(treasure, first));
    ASSERT_TRUE(Build(treasure, second));
    ASSERT_TRUE(Build(treasure, first));
    EXPECT_EQ(GetGame().GetTreasureRoomVisitCount(), 2);
    EXPECT_FALSE(GetGame().GetStateFlag(6));
    RoomLayout devil = EntryLayout(ROOM_DEVIL);
    RoomDescriptor deal;
    ASSERT_TRUE(Build(devil, deal));
    EXPECT_TRUE(GetGame().GetStateFlag(6));
}

TEST_F(RoomEntryStepsTest, TheWaterFlagFollowsStageCoinAndTheWaterSurfaceSwitch)
{
    // Seeds whose first draw of the first-visit stream is even and odd.
    uint32_t evenSeed = 0;
    uint32_t oddSeed = 0;
    // Zero means "not found yet", so the search starts at 1. It runs until both kinds have turned
    // up, and a later seed of one kind simply replaces the earlier one.
    for (uint32_t seed = 1; evenSeed == 0 || oddSeed == 0; ++seed)
    {
        RNG rng;
        // The shift 35 has to be the one the entry uses for its first-visit stream; with another,
        // the even and odd labels would say nothing about the room's coin.
        rng.SetSeed(seed, 35);
        ((rng.Next() & 1u) == 0 ? evenSeed : oddSeed) = seed;
    }
    struct Case
    {
        int stage, stageType;
        bool even, surfaceOn, water;
    };
    // The two 3/0 rows differ in the coin alone: even brings water, odd doesn't. With look 2 on
    // floors 3 and 4 the switch matters instead: water comes with the surface off for an odd and
    // an even draw, and stays away with it on. Floor 8/2 has water despite an odd draw, and floor
    // 5 gets none despite an even one.
    const Case cases[] = {
        {3, 0, true, true, true},   {3, 0, false, true, false}, {4, 2, true, true, false},
        {4, 2, false, false, true}, {3, 2, true, false, true},  {7, 0, false, true, false},
        {8, 2, false, true, true},  {7, 1, true, true, true},   {5, 0, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << "." << c.stageType << " even " << c.even
                                        << " surface " << c.surfaceOn);
        // The stage, the option and its refresh come before the build, since the flag is rolled
        // once, during that first entry.
        Level().SetStage(c.stage, c.stageType);
        m_world.GetManager().GetOptions().EnableWaterSurface = c.surfaceOn ? 1 : 0;
        m_world.GetGame().RefreshFeedbackSettings();
        RoomLayout layout = EntryLayout(ROOM_DEFAULT);
        RoomDescriptor descriptor;
        descriptor.DecorationSeed = c.even ? evenSeed : oddSeed;
        ASSERT_TRUE(Build(layout, descriptor));
        EXPECT_EQ(descriptor.GetHasWater(), c.water);
        // A second visit rolls nothing.
        descriptor.SetHasWater(false);
        ASSERT_TRUE(Build(layout, descriptor));
        EXPECT_FALSE(descriptor.GetHasWater());
    }
}

TEST(RoomEntryDoorVariantTest, AnEntryDoorWithoutVariantTakesTheRoomsRule)
{
    struct Case
    {
        int type, challenge;
        bool unclearedMiniboss;
        int target, variant;
    };
    // The rows show which rule wins. A target of -7 gives 5 even from type 8, which gives 7
    // towards 84. An uncleared miniboss gives 4 to type 1 under challenge 31, but under challenge
    // 24 type 5 gets 1 in spite of it. Types 7 and 10 keep their 7 and 8 under both challenges.
    const Case cases[] = {
        {1, 24, false, 84, 1},  {5, 24, true, 84, 1},   {7, 24, false, 84, 7},  {8, 24, false, -7, 5},
        {10, 24, false, 84, 8}, {6, 0, false, 84, 4},   {1, 31, true, 84, 4},   {1, 31, false, -7, 5},
        {7, 31, false, 84, 7},  {8, 0, false, 84, 7},   {10, 31, false, 84, 8}, {5, 31, false, 84, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " challenge " << c.challenge << " target "
                                        << c.target);
        EXPECT_EQ(Room::ChooseEntryDoorVariant(c.type, c.challenge, c.unclearedMiniboss, c.target), c.variant);
    }
}

// The same boss layout in room -7 is entered twice: without the challenge slot 3 stays empty, and
// under challenge 31 it gets a door to the starting room. The layout has no doors of its own, so
// the door in slot 3 can only come from this step, and the other slots must stay empty.
TEST_F(RoomEntryStepsTest, TheBackwardsChallengeGivesItsSpecialRoomADoorBackToTheStart)
{
    Level().SetCurrentRoomIndex(-7);
    RoomLayout boss = EntryLayout(ROOM_BOSS);
    RoomDescriptor plain;
    GetGame().Challenge = 0;
    ASSERT_TRUE(Build(boss, plain));
    EXPECT_EQ(m_world.GetRoom().GetDoor(3), nullptr);

    GetGame().Challenge = 31;
    // A new record makes the second entry a first visit again; the plain one has already been
    // entered.
    RoomDescriptor special;
    ASSERT_TRUE(Build(boss, special));
    const GridEntity_Door* door = m_world.GetRoom().GetDoor(3);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->TargetRoomIndex, Level().GetStartingRoomIndex());
    EXPECT_EQ(door->CurrentRoomType, 5);
    EXPECT_EQ(door->TargetRoomType, 1);
    // The same variant that the door rule gives for type 5 under challenge 31 with an ordinary
    // target.
    EXPECT_EQ(door->GetDoorVariant(), 8);
    for (int slot : {0, 1, 2})
        EXPECT_EQ(m_world.GetRoom().GetDoor(slot), nullptr);
}

// The reward depends on the floor: a pickup of variant 370 on floor 1, an effect of variant 39 on
// floor 2, and never both.
TEST_F(RoomEntryStepsTest, TheBackwardsChallengeStartHoldsItsTrophyOnTheFirstFloorAndALightBeamLater)
{
    GetGame().Challenge = 31;
    EnterStartRoom();
    for (int stage : {1, 2})
    {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        Level().SetStage(stage, 0);
        RoomLayout start = EntryLayout(ROOM_DEFAULT);
        RoomDescriptor descriptor;
        ASSERT_TRUE(Build(start, descriptor));
        EXPECT_EQ(Find(EntPickup, 370).size(), stage == 1 ? 1u : 0u);
        EXPECT_EQ(Find(EntEffect, 39).size(), stage == 1 ? 0u : 1u);
        // Saves the room into its record before it is entered again, so that the second build has
        // a stored state to bring back. The sum below is 1 on either floor, which rules out both a
        // lost object and a doubled one.
        m_world.GetRoom().SaveState();
        ASSERT_TRUE(Build(start, descriptor));
        EXPECT_EQ(Find(EntPickup, 370).size() + Find(EntEffect, 39).size(), 1u) << "a second visit adds none";
    }
    // The loop ended on floor 2, where the starting room would show the beam, so a neighbouring
    // index proves that the room matters and not just the floor.
    Level().SetCurrentRoomIndex(Level().GetStartingRoomIndex() + 1);
    RoomLayout other = EntryLayout(ROOM_DEFAULT);
    RoomDescriptor elsewhere;
    ASSERT_TRUE(Build(other, elsewhere));
    EXPECT_TRUE(Find(EntEffect, 39).empty());
}

// Four rooms full of rocks on a floor: the crawl-space rock lands in one of them, in a rock,
// and in the same cell every time the room is entered; boss, miniboss and challenge rooms
// never take it.
TEST_F(RoomEntryStepsTest, TheCrawlSpaceRockLandsInOneRoomOfTheFloorAndStaysThere)
{
    struct Case
    {
        int type;
        uint32_t seed;
        bool placed;
    };
    const Case cases[] = {{1, 7, true}, {1, 12345, true}, {4, 999, true}, {5, 7, false}, {6, 7, false},
                          {11, 7, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " seed " << c.seed);
        // The rock's place is a choice made for a whole floor, so each case needs a level that
        // holds nothing but its own four rooms.
        PlayWorld world;
        RoomLayout layout = EntryLayout(c.type);
        // Doors on all four sides let the same layout stand anywhere in the row placed below.
        layout.Doors = 0x0F;
        for (int y = 0; y < 7; ++y)
        {
            // With rocks in all 91 inner cells, whichever room and cell the seed picks has a rock
            // to offer.
            for (int x = 0; x < 13; ++x)
                AddSpawn(layout, x, y, {1000, 0, 0, 1.0f});
        }
        ::Level& level = world.GetLevel();
        for (int x = 3; x < 7; ++x)
        {
            LevelGenerator::Room placed;
            placed.X = x;
            placed.Y = 3;
            // Four neighbours at x = 3 to 6 on row 3, with the seeds 103 to 106. The level refers
            // to the shared layout, so the layout has to outlive these rooms.
            ASSERT_TRUE(level.PlaceRoom(placed, &layout, 100u + static_cast<uint32_t>(x)));
        }
        // Set after the rooms are placed and before the first one is entered, so the four entries
        // work from the same floor-wide seed.
        level.SetDungeonPlacementSeed(c.seed);
        std::vector<int> rocks;
        // The first pass notes where each room reports its rock and the second enters the rooms
        // again and compares. A negative index means the room has none, and that too must stay the
        // same.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int slot = 0; slot < 4; ++slot)
            {
                RoomDescriptor& record = *level.GetRoomInSlot(slot);
                // As a floor's records know their slots.
                record.ListIndex = slot;
                ASSERT_TRUE(world.GetRoom().Init(&layout, &record));
                const int rock = world.GetRoom().GetDungeonRockIdx();
                if (pass == 0)
                    rocks.push_back(rock);
                else
                    EXPECT_EQ(rock, rocks[slot]) << "room " << slot << " on its second visit";
                if (rock >= 0)
                {
                    const GridEntity* entity = world.GetRoom().GetGridEntity(rock);
                    ASSERT_NE(entity, nullptr);
                    // The rock must not have landed in the wall ring around the inner cells.
                    EXPECT_NE(entity->GetType(), GridEntityType::Wall);
                }
            }
        }
        // Exactly one of the four rooms may hold the rock. In types 5, 6 and 11 the count must be
        // 0, so the choice is not passed on to another room there.
        const long holders = std::count_if(rocks.begin(), rocks.end(), [](int rock) { return rock >= 0; });
        EXPECT_EQ(holders, c.placed ? 1 : 0);
    }
}

TEST_F(RoomEntryStepsTest, ACrawlSpaceFillsItsEmptyCellsWithGravityAndWallsItsBlocksOnTheFirstVisit)
{
    // Layout variant 1 is the one that opens the right wall. The spawns land in grid cells (5, 3),
    // (6, 3) and (7, 5): two blocks that must turn into walls and one rock that gravity must not
    // replace.
    RoomLayout crawl = EntryLayout(ROOM_DUNGEON, 1);
    AddSpawn(crawl, 4, 2, {1900, 0, 0, 1.0f});
    AddSpawn(crawl, 5, 2, {1900, 0, 0, 1.0f});
    AddSpawn(crawl, 6, 4, {1000, 0, 0, 1.0f});
    RoomDescriptor descriptor;
    ASSERT_TRUE(Build(crawl, descriptor));
    Room& room = m_world.GetRoom();
    const int block = room.GetGridIndexAt(5, 3);
    ASSERT_NE(room.GetGridEntity(block), nullptr);
    EXPECT_EQ(room.GetGridEntity(block)->GetType(), GridEntityType::Wall);
    // No block may be left over: the first visit turns both into walls, not just the one looked at
    // above.
    EXPECT_EQ(CountGrid(GridEntityType::RockBlock), 0);
    EXPECT_NE(room.GetGridEntity(room.GetGridIndexAt(7, 5))->GetType(), GridEntityType::Gravity);
    // Every cell is taken: no cell of the crawl space stays empty.
    for (int index = 0; index < room.GetGridSize(); ++index)
        EXPECT_NE(room.GetGridEntity(index), nullptr) << "cell " << index;
    // The second layout opens the right wall at rows 3 and 4; the top wall carries its ladder
    // decoration at column 2.
    for (int row : {3, 4})
        EXPECT_EQ(room.GetGridEntityAt(14, row)->GetType(), GridEntityType::Gravity) << "row " << row;
    EXPECT_EQ(room.GetGridEntityAt(2, 0)->GetType(), GridEntityType::Decoration);

    // Saves the first crawl space before the room is reused for the second layout.
    room.SaveState();
    RoomLayout plainCrawl = EntryLayout(ROOM_DUNGEON, 0);
    AddSpawn(plainCrawl, 4, 2, {1900, 0, 0, 1.0f});
    RoomDescriptor visited;
    // Marks the record as already visited without entering it, so the block stays a block. Layout
    // 0 also keeps the right wall closed at the row where layout 1 opened it.
    visited.VisitedCount = 1;
    ASSERT_TRUE(Build(plainCrawl, visited));
    EXPECT_EQ(room.GetGridEntityAt(5, 3)->GetType(), GridEntityType::RockBlock) << "only a first visit walls blocks";
    EXPECT_EQ(room.GetGridEntityAt(14, 3)->GetType(), GridEntityType::Wall);
}

// A crawl space hangs its items 10 units right and 30 down of their cell, without their
// alternating look; loose pickups fall until the floor's wall holds them.
TEST_F(RoomEntryStepsTest, ACrawlSpacesPickupsHangPlainAndFallToItsFloor)
{
    // Runs the same layout in an ordinary room and in a crawl space, so that each expectation has
    // its counterpart and a change that reached both would be noticed.
    for (int type : {ROOM_DEFAULT, ROOM_DUNGEON})
    {
        SCOPED_TRACE(testing::Message() << "room type " << type);
        const bool crawl = type == ROOM_DUNGEON;
        RoomLayout layout = EntryLayout(type);
        AddSpawn(layout, 2, 2, {EntPickup, 100, 0, 1.0f});
        RoomDescriptor descriptor;
        ASSERT_TRUE(Build(layout, descriptor));
        Room& room = m_world.GetRoom();
        const std::vector<Entity*> items = Find(EntPickup, 100);
        ASSERT_EQ(items.size(), 1u);
        const Vector2 cell = room.GetGridPosition(room.GetGridIndexAt(3, 3));
        EXPECT_EQ(items[0]->Position, crawl ? cell + Vector2(10, 30) : cell);
        // The overlay named "Alternates" has to play in the ordinary room and be absent in the
        // crawl space, so both sides of the comparison change with the room type.
        EXPECT_EQ(items[0]->GetSprite().OverlayAnimation.GetName() == "Alternates", !crawl);

        const Vector2 air = room.GetGridPosition(room.GetGridIndexAt(5, 3));
        Entity* coin = room.Spawn(EntPickup, 20, air, Vector2(), nullptr, 1, 5);
        ASSERT_NE(coin, nullptr);
        // Ninety updates give the coin time to fall from row 3 to the floor and settle before it
        // is measured.
        for (int frame = 0; frame < 90; ++frame)
            room.Update();
        // The lower edge is the centre plus the vertical radius. Row 8 is centred at y 440 and
        // begins 20 above that, so a resting coin must touch 420 whatever its own size.
        const float bottom = coin->Position.Y + coin->SizeMulti.Y * coin->Size;
        // The floor's wall row begins 20 units above the centre of row 8 (y 440).
        if (crawl)
            EXPECT_NEAR(bottom, 420.0f, 0.5f) << "resting on the floor";
        else
            EXPECT_NEAR(coin->Position.Y, air.Y, 0.5f) << "no fall outside a crawl space";
        // Ten more updates show that the coin has really come to rest and is neither sinking into
        // the wall nor bouncing.
        const Vector2 rest = coin->Position;
        for (int frame = 0; frame < 10; ++frame)
            room.Update();
        EXPECT_NEAR(coin->Position.Y, rest.Y, 0.01f) << "and staying there";
        EXPECT_NEAR(coin->Position.X, air.X, 0.5f) << "falling straight down";
        room.SaveState();
    }
}

// Difficulty 0 gets no decorations of variant 10. Difficulties 2 and 3 get between 1 and 7 of them
// near the middle, and each one's cell is marked in the path grid.
TEST_F(RoomEntryStepsTest, WaveRoomsTakeMarkedDecorationsAroundTheirMiddle)
{
    for (int difficulty : {0, 2, 3})
    {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        GetGame().Difficulty = difficulty;
        RoomLayout layout = EntryLayout(ROOM_DEFAULT);
        RoomDescriptor descriptor;
        descriptor.DecorationSeed = 4242;
        descriptor.ListIndex = 3;
        ASSERT_TRUE(Build(layout, descriptor));
        Room& room = m_world.GetRoom();
        const int wave = CountGrid(GridEntityType::Decoration, 10);
        if (difficulty == 0)
        {
            EXPECT_EQ(wave, 0);
            continue;
        }
        EXPECT_GE(wave, 1);
        EXPECT_LE(wave, 7);
        // Cell 67 is column 7 of row 4, the centre of the 15 by 9 grid, walls included.
        const Vector2 middle = room.GetGridPosition(7 + 4 * 15);
        for (int index = 0; index < room.GetGridSize(); ++index)
        {
            const GridEntity* entity = room.GetGridEntity(index);
            if (entity == nullptr || entity->GetType() != GridEntityType::Decoration || entity->GetVariant() != 10)
                continue;
            // The path value 900 belongs to the cell and is set apart from the decoration, so it
            // is checked for each one. The distance limit of 200 is five cells of 40.
            EXPECT_EQ(room.GetGridPath(index), 900) << "cell " << index;
            EXPECT_LT((room.GetGridPosition(index) - middle).Length(), 200.0f) << "cell " << index;
        }
    }
}

TEST_F(RoomEntryStepsTest, TheFloorsMarkersShowInTheRoomTheyWereSetIn)
{
    // SetPortal takes a slot and a cell but no room, so the current index must be set first; the
    // markers then belong to room -3.
    Level().SetCurrentRoomIndex(-3);
    Level().SetPortal(0, 20);
    // The grid has 15 * 9 = 135 cells, so cell 400 lies outside and its marker must be skipped
    // without disturbing the other one.
    Level().SetPortal(1, 400);
    RoomLayout layout = EntryLayout(ROOM_DEFAULT);
    ASSERT_TRUE(Build(layout, Level().GetRoomByIdx(-3)));
    const std::vector<Entity*> markers = Find(EntEffect, 82);
    ASSERT_EQ(markers.size(), 1u) << "the cell beyond the room is passed over";
    EXPECT_EQ(markers[0]->SubType, 0);
    EXPECT_EQ(markers[0]->Position, m_world.GetRoom().GetGridPosition(20));

    // Moving the second marker to a cell inside the room makes both appear. The subtype tells
    // which of the two slots a marker stands for.
    Level().SetPortal(1, 30);
    ASSERT_TRUE(Build(layout, Level().GetRoomByIdx(-3)));
    ASSERT_EQ(Find(EntEffect, 82).size(), 2u);
    EXPECT_EQ(Find(EntEffect, 82)[1]->SubType, 1);
    EXPECT_EQ(Find(EntEffect, 82)[1]->Position, m_world.GetRoom().GetGridPosition(30));

    // Both markers are still set, but for room -3, so room -4 shows none.
    Level().SetCurrentRoomIndex(-4);
    ASSERT_TRUE(Build(layout, Level().GetRoomByIdx(-4)));
    EXPECT_TRUE(Find(EntEffect, 82).empty());
}

TEST_F(RoomEntryStepsTest, TheStartRoomSecretShowsOnTheFirstFloorUntilItsItemIsTaken)
{
    struct Case
    {
        int stage;
        bool flag, startRoom, taken, shown;
    };
    // The first row meets each condition and the other four break one apiece: the floor, the
    // level's flag 16, the starting room, and item 550 still being in the pool.
    const Case cases[] = {
        {1, true, true, false, true},  {2, true, true, false, false}, {1, false, true, false, false},
        {1, true, false, false, false}, {1, true, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " flag " << c.flag << " start " << c.startRoom
                                        << " taken " << c.taken);
        PlayWorld world;
        ::Level& level = world.GetLevel();
        level.SetStage(c.stage, 0);
        level.SetStateFlag(16, c.flag);
        level.SetCurrentRoomIndex(c.startRoom ? level.GetStartingRoomIndex() : -3);
        // The pool has to be filled before item 550 can be taken out of it; the assertion below
        // makes sure the removal really happened.
        world.GetGame().GetItemPool().Init(77, "itempools.xml");
        if (c.taken)
        {
            ASSERT_TRUE(world.GetGame().GetItemPool().RemoveCollectible(550));
        }
        RoomLayout layout = EntryLayout(ROOM_DEFAULT);
        world.Descriptor.Data = &layout;
        ASSERT_TRUE(world.GetRoom().Init(&layout, &world.Descriptor));
        int shown = 0;
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
            shown += entity->Type == EntEffect && entity->Variant == 115 ? 1 : 0;
        EXPECT_EQ(shown, c.shown ? 1 : 0);
    }
}

TEST_F(RoomEntryStepsTest, TheStartRoomSlotComesToAPlayerWithManyItemsOnTheFirstVisit)
{
    struct Case
    {
        uint32_t decorationSeed;
        bool startRoom;
        int collectibles, difficulty, visited;
        bool slot;
    };
    // The first row is the one that gets the slot, and each other row changes a single value: the
    // seed, the item count from 9 to 8, the room, the difficulty, or an earlier visit. That puts
    // the limit at more than 8 items.
    const Case cases[] = {
        {100, true, 9, 0, 0, true},  {101, true, 9, 0, 0, false}, {100, true, 8, 0, 0, false},
        {100, false, 9, 0, 0, false}, {100, true, 9, 2, 0, false}, {100, true, 9, 0, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.decorationSeed << " start " << c.startRoom << " items "
                                        << c.collectibles << " difficulty " << c.difficulty);
        PlayWorld world;
        ::Level& level = world.GetLevel();
        level.SetCurrentRoomIndex(c.startRoom ? level.GetStartingRoomIndex() : -3);
        world.GetGame().Difficulty = c.difficulty;
        // Gives one each of the ids 1 to 9 or 1 to 8, so the number of different items and the
        // total held are the same.
        for (int id = 1; id <= c.collectibles; ++id)
            world.Player.Inventory.CollectibleNum[id] = 1;
        RoomLayout layout = EntryLayout(ROOM_DEFAULT);
        world.Descriptor.Data = &layout;
        world.Descriptor.DecorationSeed = c.decorationSeed;
        world.Descriptor.VisitedCount = c.visited;
        ASSERT_TRUE(world.GetRoom().Init(&layout, &world.Descriptor));
        const Entity* slot = nullptr;
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
        {
            if (entity->Type == EntSlot && entity->Variant == 12)
                slot = entity;
        }
        ASSERT_EQ(slot != nullptr, c.slot);
        if (slot != nullptr)
        {
            // Cell 26 is column 11 of row 1, the first row under the top wall. The slot takes the
            // room's decoration seed as its own, so it is the same machine whenever that seed
            // comes up.
            EXPECT_EQ(slot->Position, world.GetRoom().GetGridPosition(26));
            EXPECT_EQ(slot->InitSeed, c.decorationSeed);
        }
    }
}

// The title joins the player's name with the name found for layout variant 2043. The enemy keeps
// the room from counting as cleared at its first entry.
TEST_F(RoomEntryStepsTest, AnUnclearedMinibossRoomAnnouncesTheFight)
{
    m_world.Player.Name = "Wren";
    RoomLayout miniboss = EntryLayout(ROOM_MINIBOSS, 2043);
    AddSpawn(miniboss, 6, 3, {11, 0, 0, 1.0f});
    RoomDescriptor descriptor;
    ASSERT_TRUE(Build(miniboss, descriptor));
    // The HUD is read only after ApplyFeedback, here and after the second entry, so both checks
    // look at the same stage of the announcement.
    GetGame().ApplyFeedback();
    const HUD& hud = GetGame().GetHUD();
    EXPECT_EQ(hud.ItemTextTitle, "Wren VS The Watcher");
    EXPECT_EQ(hud.ItemTextSubtitle, "");

    // The old title is wiped first, since otherwise the text of the first entry would still be
    // there. The reference taken above shows the same HUD, so it sees the change.
    GetGame().GetHUD().ItemTextTitle.clear();
    descriptor.SetClear(true);
    ASSERT_TRUE(Build(miniboss, descriptor));
    GetGame().ApplyFeedback();
    EXPECT_EQ(hud.ItemTextTitle, "");
}

// Sets a mark, a failure and the red heart damage by hand, then enters the same uncleared room
// again and expects all of them gone, including the place of death.
TEST_F(RoomEntryStepsTest, EnteringARoomStartsTheMarkAfreshAndAClearRoomStartsItFailed)
{
    RoomLayout layout = EntryLayout(ROOM_DEFAULT);
    AddSpawn(layout, 6, 3, {11, 0, 0, 1.0f});
    RoomDescriptor fighting;
    ASSERT_TRUE(Build(layout, fighting));
    Room& room = m_world.GetRoom();
    Entity* monster = Find(11, 0).at(0);
    room.SetMarkedEnemy(monster);
    room.SetMarkFailed(true);
    room.SetRedHeartDamage();
    ASSERT_TRUE(Build(layout, fighting));
    EXPECT_EQ(room.GetMarkedEnemy(), nullptr);
    EXPECT_FALSE(room.IsMarkFailed());
    EXPECT_EQ(room.GetMarkedDeathPos(), Vector2());
    EXPECT_FALSE(room.GetRedHeartDamage());

    // Without an enemy the room is clear from the start. There is nothing to mark, so the mark
    // begins as failed and no reward can follow from it.
    RoomLayout empty = EntryLayout(ROOM_DEFAULT);
    RoomDescriptor clear;
    ASSERT_TRUE(Build(empty, clear));
    EXPECT_TRUE(room.IsClear());
    EXPECT_TRUE(room.IsMarkFailed());
}

// RecordMarkedKill drops the marked enemy in each case. What differs is whether the mark counts as
// failed and whether the place of death is remembered.
TEST_F(RoomEntryStepsTest, AMarkedKillKeepsTheMarkWhileOtherDeathsFailIt)
{
    RoomLayout layout = EntryLayout(ROOM_DEFAULT);
    for (int x : {2, 6, 10})
        AddSpawn(layout, x, 3, {11, 0, 0, 1.0f});
    struct Case
    {
        const char* name;
        int dead;
        bool friendly, failedBefore, failed;
        bool keepsPosition;
    };
    // A friendly death is accepted like that of the marked enemy: it doesn't fail the mark, and
    // its position is the one kept. Once the mark has failed, even the right enemy's death leaves
    // the position at zero.
    const Case cases[] = {
        {"the marked enemy", 0, false, false, false, true},
        {"another enemy", 1, false, false, true, false},
        {"a friendly one", 1, true, false, false, true},
        {"the marked one after a failure", 0, false, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RoomDescriptor descriptor;
        ASSERT_TRUE(Build(layout, descriptor));
        Room& room = m_world.GetRoom();
        const std::vector<Entity*> monsters = Find(11, 0);
        ASSERT_EQ(monsters.size(), 3u);
        room.SetMarkedEnemy(monsters[0]);
        // Set after the mark, so that marking an enemy can't undo the earlier failure this case
        // relies on.
        room.SetMarkFailed(c.failedBefore);
        Entity& dead = *monsters[c.dead];
        if (c.friendly)
            dead.AddEntityFlags(EntityFlag::Friendly);
        room.RecordMarkedKill(dead);
        EXPECT_EQ(room.IsMarkFailed(), c.failed);
        EXPECT_EQ(room.GetMarkedEnemy(), nullptr);
        EXPECT_EQ(room.GetMarkedDeathPos(), c.keepsPosition ? dead.Position : Vector2());
    }
}

// Walks one order from start to payment: the first update marks an enemy for a player holding item
// 530, its death is recorded, and the update after the room clears pays out. The award seed alone
// decides between the two rewards.
TEST_F(RoomEntryStepsTest, AnOrderKeptToTheClearPaysAStatOrAPickupByTheAwardSeed)
{
    RoomLayout layout = EntryLayout(ROOM_DEFAULT);
    AddSpawn(layout, 6, 3, {11, 0, 0, 1.0f});
    struct Case
    {
        const char* name;
        uint32_t awardSeed;
        int statStep;
    };
    // The seed's first step decides: a multiple of four raises the stat its next step names,
    // anything else drops the pickup of the step after.
    const Case cases[] = {
        {"a stat", 1u, 1},
        {"a soul heart where the marked enemy died", 0xDEADBEEFu, -1},
    };
    const Vector2 deathPlace(200.0f, 240.0f);
    // Counts just the pickups that lie exactly at the place of death with subtype 3, so a drop
    // elsewhere in the room doesn't pass for the reward.
    const auto rewardsAtDeathPlace = [&] {
        int found = 0;
        for (Entity* heart : Find(5, 10))
            found += heart->Position == deathPlace && heart->SubType == 3 ? 1 : 0;
        return found;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts the player afresh, so a stat raised in the first case doesn't show up in the
        // second. The item is given after that, or the reset could take it away.
        m_world.Player.Init(1, 0, 0, 1);
        m_world.Player.Inventory.CollectibleNum[530] = 1;
        RoomDescriptor descriptor;
        ASSERT_TRUE(Build(layout, descriptor));
        Room& room = m_world.GetRoom();
        room.Update();
        Entity* marked = room.GetMarkedEnemy();
        ASSERT_NE(marked, nullptr);
        // Moved before the kill is recorded, because that call copies the position where the
        // reward will later appear.
        marked->Position = deathPlace;
        room.RecordMarkedKill(*marked);
        marked->Remove();
        // The seed and the clear flag must be in place before the next update, which is the one
        // that pays.
        descriptor.AwardSeed = c.awardSeed;
        descriptor.SetClear(true);
        room.Update();
        EXPECT_TRUE(room.IsMarkFailed()) << "the reward comes once";
        // Looks at all six stats, so a reward that raised the wrong one, or more than one, fails
        // too. With a step of -1 none of them may change.
        for (int stat = 0; stat < 6; ++stat)
            EXPECT_EQ(m_world.Player.Stats.StatSteps[stat], stat == c.statStep ? 1 : 0) << stat;
        EXPECT_EQ(rewardsAtDeathPlace(), c.statStep >= 0 ? 0 : 1);
        // The room is still clear and the order is already settled, so another update must not pay
        // a second time.
        room.Update();
        EXPECT_EQ(rewardsAtDeathPlace(), c.statStep >= 0 ? 0 : 1);
    }
}

} // namespace

namespace {

// A hidden room's motes come with its first visit and come back on the next one, each with
// its sprite: the soak run's one assertion was a mote set up on a sprite it never had.
TEST_F(RoomEntryStepsTest, AHiddenRoomsMotesComeBackOnTheNextVisitWithTheirSprite)
{
    RoomLayout hidden = EntryLayout(ROOM_SECRET, 4);
    RoomDescriptor descriptor;
    size_t motes = 0;
    // Whether motes appear depends on the spawn seed, so the loop tries seeds until one brings
    // some and keeps that record for the second visit.
    for (uint32_t seed = 1; seed <= 64 && motes == 0; ++seed)
    {
        // A new record each time, since a used one would make the next try a later visit.
        descriptor = RoomDescriptor();
        descriptor.SpawnSeed = seed;
        ASSERT_TRUE(Build(hidden, descriptor));
        motes = Find(1000, 65).size();
    }
    ASSERT_GT(motes, 0u) << "no seed up to 64 brought motes";
    m_world.GetRoom().SaveState();

    // Started only after the first visit is saved, so the captured text covers the return alone.
    CapturedLog log;
    ASSERT_TRUE(Build(hidden, descriptor));
    const std::vector<Entity*> back = Find(1000, 65);
    // The same number must come back: fewer would mean some were lost on saving, more that the
    // entry added new ones on top.
    EXPECT_EQ(back.size(), motes);
    for (const Entity* mote : back)
        EXPECT_EQ(mote->GetSprite().GetFilename(), "gfx/effects/mote.anm2");
    EXPECT_EQ(log.Text().find("No layer with Id"), std::string::npos) << log.Text();
}

} // namespace
