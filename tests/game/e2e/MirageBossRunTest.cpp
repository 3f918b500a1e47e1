#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class MirageBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// The form-changing boss in the last stage's own boss room, as the floor draws it, wearing the forms
// of two bosses the run met, beaten by the player's tears through its flashes and scream down to
// the floor's end prize.
TEST_P(MirageBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    g_Game->AddEncounteredBoss(20, 0);
    g_Game->AddEncounteredBoss(43, 0);
    BeatTheBoss(GetParam());
}

using BossRoomFight::BossCase;

INSTANTIATE_TEST_SUITE_P(Bosses, MirageBossRunTest, ::testing::Values(BossCase{"12", 412, 1, true, 0, -1, true}),
                         [](const ::testing::TestParamInfo<BossCase>& info) { return "Type" + std::to_string(info.param.Type); });

} // namespace
