/*
 * Owns the program's single WorldServices, built on the first call and so ready whenever it is
 * first asked for.
 */
#include "entity/WorldServices.h"

WorldServices& World()
{
    static WorldServices s_world;
    return s_world;
}
