#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../entity/EntityWorld.h"
#include "Math/Random.h"
#include "RequireContent.h"
#include "pickups/Entity_Effect.h"
#include "player/Entity_Player.h"

// A player that records the hits it takes instead of losing health.
class HitRecordingPlayer : public Entity_Player
{
public:
    bool TakeDamage(float amount, uint32_t flags, EntityRef, int32_t) override
    {
        ++Hits;
        LastAmount = amount;
        LastFlags = flags;
        return true;
    }

    int Hits = 0;
    float LastAmount = 0.0f;
    uint32_t LastFlags = 0;
};

// A plain room of 13 x 7 cells over the bundled content: cell (c, r) lies at (40 + 40c, 120 + 40r).
class EffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(m_world.Config().GetEntityCount() > 0, "the bundled entity configurations");
        // The room's seeds come from the process-wide generator: left as an earlier test left it,
        // they would fill the room with other critters and shift every entity's index.
        SeedRandom(kUnseededRandom);
        GetGame().EnterDebugRoom("no such room file");
    }
    void TearDown() override { GetGame().GetPlayerManager().RemoveAllPlayers(); }

    Game& GetGame() { return m_world.GetGame(); }
    Room& GetRoom() { return *GetGame().GetRoom(); }
    static ZIRK::Math::Vector2 Cell(int column, int row)
    {
        return ZIRK::Math::Vector2(40.0f + column * 40.0f, 120.0f + row * 40.0f);
    }
    Entity_Effect* SpawnEffect(int32_t variant, const ZIRK::Math::Vector2& position, int32_t subtype = 0,
                               Entity* spawner = nullptr)
    {
        return dynamic_cast<Entity_Effect*>(m_world.Spawn(1000, variant, position, spawner, subtype));
    }
    // An entity kept where it is put through the update that files it for queries.
    Entity* Place(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position)
    {
        Entity* entity = m_world.Spawn(type, variant, position);
        if (entity != nullptr)
        {
            entity->AddEntityFlags(EntityFlag::NoCollisionPush);
            m_placed.push_back({entity, position});
        }
        return entity;
    }
    void File()
    {
        m_world.Step();
        for (const auto& [entity, position] : m_placed)
        {
            entity->Position = position;
            entity->Velocity = ZIRK::Math::Vector2();
        }
    }
    void AddPlayer(HitRecordingPlayer& player, const ZIRK::Math::Vector2& position)
    {
        player.Init(1, 0, 0, 1);
        player.Position = position;
        player.SetGridCollisionClass(EntityGridCollisionClass::Ground);
        player.SetEntityCollisionClass(EntityCollisionClass::All);
        GetGame().GetPlayerManager().AddPlayer(&player);
    }
    // Effects of the variant that exist in the room, decals included.
    int32_t Count(int32_t variant)
    {
        int32_t count = 0;
        for (const Entity* entity : m_world.List().GetRoomList())
            count += entity->Type == 1000 && entity->Variant == variant && entity->Exists() ? 1 : 0;
        return count;
    }

    // What the generator starts from before anything seeds it.
    static constexpr uint32_t kUnseededRandom = 5489;

    EntityWorld m_world;
    std::vector<std::pair<Entity*, ZIRK::Math::Vector2>> m_placed;
};
