#include "lua/LuaGridLife.h"

#include <cstdint>

#include "grid/GridEntity.h"
#include "grid/GridEntityLife.h"
#include "lua/bind/ClassInfo.h"

namespace LuaGridLife {

namespace {

uint64_t GridLife(const void*)
{
    return GridEntityLife::GetDestroyedCount();
}

bool IsGridAlive(const void*, uint64_t life)
{
    return life == GridEntityLife::GetDestroyedCount();
}

const LuaBind::LifeCheck kGridLife{&GridLife, &IsGridAlive};

} // namespace

// The casts' classes derive from GridEntity, so their views find this check through it.
void Install()
{
    LuaBind::InfoOf<GridEntity>().Life = &kGridLife;
}

} // namespace LuaGridLife
