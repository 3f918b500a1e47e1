/*
 * Holds the pointer to the installed services and hands callers a reference, falling back to a
 * plain base object so that they need no null check.
 */
#include "entity/RunRecordServices.h"

namespace {

RunRecordServices* s_services = nullptr;

} // namespace

void RunRecordServices::Install(RunRecordServices* services)
{
    s_services = services;
}

RunRecordServices& Records()
{
    static RunRecordServices s_neutral;
    return s_services != nullptr ? *s_services : s_neutral;
}
