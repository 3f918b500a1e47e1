#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"

namespace {

class LaterBossRunTest : public BossRoomFightTest, public ::testing::WithParamInterface<BossRoomFight::BossCase>
{
};

// The worm, heart and body bosses, the masked dasher with its heart, the pinned, gorging and transforming bosses, and the later
// bosses, each in the boss room of a generated floor of a stage whose choice gives it (its room
// put in the boss room slot, since the choice gives most of them rarely), beaten by the player's
// tears down to the room's award.
TEST_P(LaterBossRunTest, FallsToThePlayersTearsAndLeavesItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    BeatTheBoss(GetParam());
}

using BossRoomFight::BossCase;

INSTANTIATE_TEST_SUITE_P(
    Bosses, LaterBossRunTest,
    ::testing::Values(BossCase{"2", 62, 1, true, 1180}, BossCase{"2", 78, 1, true, 1320}, BossCase{"1", 79, 1, true, 1340},
                      BossCase{"7", 97, 1, true, 1311},
                      BossCase{"1", 262, 1, true, 1430}, BossCase{"5", 263, 1, true, 1460}, BossCase{"5", 264, 1, true, 1480},
                      BossCase{"7", 84, 1, true, 1490}, BossCase{"1", 260, 1, true, 1600}, BossCase{"1", 265, 1, true, 1610},
                      BossCase{"5", 273, 1, true, 1580}, BossCase{"1", 261, 1, true, 1650}, BossCase{"3", 269, 1, true, 1660},
                      BossCase{"3", 401, 1, true, 1690}, BossCase{"3", 402, 1, true, 1670}, BossCase{"7", 405, 1, true, 1720},
                      BossCase{"7", 404, 1, true, 1330}, BossCase{"4", 266, 1, true, 1360}, BossCase{"5", 409, 1, true, 1680},
                      BossCase{"5a", 403, 1, true, 1510}),
    [](const ::testing::TestParamInfo<BossCase>& info) { return "Type" + std::to_string(info.param.Type); });

} // namespace
