#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity;

// What the camera asks of the running game and of its first player. Implemented by the app;
// without a game each answers neutrally (zero, false, nothing done).
namespace Run {

// The camera option: 2 is the static style.
int32_t CameraStyle();
int32_t ScreenShakeCountdown();
void SetScreenShakeOffset(const ZIRK::Math::Vector2& offset);
// Where the floor puts the player entering a room; zero for the door's own place.
ZIRK::Math::Vector2 EnterPosition();

ZIRK::Math::Vector2 PlayerAimDirection();
ZIRK::Math::Vector2 PlayerLastDirection();
bool PlayerHasWeaponType(int32_t weaponType);
// The first player's laser, knife or mark; null for none.
Entity* PlayerWeaponEntity();
bool PlayerPlaysExtraAnimation();

} // namespace Run
