#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class SplittingBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// Each splitting boss and form, and each anchored or leaping boss of their kind, in the boss room
// of a generated floor of a stage whose choice gives it (its room put in the boss room slot),
// beaten by the player's tears down to the room's reward and trap door.
TEST_P(SplittingBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    BeatTheBoss(GetParam());
}

using BossRoomFight::BossCase;

INSTANTIATE_TEST_SUITE_P(
    Bosses, SplittingBossRunTest,
    ::testing::Values(BossCase{"3", 74, 1, true, 1500, 0}, BossCase{"4", 68, 1, true, 1520, 0},
                      BossCase{"3", 68, 1, true, 1570, 1}, BossCase{"4", 68, 1, true, 1590, 0},
                      BossCase{"7", 270, 1, true, 1530, 0}, BossCase{"4", 36, 1, true, 1070, 0},
                      BossCase{"3", 52, 1, true, 1290, 0}, BossCase{"6", 101, 1, true, 1300, 0},
                      BossCase{"5", 100, 1, true, 1150, 0}),
    [](const ::testing::TestParamInfo<BossCase>& info) {
        return "Type" + std::to_string(info.param.Type) + "Room" + std::to_string(info.param.Layout);
    });

} // namespace
