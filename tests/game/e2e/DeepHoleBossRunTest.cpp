#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class DeepHoleBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// The hole dweller in its boss room on a generated floor of the tenth stage's second look (its room
// put in the boss room slot), beaten by the player's tears while it is above ground, down to the
// room's award.
TEST_P(DeepHoleBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    BeatTheBoss(GetParam());
}

using BossRoomFight::BossCase;

INSTANTIATE_TEST_SUITE_P(Bosses, DeepHoleBossRunTest, ::testing::Values(BossCase{"10a", 411, 1, true, 1390}),
                         [](const ::testing::TestParamInfo<BossCase>& info) { return "Type" + std::to_string(info.param.Type); });

} // namespace
