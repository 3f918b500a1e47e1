#pragma once

#include "player/Entity_Player.h"

// Scripts call the co-op operations on the player: Call forwards to the same operation of the
// player's co-op part, so a binding names it where it would name a member function of the player.
template <auto Method>
struct PlayerCoOpCall;

template <typename R, typename... A, R (PlayerCoOp::*Method)(A...)>
struct PlayerCoOpCall<Method>
{
    static R Call(Entity_Player& player, A... args) { return (player.CoOp.*Method)(args...); }
};

template <typename R, typename... A, R (PlayerCoOp::*Method)(A...) const>
struct PlayerCoOpCall<Method>
{
    static R Call(const Entity_Player& player, A... args) { return (player.CoOp.*Method)(args...); }
};
