/*
 * Checks which record GetRoomByIdx returns on a level without rooms, for indices on and off the
 * grid.
 */
#include <gtest/gtest.h>

#include <memory>

#include "level/Level.h"

namespace {

TEST(LevelModelTest, GetRoomByIdxAtAndBeyondTheEndsOfItsRange)
{
    auto level = std::make_unique<Level>();
    level->ClearRooms();
    // The list index is 127 minus the negative index: -1 gives 128 and -9 gives 136.
    EXPECT_EQ(level->GetRoomByIdx(-1).ListIndex, 128);
    EXPECT_EQ(level->GetRoomByIdx(-9).ListIndex, 136);
    for (int32_t idx : {-10, 169, 84, 0, 168, -99999})
    {
        RoomDescriptor& blank = level->GetRoomByIdx(idx);
        EXPECT_EQ(blank.ListIndex, -1) << idx;
        EXPECT_EQ(blank.Data, nullptr) << idx;
        // Dirties the record so the check after the loop can tell whether it is blanked again.
        blank.Flags = 0xFF;
    }
    EXPECT_EQ(level->GetRoomByIdx(169).Flags, 0u) << "a write to the blank record reaches no later caller";
}
}
