#pragma once

#include "player/Entity_Player.h"

// Scripts call the look's operations on the player: Call forwards to the same operation of the
// player's look, so a binding names it where it would name a member function of the player.
template <auto Method>
struct PlayerLookCall;

template <typename R, typename... A, R (PlayerLook::*Method)(A...)>
struct PlayerLookCall<Method>
{
    static R Call(Entity_Player& player, A... args) { return (player.Look.*Method)(args...); }
};

template <typename R, typename... A, R (PlayerLook::*Method)(A...) const>
struct PlayerLookCall<Method>
{
    static R Call(const Entity_Player& player, A... args) { return (player.Look.*Method)(args...); }
};
