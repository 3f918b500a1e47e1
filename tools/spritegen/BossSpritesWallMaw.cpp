/*
 * Draws the sprites of the wall boss: each look gets a sheet with two drawings side by side, and
 * an actor whose animations switch between them. AddWallMawSprites hands each look to AddLook,
 * which draws the cells, gathers the event names and then has Build turn the short animation
 * descriptions into timed frames, with Move adding the rise, sink or lunge. The event names must
 * be complete before Build runs, because triggers refer to events by their index in that list.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The two-form wall boss: a broad stone brow with a fanged maw set into the top wall, its two
// great clawed hands, and its unbound second form, redder, with the maw torn wide. Each drawing
// has a closed and an open (or clenched) look.
namespace {

constexpr int kBodyCell = 96;
constexpr int kHandCell = 64;
constexpr Rgba kNameInk{250, 236, 200, 255};
constexpr Rgba kMaw{40, 8, 16, 255};
constexpr Rgba kFang{238, 230, 205, 255};
constexpr Rgba kEyeGlow{255, 190, 60, 255};

struct Animation
{
    std::string name;
    int ticks = 16;
    bool loop = true;
    // The tick from which the open drawing shows; -1 never, 0 from the start.
    int openFrom = -1;
    // Rises from the wall (appear, reveal), sinks into it (hide, death), or lunges down (smash).
    enum class Motion
    {
        Still,
        Rise,
        Sink,
        Lunge,
    } motion = Motion::Still;
    // Pairs of an event name and the tick at which it fires; Build swaps the name for an index.
    std::vector<std::pair<std::string, int>> events{};
};

struct Look
{
    std::string stem;
    std::string name;
    // Picks both the cell size and the drawing; for a hand, the open drawing is the clenched fist.
    bool hand = false;
    Rgba skin;
    std::vector<Animation> animations;
    bool versus = false;
};

void DrawBody(Canvas& canvas, Rgba skin, bool open)
{
    const float c = kBodyCell * 0.5f;
    canvas.FillShadedEllipse(c, 44.0f, 44.0f, 36.0f, skin);
    canvas.FillRect(8, 18, kBodyCell - 16, 12, Shade(skin, 0.7f));
    for (float side : {-1.0f, 1.0f})
    {
        canvas.FillEllipse(c + side * 18.0f, 36.0f, 9.0f, 6.0f, Palette::kInk);
        canvas.FillEllipse(c + side * 18.0f, 37.0f, 4.0f, 3.0f, kEyeGlow);
    }
    // The maw opens evenly about y 62, from 57 to 67 when closed and from 44 to 80 when open, and
    // both rows of fangs hang on these edges.
    const float mawHeight = open ? 18.0f : 5.0f;
    canvas.FillEllipse(c, 62.0f, 26.0f, mawHeight, kMaw);
    // The fangs stand 8 apart from x 28 to x 68. Closed, the upper tips reach y 64 and the lower
    // ones y 60, so the rows interlock; open, they end at 51 and 73.
    for (int tooth = 0; tooth < 6; ++tooth)
    {
        const float x = c - 20.0f + 8.0f * static_cast<float>(tooth);
        const float top = 62.0f - mawHeight;
        canvas.FillPolygon({{x - 3.0f, top}, {x + 3.0f, top}, {x, top + 7.0f}}, kFang, false);
        canvas.FillPolygon({{x - 3.0f, 62.0f + mawHeight}, {x + 3.0f, 62.0f + mawHeight}, {x, 55.0f + mawHeight}}, kFang,
                           false);
    }
}

void DrawHand(Canvas& canvas, Rgba skin, bool clenched)
{
    const float c = kHandCell * 0.5f;
    canvas.FillShadedEllipse(c, 40.0f, 18.0f, clenched ? 12.0f : 14.0f, skin);
    for (int finger = 0; finger < 4; ++finger)
    {
        const float x = c - 13.0f + 8.6f * static_cast<float>(finger);
        // Clenching drops the fingertips by 10 and shortens the fingers, folding them onto the
        // palm; the claws follow because they are placed from the tip.
        const float tip = clenched ? 30.0f : 20.0f;
        canvas.FillShadedEllipse(x, tip + 6.0f, 4.0f, clenched ? 5.0f : 9.0f, Shade(skin, 1.1f));
        canvas.FillPolygon({{x - 2.5f, tip}, {x + 2.5f, tip}, {x, tip - 6.0f}}, kFang, false);
    }
}

Canvas Drawing(const Look& look, bool open)
{
    const int side = look.hand ? kHandCell : kBodyCell;
    Canvas canvas(side, side);
    if (look.hand)
        DrawHand(canvas, look.skin, open);
    else
        DrawBody(canvas, look.skin, open);
    // The outline comes last, so that it goes round the finished shape.
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Here t runs from 0 towards 1. Rise and Sink replace the vertical scale that Build has just set,
// so this must run after the breathing; only the width still breathes then. Lunge shifts the frame
// and leaves both scales alone.
void Move(Animation::Motion motion, float t, Frame& frame)
{
    switch (motion)
    {
    case Animation::Motion::Rise:
        // The floor of 0.05 keeps the frame from shrinking to nothing: at t 0 it is 5 percent high
        // and shifted by -20.
        frame.yScale = 100.0f * std::max(t, 0.05f);
        frame.y = -20.0f * (1.0f - t);
        break;
    case Animation::Motion::Sink:
        frame.yScale = 100.0f * std::max(1.0f - t, 0.05f);
        frame.y = -20.0f * t;
        break;
    case Animation::Motion::Lunge:
        // Half a sine wave, from 0 to 14 at the middle and back towards 0.
        frame.y = 14.0f * std::sin(3.1415927f * t);
        break;
    case Animation::Motion::Still:
        break;
    }
}

// Samples the animation every two ticks: 30 ticks give 15 frames. All the event names of the
// animation must be in eventNames.
AnimationSpec Build(const Look& look, const Animation& animation, const Cell& closed, const Cell& open,
                    const std::vector<std::string>& eventNames)
{
    constexpr int kTicksPerDrawing = 2;
    const float side = static_cast<float>(look.hand ? kHandCell : kBodyCell);
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    LayerTrack body{0, {}};
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        const bool isOpen = animation.openFrom >= 0 && tick >= animation.openFrom;
        // With an odd length the last frame is cut to the one tick left, so that the frames add up
        // to the whole animation.
        Frame frame = Show(isOpen ? open : closed, side * 0.5f, side * 0.75f,
                           std::min(kTicksPerDrawing, animation.ticks - tick));
        // The lower bound of 1 avoids dividing by zero in a one-tick animation.
        const float t = static_cast<float>(tick) / static_cast<float>(std::max(animation.ticks - 1, 1));
        // One full sine wave spans the animation, so a loop joins up smoothly. Width and height
        // change in opposite ways: 103 percent wide goes with 97 percent high.
        const float breath = 1.0f + 0.03f * std::sin(6.2831853f * static_cast<float>(tick) / static_cast<float>(animation.ticks));
        frame.xScale = 100.0f * breath;
        frame.yScale = 100.0f * (2.0f - breath);
        Move(animation.motion, t, frame);
        body.frames.push_back(frame);
    }
    spec.layers = {body};
    spec.nulls = {NullTrack{0, {At(0, -side * 0.5f, animation.ticks)}}};
    for (const auto& [event, tick] : animation.events)
    {
        // A name that is not found would give an index one past the end of the list.
        const auto found = std::find(eventNames.begin(), eventNames.end(), event);
        spec.triggers.push_back(Trigger{static_cast<int>(found - eventNames.begin()), tick});
    }
    return spec;
}

void AddLook(ContentSet& content, const Look& look)
{
    if (look.versus)
    {
        AddBossVersusPictures(content, look.stem, look.name, Drawing(look, true), kNameInk);
    }
    const int side = look.hand ? kHandCell : kBodyCell;
    const std::string base = "gfx/bosses/" + look.stem;
    // Exactly two cells wide, for the closed and the open drawing added next.
    Sheet& sheet = content.AddSheet(base + ".png", side * 2, side);
    const Cell closed = sheet.Add(Drawing(look, false));
    const Cell open = sheet.Add(Drawing(look, true));

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"body", 0}};
    actor.nulls = {"overlay"};
    // Keeps each name once, in order of first use. The body's list gives Shoot 0, Summon 1 and
    // Smash 2, although three animations use Smash.
    for (const Animation& animation : look.animations)
        for (const auto& event : animation.events)
            if (std::find(actor.events.begin(), actor.events.end(), event.first) == actor.events.end())
                actor.events.push_back(event.first);
    // The first animation in the list becomes the default, so the list must not be empty and its
    // order matters.
    actor.defaultAnimation = look.animations.front().name;
    for (const Animation& animation : look.animations)
        actor.animations.push_back(Build(look, animation, closed, open, actor.events));
    content.AddActor(std::move(actor));
}

Animation Loop(const char* name, int ticks, int openFrom = -1)
{
    return Animation{name, ticks, true, openFrom};
}

Animation Once(const char* name, int ticks, int openFrom = -1, Animation::Motion motion = Animation::Motion::Still,
               std::vector<std::pair<std::string, int>> events = {})
{
    Animation animation{name, ticks, false, openFrom};
    animation.motion = motion;
    animation.events = std::move(events);
    return animation;
}

std::vector<Animation> BodyAnimations()
{
    using M = Animation::Motion;
    // Each event comes shortly after the maw opens. The smashes also fire close to the lowest
    // point of the lunge: SmashHead opens at 12 and fires at 16 of 30 ticks, where the shift is
    // almost the full 14.
    return {Loop("Idle", 24),
            Once("Appear", 30, 20, M::Rise),
            Once("NoseBlow", 20, 8),
            Loop("Idle1", 24),
            Loop("Idle2", 20, 10),
            Loop("Idle3", 16, 4),
            Once("Charging", 30, 16),
            Once("Shoot1", 30, 8, M::Still, {{"Shoot", 10}}),
            Once("Shoot1Start", 10, 4),
            Once("Shoot2Start", 10, 4),
            Once("Shoot3Start", 10, 2),
            Loop("Shoot1Loop", 8, 0),
            Loop("Shoot2Loop", 8, 0),
            Loop("Shoot3Loop", 6, 0),
            Once("Shoot1End", 10),
            Once("Shoot2End", 10),
            Once("Shoot3End", 10),
            Once("Hide", 16, -1, M::Sink),
            Loop("Hiding", 16),
            Once("Reveal", 16, -1, M::Rise),
            Once("Summon", 30, 10, M::Still, {{"Summon", 15}}),
            Once("SmashHead", 30, 12, M::Lunge, {{"Smash", 16}}),
            Once("SmashHead3", 24, 10, M::Lunge, {{"Smash", 12}}),
            Once("SmashHead5", 20, 8, M::Lunge, {{"Smash", 10}}),
            Once("Death", 40, 0, M::Sink)};
}

std::vector<Animation> HandAnimations()
{
    using M = Animation::Motion;
    // SmashQuake is written out in full because it loops and yet has a motion and an event, which
    // Loop cannot take.
    return {Loop("Idle", 24),
            Once("Appear", 16, -1, M::Rise),
            Once("SmashHand1", 30, 12, M::Lunge, {{"Smash", 16}}),
            Animation{"SmashQuake", 20, true, 8, M::Lunge, {{"Smash", 12}}},
            Once("Hide", 12, -1, M::Sink),
            Loop("Hiding", 16, 0),
            Once("Reveal", 12, -1, M::Rise),
            Once("Summon", 24, 8)};
}

} // namespace

void AddWallMawSprites(ContentSet& content)
{
    // Only this look asks for the versus pictures, through the last value; the other two leave it
    // false.
    AddLook(content, {"wallmaw", "Wall Maw", false, {128, 112, 104, 255}, BodyAnimations(), true});
    AddLook(content, {"wallmawhand", "Wall Maw Hand", true, {128, 112, 104, 255}, HandAnimations()});
    AddLook(content, {"wallmawunbound", "Wall Maw Unbound", false, {168, 70, 64, 255}, BodyAnimations()});
}
