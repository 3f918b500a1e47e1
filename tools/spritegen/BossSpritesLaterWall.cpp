#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The later walking and wall bosses: a hunched walker that carries its head on its shoulders (and
// walks on with a bleeding stump once it has thrown it), the rolling head itself, a round
// floating bomber with a dark hole beneath it, the holes it opens in the floor, and a huge face
// on the top wall with a pair of hands. Each look has a plain and a second drawing (open mouth,
// headless, gaping), and may carry one more layer under its body.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
constexpr Rgba kNameInk{250, 236, 200, 255};
constexpr Rgba kBone{236, 226, 200, 255};
constexpr Rgba kFlesh{160, 40, 50, 255};
constexpr Rgba kHoleDark{16, 10, 20, 255};

enum class Figure
{
    Thrower,
    Head,
    Bomber,
    Hole,
    Face,
    Hand,
    Pillar,
};

enum class Motion
{
    Still,
    Rise,
    Sink,
    Lift,
    Roll,
};

struct Animation
{
    std::string name;
    int ticks = 16;
    bool loop = true;
    // The tick from which the second drawing shows; -1 never, 0 from the start.
    int altFrom = -1;
    Motion motion = Motion::Still;
    std::vector<std::pair<std::string, int>> events{};
    // Draws the extra layer only (an overlay over the body).
    bool extraOnly = false;
};

struct Look
{
    std::string stem;
    std::string name;
    Figure figure = Figure::Thrower;
    Rgba body;
    std::vector<Animation> animations;
    bool versus = true;
    // The name of the extra layer drawn beneath the body; none when empty.
    std::string extraLayer{};
};

void Eyes(Canvas& canvas, float cx, float cy, float spread, float size)
{
    for (const float x : {cx - spread, cx + spread})
    {
        canvas.FillEllipse(x, cy, size, size * 0.9f, kBone);
        canvas.FillEllipse(x, cy + size * 0.15f, size * 0.45f, size * 0.5f, Palette::kInk);
    }
}

void DrawThrower(Canvas& canvas, Rgba body, bool headless)
{
    for (const float side : {-1.0f, 1.0f})
        canvas.FillShadedEllipse(kCentre + side * 17.0f, 40.0f, 6.0f, 11.0f, Shade(body, 0.85f));
    canvas.FillShadedEllipse(kCentre, 42.0f, 16.0f, 15.0f, body);
    canvas.FillShadedEllipse(kCentre, 52.0f, 10.0f, 5.0f, Shade(body, 0.7f));
    if (headless)
    {
        canvas.FillEllipse(kCentre, 28.0f, 7.0f, 4.0f, kFlesh);
        canvas.FillEllipse(kCentre, 27.0f, 3.0f, 2.0f, Shade(kFlesh, 0.6f));
    }
    else
    {
        canvas.FillShadedEllipse(kCentre, 20.0f, 12.0f, 11.0f, Shade(body, 1.15f));
        Eyes(canvas, kCentre, 18.0f, 5.0f, 3.0f);
        canvas.FillEllipse(kCentre, 25.0f, 4.0f, 1.5f, Palette::kInk);
    }
}

void DrawHead(Canvas& canvas, Rgba body, bool open)
{
    canvas.FillShadedEllipse(kCentre, 40.0f, 13.0f, 12.0f, body);
    Eyes(canvas, kCentre, 37.0f, 5.5f, 3.2f);
    canvas.FillEllipse(kCentre, 45.0f, 4.5f, open ? 3.5f : 1.5f, Palette::kInk);
    canvas.FillEllipse(kCentre, 52.0f, 5.0f, 2.0f, kFlesh);
}

void DrawBomber(Canvas& canvas, Rgba body, bool open)
{
    canvas.FillRect(static_cast<int>(kCentre) - 2, 6, 4, 9, Shade(kBone, 0.7f));
    canvas.FillEllipse(kCentre, 6.0f, 3.0f, 3.0f, Rgba{250, 190, 70, 255});
    canvas.FillShadedEllipse(kCentre, 32.0f, 19.0f, 18.0f, body);
    canvas.FillEllipse(kCentre - 7.0f, 24.0f, 5.0f, 3.0f, Shade(body, 1.5f));
    Eyes(canvas, kCentre, 30.0f, 7.0f, 3.5f);
    canvas.FillEllipse(kCentre, 41.0f, 8.0f, open ? 5.0f : 2.0f, Palette::kInk);
}

void DrawHole(Canvas& canvas, bool wide)
{
    const float rx = wide ? 26.0f : 22.0f;
    canvas.FillEllipse(kCentre, 40.0f, rx + 3.0f, rx * 0.5f + 3.0f, Rgba{70, 50, 40, 255});
    canvas.FillEllipse(kCentre, 40.0f, rx, rx * 0.5f, kHoleDark);
    canvas.FillEllipse(kCentre, 43.0f, rx * 0.6f, rx * 0.25f, Rgba{4, 2, 6, 255});
}

void DrawFace(Canvas& canvas, Rgba body, bool open)
{
    canvas.FillShadedEllipse(kCentre, 30.0f, 30.0f, 22.0f, body);
    Eyes(canvas, kCentre, 22.0f, 12.0f, 6.0f);
    canvas.FillEllipse(kCentre, 40.0f, 14.0f, open ? 9.0f : 3.0f, Palette::kInk);
    if (open)
        canvas.FillEllipse(kCentre, 44.0f, 8.0f, 4.0f, kFlesh);
}

void DrawHand(Canvas& canvas, Rgba body, bool fist)
{
    canvas.FillShadedEllipse(kCentre, 40.0f, 15.0f, fist ? 11.0f : 13.0f, body);
    for (int finger = 0; finger < 4; ++finger)
    {
        const float x = kCentre - 11.0f + 7.3f * static_cast<float>(finger);
        canvas.FillShadedEllipse(x, fist ? 32.0f : 25.0f, 3.5f, fist ? 4.0f : 8.0f, Shade(body, 1.1f));
    }
}

void DrawPillar(Canvas& canvas, Rgba body, bool lit)
{
    canvas.FillShadedEllipse(kCentre, 50.0f, 9.0f, 4.0f, Shade(body, 0.7f));
    canvas.FillRect(static_cast<int>(kCentre) - 7, 14, 14, 36, body);
    canvas.FillRect(static_cast<int>(kCentre) - 3, 16, 4, 32, Shade(body, lit ? 1.6f : 1.25f));
    canvas.FillShadedEllipse(kCentre, 14.0f, 8.0f, 4.0f, Shade(body, 1.2f));
}

Canvas Drawing(const Look& look, bool alt)
{
    Canvas canvas(kCell, kCell);
    switch (look.figure)
    {
    case Figure::Thrower:
        DrawThrower(canvas, look.body, alt);
        break;
    case Figure::Head:
        DrawHead(canvas, look.body, alt);
        break;
    case Figure::Bomber:
        DrawBomber(canvas, look.body, alt);
        break;
    case Figure::Hole:
        DrawHole(canvas, alt);
        break;
    case Figure::Face:
        DrawFace(canvas, look.body, alt);
        break;
    case Figure::Hand:
        DrawHand(canvas, look.body, alt);
        break;
    case Figure::Pillar:
        DrawPillar(canvas, look.body, alt);
        break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// What lies under the body: the bomber's hole, the face's glowing throat.
Canvas ExtraDrawing(const Look& look)
{
    Canvas canvas(kCell, kCell);
    if (look.figure == Figure::Face)
    {
        canvas.FillEllipse(kCentre, 41.0f, 10.0f, 5.0f, kFlesh);
        canvas.FillEllipse(kCentre - 3.0f, 40.0f, 3.0f, 2.0f, Shade(kFlesh, 1.4f));
    }
    else
    {
        DrawHole(canvas, false);
    }
    return canvas;
}

void Move(Motion motion, float t, Frame& frame)
{
    switch (motion)
    {
    case Motion::Rise:
        frame.yScale = 100.0f * t;
        frame.y = 12.0f * (1.0f - t);
        break;
    case Motion::Sink:
        frame.yScale = 100.0f * std::max(1.0f - t, 0.05f);
        frame.y = 12.0f * t;
        break;
    case Motion::Lift:
        frame.y = -30.0f * std::sin(3.1415927f * t);
        break;
    case Motion::Roll:
        frame.rotation = 360.0f * t;
        break;
    case Motion::Still:
        break;
    }
}

struct Cells
{
    Cell plain, alt, extra;
};

AnimationSpec Build(const Look& look, const Animation& animation, const Cells& cells, const Frame& shadow,
                    const std::vector<std::string>& eventNames)
{
    constexpr int kTicksPerDrawing = 2;
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    LayerTrack body{1, {}};
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        const bool alt = animation.altFrom >= 0 && tick >= animation.altFrom;
        Frame frame = Show(alt ? cells.alt : cells.plain, kCentre, 48.0f, std::min(kTicksPerDrawing, animation.ticks - tick));
        const float t = static_cast<float>(tick) / static_cast<float>(std::max(animation.ticks - 1, 1));
        const float pulse = 1.0f + 0.04f * std::sin(6.2831853f * static_cast<float>(tick) / static_cast<float>(animation.ticks));
        frame.xScale = 100.0f * pulse;
        frame.yScale = 100.0f * (2.0f - pulse);
        Move(animation.motion, t, frame);
        frame.visible = !animation.extraOnly;
        body.frames.push_back(frame);
    }
    Frame ground = shadow;
    ground.delay = animation.ticks;
    ground.visible = !animation.extraOnly && look.figure != Figure::Hole;
    spec.layers = {LayerTrack{0, {ground}}, body};
    if (!look.extraLayer.empty())
    {
        Frame extra = Show(cells.extra, kCentre, 48.0f, animation.ticks);
        extra.visible = animation.extraOnly || look.figure == Figure::Bomber;
        spec.layers.push_back(LayerTrack{2, {extra}});
    }
    spec.nulls = {NullTrack{0, {At(0, -30.0f, animation.ticks)}}};
    for (const auto& [event, tick] : animation.events)
    {
        const auto found = std::find(eventNames.begin(), eventNames.end(), event);
        spec.triggers.push_back(Trigger{static_cast<int>(found - eventNames.begin()), tick});
    }
    return spec;
}

void AddLook(ContentSet& content, const Shadows& shadows, const Look& look)
{
    if (look.versus)
    {
        AddBossVersusPictures(content, look.stem, look.name, Drawing(look, false), kNameInk);
    }
    const std::string base = "gfx/bosses/" + look.stem;
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 3, kCell);
    Cells cells;
    cells.plain = sheet.Add(Drawing(look, false));
    cells.alt = sheet.Add(Drawing(look, true));
    cells.extra = sheet.Add(ExtraDrawing(look));
    const Cell& shadow = shadows.large;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {shadows.sheet, &sheet};
    actor.layers = {{"shadow", 0}, {"body", 1}};
    if (!look.extraLayer.empty())
        actor.layers.push_back({look.extraLayer, 1});
    actor.nulls = {"overlay"};
    for (const Animation& animation : look.animations)
        for (const auto& event : animation.events)
            if (std::find(actor.events.begin(), actor.events.end(), event.first) == actor.events.end())
                actor.events.push_back(event.first);
    actor.defaultAnimation = look.animations.front().name;
    for (const Animation& animation : look.animations)
        actor.animations.push_back(Build(look, animation, cells, shadowFrame, actor.events));
    content.AddActor(std::move(actor));
}

Animation Loop(const char* name, int ticks = 16, int altFrom = -1)
{
    return Animation{name, ticks, true, altFrom};
}

Animation Once(const char* name, int ticks, int altFrom = -1, Motion motion = Motion::Still)
{
    Animation animation{name, ticks, false, altFrom};
    animation.motion = motion;
    return animation;
}

Animation WithEvents(Animation animation, std::vector<std::pair<std::string, int>> events)
{
    animation.events = std::move(events);
    return animation;
}

std::vector<Animation> ThrowerAnimations()
{
    return {Loop("Idle"),
            Loop("WalkLeft"),
            Loop("WalkRight"),
            Loop("WalkVert"),
            Loop("WalkNoHeadLeft", 16, 0),
            Loop("WalkNoHeadRight", 16, 0),
            Loop("WalkNoHeadVert", 16, 0),
            WithEvents(Once("HeadThrowLeft", 30, 14), {{"Spawn", 14}}),
            WithEvents(Once("HeadThrowRight", 30, 14), {{"Spawn", 14}}),
            Once("HeadPop", 20, -1, Motion::Rise),
            WithEvents(Once("Shooting1", 24), {{"Shoot", 10}}),
            WithEvents(Once("Shooting3", 36), {{"Shoot", 10}, {"Shoot", 18}, {"Shoot", 26}}),
            WithEvents(Once("Shooting5", 48), {{"Shoot", 10}, {"Shoot", 17}, {"Shoot", 24}, {"Shoot", 31}, {"Shoot", 38}}),
            WithEvents(Once("Tessary", 40, -1, Motion::Lift), {{"Revive", 20}}),
            Once("Appear", 12, -1, Motion::Rise)};
}

std::vector<Animation> HeadAnimations()
{
    std::vector<Animation> rolls;
    for (const char* name : {"RollDown", "RollLeft", "RollUp", "RollRight"})
    {
        Animation roll = Loop(name, 12);
        roll.motion = Motion::Roll;
        rolls.push_back(roll);
    }
    return rolls;
}

std::vector<Animation> BomberAnimations()
{
    return {Loop("Idle"),
            WithEvents(Once("Teleport", 20, 8, Motion::Sink), {{"CollisionOff", 8}}),
            WithEvents(Once("Return", 20, -1, Motion::Rise), {{"CollisionOn", 12}}),
            WithEvents(Once("Shoot", 24, 8), {{"Shoot", 10}}),
            WithEvents(Once("Bomb", 28, 10, Motion::Lift), {{"Bomb", 14}}),
            WithEvents(Once("MegaBomb", 36, 12, Motion::Lift), {{"Bomb", 20}}),
            WithEvents(Once("Summon", 32, 10), {{"Summon", 16}}),
            Once("Appear", 12, -1, Motion::Rise)};
}

std::vector<Animation> HoleAnimations()
{
    return {Loop("Idle"), Loop("Suction", 8, 0), Once("Appear", 12, -1, Motion::Rise),
            Once("Disappear", 12, -1, Motion::Sink)};
}

std::vector<Animation> FaceAnimations()
{
    Animation organs = Loop("Organs", 24);
    organs.extraOnly = true;
    return {Loop("Idle", 24),
            Once("Shoot", 50, 28),
            Once("Attack1", 40, 16, Motion::Lift),
            Once("Puke", 70, 30),
            organs};
}

std::vector<Animation> HandAnimations()
{
    return {Loop("Idle", 24), WithEvents(Once("Smash", 30, 12, Motion::Lift), {{"Smash", 16}})};
}

std::vector<Animation> BouncerAnimations()
{
    return {Loop("Walk"),
            Once("Attack01", 40, 16),
            Once("Attack02", 30, 10),
            Once("Tessary", 44, 12, Motion::Lift),
            Once("Cover", 16, -1, Motion::Sink),
            Loop("Covered", 16, 0),
            Once("Uncover", 30, -1, Motion::Rise),
            Once("Appear", 12, -1, Motion::Rise)};
}

} // namespace

void AddLaterWallBossSprites(ContentSet& content, const Shadows& shadows)
{
    AddLook(content, shadows, {"headthrower", "Head Thrower", Figure::Thrower, {120, 130, 100, 255}, ThrowerAnimations()});
    AddLook(content, shadows, {"thrownhead", "Thrown Head", Figure::Head, {140, 150, 115, 255}, HeadAnimations(), false});
    AddLook(content, shadows,
            {"teleportingbomber", "Teleporting Bomber", Figure::Bomber, {70, 60, 90, 255}, BomberAnimations(), true, "Hole"});
    AddLook(content, shadows, {"swallowinghole", "Swallowing Hole", Figure::Hole, {30, 20, 30, 255}, HoleAnimations(), false});
    AddLook(content, shadows, {"wallface", "Wall Face", Figure::Face, {170, 120, 110, 255}, FaceAnimations(), true, "organs"});
    AddLook(content, shadows, {"wallfacehand", "Wall Face Hand", Figure::Hand, {170, 120, 110, 255}, HandAnimations(), false});
    AddLook(content, shadows, {"orbitbouncer", "Orbit Bouncer", Figure::Head, {120, 80, 140, 255}, BouncerAnimations(), true});
    AddLook(content, shadows, {"orbiter", "Orbiter", Figure::Head, {150, 110, 170, 255}, {Loop("Idle", 12)}, false});
    AddLook(content, shadows,
            {"revivalpillar", "Revival Pillar", Figure::Pillar, {200, 190, 150, 255}, {Once("Tessary Pillar", 40, 20, Motion::Rise)}, false});
}
