/*
 * Passes calls on to the fortune, rule or seed texts; all showings step the same Generator, so
 * their order affects later picks.
 */
#include "ui/FortuneTexts.h"

bool FortuneTexts::Load(Group group, const char* path)
{
    return (group == Group::Fortunes ? FortuneLines : RuleLines).Read(path);
}

void FortuneTexts::ShowFortune(HUD& hud)
{
    FortuneLines.ShowRandom(Generator, hud);
}

void FortuneTexts::ShowRule(HUD& hud)
{
    RuleLines.ShowRandom(Generator, hud);
}

void FortuneTexts::ShowSeedText(HUD& hud)
{
    Fortunes::ShowRandomSeedText(Generator, hud);
}
