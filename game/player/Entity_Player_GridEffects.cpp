#include "core/ids/CollectibleIds.h"
#include <algorithm>
#include "player/Entity_Player.h"

void Entity_Player::SetTrailColor(const ColorMod& color, bool force)
{
    // The feet step every 6 frames, the second foot on multiples of 12.
    if (Stats.CanFly || (!force && !IsFrame(6, 0)))
        return;
    ColorMod& foot = IsFrame(12, 0) ? FootprintColorB : FootprintColorA;
    foot.SetOffset(color.Tint[0], color.Tint[1], color.Tint[2]);
    m_trailColor = color;
}
