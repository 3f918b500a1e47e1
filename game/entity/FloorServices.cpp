/*
 * Holds one unowned services pointer for the whole program; Floor() reads it anew on every call.
 */
#include "entity/FloorServices.h"

namespace {

FloorServices* s_services = nullptr;

} // namespace

void FloorServices::Install(FloorServices* services)
{
    s_services = services;
}

FloorServices& Floor()
{
    static FloorServices s_neutral;
    return s_services != nullptr ? *s_services : s_neutral;
}
