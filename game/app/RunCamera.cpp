/*
 * Supplies facts about the run, the options and the first player that a camera can steer by, and
 * stores the screen shake offset in the game. The player queries share one silent lookup, so no
 * game and no player give the same fallback.
 */
#include "core/RunCamera.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

// The first player without the assertion message of an empty player list.
Entity_Player* FirstPlayer()
{
    if (g_Game == nullptr || g_Game->GetNumPlayers() == 0)
        return nullptr;
    return g_Game->GetPlayer(0);
}

} // namespace

namespace Run {

int32_t CameraStyle()
{
    // Before the manager exists the style is 1, not 0.
    return g_Manager != nullptr ? g_Manager->GetOptions().CameraStyle : 1;
}

int32_t ScreenShakeCountdown()
{
    return g_Game != nullptr ? g_Game->GetScreenShakeCountdown() : 0;
}

void SetScreenShakeOffset(const Vector2& offset)
{
    // Writes the same field that Run::ScreenShakeOffset returns, so a new offset shows there at
    // once.
    if (g_Game != nullptr)
        g_Game->ScreenShakeOffset = offset;
}

Vector2 EnterPosition()
{
    return g_Game != nullptr ? g_Game->GetLevel().GetEnterPosition() : Vector2();
}

Vector2 PlayerAimDirection()
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr ? player->AimDirection : Vector2();
}

Vector2 PlayerLastDirection()
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr ? player->LastDirection : Vector2();
}

bool PlayerHasWeaponType(int32_t weaponType)
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr && player->HasWeaponType(weaponType);
}

Entity* PlayerWeaponEntity()
{
    // Not built yet: the player holds no weapon entity.
    return nullptr;
}

bool PlayerPlaysExtraAnimation()
{
    const Entity_Player* player = FirstPlayer();
    // The player reports a finished animation, hence the negation; without a player nothing counts
    // as playing.
    return player != nullptr && !player->IsExtraAnimationFinished();
}

} // namespace Run
