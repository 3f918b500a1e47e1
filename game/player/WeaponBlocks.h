#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity_Knife;
class Entity_Player;
struct WeaponStep;

// The weapon step's ways into the kind blocks that keep their own classes (WeaponKnives.cpp,
// WeaponBombs.cpp), so that the player reaches them without including them.
void FireKnifeBlock(Entity_Player& player, WeaponStep& step);
void FireBombBlock(Entity_Player& player, WeaponStep& step);

// The swinging knife's charge items (WeaponSwingCharge.cpp): they hold the swing back for the
// release, show the charge while the input is held, and add to the swing they release.
struct ChargedSwing
{
    float DamageFactor = 1.0f;
    int32_t Repeats = 1;
};
bool HoldsSwingChargeItems(const Entity_Player& player);
void PutAwaySwingChargeCostumes(Entity_Player& player);
bool SwingChargeReleases(const Entity_Player& player, bool shooting);
// One step of the input held: the charge grows to its full and shows.
void ChargeSwingingKnife(Entity_Player& player, Entity_Knife& knife, WeaponStep& step, const ZIRK::Math::Vector2& aim,
                         float scale);
// With extras, the laser blasts go out along the extra knives too.
ChargedSwing StartChargedSwing(Entity_Player& player, Entity_Knife& knife, const WeaponStep& step,
                               const ZIRK::Math::Vector2& aim, bool extras);
void EndChargedSwing(Entity_Player& player, Entity_Knife& knife, WeaponStep& step);
