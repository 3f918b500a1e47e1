/*
 * Draws the summoner in two versions, hands down and hands raised, and builds its animations from
 * those two cells. SummonerAnimations lists them; for each frame Build picks one of the cells,
 * adds a bob and takes an alpha from AlphaAt, which it gives to the body and the shadow alike.
 * AddFadingSummonerSprites makes the sheet and the actor, and its fixed event list has to name
 * every event the animations use.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The fading summoner: a hooded, floating robe with glowing eyes and two pale hands. It raises
// its hands when it calls or blasts (the second drawing, with glowing palms), and its fades run
// the whole figure's alpha down to a faint ghost and back.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
constexpr Rgba kNameInk{230, 236, 250, 255};
constexpr Rgba kRobe{70, 62, 96, 255};
constexpr Rgba kHand{214, 206, 226, 255};
constexpr Rgba kGlow{170, 240, 255, 255};
// The alpha of the faded figure: faint, so the player still sees where it glides.
constexpr float kFadedAlpha = 45.0f;

enum class Fade
{
    None,
    Out,
    Faint,
    In,
};

// Loop and Once below fill this by position, so a change in the order of the fields has to be made
// in both.
struct Animation
{
    std::string name;
    int ticks = 16;
    bool loop = true;
    // The tick from which the raised-hands drawing shows; -1 never, 0 from the start.
    int altFrom = -1;
    Fade fade = Fade::None;
    std::vector<std::pair<std::string, int>> events;
};

void DrawSummoner(Canvas& canvas, bool raised)
{
    canvas.FillPolygon({{kCentre - 8.0f, 18.0f}, {kCentre + 8.0f, 18.0f}, {kCentre + 17.0f, 54.0f},
                        {kCentre + 9.0f, 50.0f}, {kCentre, 55.0f}, {kCentre - 9.0f, 50.0f}, {kCentre - 17.0f, 54.0f}},
                       kRobe, true);
    canvas.FillShadedEllipse(kCentre, 18.0f, 11.0f, 12.0f, Shade(kRobe, 1.15f));
    // The dark face goes over the hood, leaving a rim of it, and the eyes go over the face;
    // another order would hide them.
    canvas.FillEllipse(kCentre, 20.0f, 7.0f, 7.0f, Rgba{12, 8, 20, 255});
    for (const float side : {-1.0f, 1.0f})
    {
        canvas.FillEllipse(kCentre + side * 3.0f, 20.0f, 1.6f, 1.2f, kGlow);
        // Raised hands move up and outwards, from x 18 and 46 at y 38 to x 12 and 52 at y 14.
        const float handY = raised ? 14.0f : 38.0f;
        const float handX = kCentre + side * (raised ? 20.0f : 14.0f);
        canvas.FillShadedEllipse(handX, handY, 4.0f, 4.5f, kHand);
        if (raised)
            canvas.FillEllipse(handX, handY - 5.0f, 3.0f, 3.0f, WithAlpha(kGlow, 220));
    }
    canvas.Outline(Palette::kInk);
}

// Gives the alpha at t, which runs from 0 towards 1. Because the last frame starts before the end,
// a fade stops just short of its goal: the 20-tick FadeOut ends at t 18/19 with an alpha of about
// 56, and Faded then holds 45.
float AlphaAt(Fade fade, float t)
{
    switch (fade)
    {
    case Fade::Out:
        return 255.0f + (kFadedAlpha - 255.0f) * t;
    case Fade::Faint:
        return kFadedAlpha;
    case Fade::In:
        return kFadedAlpha + (255.0f - kFadedAlpha) * t;
    case Fade::None:
        break;
    }
    return 255.0f;
}

AnimationSpec Build(const Animation& animation, const Cell& plain, const Cell& raised, const Frame& shadow,
                    const std::vector<std::string>& eventNames)
{
    constexpr int kTicksPerDrawing = 2;
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    // The shadow gets a frame for each body frame instead of one long one, since its alpha has to
    // change along with the body's.
    LayerTrack ground{0, {}};
    LayerTrack body{1, {}};
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        const int delay = std::min(kTicksPerDrawing, animation.ticks - tick);
        // The test for a negative altFrom is needed, as each tick is greater than -1 and the
        // raised drawing would show throughout. A change on an odd tick would appear one tick
        // late, because frames start on even ticks.
        const bool alt = animation.altFrom >= 0 && tick >= animation.altFrom;
        const float t = static_cast<float>(tick) / static_cast<float>(std::max(animation.ticks - 1, 1));
        Frame frame = Show(alt ? raised : plain, kCentre, 48.0f, delay);
        // It floats: a slow bob over the shadow.
        frame.y = -6.0f + 2.0f * std::sin(6.2831853f * static_cast<float>(tick) / static_cast<float>(animation.ticks));
        // The bob set above makes one full wave per animation, between -8 and -4, so the body
        // never touches down and a loop joins smoothly.
        frame.tint[3] = AlphaAt(animation.fade, t);
        body.frames.push_back(frame);
        Frame under = shadow;
        under.delay = delay;
        under.tint[3] = AlphaAt(animation.fade, t);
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

Animation Loop(const char* name, int ticks, int altFrom = -1, Fade fade = Fade::None)
{
    return Animation{name, ticks, true, altFrom, fade, {}};
}

Animation Once(const char* name, int ticks, int altFrom = -1, Fade fade = Fade::None,
               std::vector<std::pair<std::string, int>> events = {})
{
    return Animation{name, ticks, false, altFrom, fade, std::move(events)};
}

// Idle comes first because the first entry becomes the default animation. Summon and BlastStart
// raise the hands 8 ticks before their event fires, and Blasting keeps them raised from tick 0.
std::vector<Animation> SummonerAnimations()
{
    return {Loop("Idle", 24),
            Once("Summon", 36, 10, Fade::None, {{"Summon", 18}}),
            Once("FadeOut", 20, -1, Fade::Out),
            Loop("Faded", 16, -1, Fade::Faint),
            Once("FadeIn", 20, -1, Fade::In),
            Once("BlastStart", 24, 8, Fade::None, {{"Blast", 16}}),
            Loop("Blasting", 8, 0),
            Once("BlastEnd", 16),
            Once("Appear", 20, -1, Fade::In)};
}

} // namespace

void AddFadingSummonerSprites(ContentSet& content, const Shadows& shadows)
{
    Canvas plainDrawing(kCell, kCell);
    DrawSummoner(plainDrawing, false);
    Canvas raisedDrawing(kCell, kCell);
    DrawSummoner(raisedDrawing, true);

    AddBossVersusPictures(content, "fadingsummoner", "Fading Summoner", raisedDrawing, kNameInk);

    Sheet& sheet = content.AddSheet("gfx/bosses/fadingsummoner.png", kCell * 2, kCell);
    const Cell plain = sheet.Add(plainDrawing);
    const Cell raised = sheet.Add(raisedDrawing);
    const Cell& shadow = shadows.large;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = "gfx/bosses/fadingsummoner.anm2";
    // Here the shadow sheet comes first, so the layer list below and the track numbers in Build
    // follow that order: shadow 0, body 1.
    actor.sheets = {shadows.sheet, &sheet};
    actor.layers = {{"shadow", 0}, {"body", 1}};
    actor.nulls = {"overlay"};
    // Build stores positions in this list, Summon 0 and Blast 1. A new event in SummonerAnimations
    // must be added here as well, or its index would fall past the end.
    actor.events = {"Summon", "Blast"};
    const std::vector<Animation> animations = SummonerAnimations();
    actor.defaultAnimation = animations.front().name;
    for (const Animation& animation : animations)
        actor.animations.push_back(Build(animation, plain, raised, shadowFrame, actor.events));
    content.AddActor(std::move(actor));
}
