#pragma once

#include "Math/Vector2.h"

class Entity_Knife;
class Entity_Player;
struct WeaponStep;

// The bomb of the bomb-shot item, or the seeker of the seeker item, that the player holds while the
// swinging knife charges: held over the head until the next swing hurls it, split into the
// volley's bombs or seekers.
class WeaponSwingHeld
{
public:
    // Made on the charge's first frame (its threshold with a charge item).
    static void PickUp(Entity_Player& player, bool charged);
    // Held over the head, on the side the player faces.
    static void Carry(Entity_Player& player);
    static void Hurl(Entity_Player& player, const Entity_Knife& knife, const WeaponStep& step,
                     const ZIRK::Math::Vector2& aim);
};
