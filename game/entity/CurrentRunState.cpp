/*
 * Finds the run's record again for each call, with a shared neutral fallback.
 */
#include "entity/CurrentRunState.h"

RunStateServices& CurrentRunState::Record() const
{
    static RunStateServices s_neutral;
    RunStateRecord* record = m_record != nullptr ? m_record() : nullptr;
    return record != nullptr ? *record : s_neutral;
}
