#include <gtest/gtest.h>

#include <vector>

#include "EntityWorld.h"
#include "Math/RNG.h"
#include "entity/LuaEntityRef.h"
#include "weapons/Entity_Bomb.h"

namespace {

using ZIRK::Math::Vector2;

// Every class an entity pool serves, by type and a configured variant. The effect and the text
// are of the kinds that outlive the test's frames.
constexpr int32_t kPoolKinds[][2] = {
    {2, 0}, {3, 0}, {4, 0}, {5, 20}, {6, 0}, {7, 0}, {8, 1}, {9, 0}, {10, 0}, {11, 1}, {20, 0}, {1000, 65}, {9001, 2},
};

TEST(HeadlessWorldTest, ARoomFullOfEntitiesLivesAndDiesCleanly)
{
    EntityWorld world;
    EntityList& list = world.List();
    RNG rng;
    rng.SetSeed(12345, 35);
    const auto somewhere = [&]() {
        return Vector2(60.0f + rng.RandomFloat() * 480.0f, 140.0f + rng.RandomFloat() * 240.0f);
    };

    std::vector<Entity*> spawned;
    for (int round = 0; round < 10; ++round)
    {
        for (const auto& [type, variant] : kPoolKinds)
        {
            Entity* entity = world.GetGame().Spawn(type, variant, somewhere(),
                                                   Vector2(rng.RandomFloat() - 0.5f, rng.RandomFloat() - 0.5f),
                                                   spawned.empty() ? nullptr : spawned.back(), 0, rng.Next());
            ASSERT_NE(entity, nullptr) << type;
            // Bombs outlast the test's frames instead of blowing the room apart.
            if (auto* bomb = dynamic_cast<Entity_Bomb*>(entity))
                bomb->SetExplosionCountdown(1000);
            spawned.push_back(entity);
        }
    }
    // Hunters follow their prey; a script keeps hold of one of them. Enemies would attack
    // their targets, so they hunt nothing.
    for (size_t i = 0; i + 1 < spawned.size(); ++i)
    {
        if (!spawned[i]->IsEnemy())
            spawned[i]->SetTarget(spawned[i + 1]);
    }
    Entity* prey = spawned[41];
    LuaEntityRef script(prey);

    world.Step(120);
    EXPECT_EQ(list.QueryType(11, 1, -1, true, false).Count, 10u);
    // Ten motes stay; the puffs of the thirty enemies that appeared have played out.
    EXPECT_EQ(list.QueryType(1000, 65, -1, false, false).Count, 10u);
    EXPECT_EQ(list.QueryType(1000, 15, -1, false, false).Count, 0u);
    EXPECT_EQ(list.CountByType(9001, -1, -1), 10);
    const EntityList::EL nearby = list.QueryRadius(prey->Position, 30.0f, 0x7F);
    EXPECT_TRUE(nearby.Contains(prey));
    for (Entity* found : nearby)
        EXPECT_LE(found->Position.Distance(prey->Position), found->Size + 30.0f);

    // Kill the enemies, remove everything else of the first rounds.
    for (size_t i = 0; i < spawned.size() / 2; ++i)
    {
        if (spawned[i]->IsEnemy())
            spawned[i]->Kill();
        else
            spawned[i]->Remove();
    }
    world.Step(60);
    EXPECT_EQ(script.GetRef(), nullptr);
    for (size_t i = 0; i + 1 < spawned.size() / 2; ++i)
    {
        if (!spawned[i + 1]->IsEnemy())
        {
            EXPECT_EQ(spawned[i]->GetTarget(), nullptr) << i;
        }
    }
    EXPECT_EQ(spawned.back()->GetTarget(), nullptr);
    EXPECT_EQ(spawned[spawned.size() - 2]->GetTarget(), spawned.back());

    for (Entity* entity : spawned)
        entity->Remove();
    // The kills left gibs and blood behind; they go too.
    for (Entity* entity : list.GetRoomList())
        entity->Remove();
    world.Step(2);
    EXPECT_EQ(list.GetRoomList().Count + list.GetPersistentList().Count, 0u);
    EXPECT_EQ(list.GetRenderList().Count, 0u);
}

} // namespace
