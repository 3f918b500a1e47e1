/*
 * Keeps one unowned pointer to the installed floor changes; while it is null, requests do nothing.
 */
#include "entity/FloorChangeServices.h"

namespace {

FloorChangeServices* s_services = nullptr;

} // namespace

void FloorChangeServices::Install(FloorChangeServices* services)
{
    s_services = services;
}

FloorChangeServices& FloorChanges()
{
    static FloorChangeServices s_neutral;
    return s_services != nullptr ? *s_services : s_neutral;
}
