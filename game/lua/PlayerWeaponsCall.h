#pragma once

#include "player/Entity_Player.h"

// Scripts call the weapons' operations on the player: Call forwards to the same operation of the
// player's weapons, so a binding names it where it would name a member function of the player.
template <auto Method>
struct PlayerWeaponsCall;

template <typename R, typename... A, R (PlayerWeapons::*Method)(A...)>
struct PlayerWeaponsCall<Method>
{
    static R Call(Entity_Player& player, A... args) { return (player.Weapons.*Method)(args...); }
};

template <typename R, typename... A, R (PlayerWeapons::*Method)(A...) const>
struct PlayerWeaponsCall<Method>
{
    static R Call(const Entity_Player& player, A... args) { return (player.Weapons.*Method)(args...); }
};
