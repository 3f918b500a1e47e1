#pragma once

#include <cstdint>

#include "animation/ANM2.h"

// Least form of the achievement announcements: nothing is ever shown.
class AchievementPopup
{
public:
    void LoadSprites() {}
    bool LoadXml(const char*) { return false; }
    void Update() {}
    bool IsShowing() const { return false; }

    // The announcement being shown; the Manager draws it over every state.
    ANM2 sprite;
    // Set while a cutscene plays over the announcements.
    uint8_t suppressed = 0;
};
