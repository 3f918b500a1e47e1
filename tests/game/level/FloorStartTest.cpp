/*
 * Starts floors in a headless run and checks what a floor start and a room change leave behind:
 * current and previous room, visit counts, map flags, saved grids, door targets and the order of
 * the mod hooks. The stage is set first, then Init builds the floor and enters its first room;
 * from there tests move with SetLeaveDoor followed by ChangeRoom, where -1 stands for no door. Map
 * cells count x + 13 * y, so 84 is the middle, and negative indices name rooms off the map. The
 * maze exchange and entry position tests need only a bare level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Math/Random.h"
#include "app/DebugFloorStart.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "grid/GridEntity_Door.h"

namespace {

// A headless run over the bundled rooms with one mod that writes down, in order, the floor
// callbacks it is called for.
class FloorStartTest : public ::testing::Test
{
protected:
    // The callbacks append to one global string, so it keeps their order as well as their number.
    // The curse callback returns nothing and leaves the rolled curses as they are.
    void SetUp() override
    {
        ASSERT_TRUE(m_script.RunFile("mods/record/main.lua",
                                     "local m = {} Vemor.RegisterMod(m, 'Record', 1) Calls = ''\n"
                                     "Vemor.AddCallback(m, 12, function(m, c) Calls = Calls .. 'curse ' end, -1)\n"
                                     "Vemor.AddCallback(m, 19, function() Calls = Calls .. 'room ' end, -1)\n"
                                     "Vemor.AddCallback(m, 18, function() Calls = Calls .. 'level ' end, -1)"));
    }

    // Takes the calls written down so far.
    std::string Calls()
    {
        const std::string calls = m_script.Run("return Calls");
        m_script.Run("Calls = ''");
        return calls;
    }
    Level& GetLevel() { return m_world.GetLevel(); }
    // A floor of the run's stage seed, started as a stage transition starts it.
    void StartFloor(uint32_t startSeed, int32_t stage)
    {
        // The run's seeds must stand before Init, which takes the seed of the stage from them.
        m_world.GetGame().GetSeeds().InitFromStartSeed(startSeed);
        GetLevel().SetStage(stage, 0);
        GetLevel().Init();
    }

    // Members are destroyed in reverse order, so the log is still there while the world and then
    // the script engine shut down.
    CapturedLog m_log;
    ScriptEngine m_script;
    PlayWorld m_world;
};

TEST_F(FloorStartTest, AFloorStartsInItsStartRoomWithItsHooksInOrder)
{
    StartFloor(0x1234567u, 1);
    Level& level = GetLevel();
    const uint32_t stageSeed = m_world.GetGame().GetSeeds().GetStageSeed(1);
    EXPECT_TRUE(m_log.Contains("Level::Init m_Stage 1, m_StageType 0 Seed " + std::to_string(stageSeed) + "\n"));
    // No room was left behind at a floor start, so the previous room equals the current one and
    // there is no entry door.
    EXPECT_EQ(level.GetCurrentRoomIndex(), 84);
    EXPECT_EQ(level.GetPreviousRoomIndex(), 84);
    EXPECT_EQ(level.GetEnterDoor(), -1);
    const RoomDescriptor& start = level.GetRoomByIdx(84);
    ASSERT_NE(start.Data, nullptr);
    EXPECT_EQ(m_world.GetRoom().GetDescriptor(), &start);
    EXPECT_EQ(start.VisitedCount, 1);
    EXPECT_EQ(start.DisplayFlags & 5u, 5u);
    EXPECT_GE(level.GetRoomCount(), 7);
    // Init enters the start room before it reports the level, hence the room hook ahead of the
    // level hook.
    EXPECT_EQ(Calls(), "curse room level ");
}

TEST_F(FloorStartTest, TheSameSeedGivesTheSameCursesAndFloor)
{
    FloorGenerationInputs inputs;
    // Curses come one floor in five.
    inputs.CurseOddsRaised = true;
    RoomConfig& config = m_world.GetGame().GetRoomConfig();
    int32_t cursed = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        inputs.StageSeeds[3] = seed * 0x9E3779B9u;
        // Each floor may change the run's flags: both start from the same run.
        FloorGenerationInputs first = inputs;
        GetLevel().SetStage(3, 0);
        ASSERT_TRUE(GetLevel().Init(config, first));
        const uint32_t curses = GetLevel().GetCurses();
        const int32_t rooms = GetLevel().GetRoomCount();
        const RoomConfig::Room* last = GetLevel().GetRoomInSlot(rooms - 1)->Data;
        FloorGenerationInputs second = inputs;
        GetLevel().SetStage(3, 0);
        ASSERT_TRUE(GetLevel().Init(config, second));
        EXPECT_EQ(GetLevel().GetCurses(), curses) << seed;
        EXPECT_EQ(GetLevel().GetRoomCount(), rooms) << seed;
        EXPECT_EQ(GetLevel().GetRoomInSlot(rooms - 1)->Data, last) << seed;
        cursed += curses != 0 ? 1 : 0;
    }
    // Both bounds matter: without a single curse, or with one on each floor, the comparison above
    // would say little about the roll.
    EXPECT_GT(cursed, 0);
    EXPECT_LT(cursed, 30);
}

TEST_F(FloorStartTest, ForcedCursesStayAndTheRollIsSkippedWithItsItem)
{
    FloorGenerationInputs inputs;
    inputs.Challenge = 5;
    // Bit 0x02 is the labyrinth and 0x01 darkness; item 260 suppresses the roll. Stage 2 drops the
    // labyrinth from the forced 0x42, which leaves 0x40.
    inputs.ChallengeForcedCurses = 0x02 | 0x40;
    inputs.ChallengeBlockedCurses = 0x01;
    inputs.Collectibles.push_back(260);
    inputs.StageSeeds[2] = 0xC0FFEEu;
    RoomConfig& config = m_world.GetGame().GetRoomConfig();
    GetLevel().SetStage(2, 0);
    ASSERT_TRUE(GetLevel().Init(config, inputs));
    EXPECT_EQ(GetLevel().GetCurses(), 0x40u) << "the labyrinth leaves an even stage";
    EXPECT_EQ(Calls(), "room level ") << "no roll, no curse callback";

    inputs.Collectibles.clear();
    inputs.StageSeeds[1] = 0xC0FFEEu;
    GetLevel().SetStage(1, 0);
    ASSERT_TRUE(GetLevel().Init(config, inputs));
    // The roll is back and may add curses of its own, so the mask 0x43 looks only at the forced
    // and blocked bits.
    EXPECT_EQ(GetLevel().GetCurses() & 0x43u, 0x42u) << "forced on an odd stage; darkness blocked";
    EXPECT_EQ(Calls(), "curse room level ");
}

TEST_F(FloorStartTest, EveryDoorOfAFloorLeadsIntoTheRoomBehindIt)
{
    StartFloor(0xABCDEFu, 2);
    Level& level = GetLevel();
    int32_t doorsWalked = 0;
    // Each room is entered directly, then left through its doors in turn. After a door the walk
    // stands in another room, so it returns before trying the next slot. SafeGridIndex is used
    // because GridIndex may be a cell the room does not cover.
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        const RoomDescriptor* from = level.GetRoomInSlot(slot);
        level.SetLeaveDoor(-1);
        level.ChangeRoom(from->SafeGridIndex);
        ASSERT_EQ(level.GetCurrentRoomDesc().ListIndex, slot);
        for (int32_t doorSlot = 0; doorSlot < 8; ++doorSlot)
        {
            if (level.GetCurrentRoomDesc().ListIndex != slot)
            {
                level.SetLeaveDoor(-1);
                level.ChangeRoom(from->SafeGridIndex);
            }
            const GridEntity_Door* door = m_world.GetRoom().GetDoor(doorSlot);
            if (door == nullptr || door->TargetRoomIndex < 0)
                continue;
            // The target and the visit count are copied before the change: ChangeRoom replaces the
            // room's doors, and the count seen through the reference moves.
            const int32_t target = door->TargetRoomIndex;
            const RoomDescriptor& behind = level.GetRoomByIdx(target);
            const int32_t visits = behind.VisitedCount;
            level.SetLeaveDoor(doorSlot);
            level.ChangeRoom(target);
            SCOPED_TRACE("room " + std::to_string(slot) + " door " + std::to_string(doorSlot));
            EXPECT_EQ(&level.GetCurrentRoomDesc(), &behind);
            EXPECT_EQ(m_world.GetRoom().GetDescriptor(), &behind);
            EXPECT_EQ(behind.VisitedCount, visits + 1);
            EXPECT_EQ(behind.DisplayFlags & 1u, 1u);
            // Slots repeat their side every four: 0 left, 1 up, 2 right, 3 down, 4 left again.
            // Leaving by slot 4 gives (0 + 2) % 4 = 2, so the entry must be on the right.
            EXPECT_EQ(level.GetEnterDoor() % 4, (doorSlot % 4 + 2) % 4) << "entered from the facing side";
            const GridEntity_Door* entry = m_world.GetRoom().GetDoor(level.GetEnterDoor());
            ASSERT_NE(entry, nullptr);
            // The comparison goes by list index, since a large room answers to several cells and
            // the door may name one other than SafeGridIndex.
            EXPECT_EQ(level.GetGridSlot(entry->TargetRoomIndex), slot) << "the entry door leads back";
            EXPECT_EQ(level.GetGridSlot(level.GetPreviousRoomIndex()), slot);
            ++doorsWalked;
        }
    }
    // Rooms that all hang together need at least one connection fewer than there are rooms, and
    // each is walked from both ends: 10 rooms give at least 18 walks.
    EXPECT_GE(doorsWalked, 2 * (level.GetRoomCount() - 1)) << "every connection both ways";
    EXPECT_FALSE(m_log.Contains("[ASSERT] - Level::")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("cannot be built")) << m_log.Text();
}

TEST_F(FloorStartTest, LeavingARoomSavesItAndReenteringTheCurrentOneRebuildsIt)
{
    StartFloor(0x5151u, 1);
    Level& level = GetLevel();
    Room& room = m_world.GetRoom();
    // Relies on the start room having a door. The target and the cell are read now, because the
    // door does not outlast the room change.
    int32_t doorSlot = 0;
    while (room.GetDoor(doorSlot) == nullptr)
        ++doorSlot;
    const int32_t target = room.GetDoor(doorSlot)->TargetRoomIndex;
    const int32_t doorCell = room.GetDoor(doorSlot)->GetGridIndex();
    const RoomDescriptor& start = level.GetRoomByIdx(84);
    // The record does not mirror the live grid while the player is inside, so the door's cell
    // stays empty there until the room is left.
    ASSERT_EQ(start.SavedGrid[static_cast<size_t>(doorCell)].Type, GridEntityType::Null);
    level.SetLeaveDoor(doorSlot);
    level.ChangeRoom(target);
    EXPECT_EQ(start.SavedGrid[static_cast<size_t>(doorCell)].Type, GridEntityType::Door)
        << "the room left keeps its cells in its record";

    const int32_t current = level.GetCurrentRoomIndex();
    const int32_t previous = level.GetPreviousRoomIndex();
    const int32_t visits = level.GetCurrentRoomDesc().VisitedCount;
    // Changing to the current room warns, rebuilds it and counts a visit. It must not store the
    // current index as the previous one, or the way back would be lost.
    level.SetLeaveDoor(-1);
    level.ChangeRoom(current);
    EXPECT_TRUE(m_log.Contains("[warn] ChangeRoom() called with current room index\n"));
    EXPECT_EQ(level.GetCurrentRoomIndex(), current);
    EXPECT_EQ(level.GetPreviousRoomIndex(), previous);
    EXPECT_EQ(level.GetCurrentRoomDesc().VisitedCount, visits + 1) << "built again";
    EXPECT_TRUE(room.IsInitialized());
}

TEST_F(FloorStartTest, AChangeToAMapCellOutsideEveryRoomIsRefusedAndTheRoomStays)
{
    StartFloor(0x777u, 1);
    Level& level = GetLevel();
    int32_t empty = -1;
    for (int32_t cell = 0; cell < Level::kCellCount && empty < 0; ++cell)
        if (level.GetGridSlot(cell) < 0)
            empty = cell;
    ASSERT_GE(empty, 0);
    const int32_t current = level.GetCurrentRoomIndex();
    const int32_t visits = level.GetCurrentRoomDesc().VisitedCount;
    // The refusal has to come before the current room is given up, so the index and the visit
    // count stay and the room remains initialized.
    level.ChangeRoom(empty);
    EXPECT_TRUE(m_log.Contains("[ERROR] - Level::ChangeRoom: no room at grid index " + std::to_string(empty) + "\n"));
    EXPECT_FALSE(m_log.Contains("could not be built"));
    EXPECT_EQ(level.GetCurrentRoomIndex(), current);
    EXPECT_EQ(level.GetCurrentRoomDesc().VisitedCount, visits);
    EXPECT_TRUE(m_world.GetRoom().IsInitialized());
}

TEST_F(FloorStartTest, ACustomRoomIsFreshAtEveryEntry)
{
    StartFloor(0x777u, 1);
    Level& level = GetLevel();
    RoomConfig::Room layout;
    layout.Type = ROOM_DEFAULT;
    layout.Shape = ROOM_SHAPE_SMALL;
    layout.Width = 13;
    layout.Height = 7;
    layout.Doors = 0x0A;
    // Custom rooms share the record at index -3, so it is filled here with leftovers that the next
    // entry must wipe.
    RoomDescriptor& custom = level.GetRoomByIdx(-3);
    custom.VisitedCount = 4;
    custom.SetClear(true);
    custom.SavedGrid[20].Type = GridEntityType::Rock;
    custom.SavedEntities.resize(2);
    custom.ShopItemIdx = 3;

    // EnterCustomRoom is followed by CarryOutFloorChanges, after which the record is reset and a
    // transition to -3 is under way. The room is not entered yet, so the visit count is 0. Data
    // points at the caller's layout itself, which must therefore outlive the visit.
    level.EnterCustomRoom(&layout);
    m_world.GetGame().CarryOutFloorChanges();
    EXPECT_EQ(custom.Data, &layout);
    EXPECT_EQ(custom.VisitedCount, 0);
    EXPECT_FALSE(custom.IsClear());
    EXPECT_EQ(custom.SavedGrid[20].Type, GridEntityType::Null);
    EXPECT_TRUE(custom.SavedEntities.empty());
    EXPECT_EQ(custom.AllowedDoors, 0x0A);
    EXPECT_EQ(custom.ShopItemIdx, -1);
    EXPECT_EQ(custom.ShopItemDiscountIdx, -1);
    EXPECT_NE(custom.SpawnSeed, custom.DecorationSeed);
    const RoomTransition& transition = m_world.GetGame().GetRoomTransition();
    EXPECT_EQ(transition.TargetRoomIndex, -3);
    EXPECT_NE(transition.State, RoomTransition::STATE_IDLE);

    level.SetLeaveDoor(-1);
    level.ChangeRoom(-3);
    EXPECT_EQ(level.GetCurrentRoomIndex(), -3);
    EXPECT_EQ(level.GetPreviousRoomIndex(), 84);
    const int32_t enter = level.GetEnterDoor();
    EXPECT_TRUE(enter == 1 || enter == 3) << "one of the layout's doors";
    // The layout's 0x0A holds slots 1 and 3. One becomes the entry and the other is dropped, so
    // the mask ends as 1 << 1 = 2 or 1 << 3 = 8.
    EXPECT_EQ(custom.AllowedDoors, 1u << enter) << "only the way in";
    const GridEntity_Door* door = m_world.GetRoom().GetDoor(enter);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->TargetRoomIndex, 84) << "leads back where the player came from";
}

TEST_F(FloorStartTest, NeighboursAreMarkedByTheirKind)
{
    StartFloor(0x2468u, 3);
    Level& level = GetLevel();
    // The first pass reads the flags left by the floor start, the second those computed with item
    // 91 held. In the first, types 7 and 8 stay at 0, the listed special types show 3 and the rest
    // 5.
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        Room& room = m_world.GetRoom();
        for (int32_t slot = 0; slot < 8; ++slot)
        {
            const GridEntity_Door* door = room.GetDoor(slot);
            if (door == nullptr || door->TargetRoomIndex < 0)
                continue;
            const RoomDescriptor& neighbour = level.GetRoomByIdx(door->TargetRoomIndex);
            const int32_t type = neighbour.Data->Type;
            uint32_t expected = 5;
            if (pass == 0 && (type == 2 || type == 6 || type == 12 || type == 13 || type == 18 || type == 19 ||
                              type == 20 || type == 21))
                expected = 3;
            if (pass == 0 && (type == 7 || type == 8))
                expected = 0;
            EXPECT_EQ(neighbour.DisplayFlags, expected) << "type " << type << " pass " << pass;
        }
        // The full map: every neighbour with its icon.
        m_world.Player.Inventory.CollectibleNum[91] = 1;
        // Zeroed flags make the second pass see what UpdateVisibility sets, not what the first
        // pass left. The cast is needed because the pointer is taken as const elsewhere and the
        // flags are written here.
        for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
            const_cast<RoomDescriptor*>(level.GetRoomInSlot(slot))->DisplayFlags = 0;
        level.UpdateVisibility();
    }
}

// Three rooms placed by hand: two alike and one of another size.
class MazeExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_level.SeedFloor(1);
        for (RoomConfig::Room* layout : {&m_small, &m_wide})
        {
            layout->Type = ROOM_DEFAULT;
            layout->Doors = 0x0F;
            layout->Height = 7;
        }
        m_small.Shape = ROOM_SHAPE_SMALL;
        m_small.Width = 13;
        m_wide.Shape = ROOM_SHAPE_WIDE;
        m_wide.Width = 26;
        Place(2, 2, m_small);
        Place(6, 2, m_small);
        Place(2, 6, m_wide);
        for (int32_t cell : {kA, kB, kC})
            m_level.GetRoomByIdx(cell).VisitedCount = 1;
    }
    void Place(int32_t x, int32_t y, const RoomConfig::Room& layout)
    {
        LevelGenerator::Room room;
        room.X = x;
        room.Y = y;
        // One screen is 13 cells wide inside its walls, so the wide room covers 26 / 13 = 2 map
        // cells.
        room.W = layout.Width / 13;
        room.H = 1;
        room.Shape = layout.Shape;
        room.DoorMask = 0x05;
        ASSERT_TRUE(m_level.PlaceRoom(room, &layout, 7));
    }

    // These are cells 28, 32 and 80. They repeat the positions placed in SetUp, so the two must
    // change together.
    static constexpr int32_t kA = 2 + 13 * 2;
    static constexpr int32_t kB = 6 + 13 * 2;
    static constexpr int32_t kC = 2 + 13 * 6;
    // The layouts are handed to the level by pointer; declared before it, they outlive it.
    RoomConfig::Room m_small;
    RoomConfig::Room m_wide;
    Level m_level;
};

TEST_F(MazeExchangeTest, TwoVisitedRoomsAlikeExchangeWhatTheyHoldButNotTheirPlaceOrDoors)
{
    RoomDescriptor& a = m_level.GetRoomByIdx(kA);
    RoomDescriptor& b = m_level.GetRoomByIdx(kB);
    a.ClearCount = 11;
    b.ClearCount = 22;
    // The target 100 is only a marker. It must stay with the place, like the list index, the grid
    // index and the door's wall cell, while the clear count and the inside cells change sides.
    a.DoorTargetGridIndex[0] = 100;
    // Cell 4 x 15 is the left door's wall cell of a one-screen room; cell 16 an inside one.
    a.SavedGrid[60].Type = GridEntityType::Door;
    a.SavedGrid[16].Type = GridEntityType::Rock;
    b.SavedGrid[16].Type = GridEntityType::Poop;

    EXPECT_EQ(m_level.find_swap_room(kA), kB) << "the only room alike";
    EXPECT_EQ(m_level.find_swap_room(kC), -1) << "no other wide room";
    ASSERT_TRUE(m_level.swap_rooms(kA, kB));
    EXPECT_EQ(a.ClearCount, 22);
    EXPECT_EQ(b.ClearCount, 11);
    EXPECT_EQ(a.GridIndex, kA);
    EXPECT_EQ(a.ListIndex, 0);
    EXPECT_EQ(b.ListIndex, 1);
    EXPECT_EQ(a.DoorTargetGridIndex[0], 100);
    EXPECT_EQ(a.SavedGrid[16].Type, GridEntityType::Poop);
    EXPECT_EQ(b.SavedGrid[16].Type, GridEntityType::Rock);
    EXPECT_EQ(a.SavedGrid[60].Type, GridEntityType::Door) << "door cells stay with the place";
    EXPECT_EQ(b.SavedGrid[60].Type, GridEntityType::Null);

    EXPECT_FALSE(m_level.swap_rooms(kA, kC)) << "rooms of other sizes stay";
    EXPECT_EQ(a.ClearCount, 22);
    m_level.GetRoomByIdx(kB).VisitedCount = 0;
    EXPECT_EQ(m_level.find_swap_room(kA), -1) << "only visited rooms exchange";
}

TEST_F(FloorStartTest, TheBetweenFloorSceneLearnsEachNewStage)
{
    // The pointer looks into the scene's own table, so later reads see new icons without fetching
    // it again. They come after ApplyFeedback, which carries a new stage over to the scene.
    const int* icons = m_world.GetManager().GetNightmareScene().GetStageIcons();
    ASSERT_EQ(icons[3], 17) << "no icon yet";
    GetLevel().SetStage(3, 1);
    m_world.GetGame().ApplyFeedback();
    EXPECT_EQ(icons[3], 4) << "the second look of the second chapter";
    FloorGenerationInputs inputs;
    inputs.StageSeeds[4] = 1;
    // Moves from stage 3 to 4 and takes the look from entry 4 of the seeds. Both stages belong to
    // the second chapter, whose icon is 3 for the first look and 4 for the second.
    GetLevel().SetNextStage(inputs);
    ASSERT_EQ(GetLevel().GetStage(), 4);
    m_world.GetGame().ApplyFeedback();
    EXPECT_EQ(icons[4], 3) << "an odd stage seed keeps the first look";
}

TEST_F(FloorStartTest, ASurpriseMinibossKeepsTheRangeOfItsFirstVisitAndYieldsToItsTrinket)
{
    StartFloor(0x600Du, 3);
    Level& level = GetLevel();
    Game& game = m_world.GetGame();
    // The test needs three untouched rooms: one for each range and one for the trinket. The start
    // room at 84 has already been visited and is left out.
    std::vector<RoomDescriptor*> small;
    for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
    {
        auto* record = const_cast<RoomDescriptor*>(level.GetRoomInSlot(slot));
        if (record->GridIndex != 84 && record->Data->Type == ROOM_DEFAULT && record->Data->Shape == ROOM_SHAPE_SMALL)
            small.push_back(record);
    }
    ASSERT_GE(small.size(), 3u);
    const auto enter = [&](RoomDescriptor& record) {
        record.SetSurpriseMiniboss(true);
        level.SetLeaveDoor(-1);
        level.ChangeRoom(record.SafeGridIndex);
    };
    // The -1 lies below both ranges, so a room without an override fails the lower bound.
    const auto variantOf = [](const RoomDescriptor& record) {
        return record.OverrideData != nullptr ? static_cast<int32_t>(record.OverrideData->Variant) : -1;
    };
    // The first surprise room takes the range from 2040 and sets flag 15. The next one finds that
    // range used, takes the one from 2140 and sets flag 16.
    enter(*small[0]);
    EXPECT_EQ(small[0]->SurpriseMinibossVariant, 2040);
    EXPECT_GE(variantOf(*small[0]), 2040);
    EXPECT_LE(variantOf(*small[0]), 2049);
    EXPECT_EQ(m_world.GetRoom().GetDescriptor(), small[0]);
    EXPECT_TRUE(game.GetStateFlag(15));
    enter(*small[1]);
    EXPECT_EQ(small[1]->SurpriseMinibossVariant, 2140) << "the first range was used";
    EXPECT_GE(variantOf(*small[1]), 2140);
    EXPECT_TRUE(game.GetStateFlag(16));

    // Dropping the override forces a new pick. Both flags are set by now, so it is the range kept
    // in the record that leads back to 2040 to 2049.
    small[0]->OverrideData = nullptr;
    enter(*small[0]);
    EXPECT_GE(variantOf(*small[0]), 2040) << "the range chosen at the first visit stays";
    EXPECT_LE(variantOf(*small[0]), 2049);

    // Trinket 84 switches the surprise off: entering clears the mark that the helper has just set,
    // and no override is chosen.
    m_world.Player.Inventory.Trinkets[0] = 84;
    enter(*small[2]);
    EXPECT_FALSE(small[2]->GetSurpriseMiniboss());
    EXPECT_EQ(small[2]->OverrideData, nullptr);
}

TEST_F(FloorStartTest, SecretDoorsShowThemselvesOnlyToTheirSight)
{
    StartFloor(0x5EC2E7u, 2);
    Level& level = GetLevel();
    // Returns a cell next to a secret room and stores the secret room's own cell in secretCell; -1
    // means none was found. A slot counts only if it is allowed and has a target, since an allowed
    // door may have no room behind it.
    const auto neighbourOfSecret = [&](int32_t& secretCell) {
        for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
        {
            const RoomDescriptor* record = level.GetRoomInSlot(slot);
            if (record->Data->Type != ROOM_SECRET)
                continue;
            for (int32_t door = 0; door < 8; ++door)
                if ((record->AllowedDoors & (1u << door)) != 0 && record->DoorTargetGridIndex[door] >= 0)
                {
                    secretCell = record->SafeGridIndex;
                    return record->DoorTargetGridIndex[door];
                }
        }
        return -1;
    };
    int32_t secretCell = -1;
    const int32_t beside = neighbourOfSecret(secretCell);
    ASSERT_GE(beside, 0);
    RoomDescriptor& secret = level.GetRoomByIdx(secretCell);
    level.SetLeaveDoor(-1);
    level.ChangeRoom(beside);
    EXPECT_EQ(secret.DisplayFlags, 0u) << "hidden behind its wall";

    m_world.Player.Inventory.CollectibleNum[76] = 1;
    // Entering the same room again rebuilds it, which gives the newly held item its chance to
    // reveal the door.
    level.SetLeaveDoor(-1);
    level.ChangeRoom(beside);
    EXPECT_EQ(secret.DisplayFlags, 3u) << "seen, not yet visited";
    const GridEntity_Door* door = nullptr;
    for (int32_t slot = 0; slot < 8 && door == nullptr; ++slot)
    {
        const GridEntity_Door* candidate = m_world.GetRoom().GetDoor(slot);
        if (candidate != nullptr && level.GetGridSlot(candidate->TargetRoomIndex) == secret.ListIndex)
            door = candidate;
    }
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetDoorVariant(), 0) << "the hidden door is revealed";
    EXPECT_EQ(m_world.GetRoom().GetEntities()->QueryType(1000, 36, -1, false, false).Count, 1u)
        << "with its effect";
}

TEST_F(FloorStartTest, TheMazeCurseLeadsAstrayWithoutTouchingTheFloorsGenerator)
{
    StartFloor(0x3A2Eu, 3);
    Level& level = GetLevel();
    level.SetCurses(0x20);
    // The global generator is seeded so that the walk repeats. The floor's own generator must not
    // move, or the curse would change what the floor draws later.
    SeedRandom(77);
    const uint32_t floorState = level.GetRNG().GetSeed();
    // The result counts the doors that led where they say: fewer than 100 with the curse, all 50
    // without it.
    const int32_t reached = DebugFloorStart::WalkDoors(level, 100);
    EXPECT_LT(reached, 100) << "some doors led elsewhere";
    EXPECT_GT(reached, 50);
    EXPECT_TRUE(m_log.Contains("Found a candidate"));
    EXPECT_EQ(level.GetRNG().GetSeed(), floorState);

    level.SetCurses(0);
    EXPECT_EQ(DebugFloorStart::WalkDoors(level, 50), 50) << "without the curse every door leads where it says";
}

TEST_F(FloorStartTest, FixedAndLastFloorsStartInTheirStartRoomToo)
{
    struct Case
    {
        int32_t Stage;
        int32_t StageType;
        int32_t Difficulty;
    };
    RoomConfig& config = m_world.GetGame().GetRoomConfig();
    // One level serves all four cases, so each Init must replace the floor before it; a visit
    // count carried over would show as 2 at cell 84.
    for (const Case& c : {Case{9, 0, 0}, Case{12, 0, 0}, Case{3, 3, 2}, Case{7, 3, 3}})
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.Stage << " difficulty " << c.Difficulty);
        FloorGenerationInputs inputs;
        inputs.Difficulty = c.Difficulty;
        inputs.StageSeeds[static_cast<size_t>(c.Stage)] = 0x1000u + static_cast<uint32_t>(c.Stage);
        GetLevel().SetStage(c.Stage, c.StageType);
        ASSERT_TRUE(GetLevel().Init(config, inputs));
        EXPECT_EQ(GetLevel().GetCurrentRoomIndex(), 84);
        EXPECT_EQ(m_world.GetRoom().GetDescriptor(), &GetLevel().GetRoomByIdx(84));
        EXPECT_TRUE(m_world.GetRoom().IsInitialized());
        EXPECT_EQ(GetLevel().GetRoomByIdx(84).VisitedCount, 1);
        // A single room with a positive distance is enough to tell that distances were measured.
        int32_t measured = 0;
        for (int32_t slot = 0; slot < GetLevel().GetRoomCount(); ++slot)
            measured += GetLevel().GetRoomInSlot(slot)->FinalBossDistance > 0 ? 1 : 0;
        EXPECT_EQ(measured > 0, c.Stage == 12) << "distances to the first boss on the last floor only";
    }
}

TEST_F(FloorStartTest, TheReverseChallengeStartsItsLastFloorInTheSpecialBossRoom)
{
    FloorGenerationInputs inputs;
    inputs.Challenge = 31;
    inputs.StageSeeds[11] = 0xB055u;
    GetLevel().SetStage(11, 0);
    ASSERT_TRUE(GetLevel().Init(m_world.GetGame().GetRoomConfig(), inputs));
    // With challenge 31 the stage 11 floor does not open at cell 84. The previous room still
    // equals the current one, as at other floor starts, so both are -7.
    EXPECT_EQ(GetLevel().GetCurrentRoomIndex(), -7);
    EXPECT_EQ(GetLevel().GetPreviousRoomIndex(), -7);
    EXPECT_EQ(m_world.GetRoom().GetDescriptor(), &GetLevel().GetRoomByIdx(-7));
    EXPECT_TRUE(m_world.GetRoom().IsInitialized()) << "built from its layout";
}

TEST(EnterPositionTest, TheItemDungeonAndTheWayBack)
{
    struct Case
    {
        int32_t Previous;
        int32_t Current;
        float X;
        float Y;
    };
    // Index -4 is the item dungeon, and the place inside it depends on where the player came from:
    // an ordinary cell, -6 or -1. On the way back cell 84 gets a position, while cell 85 gives (0,
    // 0), as does a change that does not touch the dungeon.
    const Case cases[] = {
        {30, -4, 120.0f, 160.0f}, {-6, -4, 560.0f, 280.0f}, {-1, -4, 480.0f, 280.0f},
        {-4, 84, 320.0f, 280.0f}, {-4, 85, 0.0f, 0.0f},     {84, 85, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        Level level;
        level.SeedFloor(1);
        // Setting the index twice makes the first value the previous room, which imitates a change
        // without building either room.
        level.SetCurrentRoomIndex(c.Previous);
        level.SetCurrentRoomIndex(c.Current);
        const ZIRK::Math::Vector2 position = level.GetEnterPosition();
        EXPECT_EQ(position.X, c.X) << c.Previous << " -> " << c.Current;
        EXPECT_EQ(position.Y, c.Y) << c.Previous << " -> " << c.Current;
    }
}

TEST_F(FloorStartTest, TheLastFloorStartsThePlayerOffItsStartRoomsDecorations)
{
    struct Case
    {
        uint32_t StartSeed;
        ZIRK::Math::Vector2 Start;
    };
    // Run seeds whose start room has a decoration on its centre cell (67), where a new floor
    // puts the player; and one whose centre is clear.
    const Case cases[] = {
        {20u * 0x9E3779B9u, {320.0f, 240.0f}},
        {26u * 0x9E3779B9u, {320.0f, 240.0f}},
        {29u * 0x9E3779B9u, {320.0f, 240.0f}},
        {1u * 0x9E3779B9u, {320.0f, 280.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.StartSeed);
        StartFloor(c.StartSeed, 12);
        Room& room = m_world.GetRoom();
        // With cell 67 taken, the start moves from (320, 280) to (320, 240). The second check asks
        // the room whether the chosen cell is empty, so it does not depend on which decoration is
        // there.
        EXPECT_EQ(m_world.Player.Position, c.Start);
        EXPECT_EQ(room.GetGridEntity(room.GetGridIndex(m_world.Player.Position)), nullptr);
    }
}

} // namespace

// A cleared last boss room entered again shows the deal door its first entry opened, without a
// second roll that could take it away; the wave modes bring back no deal door this way.
TEST_F(FloorStartTest, AClearedBossRoomEnteredAgainBringsBackItsDealDoor)
{
    StartFloor(0x5151u, 2);
    Level& level = GetLevel();
    const RoomDescriptor* boss = level.GetRoomInSlot(level.GetLastBossRoomListIndex());
    ASSERT_NE(boss, nullptr);
    const int32_t bossCell = boss->SafeGridIndex;
    const int32_t startCell = level.GetCurrentRoomIndex();
    level.GetRoomByIdx(bossCell).SetClear(true);
    // Counts the doors that lead to -1, the index of the devil room.
    const auto dealDoors = [&] {
        int32_t count = 0;
        for (int32_t slot = 0; slot < 8; ++slot)
        {
            const GridEntity_Door* door = m_world.GetRoom().GetDoor(slot);
            count += door != nullptr && door->TargetRoomIndex == -1 ? 1 : 0;
        }
        return count;
    };
    const auto enter = [&](int32_t cell) {
        level.SetLeaveDoor(-1);
        level.ChangeRoom(cell);
    };

    // The item that makes every deal certain.
    m_world.Player.Inventory.CollectibleNum[499] = 1;
    enter(bossCell);
    ASSERT_EQ(dealDoors(), 1);
    EXPECT_EQ(m_world.GetGame().GetLastDevilRoomStage(), 2);

    // With the item gone a new roll could fail. A door that comes back on three visits, with the
    // generator's state unchanged, was therefore restored and not rolled. Going to the start room
    // in between makes each visit a real entry.
    m_world.Player.Inventory.CollectibleNum[499] = 0;
    const uint32_t roll = level.GetDevilAngelRoomRNG().GetSeed();
    for (int visit = 0; visit < 3; ++visit)
    {
        enter(startCell);
        EXPECT_EQ(dealDoors(), 0);
        enter(bossCell);
        EXPECT_EQ(dealDoors(), 1) << "visit " << visit;
    }
    EXPECT_EQ(level.GetDevilAngelRoomRNG().GetSeed(), roll) << "no roll on the way back";
    EXPECT_FALSE(level.IsDevilRoomDisabled());

    // Difficulty 2 is one of the wave modes. The same walk, with the deal already opened on this
    // stage, must now show no deal door.
    m_world.GetGame().Difficulty = 2;
    enter(startCell);
    enter(bossCell);
    EXPECT_EQ(dealDoors(), 0);
}
