#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "EntityWorld.h"
#include "entity/EntityHandle.h"
#include "entity/LuaEntityRef.h"

namespace {

using ZIRK::Math::Vector2;

// Every kind of reference that can outlive an entity, all pointing at one victim.
struct References
{
    explicit References(Entity_NPC& watcher, Entity* victim)
        : Watcher(watcher), Script(std::make_unique<LuaEntityRef>(victim)),
          Snapshot(Entity::EntityRef::FromEntity(victim)), Handle(victim)
    {
        watcher.SetTarget(victim);
        watcher.SetParent(victim);
        watcher.SetChild(victim);
        watcher.SetSpawnerEntity(victim);
        watcher.SetEntityRef(victim);
    }

    // Each reference as it reads now, with its name.
    std::vector<std::pair<const char*, Entity*>> Read() const
    {
        return {{"target", Watcher.GetTarget()},       {"parent", Watcher.GetParent()},
                {"child", Watcher.GetChild()},         {"spawner", Watcher.GetSpawnerEntity()},
                {"npc ref", Watcher.GetEntityRef()},   {"script ref", Script->GetRef()},
                {"snapshot", Snapshot.GetEntity()},    {"handle", Handle.Get()}};
    }

    Entity_NPC& Watcher;
    std::unique_ptr<LuaEntityRef> Script;
    Entity::EntityRef Snapshot;
    EntityHandle Handle;
};

class EntityHandleTest : public ::testing::Test
{
protected:
    Entity_NPC& SpawnWatcher()
    {
        auto* watcher = dynamic_cast<Entity_NPC*>(m_world.Spawn(10));
        EXPECT_NE(watcher, nullptr);
        return *watcher;
    }
    EntityPool<Entity_Tear, 128>& Tears() { return m_world.Factory().GetTears(); }

    EntityWorld m_world;
};

TEST_F(EntityHandleTest, EveryReferenceReadsItsEntityUntilTheSlotIsReused)
{
    // Inside the room, where a tear flies on for a while.
    Entity* victim = m_world.Spawn(2, 0, ZIRK::Math::Vector2(320, 280));
    ASSERT_NE(victim, nullptr);
    References refs(SpawnWatcher(), victim);
    m_world.Step(3);
    for (const auto& [name, read] : refs.Read())
        EXPECT_EQ(read, victim) << name;
}

TEST_F(EntityHandleTest, AFullPoolTakingBackALiveEntityLeavesNoReferenceToTheNewOne)
{
    Entity_NPC& watcher = SpawnWatcher();
    for (uint32_t i = 0; i < 128; ++i)
        ASSERT_NE(m_world.Spawn(2), nullptr);
    // The full pool's search ends two slots past its cursor, at slot 2.
    Entity* victim = &Tears().At(2);
    ASSERT_TRUE(victim->Exists());
    victim->SetTarget(&watcher);
    const uint32_t generation = victim->GetGeneration();
    References refs(watcher, victim);

    Entity* reused = m_world.Spawn(2, 1);
    ASSERT_EQ(reused, victim) << "the same slot holds the new entity";
    EXPECT_GT(reused->GetGeneration(), generation);
    for (const auto& [name, read] : refs.Read())
        EXPECT_EQ(read, nullptr) << name;
    EXPECT_EQ(reused->GetTarget(), nullptr) << "the old entity's own slots went with it";

    // New references to the new entity work and the old registrations do not touch them.
    References fresh(SpawnWatcher(), reused);
    m_world.Step();
    for (const auto& [name, read] : fresh.Read())
        EXPECT_EQ(read, reused) << name;
    for (const auto& [name, read] : refs.Read())
        EXPECT_NE(read, reused) << name;
}

TEST_F(EntityHandleTest, ASlotHandedOutAgainBeforeTheRoomDropsItsEntityReadsNull)
{
    Entity* victim = m_world.Spawn(2);
    ASSERT_EQ(victim, &Tears().At(1));
    References refs(SpawnWatcher(), victim);
    victim->Remove();
    // The removed entity stays in the room until the next step: its slot is free already, and
    // filling the other slots brings the pool round to it within the same frame.
    for (uint32_t i = 0; i < 127; ++i)
        ASSERT_NE(m_world.Spawn(2), nullptr);
    Entity* reused = m_world.Spawn(2, 3);
    ASSERT_EQ(reused, victim);
    for (const auto& [name, read] : refs.Read())
        EXPECT_EQ(read, nullptr) << name;
    m_world.Step();
    EXPECT_TRUE(reused->Exists());
    for (const auto& [name, read] : refs.Read())
        EXPECT_EQ(read, nullptr) << name;
}

TEST_F(EntityHandleTest, DestroyingAnEntityEmptiesTheSlotsPointingAtIt)
{
    auto doomed = std::make_unique<Entity_Dummy>();
    doomed->Init(1000, 0, 0, 1);
    Entity_NPC& watcher = SpawnWatcher();
    watcher.SetTarget(doomed.get());
    LuaEntityRef script(doomed.get());
    doomed->SetTarget(&watcher);
    doomed.reset();
    EXPECT_EQ(watcher.GetTarget(), nullptr);
    EXPECT_EQ(script.GetRef(), nullptr);
    // Reassigning the emptied slot touches nothing of the destroyed entity.
    watcher.SetTarget(nullptr);
}

} // namespace
