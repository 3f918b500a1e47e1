#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class ChargingBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// Each charging boss in the boss room of a generated floor of its stage, beaten by the player's
// tears. The test run holds every achievement, so every boss of the choice can come; the rarer ones
// have their bundled room put in the floor's boss room slot.
TEST_P(ChargingBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    BeatTheBoss(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Bosses, ChargingBossRunTest,
                         ::testing::Values(BossRoomFight::BossCase{"8", 102, 6, false}, BossRoomFight::BossCase{"10", 81, 6},
                                           BossRoomFight::BossCase{"7", 268, 1, true, 1420},
                                           BossRoomFight::BossCase{"3", 65, 1, true, 1100}, BossRoomFight::BossCase{"5", 66, 1, true, 1110},
                                           BossRoomFight::BossCase{"7", 82, 1, true, 1120},
                                           BossRoomFight::BossCase{"7", 267, 1, true, 1380}),
                         [](const ::testing::TestParamInfo<BossRoomFight::BossCase>& info) { return "Type" + std::to_string(info.param.Type); });

} // namespace
