#include "entity/WorldServices.h"

namespace {

WorldServices* s_world = nullptr;

} // namespace

void WorldServices::Install(WorldServices* world)
{
    s_world = world;
}

WorldServices& World()
{
    static WorldServices s_neutralWorld;
    return s_world != nullptr ? *s_world : s_neutralWorld;
}
