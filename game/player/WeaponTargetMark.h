#pragma once

#include <cstdint>

class Entity;
class Entity_Player;
struct WeaponStep;

// The target-mark block of the weapon step: a mark on the floor that the aim steers, made
// anew once the old one is gone and the fire delay has run out.
class WeaponTargetMark
{
public:
    static void Fire(Entity_Player& player, WeaponStep& step);

private:
    static bool IsMark(const Entity* entity);
    static Entity* MakeMark(Entity_Player& player, WeaponStep& step, Entity* deadMark);
    static void MakeExtraMarks(Entity_Player& player, Entity& mark, int32_t lifeSpan);
    // The mark drifts toward the nearest enemy while the player's tears home.
    static void PullTowardEnemy(Entity& mark);
};
