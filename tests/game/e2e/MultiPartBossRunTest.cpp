#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class MultiPartBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// Each boss in the boss room of a floor of its stage, beaten by the player's tears: the room
// clears, leaves its reward and its trap door, and the window shows the change.
TEST_P(MultiPartBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    BeatTheBoss(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Bosses, MultiPartBossRunTest,
                         ::testing::Values(BossRoomFight::BossCase{"6", 45, 12}, BossRoomFight::BossCase{"5", 28, 1, true, 1050}),
                         [](const ::testing::TestParamInfo<BossRoomFight::BossCase>& info) { return "Type" + std::to_string(info.param.Type); });

} // namespace
