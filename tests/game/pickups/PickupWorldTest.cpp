#include <gtest/gtest.h>

#include "PickupWorld.h"
#include "core/Run.h"

namespace {

// A host of an earlier test, or the program's own, that the worlds stand in for a while.
class StageFiveHost : public RunHost
{
public:
    int32_t Stage() const override { return 5; }
};

// The pickup world stands on the floor's run, each installing a host of its own: when both are
// gone the host found before them answers again, so a later test of the process keeps its game.
TEST(PickupWorldHostTest, NestedWorldsPutBackTheHostTheyFound)
{
    StageFiveHost outer;
    RunHost* const before = Run::Install(&outer);
    {
        PickupWorld world;
        world.Host().StageNumber = 3;
        EXPECT_EQ(Run::Facts().Stage, 3);
    }
    EXPECT_EQ(Run::Facts().Stage, 5);
    EXPECT_EQ(Run::Install(before), &outer);
}

} // namespace
