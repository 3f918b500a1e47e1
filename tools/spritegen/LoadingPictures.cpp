#include <cstdio>
#include <string>

#include "CharacterLooks.h"
#include "Sprites.h"

// The pictures shown while a run loads: a character on the way down, in two frames that bob.
// Each number shows another character with another thing in hand; the wave set goes down
// with a spear of light.
namespace {

constexpr int kNormalPictures = 56;
constexpr int kWavePictures = 20;
constexpr int kWidth = 96;
constexpr int kHeight = 96;
constexpr Rgba kStep{84, 70, 64, 255};
constexpr Rgba kFlame{255, 200, 80, 255};

Rgba ThingColour(int number)
{
    constexpr Rgba kThings[] = {{255, 200, 80, 255}, {200, 60, 60, 255}, {90, 160, 220, 255},
                                {120, 190, 90, 255}, {210, 190, 150, 255}, {170, 110, 200, 255}};
    return kThings[number % static_cast<int>(std::size(kThings))];
}

Canvas Picture(int number, bool second, bool wave)
{
    Canvas canvas(kWidth, kHeight);
    // Three steps going down to the right.
    for (int step = 0; step < 3; ++step)
        canvas.FillRect(8 + step * 26, 60 + step * 10, 34, 36 - step * 10, Shade(kStep, 1.0f - 0.15f * step));
    const std::vector<CharacterLook>& looks = CharacterLooks();
    const CharacterLook& look = looks[static_cast<size_t>(number) % looks.size()];
    const int bob = second ? 2 : 0;
    CharacterFace(look, 40).CopyInto(canvas, 22, 22 + bob);
    // What the character carries: a light, or a glowing spear in the wave set.
    const Rgba thing = wave ? Rgba{180, 220, 255, 255} : ThingColour(number);
    if (wave)
        canvas.DrawLine({62, 20.0f + bob}, {70, 56.0f + bob}, thing);
    else
    {
        canvas.FillRect(64, 40 + bob, 3, 12, Shade(thing, 0.6f));
        canvas.FillEllipse(65.5f, 37.0f + bob - (second ? 1 : 0), 3, second ? 5 : 4, kFlame);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddPictures(ContentSet& content, const char* pattern, int count, bool wave)
{
    for (int number = 1; number <= count; ++number)
        for (const bool second : {false, true})
        {
            char path[96];
            std::snprintf(path, sizeof(path), pattern, number, second ? "_2" : "");
            content.AddSheet(path, kWidth, kHeight).Add(Picture(number, second, wave));
        }
}

} // namespace

void AddLoadingPictures(ContentSet& content)
{
    AddPictures(content, "gfx/ui/loadimages/loadimages-%03d%s.png", kNormalPictures, false);
    AddPictures(content, "gfx/ui/loadimages/wavemode/loadimages-g%03d%s.png", kWavePictures, true);
}
