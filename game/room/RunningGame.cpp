/*
 * Supplies the program's single RunningGame, built on first use, and finds the first player's
 * weapon entity, if any.
 */
#include "room/RunningGame.h"

#include "core/Run.h"
#include "player/Entity_Player.h"

Entity* RunningGame::PlayerWeaponEntity() const
{
    const Entity_Player* player = Entity_Player::From(Run::Player(0));
    return player != nullptr ? player->Weapons.WeaponEntity.Get() : nullptr;
}

RunningGame& Running()
{
    static RunningGame s_game;
    return s_game;
}
