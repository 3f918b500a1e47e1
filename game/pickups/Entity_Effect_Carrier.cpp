#include "pickups/Entity_Effect.h"

// Not built yet: the item carrier's float, fetch and carry; it keeps still and lasts until its
// timeout or the room ends it.
bool Entity_Effect::UpdateCarrier()
{
    return true;
}
