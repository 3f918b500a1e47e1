/*
 * Resets the active-item state and answers lookups by slot and by item id.
 */
#include "player/PlayerActiveItems.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kTimedItems[] = {164, 289, 294, 338, 352, 484, 504, 507};

} // namespace

// Assigning a default-built object restores every field's initialiser, including fields added
// later.
void PlayerActiveItems::Clear()
{
    *this = PlayerActiveItems();
}

int32_t PlayerActiveItems::GetActiveItem(int32_t slot) const
{
    return slot >= 0 && slot < kActiveSlots ? ActiveItems[slot] : 0;
}

bool PlayerActiveItems::IsTimedItem(int32_t id)
{
    return std::find(std::begin(kTimedItems), std::end(kTimedItems), id) != std::end(kTimedItems);
}
