#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class FloorFaceBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// The floor face in its boss room on a generated floor of the ninth stage, beaten by the player's
// tears down to the room's award.
TEST_P(FloorFaceBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    BeatTheBoss(GetParam());
}

using BossRoomFight::BossCase;

INSTANTIATE_TEST_SUITE_P(Bosses, FloorFaceBossRunTest, ::testing::Values(BossCase{"9", 407, 3, true}),
                         [](const ::testing::TestParamInfo<BossCase>& info) {
                             return "Type" + std::to_string(info.param.Type);
                         });

} // namespace
