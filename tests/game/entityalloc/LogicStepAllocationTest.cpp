// Counts heap allocations made by the game's logic step.
#include <gtest/gtest.h>

#include <vector>

#include "../entity/EntityWorld.h"
#include "AllocationCounter.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// One busy logic step: shots and effects stream in through pools that are full, enemies hunt
// and are replaced, scripts query the room, and the game advances.
void BusyStep(EntityWorld& world, std::vector<Entity*>& hunters, uint32_t frame)
{
    EntityList& list = world.List();
    for (int i = 0; i < 24; ++i)
    {
        const Vector2 position(80.0f + static_cast<float>((frame * 7 + i * 31) % 400), 160.0f + static_cast<float>(i * 9));
        if (Entity* tear = world.Spawn(2, 0, position, hunters[i % hunters.size()]))
            tear->SetSpawnerEntity(hunters[i % hunters.size()]);
        // Motes never end by themselves, so the effect pool fills.
        world.Spawn(1000, 65, position);
    }
    for (size_t i = 0; i < hunters.size(); ++i)
    {
        Entity*& hunter = hunters[i];
        if (!hunter->Exists() || (frame + i) % 17 == 0)
        {
            hunter->Remove();
            hunter = world.Spawn(11, static_cast<int32_t>(i % 2), Vector2(100.0f + 20.0f * static_cast<float>(i), 300));
        }
        hunter->SetTarget(hunters[(i + 1) % hunters.size()]);
        hunter->Velocity = Vector2(1, 0);
    }
    list.QueryRadius(Vector2(240, 260), 120, 0x7F);
    list.QueryType(2, -1, -1, true, false);
    list.QueryType(11, 1, -1, true, true);
    list.CountEntities(hunters[0], 0, -1, -1);
    world.Step();
}

TEST(LogicStepAllocationTest, NoHeapAllocationOnceWarm)
{
    if (!AllocationCounter::IsAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is not counted";
    EntityWorld world;
    // As in a long run, every NPC slot has held a crawler before: loading a sprite allocates,
    // and a slot keeps its sprite for the next life of the same kind.
    for (int i = 0; i < 512; ++i)
        world.Spawn(11)->Remove();
    // Likewise every effect slot has held the blood stain and the puff that the hunters leave.
    for (int32_t variant : {7, 15})
        for (int i = 0; i < 1024; ++i)
            world.Spawn(1000, variant)->Remove();
    world.Step();
    std::vector<Entity*> hunters;
    for (int i = 0; i < 20; ++i)
        hunters.push_back(world.Spawn(11, i % 2, Vector2(100.0f + 20.0f * static_cast<float>(i), 300)));
    uint32_t frame = 0;
    AllocationCounter::Start();
    for (; frame < 120; ++frame)
        BusyStep(world, hunters, frame);
    EXPECT_GT(AllocationCounter::Stop(), 0u) << "warming up grows the lists of references";

    AllocationCounter::Start();
    for (; frame < 240; ++frame)
        BusyStep(world, hunters, frame);
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
    EXPECT_GT(world.List().GetUpdateList().Count, 1000u) << "the pools were busy";
}

} // namespace
