#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "core/RoomType.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

// A stage (and look) with the achievements a run holds, and the boss ids a family of bosses
// expects the floor choice to give there.
struct BossChoiceCase
{
    int32_t Stage;
    int32_t StageType;
    std::initializer_list<int32_t> Achievements;
    std::initializer_list<int32_t> Ours;
};

// Every boss id the floor choice gives on the stage over many seeds.
inline std::set<int32_t> BossIdsOf(const BossChoiceCase& c)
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

// The types a layout places.
inline std::set<int32_t> PlacedTypes(const RoomConfig::Room& layout)
{
    std::set<int32_t> types;
    for (const auto& spawn : layout.Spawns)
        for (const auto& entry : spawn.Entries)
            types.insert(entry.Type);
    return types;
}

// Each layout entered in a world of its own: it loads with its boss, takes the boss id of its
// subtype from its boss's record when that id is among the named ones, and runs 300 frames with
// every position finite.
inline void ExpectEachBossRoomLoadsAndRuns(std::vector<RoomConfig::Room>& layouts, std::initializer_list<int32_t> named)
{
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
        // The room takes its boss id from its boss's record: it must be the id the floor asked for.
        if (std::find(named.begin(), named.end(), layout.Subtype) != named.end())
        {
            EXPECT_EQ(room.GetRoom().GetBossID(), layout.Subtype) << "room " << layout.Variant;
        }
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

// For each case: the stage gives the family's boss ids, every id it gives has a bundled boss room,
// and each of those rooms loads with its boss and runs 300 frames with every position finite; the
// rooms of the named ids take their id from their boss.
inline void ExpectEveryBossOfTheStagesLoadsAndRuns(std::initializer_list<BossChoiceCase> cases,
                                                   std::initializer_list<int32_t> named = {})
{
    for (const BossChoiceCase& c : cases)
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
        ExpectEachBossRoomLoadsAndRuns(layouts, named);
    }
}
