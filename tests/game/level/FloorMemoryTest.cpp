#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <memory>

#include "BuildDir.h"
#include "FloorText.h"
#include "Filesys/FileManager.h"
#include "RequireContent.h"
#include "level/Level.h"
#include "room/RoomConfig.h"
#include "room/StageID.h"

namespace {

// The heap's bytes in use; 0 where the allocator does not say (the sanitizers bring their own).
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// Builds every floor of the game once, each on a level of its own, as a long run visits them.
void BuildEveryFloor(RoomConfig& config, uint32_t round)
{
    for (int32_t type = 0; type <= 2; ++type)
        for (int32_t stage = 1; stage <= 12; ++stage)
        {
            if (!IsFloorStage(stage, type))
                continue;
            FloorText::Request request;
            request.StageSeed = 0x50A40000u + round * 256u + static_cast<uint32_t>(stage * 4 + type);
            request.Stage = stage;
            request.StageType = type;
            auto level = std::make_unique<Level>();
            EXPECT_TRUE(FloorText::Build(config, request, *level)) << stage << " " << type;
        }
}

// The room store keeps each stage's rooms once they are read; a floor built again, of a stage
// already seen, adds nothing. Three rounds over every floor: after the first has read every
// stage, the later ones hold the heap where it was.
TEST(FloorMemoryTest, FloorsBuiltAgainHoldNoMoreMemory)
{
    if (HeapInUse() == 0)
        GTEST_SKIP() << "the allocator does not tell its bytes in use";
    ZIRK::Filesys::g_FileManager.Clear();
    ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
    RoomConfig config;
    SKIP_UNLESS_BUILT(config.LoadStages("stages.xml"), "the bundled stages");
    BuildEveryFloor(config, 0);
    const size_t afterFirst = HeapInUse();
    BuildEveryFloor(config, 1);
    BuildEveryFloor(config, 2);
    const size_t afterThird = HeapInUse();
    // Room for the allocator's own bookkeeping, far below one stage's rooms (hundreds of KiB).
    EXPECT_LT(afterThird, afterFirst + 64 * 1024) << "in use after one round " << afterFirst << ", after three "
                                                   << afterThird;
    ZIRK::Filesys::g_FileManager.Clear();
}

} // namespace
