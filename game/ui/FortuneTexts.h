#pragma once

#include "Math/RNG.h"
#include "ui/Fortunes.h"

class HUD;

// The run's fortune and rule texts and the generator that picks among them; the run start
// seeds it.
class FortuneTexts
{
public:
    enum class Group
    {
        Fortunes = 0,
        Rules = 1,
    };

    bool Load(Group group, const char* path);
    void ShowFortune(HUD& hud);
    void ShowRule(HUD& hud);
    void ShowSeedText(HUD& hud);

    Fortunes FortuneLines;
    Fortunes RuleLines;
    RNG Generator;
};
