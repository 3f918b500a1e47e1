#include "lua/LuaCallbacks.h"

void LuaCallbacks::PreEntitySpawn(int32_t&, int32_t&, int32_t&, const ZIRK::Math::Vector2&,
                                  const ZIRK::Math::Vector2&, Entity*, uint32_t&)
{
}
