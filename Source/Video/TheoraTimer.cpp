/*
 * Adds the passed seconds to a clip's clock unless it is paused.
 */
#include "Video/TheoraTimer.h"

void TheoraTimer::update(float timeDelta)
{
    if (!m_paused)
        m_time += timeDelta;
}
