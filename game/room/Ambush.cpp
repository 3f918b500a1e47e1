#include "room/Ambush.h"

void Ambush::MakeInactive()
{
    m_active = false;
    m_wave = 0;
    m_wavesLeft = 0;
}
