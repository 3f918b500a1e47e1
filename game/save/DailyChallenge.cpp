#include "save/DailyChallenge.h"

void DailyChallenge::Reset()
{
    m_date = 0;
    m_practice = false;
    m_endStage = 0;
    m_seedEffects.reset();
}
