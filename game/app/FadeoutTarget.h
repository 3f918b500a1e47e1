#pragma once

#include <cstdint>

// What a fade-out carries out when it reaches full black.
enum class FadeoutTarget : int32_t
{
    MenuScreen2 = 0,
    MenuScreen3 = 1,
    MenuScreen1 = 2,
    Restart = 3,
    NextVictoryLap = 4,
};
