#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Math/RNG.h"

class HUD;

// Groups of up to three lines read from a text file, one of which the fortune paper shows.
// A blank line starts a new group; the lines past a group's third are dropped.
class Fortunes
{
public:
    static constexpr uint32_t kMaxLines = 3;
    // Longer lines are cut here.
    static constexpr size_t kMaxLineBytes = 255;

    struct Group
    {
        std::string Lines[kMaxLines];
        uint32_t Count = 0;
    };

    // Replaces the groups with the file's; a file that cannot be opened keeps them.
    bool Read(const char* path);
    // Steps rng once and picks the group it lands on; null without groups.
    const Group* PickRandom(RNG& rng) const;
    // The group a draw of a generator lands on; null without groups.
    const Group* Pick(uint32_t draw) const;
    // Shows a picked group on the HUD's fortune paper.
    void ShowRandom(RNG& rng, HUD& hud) const;
    // The same from the seed texts, read for this one showing.
    static void ShowRandomSeedText(RNG& rng, HUD& hud);
    // The seed texts' group that a draw of a generator picks, shown on the HUD's fortune paper.
    static void ShowSeedText(uint32_t draw, HUD& hud);

    std::vector<Group> Groups;
};
