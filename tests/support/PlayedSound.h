#pragma once

#include <cstdint>

// A sound the run was asked to play, as the test sees it.
struct PlayedSound
{
    int32_t Id = 0;
    float Volume = 0.0f;
    int32_t Delay = 0;
    float Pitch = 0.0f;
};
