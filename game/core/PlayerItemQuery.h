#pragma once

#include <cstdint>

// One question about the players' belongings, asked with others in a single call.
struct PlayerItemQuery
{
    enum Kind : int32_t
    {
        FirstPlayerCollectible,
        FirstPlayerCollectibleEffect,
        FirstPlayerTrinket,
        AnyPlayerCollectibleEffect,
    };
    Kind Of;
    int32_t Id;
};
