/*
 * Builds rooms from layouts made in code and checks what ends up in the grid and the entity list.
 * A layout says what may spawn, while the descriptor carries seeds, allowed doors and the state
 * kept between visits, so building again with the same descriptor is a return to the room. Build
 * passes both to Room::Init, and SaveState writes the room back into the descriptor. The later
 * tests kill or respawn monsters and step the world to follow the doors, the clear and its reward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../entity/EntityWorld.h"
#include "GoldenFile.h"
#include "Math/Random.h"
#include "core/ContentXmlDocument.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Pickup.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Interior cells by shape, with index 0 unused. The grid adds a wall cell on both sides, so shape
// 1 with 13 by 7 cells has a grid of 15 by 9.
constexpr int kRoomBuildWidths[13] = {0, 13, 13, 13, 13, 13, 26, 26, 26, 26, 26, 26, 26};
constexpr int kRoomBuildHeights[13] = {0, 7, 7, 7, 14, 14, 7, 7, 14, 14, 14, 14, 14};

// The shape indexes the size tables, so it must lie in 0..12. A test that wants an invalid shape
// or size overwrites the field afterwards.
RoomConfig::Room Layout(int shape, int type = 1)
{
    RoomConfig::Room layout;
    layout.Type = type;
    layout.Shape = shape;
    layout.Width = static_cast<uint8_t>(kRoomBuildWidths[shape]);
    layout.Height = static_cast<uint8_t>(kRoomBuildHeights[shape]);
    layout.Weight = 1.0f;
    layout.InitialWeight = 1.0f;
    layout.Name = "test";
    return layout;
}

// Coordinates count interior cells from 0, so a spawn at (x, y) lands in grid column x + 1 and row
// y + 1. The spawn count is set again from the list on each call to keep the two equal.
void AddSpawn(RoomConfig::Room& layout, int x, int y, std::vector<RoomLayoutEntry> entries)
{
    RoomLayoutSpawn spawn;
    spawn.X = static_cast<int16_t>(x);
    spawn.Y = static_cast<int16_t>(y);
    for (const RoomLayoutEntry& entry : entries)
        spawn.AddEntry(entry);
    layout.Spawns.push_back(spawn);
    layout.SpawnCount = static_cast<uint16_t>(layout.Spawns.size());
}

RoomLayoutEntry Entry(int type, int variant = 0, int subtype = 0, float weight = 1.0f)
{
    return {type, static_cast<uint16_t>(variant), static_cast<uint16_t>(subtype), weight};
}

class RoomBuildTest : public ::testing::Test
{
protected:
    // Gives the config the four monster types that the layouts below spawn, read from text so that
    // the tests do not depend on the game's own entity file.
    RoomBuildTest()
    {
        const std::string text = R"(<entities version="5">
            <entity id="14" variant="0" baseHP="10" collisionRadius="10" />
            <entity id="16" variant="0" baseHP="10" collisionRadius="10" />
            <entity id="29" variant="0" baseHP="10" collisionRadius="10" />
            <entity id="30" variant="0" baseHP="10" collisionRadius="10" />
            </entities>)";
        ContentXmlDocument document;
        document.Parse("test.xml", text.data(), text.size());
        m_world.Config().Read(document, "test.xml", false);
    }

    Room& GetRoom() { return *m_world.GetGame().GetRoom(); }

    // The descriptor keeps a pointer to the layout, so the layout must outlive its use. A refused
    // layout comes back as false rather than as a test failure, which lets tests check refusals
    // too.
    bool Build(const RoomConfig::Room& layout, RoomDescriptor& descriptor)
    {
        descriptor.Data = &layout;
        return GetRoom().Init(&layout, &descriptor);
    }

    // '#' wall, 'D' door, '.' anything else.
    std::vector<std::string> DrawWalls()
    {
        Room& room = GetRoom();
        std::vector<std::string> rows(room.GetGridHeight(), std::string(room.GetGridWidth(), '.'));
        for (int index = 0; index < room.GetGridSize(); ++index)
        {
            const GridEntity* entity = room.GetGridEntity(index);
            if (entity == nullptr)
                continue;
            const char mark = entity->GetType() == GridEntityType::Wall ? '#'
                              : entity->GetType() == GridEntityType::Door ? 'D'
                                                                          : '.';
            // Cells are numbered row by row: in a grid 15 wide, index 74 is row 4, column 14.
            rows[index / room.GetGridWidth()][index % room.GetGridWidth()] = mark;
        }
        return rows;
    }

    // A negative variant matches any variant. Dead entities still in the list are left out.
    int Count(int type, int variant = -1)
    {
        int count = 0;
        for (Entity* entity : m_world.List().GetRoomList())
        {
            if (entity->Type == type && (variant < 0 || entity->Variant == variant) && !entity->IsDead())
                ++count;
        }
        return count;
    }

    EntityWorld m_world;
};

TEST_F(RoomBuildTest, TheWallRingOfNarrowAndLShapedRooms)
{
    struct Case
    {
        int Shape;
        uint8_t Doors;
        std::vector<std::string> Picture;
    };
    // Shape 2 keeps the full grid of 15 by 9 but has its walls in rows 2 and 6, leaving three rows
    // of floor and doors only at the two ends. Shape 9 leaves out the top left quarter, and its
    // eight allowed slots all get a door, two of them on the inner corner's walls.
    const Case cases[] = {
        {2,
         0x0F,
         {"...............",
          "...............",
          "###############",
          "#.............#",
          "D.............D",
          "#.............#",
          "###############",
          "...............",
          "..............."}},
        {9,
         0xFF,
         {".............#######D#######",
          ".............#.............#",
          ".............#.............#",
          ".............#.............#",
          ".............D.............D",
          ".............#.............#",
          ".............#.............#",
          "#######D######.............#",
          "#..........................#",
          "#..........................#",
          "#..........................#",
          "D..........................D",
          "#..........................#",
          "#..........................#",
          "#..........................#",
          "#######D############D#######"}},
    };
    for (const Case& c : cases)
    {
        RoomConfig::Room layout = Layout(c.Shape);
        RoomDescriptor descriptor;
        descriptor.AllowedDoors = c.Doors;
        ASSERT_TRUE(Build(layout, descriptor));
        const std::vector<std::string> drawn = DrawWalls();
        // The row count must match before the loop, which indexes the expected picture by the
        // drawn row.
        ASSERT_EQ(drawn.size(), c.Picture.size());
        for (size_t row = 0; row < drawn.size(); ++row)
            EXPECT_EQ(drawn[row], c.Picture[row]) << "shape " << c.Shape << ", row " << row;
    }
}

// The expected counts follow from the outline: shape 1 has two rows of 15 and two sides of 7,
// which makes 44, and shape 8 has 2 * 28 + 2 * 14 = 84. The L shapes 9 to 12 also have 84, since
// cutting a corner out of a rectangle leaves the length of its outline unchanged.
TEST_F(RoomBuildTest, EveryShapeIsClosedByItsWalls)
{
    // Wall cells of each shape without doors.
    const int walls[13] = {0, 44, 36, 28, 58, 42, 70, 62, 84, 84, 84, 84, 84};
    for (int shape = 1; shape <= 12; ++shape)
    {
        RoomConfig::Room layout = Layout(shape);
        RoomDescriptor descriptor;
        ASSERT_TRUE(Build(layout, descriptor));
        Room& room = GetRoom();
        int count = 0;
        for (int index = 0; index < room.GetGridSize(); ++index)
        {
            const GridEntity* entity = room.GetGridEntity(index);
            if (entity != nullptr && entity->GetType() == GridEntityType::Wall)
            {
                ++count;
                EXPECT_EQ(room.GetGridCollision(index), GridCollisionClass::Wall);
            }
            // Only floor cells are examined from here on. Each of their four neighbours must be
            // floor or a wall, which proves the ring has no gap even where the total count happens
            // to be right.
            if (!room.GetGrid().IsPositionInRoom(room.GetGridPosition(index), 0))
                continue;
            const int column = index % room.GetGridWidth();
            const int row = index / room.GetGridWidth();
            for (const auto& step : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            {
                const int next = room.GetGridIndexAt(column + step.first, row + step.second);
                // A negative index means the neighbour lies outside the grid, so the test stops
                // before using it as a cell.
                ASSERT_GE(next, 0) << "shape " << shape << ": the floor reaches the grid's edge";
                const GridEntity* neighbour = room.GetGridEntity(next);
                const bool closed = room.GetGrid().IsPositionInRoom(room.GetGridPosition(next), 0) ||
                                    (neighbour != nullptr && neighbour->GetType() == GridEntityType::Wall);
                EXPECT_TRUE(closed) << "shape " << shape << ": a gap beside cell " << index;
            }
        }
        EXPECT_EQ(count, walls[shape]) << "shape " << shape;
    }
}

TEST_F(RoomBuildTest, DoorsStandInTheAllowedSlotsTheShapeHas)
{
    RoomConfig::Room layout = Layout(2);
    RoomDescriptor descriptor;
    // All eight slots are allowed, so the shape alone decides that only 0 and 2 get doors.
    descriptor.AllowedDoors = 0xFF;
    ASSERT_TRUE(Build(layout, descriptor));
    Room& room = GetRoom();
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(room.GetDoor(slot) != nullptr, slot == 0 || slot == 2) << "slot " << slot;
    // Slot 0 is in the left wall, column 0 of row 4, which is index 60. Slot 2 faces it in column
    // 14, index 74.
    EXPECT_EQ(room.GetGridEntity(4 * 15), room.GetDoor(0));
    EXPECT_FALSE(room.SpawnDoor(0)) << "the slot has its door";
    EXPECT_FALSE(room.SpawnDoor(8));
    // Taking a door out must put a wall in its cell, or the ring would be left open there.
    room.RemoveDoor(2);
    EXPECT_EQ(room.GetDoor(2), nullptr);
    EXPECT_EQ(room.GetGridEntity(14 + 4 * 15)->GetType(), GridEntityType::Wall);
    EXPECT_EQ(room.GetGridCollision(4 * 15), GridCollisionClass::Wall) << "a closed door";
}

TEST_F(RoomBuildTest, EveryLayoutGridIdMakesItsGridEntity)
{
    struct Case
    {
        int Id;
        GridEntityType Type;
        uint32_t Variant;
    };
    // Entries carry variant 7; some ids fix their own, and rocks and pits choose their look.
    constexpr uint32_t kOwnLook = ~0u;
    const Case cases[] = {
        {1000, GridEntityType::Rock, kOwnLook},   {1001, GridEntityType::RockBomb, kOwnLook},
        {1002, GridEntityType::RockAlt, kOwnLook}, {1490, GridEntityType::Poop, 1},
        {1494, GridEntityType::Poop, 4},          {1495, GridEntityType::Poop, 2},
        {1496, GridEntityType::Poop, 3},          {1497, GridEntityType::Poop, 5},
        {1498, GridEntityType::Poop, 6},          {1500, GridEntityType::Poop, 0},
        {1900, GridEntityType::RockBlock, kOwnLook}, {1930, GridEntityType::Spikes, 7},
        {1931, GridEntityType::SpikesOnOff, 7},   {1940, GridEntityType::Web, 7},
        {3000, GridEntityType::Pit, kOwnLook},    {4000, GridEntityType::Lock, 7},
        {4500, GridEntityType::PressurePlate, 7}, {5000, GridEntityType::Statue, 0},
        {5001, GridEntityType::Statue, 1},        {9000, GridEntityType::TrapDoor, 7},
        {9100, GridEntityType::Stairs, 7},        {10000, GridEntityType::Gravity, 7},
        {0, GridEntityType::Decoration, 7},       {1499, GridEntityType::Decoration, 7},
    };
    RoomConfig::Room layout = Layout(1);
    // Grid entities as written, without the rock and poop variations.
    layout.Flags = 2;
    // The 24 ids fill interior rows 0 and 2, thirteen to a row. Case 13, for example, goes to
    // column 0 of row 2.
    for (size_t i = 0; i < std::size(cases); ++i)
        AddSpawn(layout, static_cast<int>(i % 13), static_cast<int>(i / 13) * 2, {Entry(cases[i].Id, 7)});
    RoomDescriptor descriptor;
    descriptor.SpawnSeed = 12345;
    ASSERT_TRUE(Build(layout, descriptor));
    Room& room = GetRoom();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Repeats the placement above in grid cells, with one added for the wall on each axis:
        // case 13 is column 1, row 3, index 46.
        const int index = static_cast<int>(i % 13) + 1 + (static_cast<int>(i / 13) * 2 + 1) * 15;
        const GridEntity* entity = room.GetGridEntity(index);
        ASSERT_NE(entity, nullptr) << cases[i].Id;
        EXPECT_EQ(entity->GetType(), cases[i].Type) << cases[i].Id;
        if (cases[i].Variant != kOwnLook)
        {
            EXPECT_EQ(entity->GetVariant(), cases[i].Variant) << cases[i].Id;
        }
        EXPECT_EQ(entity->GetSaveState().SpawnCount, 1) << cases[i].Id;
    }
    EXPECT_EQ(descriptor.PitsCount, 1);
    EXPECT_EQ(descriptor.PoopCount, 0) << "unvaried poop does not count";
}

// The room's grid entities and entities, one line each, in cell and list order.
std::string SpawnList(Room& room, EntityList& list)
{
    std::string text;
    char line[96];
    for (int index = 0; index < room.GetGridSize(); ++index)
    {
        const GridEntity* entity = room.GetGridEntity(index);
        // Walls and doors follow from the shape and the allowed slots, not from the spawn seed, so
        // they would only pad the list.
        if (entity == nullptr || entity->GetType() == GridEntityType::Wall || entity->GetType() == GridEntityType::Door)
            continue;
        std::snprintf(line, sizeof(line), "grid %d kind %d variant %u seed %u\n", index,
                      static_cast<int>(entity->GetType()), entity->GetVariant(), entity->GetSaveState().SpawnSeed);
        text += line;
    }
    for (const Entity* entity : list.GetRoomList())
    {
        // Positions are written as whole units, so a shift of a small fraction does not alter the
        // text. The seeds are written in full and show any change in the order of draws.
        std::snprintf(line, sizeof(line), "entity %d.%d.%d at %.0f,%.0f seed %u\n", entity->Type, entity->Variant,
                      entity->SubType, static_cast<double>(entity->Position.X), static_cast<double>(entity->Position.Y),
                      entity->InitSeed);
        text += line;
    }
    return text;
}

// Covers the cases where seeds matter: several entries sharing one cell, unequal weights, a spawn
// without entries, and neighbouring rocks and poop. Flags is not set to 2 here, so the rock and
// poop variations can take part.
RoomConfig::Room MixedLayout()
{
    RoomConfig::Room layout = Layout(1);
    AddSpawn(layout, 0, 0, {Entry(14), Entry(16), Entry(29)});
    AddSpawn(layout, 12, 0, {Entry(30)});
    AddSpawn(layout, 6, 3, {Entry(5, 10), Entry(5, 20)});
    AddSpawn(layout, 2, 5, {Entry(1000)});
    AddSpawn(layout, 3, 5, {Entry(1000)});
    AddSpawn(layout, 4, 5, {Entry(1000)});
    AddSpawn(layout, 5, 5, {Entry(1500)});
    AddSpawn(layout, 6, 5, {Entry(1495)});
    AddSpawn(layout, 7, 5, {Entry(3000), Entry(1940, 0, 0, 3.0f)});
    AddSpawn(layout, 8, 5, {});
    AddSpawn(layout, 9, 5, {Entry(4, 0)});
    return layout;
}

TEST_F(RoomBuildTest, TheSameSpawnSeedGivesTheSameSpawns)
{
    const RoomConfig::Room layout = MixedLayout();
    // The shared random generator is seeded again and the decoration seed is fixed, so the spawn
    // seed is the only input that differs between calls. A fresh descriptor makes each build a
    // first visit.
    auto build = [&](uint32_t spawnSeed) {
        RoomDescriptor descriptor;
        descriptor.SpawnSeed = spawnSeed;
        descriptor.DecorationSeed = 777;
        SeedRandom(99);
        EXPECT_TRUE(Build(layout, descriptor));
        return SpawnList(GetRoom(), m_world.List());
    };
    const std::string first = build(2024);
    EXPECT_EQ(build(2024), first);
    EXPECT_NE(build(2025), first);
    std::string message;
    // Comparing two builds only shows that they agree with each other. The stored list also
    // catches a change that shifts both alike, such as one more random draw during the build.
    EXPECT_TRUE(GoldenFile("rooms/spawns.golden").Matches(first, message)) << message;
}

TEST_F(RoomBuildTest, LayoutsAndSpawnsOutOfRangeAreRefused)
{
    RoomDescriptor descriptor;
    RoomConfig::Room badShape = Layout(1);
    // Set after Layout has run, because 13 is past the end of the size tables.
    badShape.Shape = 13;
    EXPECT_FALSE(Build(badShape, descriptor));
    RoomConfig::Room badSize = Layout(8);
    badSize.Width = 200;
    EXPECT_FALSE(Build(badSize, descriptor));
    EXPECT_FALSE(GetRoom().IsInitialized());
    // The refused size of 200 must not reach the grid, which still measures 15 by 9.
    EXPECT_EQ(GetRoom().GetGridSize(), 15 * 9);
    EXPECT_FALSE(GetRoom().Init(nullptr, &descriptor));

    RoomConfig::Room layout = Layout(1);
    AddSpawn(layout, 40, 3, {Entry(1000)});
    AddSpawn(layout, -2, -2, {Entry(1000)});
    AddSpawn(layout, 3, 3, {Entry(1000)});
    layout.Flags = 2;
    // Starts from a clean descriptor, so nothing from the refused builds plays a part in the next
    // one.
    descriptor = RoomDescriptor();
    descriptor.SavedGrid[20].Type = static_cast<GridEntityType>(99);
    ASSERT_TRUE(Build(layout, descriptor));
    int rocks = 0;
    // 448 is 28 * 16, the cell count of the largest grid, so the scan covers cells beyond this
    // room's 135 as well. It also makes 448 the first invalid index for the spawn below.
    for (int index = 0; index < 448; ++index)
        rocks += GetRoom().GetGridEntity(index) != nullptr && GetRoom().GetGridEntity(index)->GetType() == GridEntityType::Rock;
    EXPECT_EQ(rocks, 1) << "only the spawn inside the room";
    EXPECT_EQ(GetRoom().GetGridEntity(20), nullptr) << "a saved kind that does not exist";
    EXPECT_FALSE(GetRoom().SpawnGridEntity(448, GridEntityType::Rock, 0, 1, 0));
    // Columns run from 0 to 14 in this room, so 15 is the first one past the right edge.
    EXPECT_FALSE(GetRoom().make_wall(15, 0));
    EXPECT_FALSE(GetRoom().make_wall(-1, 3));
}

// Returns the first living entity of the type in list order, or null when there is none, so
// callers check the result before using it.
Entity* FindEntity(EntityList& list, int type)
{
    for (Entity* entity : list.GetRoomList())
    {
        if (entity->Type == type && !entity->IsDead())
            return entity;
    }
    return nullptr;
}

TEST_F(RoomBuildTest, ReEnteringKeepsBrokenCellsAndBringsSavedEntitiesBackOnce)
{
    RoomConfig::Room layout = Layout(1);
    layout.Flags = 2;
    AddSpawn(layout, 1, 1, {Entry(1000)});
    AddSpawn(layout, 2, 1, {Entry(1000)});
    AddSpawn(layout, 5, 2, {Entry(5, 10)});
    AddSpawn(layout, 10, 4, {Entry(30)});
    RoomDescriptor descriptor;
    descriptor.SpawnSeed = 5;
    ASSERT_TRUE(Build(layout, descriptor));
    Room& room = GetRoom();
    // These are the grid cells of the first three spawns, shifted by one for the wall: (1, 1)
    // becomes 2 + 2 * 15 = 32, and the pickup at (5, 2) becomes 51.
    const int broken = 2 + 2 * 15;
    const int removed = 3 + 2 * 15;
    const int pickupCell = 6 + 3 * 15;
    // State 2 is the broken rock of this test. Its collision is then brought in line with the
    // state, and both are expected to come back on later visits.
    room.GetGridEntity(broken)->SetState(2);
    room.GetGridEntity(broken)->UpdateKindCollision();
    room.RemoveGridEntity(removed, 0, false);
    room.Update();
    auto* pickup = dynamic_cast<Entity_Pickup*>(FindEntity(m_world.List(), EntPickup));
    ASSERT_NE(pickup, nullptr);
    // A price is set by hand so that the saved record can be told from a freshly spawned pickup.
    pickup->Price = 15;
    const Vector2 pickupPosition = pickup->Position;
    const uint32_t pickupSeed = pickup->InitSeed;
    // The cell's spawn is marked as used. On return the pickup must come from its saved record
    // alone, since spawning it from the layout as well would give two.
    EXPECT_TRUE(descriptor.ConsumedSpawns.test(pickupCell));

    room.SaveState();
    ASSERT_EQ(descriptor.SavedEntities.size(), 1u) << "the pickup, not the monster";
    const SavedEntity& record = descriptor.SavedEntities[0];
    EXPECT_EQ(record.Type, 5);
    EXPECT_EQ(record.Variant, 10);
    EXPECT_EQ(record.Price, 15);
    EXPECT_EQ(record.Position, pickupPosition);
    EXPECT_EQ(record.InitSeed, pickupSeed);
    EXPECT_EQ(record.ShopItemId, -1);
    EXPECT_EQ(record.ExplosionDamage, 60.0f);
    EXPECT_EQ(descriptor.SavedGrid[broken].State, 2);
    EXPECT_EQ(descriptor.SavedGrid[removed].Type, GridEntityType::Null);

    // Set just before the room is left, so the first build in the loop has something to reset.
    room.SetRoomCard();
    for (int visit = 2; visit <= 3; ++visit)
    {
        ASSERT_TRUE(Build(layout, descriptor));
        EXPECT_FALSE(room.IsFirstVisit());
        EXPECT_FALSE(room.HasRoomCard()) << "the card's fill ends with the room it filled";
        EXPECT_EQ(descriptor.VisitedCount, visit);
        const GridEntity* rock = room.GetGridEntity(broken);
        ASSERT_NE(rock, nullptr);
        EXPECT_EQ(rock->GetState(), 2) << "visit " << visit;
        EXPECT_EQ(rock->GetSaveState().SpawnCount, visit) << "visit " << visit;
        EXPECT_EQ(room.GetGridCollision(broken), GridCollisionClass::None) << "visit " << visit;
        ASSERT_NE(room.GetGridEntity(removed), nullptr) << "the layout fills an emptied cell again";
        // The emptied cell was saved as Null, so the layout fills it anew on visit 2 with a count
        // of 1. That rock is then saved and restored on visit 3 with a count of 2, always one
        // behind the rock that was there from the start.
        EXPECT_EQ(room.GetGridEntity(removed)->GetSaveState().SpawnCount, visit - 1)
            << "new on the second visit, restored on the third";
        EXPECT_EQ(Count(EntPickup), 1) << "visit " << visit;
        EXPECT_EQ(Count(30), 1) << "the monster of an uncleared room comes back";
        auto* back = dynamic_cast<Entity_Pickup*>(FindEntity(m_world.List(), EntPickup));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Price, 15);
        EXPECT_EQ(back->Position, pickupPosition);
        // Building uses up the saved records. The save at the end of the pass writes the pickup
        // again, and without it visit 3 would have none to bring back.
        EXPECT_TRUE(descriptor.SavedEntities.empty());
        room.SaveState();
    }
}

// Adds a room with a single monster whose death starts the clear. The layout is a member here
// because the descriptor still points to it after the helper returns, and some tests build the
// room a second time.
class RoomClearTest : public RoomBuildTest
{
protected:
    void BuildWithOneMonster(RoomDescriptor& descriptor)
    {
        m_layout = Layout(1);
        AddSpawn(m_layout, 6, 3, {Entry(30)});
        descriptor.AllowedDoors = 0x0F;
        ASSERT_TRUE(BuildJoined(descriptor));
        // One step with the monster alive lets the room register as not clear, so that its death
        // afterwards counts as a change.
        m_world.Step();
        ASSERT_FALSE(GetRoom().IsClear());
        Entity* monster = FindEntity(m_world.List(), 30);
        ASSERT_NE(monster, nullptr);
        // Gone from the room, as a dead monster is once its death has played.
        monster->Kill();
        monster->Remove();
    }

    // Builds the room and tells each door which rooms it joins, as the floor does on entry.
    bool BuildJoined(RoomDescriptor& descriptor)
    {
        if (!Build(m_layout, descriptor))
            return false;
        // Uses the doors of slots 0 to 3 without a null check, so the descriptor must allow all
        // four before this is called.
        for (int slot = 0; slot < 4; ++slot)
            GetRoom().GetDoor(slot)->SetRoomTypes(ROOM_DEFAULT, ROOM_DEFAULT);
        return true;
    }

    // True only when all four doors are open, so a false result does not mean that all are shut.
    // It needs a door in each of the slots 0 to 3.
    bool DoorsOpen()
    {
        bool open = true;
        for (int slot = 0; slot < 4; ++slot)
            open = open && GetRoom().GetDoor(slot)->IsOpen();
        return open;
    }

    RoomConfig::Room m_layout;
};

TEST_F(RoomClearTest, TheLastDeathOpensTheDoorsAndRewardsTenFramesLaterOnce)
{
    RoomDescriptor descriptor;
    BuildWithOneMonster(descriptor);
    Room& room = GetRoom();
    // The doors stay shut and no reward is given through ten steps. The eleventh step opens them.
    for (int frame = 0; frame < 10; ++frame)
    {
        m_world.Step();
        EXPECT_FALSE(DoorsOpen()) << "frame " << frame;
        EXPECT_EQ(room.ClearAward().GetClearAwardCount(), 0);
    }
    m_world.Step();
    EXPECT_TRUE(DoorsOpen());
    m_world.Step();
    EXPECT_EQ(room.GetGridCollision(4 * 15), GridCollisionClass::WallExceptPlayer)
        << "from the door's next update the player walks through";
    EXPECT_TRUE(room.IsClear());
    EXPECT_EQ(room.ClearAward().GetClearAwardCount(), 1);
    // Twenty more frames in the cleared room must not start the delay or the reward again.
    m_world.Step(20);
    EXPECT_EQ(room.ClearAward().GetClearAwardCount(), 1);
    EXPECT_EQ(descriptor.ClearCount, 1);
}

TEST_F(RoomClearTest, ARoomWithoutRewardStillOpensAndCountsTheClear)
{
    RoomDescriptor descriptor;
    descriptor.SetNoReward(true);
    BuildWithOneMonster(descriptor);
    m_world.Step(11);
    EXPECT_TRUE(DoorsOpen());
    EXPECT_TRUE(GetRoom().IsClear());
    EXPECT_EQ(descriptor.ClearCount, 1);
    EXPECT_EQ(GetRoom().ClearAward().GetClearAwardCount(), 0);
}

TEST_F(RoomClearTest, LeavingDuringTheDelayCompletesTheClear)
{
    RoomDescriptor descriptor;
    BuildWithOneMonster(descriptor);
    // Three steps leave the delay running, so the clear is pending but not done when the room is
    // saved.
    m_world.Step(3);
    EXPECT_FALSE(DoorsOpen());
    GetRoom().SaveState();
    EXPECT_TRUE(descriptor.IsClear());
    EXPECT_EQ(descriptor.ClearCount, 1);
    EXPECT_EQ(GetRoom().ClearAward().GetClearAwardCount(), 1);

    // Enters again with the same descriptor, which now says the room is clear. The doors then open
    // after one step instead of eleven.
    ASSERT_TRUE(BuildJoined(descriptor));
    EXPECT_EQ(Count(30), 0) << "a cleared room spawns no monster";
    m_world.Step();
    EXPECT_TRUE(DoorsOpen());
    EXPECT_EQ(descriptor.ClearCount, 1) << "no second clear";
}

TEST_F(RoomClearTest, LeavingRightAfterTheDeathWaitsForNothing)
{
    RoomDescriptor descriptor;
    BuildWithOneMonster(descriptor);
    // The delay still stands at 10 (the death is not yet counted): nothing is completed.
    GetRoom().SaveState();
    EXPECT_FALSE(descriptor.IsClear());
    EXPECT_EQ(GetRoom().ClearAward().GetClearAwardCount(), 0);
}

TEST_F(RoomClearTest, RespawnedMonstersShutTheRoomAgain)
{
    RoomDescriptor descriptor;
    BuildWithOneMonster(descriptor);
    m_world.Step(11);
    ASSERT_TRUE(DoorsOpen());
    // Set so that the check below can see the respawn take it back, which makes the room able to
    // give a reward again.
    descriptor.SetNoReward(true);
    GetRoom().RespawnEnemies();
    EXPECT_EQ(Count(30), 1);
    const Entity* monster = FindEntity(m_world.List(), 30);
    ASSERT_NE(monster, nullptr);
    // The spawn at interior cell (6, 3) is grid column 7, row 4. Cells are 40 units wide, and
    // column 0 and row 0 have their centres at 40 and 120, which gives 40 + 7 * 40 = 320 and 120 +
    // 4 * 40 = 280.
    EXPECT_EQ(monster->Position, Vector2(320, 280));
    EXPECT_EQ(monster->SpawnGridIndex, 7 + 4 * 15);
    EXPECT_FALSE(GetRoom().IsClear());
    EXPECT_FALSE(descriptor.GetNoReward());
    EXPECT_FALSE(DoorsOpen());
}

TEST_F(RoomBuildTest, RespawningARoomWithoutMonstersClearsIt)
{
    RoomConfig::Room layout = Layout(1);
    AddSpawn(layout, 3, 3, {Entry(1000)});
    RoomDescriptor descriptor;
    ASSERT_TRUE(Build(layout, descriptor));
    // Cleared by hand first, so that the clear state seen below can only come from the respawn
    // call. With nothing to respawn the room is clear at once, without waiting for an update.
    descriptor.SetClear(false);
    GetRoom().RespawnEnemies();
    EXPECT_TRUE(GetRoom().IsClear());
}

TEST_F(RoomBuildTest, WallBloodStartsOnTheBorderAtMost32AFrame)
{
    RoomConfig::Room layout = Layout(1);
    RoomDescriptor descriptor;
    ASSERT_TRUE(Build(layout, descriptor));
    // Asks for 100 a frame over two frames, well above the limit of 32 that one frame may emit.
    GetRoom().EmitBloodFromWalls(2, 100);
    GetRoom().Update();
    EXPECT_EQ(Count(EntEffect, 5), 32);
    for (Entity* entity : m_world.List().GetRoomList())
    {
        if (entity->Type != EntEffect || entity->Variant != 5)
            continue;
        // One update has moved it by its velocity.
        const Vector2 start = entity->Position - entity->Velocity;
        auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        // These are the inner faces of the walls: the first floor column has its centre at 80 and
        // the last at 560, and half a cell of 20 outwards gives 60 and 580. Rows 1 and 7 give 140
        // and 420 in the same way.
        const bool onBorder = near(start.X, 60) || near(start.X, 580) || near(start.Y, 140) || near(start.Y, 420);
        EXPECT_TRUE(onBorder) << start.X << ", " << start.Y;
        EXPECT_NEAR(entity->Velocity.Length(), 5.0f, 1e-3f);
    }
    // The second update emits the other 32. The third must add none, as the request covered two
    // frames only, so the total stays at 64.
    GetRoom().Update();
    GetRoom().Update();
    // The gibs' own spatters are effects of the same kind, thrown by an effect.
    int gibs = 0;
    for (const Entity* entity : m_world.List().GetRoomList())
        gibs += entity->Exists() && entity->Type == EntEffect && entity->Variant == 5 &&
                        entity->SpawnerType != EntEffect
                    ? 1
                    : 0;
    EXPECT_EQ(gibs, 64) << "two frames of blood";
}

} // namespace
