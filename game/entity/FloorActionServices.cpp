/*
 * Keeps one unowned pointer to the installed floor actions; while it is null, calls reach a
 * do-nothing object.
 */
#include "entity/FloorActionServices.h"

namespace {

FloorActionServices* s_services = nullptr;

} // namespace

void FloorActionServices::Install(FloorActionServices* services)
{
    s_services = services;
}

FloorActionServices& FloorActions()
{
    static FloorActionServices s_neutral;
    return s_services != nullptr ? *s_services : s_neutral;
}
