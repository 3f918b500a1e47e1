#pragma once

#include <cstdint>
#include <optional>

#include "Math/Vector2.h"

class Entity;
struct EntityRef;

// The dispatchers of the mods' callback lists, fired from every floor of the game; the
// scripting side implements them.
class LuaCallbacks
{
public:
    static constexpr int kHookActionTriggered = 1;

    // The input-action hook: a mod's answer to whether the action counts, if any mod gives
    // one. Not built yet: no mod answers.
    static std::optional<bool> PreActionHookB(Entity*, int, int) { return std::nullopt; }

    // Lets the mods rewrite a spawn request before it is served: each value a callback
    // replaces is written back, and later callbacks see it.
    static void PreEntitySpawn(int32_t& type, int32_t& variant, int32_t& subtype,
                               const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity,
                               Entity* spawner, uint32_t& seed);
    // False when a mod vetoes the hit.
    static bool PreEntityTakeDamage(Entity* entity, float amount, uint32_t flags, const EntityRef& source,
                                    int32_t countdown);
    static void PostEntityKill(Entity* entity);
    static void PostEntityRemove(Entity* entity);
    // Before a layout entry spawns: may replace type, variant and subtype; true when a mod
    // handled the entry. Not built yet: no mod answers.
    static bool PreRoomEntitySpawn(int32_t&, int32_t&, int32_t&, int32_t, uint32_t) { return false; }
};
