// Counts heap allocations made by the game's logic step. The global allocation functions of
// this test executable are replaced here, so everything the step does is seen.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};

void* Allocate(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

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
        world.Spawn(1000, 15, position);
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
    EntityWorld world;
    std::vector<Entity*> hunters;
    for (int i = 0; i < 20; ++i)
        hunters.push_back(world.Spawn(11, i % 2, Vector2(100.0f + 20.0f * static_cast<float>(i), 300)));
    uint32_t frame = 0;
    g_allocations = 0;
    g_counting = true;
    for (; frame < 120; ++frame)
        BusyStep(world, hunters, frame);
    g_counting = false;
    EXPECT_GT(g_allocations.load(), 0u) << "warming up grows the lists of references";

    g_allocations = 0;
    g_counting = true;
    for (; frame < 240; ++frame)
        BusyStep(world, hunters, frame);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_GT(world.List().GetUpdateList().Count, 1000u) << "the pools were busy";
}

} // namespace
