#include "core/LuaCallbacks.h"

#include "entity/Entity.h"

void LuaCallbacks::PreEntitySpawn(int32_t&, int32_t&, int32_t&, const ZIRK::Math::Vector2&,
                                  const ZIRK::Math::Vector2&, Entity*, uint32_t&)
{
}

bool LuaCallbacks::PreEntityTakeDamage(Entity*, float, uint32_t, const EntityRef&, int32_t)
{
    return true;
}

void LuaCallbacks::PostEntityKill(Entity*)
{
}

void LuaCallbacks::PostEntityRemove(Entity*)
{
}
