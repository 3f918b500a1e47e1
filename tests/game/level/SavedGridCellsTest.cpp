/*
 * Pins how a room record's saved grid holds its cells: a record starts without any, a write that
 * carries content makes them, and copying, assigning or moving a record hands them on without two
 * records sharing storage. Const reads give empty cells where none are kept.
 */
#include <gtest/gtest.h>

#include <utility>

#include "level/RoomDescriptor.h"

namespace {

RoomDescriptor RecordWithRockAt(size_t cell)
{
    RoomDescriptor record;
    record.SavedGrid[cell].Type = GridEntityType::Rock;
    record.SavedGrid[cell].VarData = 7;
    return record;
}

TEST(SavedGridCellsTest, AFreshRecordReadsEveryCellEmptyWithoutMakingThem)
{
    const RoomDescriptor record;
    for (const GridEntity::Desc& cell : record.SavedGrid)
    {
        EXPECT_EQ(cell.Type, GridEntityType::Null);
        EXPECT_EQ(cell.Variant, 0u);
        EXPECT_FALSE(cell.Initialized);
    }
    EXPECT_EQ(record.SavedGrid[447].SpawnSeed, 0u);
    EXPECT_FALSE(record.SavedGrid.HasCells());
}

TEST(SavedGridCellsTest, ACopyOwnsItsCells)
{
    const RoomDescriptor original = RecordWithRockAt(20);
    RoomDescriptor copy = original;
    copy.SavedGrid[20].Type = GridEntityType::Poop;
    // Cell 21 was untouched in the original, so shared storage would show in a new cell as well as
    // in the overwritten one.
    copy.SavedGrid[21].Type = GridEntityType::Pit;
    EXPECT_EQ(original.SavedGrid[20].Type, GridEntityType::Rock);
    EXPECT_EQ(original.SavedGrid[21].Type, GridEntityType::Null);
    EXPECT_EQ(RoomDescriptor(original).SavedGrid[20].VarData, 7);
}

TEST(SavedGridCellsTest, AssigningTakesTheOtherRecordsCellsOrItsEmptiness)
{
    struct Case
    {
        const char* name;
        bool targetHasCells;
        bool sourceHasCells;
    };
    const Case cases[] = {
        {"kept over kept", true, true},
        {"kept over empty", false, true},
        {"empty over kept", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The two sides put their rock in different cells, so a leftover rock at 30 would show
        // cells merged instead of replaced.
        RoomDescriptor target = c.targetHasCells ? RecordWithRockAt(30) : RoomDescriptor();
        const RoomDescriptor source = c.sourceHasCells ? RecordWithRockAt(40) : RoomDescriptor();
        target = source;
        // Reading through a const reference picks the const access, which makes no cells, so
        // HasCells below tells what the assignment did.
        const RoomDescriptor& assigned = target;
        EXPECT_EQ(assigned.SavedGrid[30].Type, GridEntityType::Null);
        EXPECT_EQ(assigned.SavedGrid[40].Type, c.sourceHasCells ? GridEntityType::Rock : GridEntityType::Null);
        EXPECT_EQ(assigned.SavedGrid.HasCells(), c.sourceHasCells);
    }
}

TEST(SavedGridCellsTest, AMovedRecordTakesTheCellsAndLeavesAnEmptyOne)
{
    RoomDescriptor source = RecordWithRockAt(50);
    RoomDescriptor target;
    target = std::move(source);
    EXPECT_EQ(target.SavedGrid[50].Type, GridEntityType::Rock);
    EXPECT_EQ(source.SavedGrid[50].Type, GridEntityType::Null); // NOLINT(bugprone-use-after-move)
}

TEST(SavedGridCellsTest, SettingAnEmptyCellMakesNoCellsButOverwritesKeptOnes)
{
    const GridEntity::Desc empty;
    SavedGridCells none;
    none.Set(5, empty);
    EXPECT_FALSE(none.HasCells());

    GridEntity::Desc seeded;
    seeded.SpawnSeed = 3;
    none.Set(5, seeded);
    ASSERT_TRUE(none.HasCells());
    EXPECT_EQ(std::as_const(none)[5].SpawnSeed, 3u);
    // Cells exist now, so the empty value has to be written; skipping it as on the first call
    // would leave the seed 3 behind.
    none.Set(5, empty);
    EXPECT_EQ(std::as_const(none)[5].SpawnSeed, 0u);
}

} // namespace
