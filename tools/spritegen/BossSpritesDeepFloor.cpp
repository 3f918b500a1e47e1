/*
 * Draws each boss once per pose into 64-pixel cells, then turns a table of named animations into
 * the tracks of an actor. AddDeepFloorBossSprites holds the tables; AddBoss packs the four pose
 * cells into one sheet, gathers the event names and has Build convert each row. Build shows a
 * single pose cell for a whole animation, so the movement comes from the scale, offset and
 * rotation set on each frame, partly by Move. The event names have to be gathered before Build
 * runs, because a trigger stores its event's index in that list.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// Two bosses of the deepest floors seen from above. The swarm weaver is a hunched grub-like
// body with stubby wing buds and a wide mouth, ringed by small dots of its swarm; it shuts its
// eyes to flinch and reddens when it rages. The laser twin is a squat green blob with one big
// eye that glows on its laser frames. Lifted animations carry the body up and back down; named
// events mark the frames the routines act on.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
// Roll depends on this step too: its angle grows by 45 degrees a tick, so successive body frames
// stand 90 degrees apart.
constexpr int kTicksPerDrawing = 2;
constexpr Rgba kNameInk{250, 236, 200, 255};
constexpr Rgba kEyeWhite{240, 236, 220, 255};
constexpr Rgba kGlow{255, 120, 110, 255};
constexpr Rgba kWeaverBody{150, 120, 90, 255};
constexpr Rgba kWeaverRage{200, 70, 60, 255};
constexpr Rgba kWing{190, 200, 210, 200};
constexpr Rgba kTwinBody{70, 140, 70, 255};

enum class Pose
{
    Rest,
    Open,
    Shut,
    Rage,
};

enum class Motion
{
    Still,
    Lift,
    Roll,
    Sink,
};

struct Animation
{
    std::string name;
    int ticks = 16;
    bool loop = true;
    Pose pose = Pose::Rest;
    Motion motion = Motion::Still;
    // Pairs of an event name and the tick it fires on, counted from the start of the animation.
    std::vector<std::pair<std::string, int>> events{};
};

Canvas WeaverDrawing(Pose pose)
{
    Canvas canvas(kCell, kCell);
    const Rgba body = pose == Pose::Rage ? kWeaverRage : kWeaverBody;
    for (const float side : {-1.0f, 1.0f})
        canvas.FillEllipse(kCentre + side * 20.0f, 22.0f, 9.0f, 6.0f, kWing);
    canvas.FillShadedEllipse(kCentre, 36.0f, 22.0f, 18.0f, body);
    // Lines one pixel high at y 30, 37 and 44, drawn before the eyes and mouth so that those cover
    // them.
    for (int ring = 0; ring < 3; ++ring)
        canvas.FillRect(14, 30 + ring * 7, 36, 1, Shade(body, 0.7f));
    for (const float x : {kCentre - 8.0f, kCentre + 8.0f})
    {
        if (pose == Pose::Shut)
        {
            canvas.FillRect(static_cast<int>(x) - 3, 28, 7, 2, Palette::kInk);
            continue;
        }
        canvas.FillEllipse(x, 29.0f, 4.0f, 4.0f, kEyeWhite);
        canvas.FillEllipse(x, 29.5f, 1.8f, 2.2f, pose == Pose::Rage ? kGlow : Palette::kInk);
    }
    const bool open = pose == Pose::Open || pose == Pose::Rage;
    canvas.FillEllipse(kCentre, 42.0f, 9.0f, open ? 6.0f : 1.5f, Palette::kInk);
    // Six dots 60 degrees apart on an ellipse around the body. The outermost centres lie at x 3
    // and 61, so with a radius of 2 they still fit the 64-pixel cell; a wider ring would be cut
    // off.
    for (int k = 0; k < 6; ++k)
    {
        const float a = 6.2831853f * static_cast<float>(k) / 6.0f;
        canvas.FillEllipse(kCentre + 29.0f * std::cos(a), 36.0f + 24.0f * std::sin(a), 2.0f, 2.0f, Shade(kWing, 0.6f));
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Open and Rage give the same picture here, since both only switch the eye to its glowing form;
// Shut replaces the eye with a bar.
Canvas TwinDrawing(Pose pose)
{
    Canvas canvas(kCell, kCell);
    canvas.FillShadedEllipse(kCentre, 38.0f, 24.0f, 16.0f, kTwinBody);
    canvas.FillShadedEllipse(kCentre, 46.0f, 20.0f, 6.0f, Shade(kTwinBody, 0.75f));
    if (pose == Pose::Shut)
    {
        canvas.FillRect(22, 32, 20, 3, Palette::kInk);
    }
    else
    {
        canvas.FillEllipse(kCentre, 33.0f, 10.0f, 9.0f, kEyeWhite);
        const bool glowing = pose == Pose::Open || pose == Pose::Rage;
        canvas.FillEllipse(kCentre, 33.5f, glowing ? 6.0f : 4.0f, glowing ? 6.0f : 4.5f, glowing ? kGlow : Palette::kInk);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

struct Cells
{
    Cell rest, open, shut, rage;

    const Cell& Of(Pose pose) const
    {
        switch (pose)
        {
        case Pose::Open: return open;
        case Pose::Shut: return shut;
        case Pose::Rage: return rage;
        case Pose::Rest: break;
        }
        return rest;
    }
};

// Changes one body frame for its motion; t runs from 0 towards 1 over the animation. Lift follows
// half a sine wave, from 0 up to -36 at t 0.5 and back, negative being up. Roll repeats every 8
// ticks, so an 8-tick loop joins up: 0, 90, 180, 270 degrees. Sink flattens the height but stops
// at 10 percent, which the 40-tick Death reaches on its last frame, where t is 38/39.
void Move(Motion motion, float t, int tick, Frame& frame)
{
    switch (motion)
    {
    case Motion::Lift: frame.y = -36.0f * std::sin(3.1415927f * t); break;
    case Motion::Roll: frame.rotation = static_cast<float>(tick % 8) * 45.0f; break;
    case Motion::Sink: frame.yScale = std::max(1.0f - t, 0.1f) * 100.0f; break;
    case Motion::Still: break;
    }
}

AnimationSpec Build(const Animation& animation, const Cells& cells, const Frame& shadow,
                    const std::vector<std::string>& eventNames)
{
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    LayerTrack body{0, {}};
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        // The last frame is cut short when the length is not a multiple of the step, so the delays
        // add up to the animation's ticks: 7 ticks would give 2, 2, 2 and 1.
        Frame frame = Show(cells.Of(animation.pose), kCentre, kCentre + 8, std::min(kTicksPerDrawing, animation.ticks - tick));
        const float t = static_cast<float>(tick) / static_cast<float>(std::max(animation.ticks - 1, 1));
        // One full sine wave over the animation, so a loop ends close to where it began. Width and
        // height move against each other: at a pulse of 1.04 the body is 104 percent wide and 96
        // percent high.
        const float pulse = 1.0f + 0.04f * std::sin(6.2831853f * tick / std::max(animation.ticks, 1));
        frame.xScale = pulse * 100.0f;
        frame.yScale = (2.0f - pulse) * 100.0f;
        // Has to follow the pulse, because Sink overwrites yScale and would otherwise be
        // overwritten itself.
        Move(animation.motion, t, tick, frame);
        body.frames.push_back(frame);
    }
    Frame ground = shadow;
    // The shadow is one frame held for the whole animation; the delay of 1 it was made with is
    // only a placeholder.
    ground.delay = animation.ticks;
    spec.layers = {LayerTrack{1, {ground}}, body};
    spec.nulls = {NullTrack{0, {At(0, -30.0f, animation.ticks)}}};
    for (const auto& [event, tick] : animation.events)
    {
        // A name missing from the list would give an index one past its end, so eventNames must
        // cover every event of the animation.
        const auto found = std::find(eventNames.begin(), eventNames.end(), event);
        spec.triggers.push_back(Trigger{static_cast<int>(found - eventNames.begin()), tick});
    }
    return spec;
}

using Drawing = Canvas (*)(Pose);

// Needs at least one animation, as the first one becomes the default. The stem names the files,
// while the name goes to the versus pictures.
void AddBoss(ContentSet& content, const Shadows& shadows, const std::string& stem, const std::string& name,
             Drawing draw, const std::vector<Animation>& animations)
{
    AddBossVersusPictures(content, stem, name, draw(Pose::Open), kNameInk);
    const std::string base = "gfx/bosses/" + stem;
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 4, kCell);
    Cells cells;
    cells.rest = sheet.Add(draw(Pose::Rest));
    cells.open = sheet.Add(draw(Pose::Open));
    cells.shut = sheet.Add(draw(Pose::Shut));
    cells.rage = sheet.Add(draw(Pose::Rage));
    const Cell& shadow = shadows.large;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = base + ".anm2";
    // The number beside each layer name below is a position in this list, so the two must change
    // together. The actor keeps the sheet's address, so the sheet must stay in place while the
    // actor is in use.
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"body", 0}, {"shadow", 1}};
    actor.nulls = {"overlay"};
    // Collects each name once, in order of first use. For the weaver that gives Jump 0, Land 1 and
    // Shoot 2.
    for (const Animation& animation : animations)
        for (const auto& event : animation.events)
            if (std::find(actor.events.begin(), actor.events.end(), event.first) == actor.events.end())
                actor.events.push_back(event.first);
    actor.defaultAnimation = animations.front().name;
    for (const Animation& animation : animations)
        actor.animations.push_back(Build(animation, cells, shadowFrame, actor.events));
    // The fields left out keep their defaults: resting pose, no motion and no events. It is added
    // after the table, so it never becomes the default animation.
    Animation appear{"Appear", 12, false};
    actor.animations.push_back(Build(appear, cells, shadowFrame, actor.events));
    content.AddActor(std::move(actor));
}

Animation Once(const char* name, int ticks, Pose pose, Motion motion = Motion::Still,
               std::vector<std::pair<std::string, int>> events = {})
{
    return Animation{name, ticks, false, pose, motion, std::move(events)};
}

Animation Loop(const char* name, int ticks, Pose pose, Motion motion = Motion::Still)
{
    return Animation{name, ticks, true, pose, motion, {}};
}

} // namespace

void AddDeepFloorBossSprites(ContentSet& content, const Shadows& shadows)
{
    const std::vector<Animation> weaver = {
        Loop("Idle", 24, Pose::Rest),
        Once("Jump", 30, Pose::Rest, Motion::Lift, {{"Jump", 4}, {"Land", 26}}),
        Once("Jump2", 36, Pose::Open, Motion::Lift, {{"Jump", 6}, {"Land", 32}}),
        Once("Flinch", 16, Pose::Shut),
        Once("AirFlinch", 20, Pose::Shut, Motion::Lift, {{"Land", 16}}),
        Once("Attack1", 24, Pose::Open, Motion::Still, {{"Shoot", 10}}),
        Once("Attack2", 30, Pose::Open, Motion::Still, {{"Shoot", 14}}),
        Once("Attack3", 32, Pose::Open, Motion::Still, {{"Shoot", 18}}),
        Once("RageBegin", 24, Pose::Rage, Motion::Still, {{"Shoot", 16}}),
        Loop("RageLoop", 8, Pose::Rage),
        Once("RageEnd", 16, Pose::Rest),
        Once("Death", 40, Pose::Shut, Motion::Sink),
    };
    AddBoss(content, shadows, "swarmweaver", "Swarm Weaver", &WeaverDrawing, weaver);

    std::vector<Animation> twin = {
        Loop("Idle", 24, Pose::Rest),
        Once("Jumping", 16, Pose::Rest, Motion::Still, {{"Jump", 10}}),
        Loop("JumpLoop", 12, Pose::Rest, Motion::Lift),
        Once("Landing", 14, Pose::Shut, Motion::Still, {{"Landed", 4}}),
        Once("RollStart", 12, Pose::Shut, Motion::Roll),
        Loop("RollLoop", 8, Pose::Shut, Motion::Roll),
        Once("Taunt", 24, Pose::Open),
        Once("Attack1", 28, Pose::Open, Motion::Still, {{"Shoot", 14}}),
    };
    // The loop variable is a std::string so that it can be joined to the literals below. The three
    // directions differ in name only and show the same poses.
    for (const std::string side : {"Side", "Up", "Down"})
    {
        twin.push_back(Animation{"LaserStart" + side, 12, false, Pose::Open, Motion::Still, {}});
        twin.push_back(Animation{"LaserLoop" + side, 8, true, Pose::Rage, Motion::Still, {}});
        twin.push_back(Animation{"LaserEnd" + side, 10, false, Pose::Rest, Motion::Still, {}});
    }
    AddBoss(content, shadows, "lasertwin", "Laser Twins", &TwinDrawing, twin);
}
