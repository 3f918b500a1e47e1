#include "player/PlayerHealth.h"

#include <algorithm>

void PlayerHealth::Clear()
{
    *this = PlayerHealth();
}

void PlayerHealth::AddHearts(int32_t halves)
{
    Hearts = std::clamp(Hearts + halves, 0, MaxHearts);
}
