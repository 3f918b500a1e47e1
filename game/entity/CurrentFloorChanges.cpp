/*
 * Looks the requests up afresh for each call, falling back to a shared neutral object.
 */
#include "entity/CurrentFloorChanges.h"

FloorChangeServices& CurrentFloorChanges::Requests() const
{
    static FloorChangeServices s_neutral;
    FloorChangeRequests* requests = m_requests != nullptr ? m_requests() : nullptr;
    return requests != nullptr ? *requests : s_neutral;
}
