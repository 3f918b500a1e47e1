#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

// The look of each player type, shared by every picture that shows the character: its figure's
// skin, the versus portrait, the menu faces and the death diary's icon.
struct CharacterLook
{
    const char* stem = "";
    const char* name = "";
    Rgba skin{};
    Rgba hair{};
    Rgba cloth{};
    Rgba eyes{};
    // 0 bald, 1 short crop, 2 long, 3 spiky, 4 hood, 5 topknot.
    int hairStyle = 0;
};

// One look per player type, indexed by the type (0 .. 17).
const std::vector<CharacterLook>& CharacterLooks();

// The character's head and shoulders, size x size pixels, the chin near the bottom third.
Canvas CharacterFace(const CharacterLook& look, int size);
// The character's name in pixel letters, centred in a width x height strip.
Canvas NamePicture(const std::string& name, int width, int height, Rgba ink, Rgba band);
// The drawing scaled up by a whole factor, each pixel a block.
Canvas ScaledUp(const Canvas& source, int factor);

// A boss portrait of the versus screen: 192 x 144, the boss's feet at (96, 132), the point its
// layer is pivoted on.
constexpr int kBossPortraitWidth = 192;
constexpr int kBossPortraitHeight = 144;
// A 64 x 64 drawing of a boss, its feet at (32, 60), doubled onto a portrait.
Canvas BossPortraitOf(const Canvas& drawing);
