#pragma once

#include "Math/Vector2.h"

class Entity;
class Entity_Player;
struct WeaponStep;

// The seeker item's part in the swinging knife: the charge puts a seeker in the player's hands,
// a mark on the floor that the aim steers shows where it will land, and the next swing hurls
// it, split into the volley's seekers fanned about the mark.
class WeaponSwingSeeker
{
public:
    static bool IsHeldSeeker(const Entity* entity);
    // While a seeker waits in the hands the aim steers the mark; otherwise the mark goes.
    static void SteerMark(Entity_Player& player, const WeaponStep& step);
    // Null when the room refuses it.
    static Entity* PickUp(Entity_Player& player);
    static void Hurl(Entity_Player& player, Entity& held, const WeaponStep& step, const ZIRK::Math::Vector2& aim);

private:
    static bool IsMark(const Entity* entity);
};
