#pragma once

#include "Math/Vector2.h"

class Entity;
class Entity_Player;
struct WeaponStep;

// The fired bombs block of the weapon step: bombs launched on the fire-delay clock; with the
// steering item a chain of bombs that the input pushes, and no new ones while it lasts.
class WeaponBombs
{
public:
    static void Fire(Entity_Player& player, WeaponStep& step);

private:
    static void Launch(Entity_Player& player, WeaponStep& step, bool steered);
    static void Steer(Entity& held, const ZIRK::Math::Vector2& push);
};
