#pragma once

#include <cstdint>

#include "animation/ANM2.h"

// The yes-or-no question of the run (the victory-lap offer). Not built yet: its sprites are not
// loaded yet, so it shows nothing.
class YesNoPrompt
{
public:
    static constexpr int32_t kAnswerYes = 1;

    // The normal or the large set of sprites.
    void LoadSprites(bool) {}
    void LoadVictoryRunImage() {}

    // Not built yet: the prompt takes no input and keeps its answer.
    void HandleInput() {}
    void Update() {}
    bool Showing = false;
    int32_t Answer = 0;
    int32_t Selection = 0;
    ANM2 Sprite;
};
