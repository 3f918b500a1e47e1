#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The form-changing boss in its own form: a faceless, shimmering teardrop of heat haze with one
// pale slit of an eye. It blinks, and its scream opens the slit into a wide ring while the haze
// ripples outwards.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
constexpr Rgba kNameInk{236, 226, 250, 255};
constexpr Rgba kHaze{176, 150, 214, 255};
constexpr Rgba kCore{236, 222, 255, 255};
constexpr Rgba kEye{255, 250, 226, 255};

enum class Look
{
    Open,
    Shut,
    Scream,
};

struct Animation
{
    std::string name;
    int ticks = 16;
    bool loop = true;
    Look look = Look::Open;
    // The tick range in which the second look shows; -1 never.
    Look alt = Look::Open;
    int altFrom = -1;
    int altTo = -1;
    std::vector<std::pair<std::string, int>> events;
};

void DrawMirage(Canvas& canvas, Look look)
{
    canvas.FillPolygon({{kCentre, 6.0f}, {kCentre + 14.0f, 30.0f}, {kCentre + 17.0f, 44.0f}, {kCentre + 10.0f, 56.0f},
                        {kCentre - 10.0f, 56.0f}, {kCentre - 17.0f, 44.0f}, {kCentre - 14.0f, 30.0f}},
                       WithAlpha(kHaze, 210), true);
    canvas.FillShadedEllipse(kCentre, 40.0f, 12.0f, 13.0f, WithAlpha(kCore, 230));
    switch (look)
    {
    case Look::Open:
        canvas.FillEllipse(kCentre, 34.0f, 7.0f, 2.0f, kEye);
        break;
    case Look::Shut:
        canvas.FillEllipse(kCentre, 34.0f, 7.0f, 0.6f, Shade(kHaze, 0.6f));
        break;
    case Look::Scream:
        canvas.FillEllipse(kCentre, 36.0f, 8.0f, 8.0f, kEye);
        canvas.FillEllipse(kCentre, 36.0f, 5.0f, 5.0f, Rgba{30, 16, 44, 255});
        break;
    }
    canvas.Outline(Palette::kInk);
}

AnimationSpec Build(const Animation& animation, const Cell& open, const Cell& shut, const Cell& scream,
                    const Frame& shadow, const std::vector<std::string>& eventNames)
{
    const Cell* cells[] = {&open, &shut, &scream};
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    LayerTrack ground{0, {}};
    LayerTrack body{1, {}};
    for (int tick = 0; tick < animation.ticks; ++tick)
    {
        const bool alt = animation.altFrom >= 0 && tick >= animation.altFrom && tick < animation.altTo;
        const Look look = alt ? animation.alt : animation.look;
        Frame frame = Show(*cells[static_cast<int>(look)], kCentre, 52.0f, 1);
        // The haze wavers: a small sideways shimmer and a slow rise and fall.
        const float phase = 6.2831853f * static_cast<float>(tick) / static_cast<float>(animation.ticks);
        frame.x = 1.5f * std::sin(3.0f * phase);
        frame.y = -4.0f + 1.5f * std::sin(phase);
        if (look == Look::Scream)
            frame.xScale = frame.yScale = 100.0f + 12.0f * std::sin(2.0f * phase);
        body.frames.push_back(frame);
        Frame under = shadow;
        under.delay = 1;
        ground.frames.push_back(under);
    }
    spec.layers = {ground, body};
    spec.nulls = {NullTrack{0, {At(0, -30.0f, animation.ticks)}}};
    for (const auto& [event, tick] : animation.events)
    {
        const auto found = std::find(eventNames.begin(), eventNames.end(), event);
        spec.triggers.push_back(Trigger{static_cast<int>(found - eventNames.begin()), tick});
    }
    return spec;
}

// Idle loops over 16 ticks with its end marked three ticks early: the death scream runs it at
// triple speed and looks for the mark once per logic step, which then lands on it every loop.
std::vector<Animation> MirageAnimations()
{
    return {Animation{"Idle", 16, true, Look::Open, Look::Open, -1, -1, {{"IdleFinished", 13}}},
            Animation{"Blink", 10, false, Look::Open, Look::Shut, 3, 7, {}},
            Animation{"Scream", 30, false, Look::Scream, Look::Scream, -1, -1, {}}};
}

} // namespace

void AddMirageSprites(ContentSet& content, const Shadows& shadows)
{
    Canvas openDrawing(kCell, kCell);
    DrawMirage(openDrawing, Look::Open);
    Canvas shutDrawing(kCell, kCell);
    DrawMirage(shutDrawing, Look::Shut);
    Canvas screamDrawing(kCell, kCell);
    DrawMirage(screamDrawing, Look::Scream);

    AddBossVersusPictures(content, "formchanger", "Form Changer", screamDrawing, kNameInk);

    Sheet& sheet = content.AddSheet("gfx/bosses/formchanger.png", kCell * 3, kCell);
    const Cell open = sheet.Add(openDrawing);
    const Cell shut = sheet.Add(shutDrawing);
    const Cell scream = sheet.Add(screamDrawing);
    const Cell& shadow = shadows.large;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = "gfx/bosses/formchanger.anm2";
    actor.sheets = {shadows.sheet, &sheet};
    actor.layers = {{"shadow", 0}, {"body", 1}};
    actor.nulls = {"overlay"};
    actor.events = {"IdleFinished"};
    const std::vector<Animation> animations = MirageAnimations();
    actor.defaultAnimation = animations.front().name;
    for (const Animation& animation : animations)
        actor.animations.push_back(Build(animation, open, shut, scream, shadowFrame, actor.events));
    content.AddActor(std::move(actor));
}
