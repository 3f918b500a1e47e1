/*
 * Answers with the installed host, or with a shared do-nothing host while none is set.
 */
#include "room/RoomHost.h"

namespace {

RoomHost* s_host = nullptr;

} // namespace

void RoomHost::Install(RoomHost* host)
{
    s_host = host;
}

RoomHost& Program()
{
    static RoomHost s_neutralHost;
    return s_host != nullptr ? *s_host : s_neutralHost;
}
