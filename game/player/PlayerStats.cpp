#include "player/PlayerStats.h"

void PlayerStats::Reset()
{
    *this = PlayerStats();
}
