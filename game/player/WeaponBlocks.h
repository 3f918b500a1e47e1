#pragma once

class Entity_Player;
struct WeaponStep;

// The weapon step's ways into the kind blocks that keep their own classes (WeaponKnives.cpp,
// WeaponBombs.cpp), so that the player reaches them without including them.
void FireKnifeBlock(Entity_Player& player, WeaponStep& step);
void FireBombBlock(Entity_Player& player, WeaponStep& step);
