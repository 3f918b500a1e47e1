#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class ChargingBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// The phased beam boss, the leaping laser beast, the screaming flyer and the lane dasher, each in
// the boss room of a floor of its stage, beaten by the player's tears. (The test run holds every
// achievement, so every boss of the choice can come.)
TEST_P(ChargingBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    BeatTheBoss(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Bosses, ChargingBossRunTest,
                         ::testing::Values(BossRoomFight::BossCase{"8", 102, 6, false}, BossRoomFight::BossCase{"10", 81, 6},
                                           BossRoomFight::BossCase{"7", 268, 1, true, 1420},
                                           BossRoomFight::BossCase{"3", 65, 40}),
                         [](const ::testing::TestParamInfo<BossRoomFight::BossCase>& info) { return "Type" + std::to_string(info.param.Type); });

} // namespace
