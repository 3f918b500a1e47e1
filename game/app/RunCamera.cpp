#include "core/RunCamera.h"

#include "app/Game.h"
#include "app/Manager.h"

using ZIRK::Math::Vector2;

namespace Run {

int32_t CameraStyle()
{
    return g_Manager != nullptr ? g_Manager->GetOptions().CameraStyle : 1;
}

int32_t ScreenShakeCountdown()
{
    return g_Game != nullptr ? g_Game->GetScreenShakeCountdown() : 0;
}

void SetScreenShakeOffset(const Vector2& offset)
{
    if (g_Game != nullptr)
        g_Game->ScreenShakeOffset = offset;
}

Vector2 EnterPosition()
{
    // Not built yet: the floor keeps no entering position; the door decides.
    return Vector2();
}

Vector2 PlayerAimDirection()
{
    // Not built yet: the player does not aim; the camera looks nowhere ahead.
    return Vector2();
}

Vector2 PlayerLastDirection()
{
    // Not built yet: the player keeps no last direction.
    return Vector2();
}

bool PlayerHasWeaponType(int32_t)
{
    // Not built yet: the player has no weapons that lead the camera.
    return false;
}

Entity* PlayerWeaponEntity()
{
    // Not built yet: the player holds no weapon entity.
    return nullptr;
}

bool PlayerPlaysExtraAnimation()
{
    // Not built yet: the player plays no extra animations.
    return false;
}

} // namespace Run
