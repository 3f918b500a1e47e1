#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class WallBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// The two-form wall boss in its boss room on a generated floor of the last stage: its hides and
// their waves, its second form, all beaten by the player's tears down to the room's award.
TEST_P(WallBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    BeatTheBoss(GetParam());
}

using BossRoomFight::BossCase;

INSTANTIATE_TEST_SUITE_P(Bosses, WallBossRunTest, ::testing::Values(BossCase{"12", 274, 1, true, 1700}),
                         [](const ::testing::TestParamInfo<BossCase>& info) {
                             return "Type" + std::to_string(info.param.Type);
                         });

} // namespace
