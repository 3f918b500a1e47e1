/*
 * Creates entities in the room and puts them in its entity list. Spawn is the common path: it runs
 * the script callback, asks the factory for an entity, initialises it, and then sets its motion,
 * spawner data and index. SpawnText and the particle methods build on it, adding colour and one
 * immediate update. Spawn returns null on failure, and each caller here checks for that.
 */
#include "room/Room.h"

#include <cmath>
#include <cstdio>

#include "Math/Random.h"
#include "Platform/Clock.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "kinds/EntityFactory.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Text.h"

using ZIRK::Math::Vector2;

namespace {

// Milliseconds spent inside Room::Spawn since start-up, over every game and run.
uint32_t s_spawnMilliseconds = 0;

constexpr int32_t kCreepFirst = 22;
constexpr int32_t kCreepLast = 26;
// The player-side creep that each enemy creep variant 22 to 26 turns into.
constexpr int32_t kFriendlyCreep[] = {46, 53, 46, 44, 45};

constexpr float kKeepOwnHeight = 100000.0f;
constexpr float kTwoPi = 3.1415927f * 2.0f;
// 2^-32: a 32-bit draw scaled into [0, 1].
constexpr float kDrawToUnit = 2.3283064e-10f;

// A friendly spawner's creep belongs to the players.
void MakeFriendlySpawnCreep(int32_t type, int32_t& variant, const Entity* spawner)
{
    if (spawner == nullptr || type != EntEffect || !spawner->HasEntityFlags(EntityFlag::Friendly))
        return;
    // Variant 24 gives index 2 and becomes 46. The range test keeps the index within the five
    // entries of the table.
    if (variant >= kCreepFirst && variant <= kCreepLast)
        variant = kFriendlyCreep[variant - kCreepFirst];
}

} // namespace

Entity* Room::Spawn(int32_t type, int32_t variant, const Vector2& position, const Vector2& velocity, Entity* spawner,
                    int32_t subtype, uint32_t seed)
{
    // The callback runs before the creep is swapped, so it is given the enemy variant and not the
    // friendly one.
    LuaCallbacks::PreEntitySpawn(type, variant, subtype, position, velocity, spawner, seed);
    MakeFriendlySpawnCreep(type, variant, spawner);
    Entity* entity = m_entityFactory != nullptr ? m_entityFactory->Create(type) : nullptr;
    if (entity == nullptr)
        return nullptr;

    const uint32_t start = ZIRK::Platform::GetMilliseconds();
    // Init comes first, so the position, velocity and spawner fields set below are not yet in
    // place while it runs, and it cannot overwrite them.
    entity->Init(type, variant, subtype, seed);
    entity->Position = position;
    entity->Velocity = velocity;
    if (spawner != nullptr)
    {
        // Only the spawner's type and variant are copied here.
        entity->SpawnerType = spawner->Type;
        entity->SpawnerVariant = spawner->Variant;
    }
    entity->Index = TakeEntityIndex();
    if (!GetEntities()->Add(entity))
    {
        // The room cannot hold it: the slot goes back to its pool unused.
        entity->Remove();
        return nullptr;
    }
    // What a friendly active enemy spawns is charmed too, so it takes its spawner's side.
    if (spawner != nullptr && spawner->IsActiveEnemy(true) && spawner->HasEntityFlags(EntityFlag::Friendly))
        entity->AddCharmed(-1);
    s_spawnMilliseconds += ZIRK::Platform::GetMilliseconds() - start;
    return entity;
}

uint32_t Room::SpawnMilliseconds()
{
    return s_spawnMilliseconds;
}

void Room::SpawnText(const Vector2& position, const ColorMod& color, const char* text)
{
    if (text == nullptr)
        text = "";
    // The text is echoed for whoever follows the output, without an error description.
    std::fprintf(stderr, "%.255s\n", text);
    // Null covers both a failed spawn and an entity of another class.
    auto* entity = dynamic_cast<Entity_Text*>(Spawn(EntText, 0, position, Vector2(), nullptr, 0, Random()));
    if (entity == nullptr)
        return;
    entity->SetColor(color, -1, 255, false, true);
    // The text is cut to fit the buffer and always terminated. Passing it through a format keeps
    // percent signs in it literal.
    std::snprintf(entity->Text, sizeof(entity->Text), "%s", text);
    entity->Update();
}

void Room::SpawnParticles(const Vector2& position, int32_t variant, int32_t count, float speed)
{
    // Untinted, each effect at its own height.
    SpawnColoredParticles(position, variant, count, speed, ColorMod(), kKeepOwnHeight);
}

void Room::SpawnColoredParticles(const Vector2& position, int32_t variant, int32_t count, float speed,
                                 const ColorMod& color, float height)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t seed = Random();
        const float angle = static_cast<float>(Random()) * kDrawToUnit * kTwoPi;
        // The vertical part is halved, which flattens the burst: at speed 4 a particle moves at
        // most 4 sideways and 2 up or down.
        const Vector2 velocity(std::cos(angle) * speed, std::sin(angle) * speed * 0.5f);
        Entity* effect = Spawn(EntEffect, variant, position, velocity, nullptr, 0, seed);
        if (effect == nullptr)
            continue;
        effect->SetColor(color, -1, 255, false, true);
        // An exact comparison works because SpawnParticles passes this very constant.
        if (height != kKeepOwnHeight)
            if (auto* flying = Entity_Effect::From(effect))
                flying->m_height = height;
        effect->Update();
    }
}
