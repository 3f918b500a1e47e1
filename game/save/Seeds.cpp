#include "save/Seeds.h"

bool Seeds::HasSeedEffect(int) const
{
    return false;
}
