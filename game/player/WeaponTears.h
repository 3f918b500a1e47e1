#pragma once

#include "Math/Vector2.h"

class Entity_Player;
struct WeaponStep;

// The tears block of the weapon step: one volley each time the fire delay has run out, or a
// charged volley at the release with the charging items.
class WeaponTears
{
public:
    static void Fire(Entity_Player& player, WeaponStep& step);

private:
    // The aim toward the steered mark, made when missing; it decides whether the shot goes.
    static ZIRK::Math::Vector2 AimAtMark(Entity_Player& player, const ZIRK::Math::Vector2& aim, bool& shooting,
                                         bool charge, bool stream);
    // The shot direction: the aim along its larger axis, or whole with the aiming item.
    static ZIRK::Math::Vector2 ShotDirection(const Entity_Player& player, const ZIRK::Math::Vector2& aim);
    static void Charge(Entity_Player& player, WeaponStep& step, bool charge, bool stream,
                       const ZIRK::Math::Vector2& aim, const ZIRK::Math::Vector2& direction);
    static void FireVolley(Entity_Player& player, WeaponStep& step, const ZIRK::Math::Vector2& direction);
    static void FireExtraDirections(Entity_Player& player, const ZIRK::Math::Vector2& velocity);
};
