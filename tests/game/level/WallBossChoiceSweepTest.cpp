#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "BossChoiceSweep.h"
#include "FloorText.h"

namespace {

constexpr int32_t kSpecialBossRoom = -7;
constexpr int32_t kSpecialBossId = 55;

// The two-form wall boss lives in the floor's special off-grid boss room, which the eleventh floor
// opens (a door of its start room, or the run's alternative last boss): over many seeds of both
// looks that room takes a bundled room of the boss's id holding the boss, it stands in for the
// floor's last boss room when the run asks for the alternative, and every such room loads with
// the boss and runs 300 frames.
TEST(WallBossChoiceSweepTest, TheEleventhFloorsSpecialBossRoomHoldsTheWallBoss)
{
    std::map<int32_t, RoomConfig::Room> layouts;
    {
        RoutineWorld loader(1);
        RoomConfig config;
        ASSERT_TRUE(config.LoadStages("stages.xml"));
        for (const bool alternative : {false, true})
        {
            for (const int32_t look : {0, 1})
            {
                for (uint32_t seed = 1; seed <= 40; ++seed)
                {
                    SCOPED_TRACE(testing::Message() << "look " << look << ", seed " << seed << ", alternative "
                                                    << alternative);
                    FloorText::Request request;
                    request.Stage = 11;
                    request.StageType = look;
                    request.StageSeed = seed;
                    request.Inputs.AltFinalBoss = alternative;
                    auto level = std::make_unique<Level>();
                    ASSERT_TRUE(FloorText::Build(config, request, *level));
                    const RoomDescriptor& special = level->GetRoomByIdx(kSpecialBossRoom);
                    ASSERT_NE(special.Data, nullptr);
                    EXPECT_EQ(special.Data->Type, ROOM_BOSS);
                    EXPECT_EQ(special.Data->Subtype, kSpecialBossId);
                    EXPECT_EQ(PlacedTypes(*special.Data).count(274), 1u) << "room " << special.Data->Variant;
                    const bool last = level->GetLastBossRoomListIndex() == special.ListIndex;
                    EXPECT_EQ(last, alternative) << "the special room is the floor's last boss room";
                    layouts.emplace(special.Data->Variant, *special.Data);
                }
            }
        }
    }
    EXPECT_EQ(layouts.size(), 2u) << "both bundled rooms of the boss come up";
    std::vector<RoomConfig::Room> rooms;
    for (auto& [variant, layout] : layouts)
        rooms.push_back(layout);
    ExpectEachBossRoomLoadsAndRuns(rooms, {kSpecialBossId});
}

} // namespace
