#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity_Knife;
class Entity_Player;

// The extra swinging knives of the back-shot and four-way items: held beside the swinging
// knife at fixed angles from it, dressed, aimed and placed with it, and swung and thrown with it
// when the items' luck draw allows.
class WeaponSwingExtras
{
public:
    // How far and how hard a swinging knife is thrown at the release of its charge.
    static float ThrowRange(float tearHeight, bool longRange);
    static float ThrowFraction(int32_t charge, int32_t maxFireDelay);

    static void RemoveAll(Entity_Player& player);
    // All three with the four-way item, the first alone with the back-shot item, else none.
    static void Keep(Entity_Player& player, int32_t variant);
    static void Aim(Entity_Player& player, float aimAngle);
    static void Dress(Entity_Player& player, float scale);
    static void Place(Entity_Player& player, const ZIRK::Math::Vector2& offset);
    static void Grow(Entity_Player& player, float scale);
    // Throws the extra knives armed by their last swing, then disarms them all.
    static void ThrowArmed(Entity_Player& player, float fraction, float range);
    static void Disarm(Entity_Player& player);
    // Swings each extra knife as the swinging knife swings; armed, a release throws it.
    static void Swing(Entity_Player& player, float aimAngle, float damageFactor, int16_t repeats, bool armed);
    // A laser blast from the player out along each extra knife.
    static void FireBlasts(Entity_Player& player, float aimAngle, const ZIRK::Math::Vector2& positionOffset);

private:
    static Entity_Knife* Extra(Entity_Player& player, int32_t i);
};
