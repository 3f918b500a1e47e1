/*
 * Holds the installed run state and hands callers a reference, with a neutral base object standing
 * in while the pointer is null.
 */
#include "entity/RunStateServices.h"

namespace {

RunStateServices* s_services = nullptr;

} // namespace

void RunStateServices::Install(RunStateServices* services)
{
    s_services = services;
}

RunStateServices& RunState()
{
    static RunStateServices s_neutral;
    return s_services != nullptr ? *s_services : s_neutral;
}
