/*
 * Keeps the installed services pointer, without owning it, and supplies a neutral object while it
 * is null.
 */
#include "items/PoolServices.h"

namespace {

PoolServices* s_services = nullptr;

} // namespace

void PoolServices::Install(PoolServices* services)
{
    s_services = services;
}

PoolServices& Pools()
{
    static PoolServices s_neutral;
    return s_services != nullptr ? *s_services : s_neutral;
}
