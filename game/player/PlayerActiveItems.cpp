#include "player/PlayerActiveItems.h"

void PlayerActiveItems::Clear()
{
    *this = PlayerActiveItems();
}

int32_t PlayerActiveItems::GetActiveItem(int32_t slot) const
{
    return slot >= 0 && slot < kActiveSlots ? ActiveItems[slot] : 0;
}
