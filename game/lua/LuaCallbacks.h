#pragma once

#include <optional>

class Entity;

// The dispatchers of the mods' callback lists. Least form: no mod answers.
class LuaCallbacks
{
public:
    static constexpr int kHookActionTriggered = 1;

    // The input-action hook: a mod's answer to whether the action counts, if any mod gives one.
    static std::optional<bool> PreActionHookB(Entity*, int, int) { return std::nullopt; }
};
