#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity_Knife;
class Entity_Player;
struct WeaponStep;

// The held knife block of the weapon step: a knife kept at the player, aimed with the input,
// charged while it is held and thrown at the release, with the extra knives of the back-shot
// and four-way items; with the steering item a free knife that the input pushes through the
// room, trailed by a chain of knives.
class WeaponKnives
{
public:
    static constexpr int32_t kHeldKnifeCount = 4;

    static void Fire(Entity_Player& player, WeaponStep& step);
    // How far a thrown knife flies: ten times the tear height, capped unless the range item
    // lifts the cap.
    static float ThrowRange(float tearHeight, bool longRange);
    // The luck draw of the back-shot item, else of the four-way item, for an extra throw.
    static bool ThrowsExtras(const Entity_Player& player);
    // How many extra knives the player keeps: all with the four-way item, one with the back-shot item.
    static int32_t ExtraKnivesKept(const Entity_Player& player);

private:
    static void KeepExtraKnives(Entity_Player& player);
    // The main knife and the extra knives held, main first, then null.
    static void HeldKnives(Entity_Player& player, Entity_Knife& main, Entity_Knife* (&knives)[kHeldKnifeCount]);
    static void Throw(Entity_Player& player, Entity_Knife& knife, WeaponStep& step);
    static void ThrowExtra(Entity_Player& player, Entity_Knife& extra, float fraction, float range);
    static void Aim(Entity_Player& player, Entity_Knife& knife, const ZIRK::Math::Vector2& aim);
    static void FireSteered(Entity_Player& player, WeaponStep& step);
    static void KeepTrailingKnives(Entity_Player& player, Entity_Knife& knife, int32_t numTears);
};
