#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class DeepTwinBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// The swarm weaver (which turns into a worm before it falls) and the laser twins, each in the boss
// room of a generated floor of stage 11 in the look that gives it, beaten by the player's tears
// down to the room's award.
TEST_P(DeepTwinBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    BeatTheBoss(GetParam());
}

using BossRoomFight::BossCase;

INSTANTIATE_TEST_SUITE_P(Bosses, DeepTwinBossRunTest,
                         ::testing::Values(BossCase{"11", 413, 1, true, 1540}, BossCase{"11a", 410, 1, true, 1400}),
                         [](const ::testing::TestParamInfo<BossCase>& info) {
                             return "Type" + std::to_string(info.param.Type);
                         });

} // namespace
