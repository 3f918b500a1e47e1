/*
 * Turns Look tables into sprite sheets and animation data for six bosses. AddLaterBossSprites
 * passes each table to AddBoss, which paints one cell per Face plus a dirt mound, collects the
 * event names and calls Build for each animation. Build picks a cell every two ticks, sets a
 * breathing scale and lets Move modify the frame on top of that. Cells are found by the numeric
 * value of Face, and events and nulls by their place in a list, so these orders must agree between
 * the functions.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The later bosses, drawn from one kit: a soft round body seen from above, glossy on top, with
// a face that opens its mouth on the attack frames and shows its mood (calm, happy, upset,
// angry). Burrowers bare their teeth and can vanish under a mound of dirt; the pulse mine is a
// spiked ball with a glowing core. An animation can sink, raise, stretch, sway or spin the body;
// named events mark the frames the routines act on.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
constexpr int kLayerBody = 0;
constexpr int kLayerShadow = 1;
constexpr int kTicksPerDrawing = 2;
constexpr Rgba kWhite{245, 240, 230, 255};
constexpr Rgba kDirt{110, 80, 50, 255};
constexpr Rgba kCore{250, 90, 60, 255};
constexpr Rgba kNameInk{250, 236, 200, 255};

// The values double as indices into Cells::faces, so a new face must also be added to the list in
// AddBoss at the same place. On a mine, Open means a lit core and the other faces a dim one.
enum class Face
{
    Calm,
    Open,
    Happy,
    Upset,
    Angry,
    Tired,
};

// Dirt moves nothing: it makes Build show the mound in place of the body.
enum class Motion
{
    Still,
    Sink,
    Rise,
    Stretch,
    Sway,
    Spin,
    Dirt,
};

// Loop, Once and AddBoss fill this by position, so the field order is part of their code.
struct Animation
{
    std::string name;
    int ticks = 16;
    bool loop = true;
    Face face = Face::Calm;
    // The tick from which the mouth shows open; -1 never.
    int openFrom = -1;
    Motion motion = Motion::Still;
    std::vector<std::pair<std::string, int>> events;
};

// Filled by position in the tables. As versus comes after nulls, a table that turns it off has to
// spell out its nulls too.
struct Look
{
    std::string stem;
    std::string name;
    Rgba body;
    float radius = 24.0f;
    bool teeth = false;
    bool mine = false;
    std::vector<Animation> animations;
    // Each name becomes a null whose number is its place here. Build receives the count and makes
    // one track for each.
    std::vector<std::string> nulls = {"overlay"};
    bool versus = true;
};

void DrawEyes(Canvas& canvas, float cy, float r, Face face)
{
    const float spread = r * 0.34f;
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = kCentre + side * spread;
        const float y = cy - r * 0.2f;
        // Closed eyes are a bar alone; continue skips the white, the pupil and the brows.
        if (face == Face::Tired)
        {
            canvas.FillRect(static_cast<int>(x - r * 0.14f), static_cast<int>(y), static_cast<int>(r * 0.28f), 2,
                            Palette::kInk);
            continue;
        }
        canvas.FillEllipse(x, y, r * 0.15f, r * 0.15f, kWhite);
        canvas.FillEllipse(x, y + 1.0f, r * 0.07f, r * 0.08f, Palette::kInk);
        if (face == Face::Angry)
            canvas.DrawLine({x - side * r * 0.2f, y - r * 0.26f}, {x + side * r * 0.12f, y - r * 0.1f}, Palette::kInk);
        if (face == Face::Upset)
            canvas.DrawLine({x - r * 0.15f, y - r * 0.2f}, {x + r * 0.15f, y - r * 0.2f}, Palette::kInk);
    }
}

// Calm, Upset and Tired share the thin default mouth; their difference lies in the eyes.
void DrawMouth(Canvas& canvas, float cy, float r, Face face, bool teeth)
{
    const float my = cy + r * 0.3f;
    switch (face)
    {
    case Face::Open:
        canvas.FillEllipse(kCentre, my, r * 0.34f, r * 0.26f, Palette::kInk);
        break;
    case Face::Happy:
        canvas.FillEllipse(kCentre, my, r * 0.34f, r * 0.16f, Palette::kInk);
        canvas.FillEllipse(kCentre, my - r * 0.08f, r * 0.36f, r * 0.1f, Palette::kInk);
        break;
    case Face::Angry:
        canvas.FillRect(static_cast<int>(kCentre - r * 0.3f), static_cast<int>(my), static_cast<int>(r * 0.6f), 3,
                        Palette::kInk);
        break;
    default:
        canvas.FillEllipse(kCentre, my, r * 0.22f, r * 0.06f, Palette::kInk);
        break;
    }
    if (!teeth)
        return;
    // Five points at steps of 0.12 r, drawn over whichever mouth was chosen. At radius 25 they are
    // 3 pixels apart and 4 wide, so they join into one row.
    for (int i = -2; i <= 2; ++i)
    {
        const float x = kCentre + static_cast<float>(i) * r * 0.12f;
        canvas.FillPolygon({{x - 2.0f, my - 1.0f}, {x + 2.0f, my - 1.0f}, {x, my + 3.0f}}, kWhite, false);
    }
}

// Uses the radius as given, without the cap BodyDrawing applies. The spikes reach 1.5 r, so the
// mine in the table with radius 9 extends 13.5 pixels from its centre.
Canvas MineDrawing(const Look& look, bool lit)
{
    Canvas canvas(kCell, kCell);
    const float r = look.radius;
    const float cy = kCentre + 4.0f;
    for (int i = 0; i < 8; ++i)
    {
        // An eighth of a turn per spike, in radians.
        const float a = 0.785398f * static_cast<float>(i);
        const float c = std::cos(a);
        const float s = std::sin(a);
        // The tip lies 1.5 r out. The two base corners lie 0.8 r out and 0.35 r to either side,
        // about 0.87 r from the centre, so the ball painted afterwards covers them.
        canvas.FillPolygon({{kCentre + c * r * 1.5f, cy + s * r * 1.5f},
                            {kCentre - s * r * 0.35f + c * r * 0.8f, cy + c * r * 0.35f + s * r * 0.8f},
                            {kCentre + s * r * 0.35f + c * r * 0.8f, cy - c * r * 0.35f + s * r * 0.8f}},
                           Shade(look.body, 0.8f), true);
    }
    canvas.FillShadedEllipse(kCentre, cy, r, r, look.body);
    canvas.FillEllipse(kCentre, cy, r * 0.45f, r * 0.45f, lit ? kCore : Shade(kCore, 0.45f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas BodyDrawing(const Look& look, Face face)
{
    // A mine has no face, so the six cells AddBoss asks for come down to two pictures, lit for
    // Open and dim for the rest.
    if (look.mine)
        return MineDrawing(look, face == Face::Open);
    Canvas canvas(kCell, kCell);
    // The cap keeps 5 pixels free on each side of the 64 pixel cell.
    const float r = std::min(look.radius, 27.0f);
    const float cy = kCentre + 6.0f;
    canvas.FillShadedEllipse(kCentre, cy, r, r * 0.8f, look.body);
    canvas.FillEllipse(kCentre - r * 0.35f, cy - r * 0.5f, r * 0.22f, r * 0.1f, WithAlpha(kWhite, 150));
    DrawEyes(canvas, cy, r, face);
    DrawMouth(canvas, cy, r, face, look.teeth);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas DirtDrawing()
{
    Canvas canvas(kCell, kCell);
    canvas.FillShadedEllipse(kCentre, kCentre + 14.0f, 18.0f, 9.0f, kDirt);
    // The clods further from the middle are set lower, by 0.3 pixels per pixel of distance, to
    // follow the slope of the mound.
    for (const float x : {-10.0f, -2.0f, 7.0f})
        canvas.FillEllipse(kCentre + x, kCentre + 10.0f + std::fabs(x) * 0.3f, 3.0f, 2.0f, Shade(kDirt, 0.7f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

struct Cells
{
    std::vector<Cell> faces;
    Cell dirt;
};

// There is no range check: the list must already hold a cell for each Face, as it does once
// AddBoss has run its loop.
const Cell& FaceCell(const Cells& cells, Face face)
{
    return cells.faces[static_cast<size_t>(face)];
}

// The body's offset, scale and turn at a point t (0..1) of an animation.
void Move(Motion motion, float t, Frame& frame)
{
    // Scales are multiplied and not set, so the breathing that Build put in the frame survives;
    // Build must therefore set the scales first. Position and turn are overwritten.
    switch (motion)
    {
    case Motion::Sink:
        // The factor 1.6 finishes the sinking early. In a 16 tick GoUnder the body is down to
        // about 15% height at tick 8 and hidden from tick 10, shortly before its height would
        // reach zero.
        frame.y = 16.0f * std::min(t * 1.6f, 1.0f);
        frame.yScale *= std::max(1.0f - t * 1.6f, 0.0f);
        frame.visible = t < 0.62f;
        break;
    case Motion::Rise:
        // Starts 16 pixels down with no height at all and rises to its place.
        frame.y = 16.0f * (1.0f - t);
        frame.yScale *= t;
        break;
    case Motion::Stretch:
        // A constant shape for the whole animation; t plays no part.
        frame.xScale *= 1.2f;
        frame.yScale *= 0.85f;
        break;
    case Motion::Sway:
        // The constant is two full turns in radians, so the body swings twice from side to side
        // per pass and leans the way it moves.
        frame.x = 6.0f * std::sin(12.566371f * t);
        frame.rotation = 12.0f * std::sin(12.566371f * t);
        break;
    case Motion::Spin:
        // One turn per pass. In the 12 tick loop the last sample is 10 / 11 of a turn, about 327
        // degrees, and the next pass goes on from 0.
        frame.rotation = 360.0f * t;
        break;
    case Motion::Still:
    case Motion::Dirt:
        break;
    }
}

AnimationSpec Build(const Animation& animation, const Cells& cells, const Frame& shadow,
                    const std::vector<std::string>& eventNames, int nullCount)
{
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    LayerTrack body{kLayerBody, {}};
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        const bool open = animation.openFrom >= 0 && tick >= animation.openFrom;
        // Dirt takes precedence over any face. Otherwise an open mouth replaces the animation's
        // own face from openFrom onwards.
        const Cell& cell = animation.motion == Motion::Dirt ? cells.dirt
                                                            : FaceCell(cells, open ? Face::Open : animation.face);
        // Divides by the full length, unlike the t given to Move, so the step from the last frame
        // back to the first is as even as the others and a loop breathes without a jerk.
        const float pulse = 1.0f + 0.04f * std::sin(6.2831853f * tick / std::max(animation.ticks, 1));
        // The last frame is cut to the ticks that remain, so an odd length is kept exactly.
        Frame frame = Show(cell, kCentre, kCentre + 8, std::min(kTicksPerDrawing, animation.ticks - tick));
        frame.xScale = pulse * 100.0f;
        frame.yScale = (2.0f - pulse) * 100.0f;
        Move(animation.motion, static_cast<float>(tick) / static_cast<float>(std::max(animation.ticks - 1, 1)), frame);
        body.frames.push_back(frame);
    }
    Frame ground = shadow;
    ground.delay = animation.ticks;
    // Without a body above the floor there is nothing to cast a shadow. It goes for the whole of a
    // Sink, from its first tick.
    ground.visible = animation.motion != Motion::Sink && animation.motion != Motion::Dirt;
    spec.layers = {LayerTrack{kLayerShadow, {ground}}, body};
    // All nulls of a boss sit at the same point, 30 pixels up, and hold it throughout; they differ
    // by number alone.
    for (int n = 0; n < nullCount; ++n)
        spec.nulls.push_back(NullTrack{n, {At(0, -30.0f, animation.ticks)}});
    // Several triggers may carry the same index, as when one animation shoots four times.
    for (const auto& [event, tick] : animation.events)
    {
        const auto found = std::find(eventNames.begin(), eventNames.end(), event);
        spec.triggers.push_back(Trigger{static_cast<int>(found - eventNames.begin()), tick});
    }
    return spec;
}

void AddBoss(ContentSet& content, const Shadows& shadows, const Look& look)
{
    if (look.versus)
    {
        AddBossVersusPictures(content, look.stem, look.name, BodyDrawing(look, Face::Open), kNameInk);
    }
    const std::string base = "gfx/bosses/" + look.stem;
    // Seven cells: the six faces and the mound.
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 7, kCell);
    Cells cells;
    // The order must be that of the Face enum, because FaceCell uses the enum value as the index.
    for (const Face face : {Face::Calm, Face::Open, Face::Happy, Face::Upset, Face::Angry, Face::Tired})
        cells.faces.push_back(sheet.Add(BodyDrawing(look, face)));
    cells.dirt = sheet.Add(DirtDrawing());
    // A mine is far smaller than the other bodies here and gets the small shadow.
    const Cell& shadow = look.mine ? shadows.small : shadows.large;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    // The second value indexes actor.sheets; the position in the list is the layer number,
    // matching kLayerBody and kLayerShadow.
    actor.layers = {{"body", 0}, {"shadow", 1}};
    actor.nulls = look.nulls;
    // Builds the list of distinct names in order of first use. Build looks names up in it, so it
    // must be finished before the loop below.
    for (const Animation& animation : look.animations)
        for (const auto& event : animation.events)
            if (std::find(actor.events.begin(), actor.events.end(), event.first) == actor.events.end())
                actor.events.push_back(event.first);
    // The first animation of a look is its default, so the list may not be empty.
    actor.defaultAnimation = look.animations.front().name;
    const int nullCount = static_cast<int>(look.nulls.size());
    for (const Animation& animation : look.animations)
        actor.animations.push_back(Build(animation, cells, shadowFrame, actor.events, nullCount));
    // Added to each look after its own animations. It carries no events, so the list gathered
    // above needs nothing from it.
    const Animation appear{"Appear", 12, false, Face::Calm, -1, Motion::Rise, {}};
    actor.animations.push_back(Build(appear, cells, shadowFrame, actor.events, nullCount));
    content.AddActor(std::move(actor));
}

// The mouth is not timed in a loop; one that should show it open throughout passes Face::Open
// instead.
Animation Loop(const char* name, int ticks = 16, Face face = Face::Calm, Motion motion = Motion::Still)
{
    Animation animation{name, ticks, true, face, -1, motion, {}};
    return animation;
}

// Starts from the calm face and can change it only to the open mouth at openFrom; -1 keeps it
// calm.
Animation Once(const char* name, int ticks, int openFrom, Motion motion = Motion::Still,
               std::vector<std::pair<std::string, int>> events = {})
{
    Animation animation{name, ticks, false, Face::Calm, openFrom, motion, std::move(events)};
    return animation;
}

std::vector<Animation> SummonerAnimations()
{
    // The mouth opens a few ticks ahead of the event as a warning: Whistle opens at 10 and spawns
    // at 14, Spit opens at 8 and shoots at 10.
    return {Loop("Idle", 20),
            Once("BeforeSlide", 16, 8, Motion::Stretch),
            Once("Dance", 32, -1, Motion::Sway),
            Once("Whistle", 30, 10, Motion::Still, {{"Spawn", 14}}),
            Once("Spit", 24, 8, Motion::Still, {{"Shoot", 10}}),
            Once("Slide", 30, 0, Motion::Stretch, {{"Slide", 4}}),
            Loop("Tired", 24, Face::Tired),
            Once("Death", 24, 0, Motion::Sink)};
}

// Both burrowers share the first four animations. The plain one then gets three attacks and
// returns early; the kin gets its own set, with the second attack split into start, loop and end.
std::vector<Animation> BurrowerAnimations(bool kin)
{
    std::vector<Animation> animations = {Loop("Idle", 20), Once("GoUnder", 16, -1, Motion::Sink),
                                         Loop("Dirt", 12, Face::Calm, Motion::Dirt), Once("ComeUp", 16, 4, Motion::Rise)};
    if (!kin)
    {
        animations.push_back(Once("Attack1", 24, 8, Motion::Still, {{"Shoot", 10}}));
        animations.push_back(Once("Attack2", 40, 6, Motion::Still, {{"Shoot", 8}, {"StopShooting", 30}}));
        animations.push_back(Once("Attack3", 24, 8, Motion::Still, {{"Shoot", 12}}));
        return animations;
    }
    animations.push_back(Once("Attack1", 24, 8, Motion::Stretch, {{"Shoot", 10}}));
    animations.push_back(Once("Attack2Start", 14, 6));
    Animation shooting = Loop("Attack2Shooting", 10, Face::Open, Motion::Spin);
    // Loop takes no events, so they are set afterwards. At tick 0 of a 10 tick loop, Shoot comes
    // round once per pass for as long as the loop plays.
    shooting.events = {{"Shoot", 0}};
    animations.push_back(shooting);
    animations.push_back(Once("Attack2End", 12, -1));
    animations.push_back(Once("GoUnder2", 16, -1, Motion::Sink));
    animations.push_back(Once("Summon", 30, 10, Motion::Still, {{"Summon", 14}}));
    return animations;
}

std::vector<Animation> BlobAnimations()
{
    // Four shots ten ticks apart within a single turn of the body. They add one name to the event
    // list and four triggers.
    Animation spin = Once("SpinStart", 40, 0, Motion::Spin, {{"Shoot", 6}, {"Shoot", 16}, {"Shoot", 26}, {"Shoot", 36}});
    Animation dashing = Loop("Dashing", 12, Face::Angry, Motion::Stretch);
    // Splat repeats on each pass of the 12 tick loop, halfway through.
    dashing.events = {{"Splat", 6}};
    return {Loop("Idle_Happy", 20, Face::Happy),
            Loop("Idle_Upset", 20, Face::Upset),
            Loop("Idle_Angry", 16, Face::Angry),
            Once("DashStart", 20, 6, Motion::Stretch, {{"Dash", 10}}),
            dashing,
            Loop("Spinning", 12, Face::Open, Motion::Spin),
            Once("Fart", 30, 12, Motion::Sway, {{"Fart", 14}}),
            spin,
            Once("Death", 40, 0, Motion::Sway, {{"Splat", 20}})};
}

} // namespace

void AddLaterBossSprites(ContentSet& content, const Shadows& shadows)
{
    AddBoss(content, shadows, {"slidingsummoner", "Sliding Summoner", {130, 90, 55, 255}, 25, false, false,
                               SummonerAnimations()});
    // Same animations and size as the sliding summoner in another colour, without versus pictures.
    AddBoss(content, shadows, {"gassysummoner", "Gassy Summoner", {120, 125, 60, 255}, 25, false, false,
                               SummonerAnimations(), {"overlay"}, false});
    AddBoss(content, shadows, {"burrowingboss", "Burrowing Brute", {150, 115, 85, 255}, 25, true, false,
                               BurrowerAnimations(false)});
    // The second null, ClimbPos, gets number 1 after overlay.
    AddBoss(content, shadows, {"ringburrower", "Ring Burrower", {115, 95, 130, 255}, 25, true, false,
                               BurrowerAnimations(true), {"overlay", "ClimbPos"}});
    AddBoss(content, shadows, {"moodyblob", "Moody Blob", {205, 95, 115, 255}, 27, false, false, BlobAnimations()});
    // The core stays dim for 50 ticks and is lit for the last 20, since the open mouth of a mine
    // is its lit core.
    Animation pulse = Once("Pulse", 70, 50);
    AddBoss(content, shadows, {"pulsemine", "Pulse Mine", {90, 80, 90, 255}, 9, false, true,
                               {Loop("Idle", 20), pulse}, {"overlay"}, false});
}
