#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "RoutineWorld.h"
#include "core/RoomType.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace later_boss_sweep_test {

using ZIRK::Math::Vector2;

struct StageCase
{
    int32_t Stage;
    int32_t StageType;
    std::initializer_list<int32_t> Achievements;
    // The boss ids of the later walking bosses this stage must give over the seeds.
    std::initializer_list<int32_t> Ours;
};

// Every boss id the floor choice gives on the stage over many seeds.
std::set<int32_t> BossIdsOf(const StageCase& c)
{
    std::set<int32_t> ids;
    for (uint32_t seed = 1; seed <= 400; ++seed)
    {
        auto level = std::make_unique<Level>();
        level->SetStage(c.Stage, c.StageType);
        level->SeedFloor(seed);
        FloorGenerationInputs inputs;
        for (int32_t id : c.Achievements)
            inputs.Achievements.set(static_cast<size_t>(id));
        ids.insert(level->ChooseBoss(c.Stage, inputs));
    }
    return ids;
}

// The types the layout places.
std::set<int32_t> PlacedTypes(const RoomConfig::Room& layout)
{
    std::set<int32_t> types;
    for (const auto& spawn : layout.Spawns)
        for (const auto& entry : spawn.Entries)
            types.insert(entry.Type);
    return types;
}

// For each stage that can give the head thrower: every boss id it gives has a bundled boss room,
// and each of those rooms loads with its boss and runs 300 frames.
TEST(LaterBossChoiceSweepTest, EveryBossOfTheirStagesHasARoomThatLoadsAndRuns)
{
    const StageCase cases[] = {
        {7, 0, {347}, {72}},
        {7, 2, {347}, {72}},
    };
    for (const StageCase& c : cases)
    {
        const std::set<int32_t> ids = BossIdsOf(c);
        for (int32_t ours : c.Ours)
            EXPECT_EQ(ids.count(ours), 1u) << "stage " << c.Stage << "." << c.StageType << " gives boss " << ours;
        // The layouts are read with one world's resources, then each is entered in a world of its own.
        std::vector<RoomConfig::Room> layouts;
        {
            RoutineWorld loader(1);
            RoomConfig config;
            ASSERT_TRUE(config.LoadStages("stages.xml"));
            for (int32_t id : ids)
            {
                const std::vector<const RoomConfig::Room*> found =
                    config.GetRooms(0, ROOM_BOSS, 13, 0, 0x7fffffff, 0, 100, 0, id);
                EXPECT_FALSE(found.empty()) << "boss " << id << " of stage " << c.Stage << " has a bundled room";
                for (const RoomConfig::Room* layout : found)
                    layouts.push_back(*layout);
            }
        }
        for (RoomConfig::Room& layout : layouts)
        {
            RoutineWorld room(static_cast<uint32_t>(layout.Variant));
            room.Descriptor().Data = &layout;
            room.Descriptor().AllowedDoors = 0x0F;
            ASSERT_TRUE(room.GetRoom().Init(&layout, &room.Descriptor())) << "room " << layout.Variant;
            int bosses = 0;
            for (int32_t type : PlacedTypes(layout))
                bosses += type >= 10 && type < 1000 ? static_cast<int>(room.Living(type).size()) : 0;
            EXPECT_GT(bosses, 0) << "room " << layout.Variant << " comes with its boss";
            for (int frame = 0; frame < 300; ++frame)
            {
                room.Player().HitPoints = room.Player().MaxHitPoints;
                room.Step();
            }
            for (Entity* entity : room.List().GetRoomList())
            {
                if (!entity->Exists())
                    continue;
                EXPECT_TRUE(std::isfinite(entity->Position.X) && std::isfinite(entity->Position.Y))
                    << "room " << layout.Variant << ", type " << entity->Type;
            }
        }
    }
}

} // namespace later_boss_sweep_test
