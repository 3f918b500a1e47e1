#pragma once

#include <cstdint>

#include "Math/Vector2.h"

// Moves the player from the current room to another with a slide or a fade.
class RoomTransition
{
public:
    enum eState : int32_t
    {
        STATE_IDLE = 0,
        STATE_STARTING = 1,
        STATE_FIRST_HALF = 2,
        STATE_SECOND_HALF = 3,
        STATE_FINISHING = 4,
    };

    // Begins a transition; the room switches half-way.
    void Start(int32_t roomIndex, int32_t direction, int32_t type);
    bool LoadBossPortraits(const char*) { return false; }

    int32_t State = STATE_IDLE;
    int32_t Frame = 0;
    int32_t Duration = 0;
    float Progress = 0.0f;
    int32_t Direction = -1;
    int32_t TargetRoomIndex = 0;
    int32_t Type = 0;
    ZIRK::Math::Vector2 ScrollGap;
    bool ShowVersus = false;
};
