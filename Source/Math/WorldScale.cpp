/*
 * Converts a screen distance by dividing both components by kWorldToScreenScale.
 */
#include "Math/WorldScale.h"

ZIRK::Math::Vector2 ScreenToWorldScale(const ZIRK::Math::Vector2& screenDistance)
{
    return screenDistance / kWorldToScreenScale;
}
