#include "save/DailyChallenge.h"

void DailyChallenge::Reset()
{
    m_Date = 0;
    m_Practice = false;
    m_EndStage = 0;
    m_SeedEffects.reset();
}
