/*
 * Paints one sheet of seven cells for a boss and its holes, and builds the animations that use
 * them. Animations lists them through small functions that each set a few fields and can be
 * nested, and AddHoleDwellerSprites turns each entry into tracks with Build. A body animation and
 * a hole animation have the same structure: both carry a shadow, a hole and a body track, with the
 * parts that don't belong made invisible. Event names are collected before Build runs, since
 * triggers refer to them by index.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The boss that lives in holes in the floor: a squat, wide-mouthed burrower with stubby horns that
// rises out of a dark hole, and the hand it sends out of its small holes. One file serves the body,
// its small holes and its big hole: each plays the animations of its own part.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
constexpr Rgba kNameInk{250, 236, 200, 255};
constexpr Rgba kBody{150, 112, 78, 255};
constexpr Rgba kBone{236, 226, 200, 255};
constexpr Rgba kMouth{120, 30, 40, 255};
constexpr Rgba kRim{88, 64, 46, 255};
constexpr Rgba kHoleDark{14, 9, 16, 255};

// None has no drawing of its own. Build hides the body for it, which leaves a hole by itself.
enum class Pose
{
    None,
    Plain,
    Open,
    Dizzy,
    Hand,
    Fist,
};

enum class Motion
{
    Still,
    Rise,
    Sink,
    Lift,
    Wobble,
};

enum class Hole
{
    None,
    Small,
    Big,
};

// The builders below give just the name and length in braces and rely on the defaults for the
// rest: a plain body over a fully open big hole, not looping.
struct Animation
{
    std::string name;
    int ticks = 16;
    bool loop = false;
    Pose pose = Pose::Plain;
    // The pose from the given tick on; -1 keeps the first.
    Pose later = Pose::Plain;
    // A tick, not a frame number. The change lasts until the animation ends; there is no way back
    // to the first pose.
    int laterFrom = -1;
    Motion motion = Motion::Still;
    Hole hole = Hole::Big;
    // The hole's size over the animation, from and to (1 is open).
    float holeFrom = 1.0f;
    float holeTo = 1.0f;
    std::vector<std::pair<std::string, int>> events{};
};

// Painted from back to front: the horns come first so that the body covers their roots, and the
// teeth last so that they show against the dark mouth.
void DrawBody(Canvas& canvas, Pose pose)
{
    for (const float side : {-1.0f, 1.0f})
        canvas.FillShadedEllipse(kCentre + side * 13.0f, 14.0f, 3.5f, 6.0f, Shade(kBone, 0.85f));
    canvas.FillShadedEllipse(kCentre, 32.0f, 22.0f, 17.0f, kBody);
    canvas.FillEllipse(kCentre - 8.0f, 24.0f, 6.0f, 3.0f, Shade(kBody, 1.35f));
    const bool dizzy = pose == Pose::Dizzy;
    for (const float x : {kCentre - 8.0f, kCentre + 8.0f})
    {
        canvas.FillEllipse(x, 26.0f, 4.0f, 4.0f, kBone);
        // Dizzy eyes replace the round pupil with a thin flat line.
        if (dizzy)
            canvas.FillEllipse(x, 26.0f, 2.5f, 0.8f, Palette::kInk);
        else
            canvas.FillEllipse(x, 27.0f, 1.8f, 2.2f, Palette::kInk);
    }
    const bool open = pose == Pose::Open;
    canvas.FillEllipse(kCentre, 39.0f, 13.0f, open ? 7.0f : 2.5f, Palette::kInk);
    if (open)
        canvas.FillEllipse(kCentre, 42.0f, 7.0f, 3.0f, kMouth);
    // Placed at the upper part of the mouth, these two teeth show in the closed pose as well as in
    // the open one.
    for (const float x : {kCentre - 6.0f, kCentre + 6.0f})
        canvas.FillRect(static_cast<int>(x) - 1, 36, 3, 3, kBone);
}

void DrawHand(Canvas& canvas, bool fist)
{
    canvas.FillShadedEllipse(kCentre, 40.0f, 14.0f, fist ? 10.0f : 12.0f, kBody);
    for (int finger = 0; finger < 4; ++finger)
    {
        // The four fingers sit at -10.5, -3.5, 3.5 and 10.5 from the centre, so the hand is
        // symmetrical. A fist keeps these places and only shortens and lowers the fingers.
        const float x = kCentre - 10.5f + 7.0f * static_cast<float>(finger);
        canvas.FillShadedEllipse(x, fist ? 33.0f : 26.0f, 3.2f, fist ? 4.0f : 8.0f, Shade(kBody, 1.1f));
        canvas.FillEllipse(x, fist ? 30.0f : 19.0f, 1.8f, 1.4f, kBone);
    }
}

// Centred on y = 48, the same point Build passes to Show, so that a growing hole opens around its
// own middle. With the rim the big hole is 31 pixels to each side, which just fits the 64 pixel
// cell.
void DrawHole(Canvas& canvas, bool big)
{
    const float rx = big ? 28.0f : 20.0f;
    canvas.FillEllipse(kCentre, 48.0f, rx + 3.0f, rx * 0.4f + 3.0f, kRim);
    canvas.FillEllipse(kCentre, 48.0f, rx, rx * 0.4f, kHoleDark);
    canvas.FillEllipse(kCentre, 50.0f, rx * 0.6f, rx * 0.2f, Rgba{4, 2, 6, 255});
}

Canvas PoseDrawing(Pose pose)
{
    Canvas canvas(kCell, kCell);
    if (pose == Pose::Hand || pose == Pose::Fist)
        DrawHand(canvas, pose == Pose::Fist);
    else
        DrawBody(canvas, pose);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas HoleDrawing(bool big)
{
    Canvas canvas(kCell, kCell);
    DrawHole(canvas, big);
    return canvas;
}

struct Cells
{
    Cell plain, open, dizzy, hand, fist, small, big;

    // None falls to the default and returns the plain cell. Build needs some cell for each frame,
    // even for one it then hides.
    const Cell& Of(Pose pose) const
    {
        switch (pose)
        {
        case Pose::Open:
            return open;
        case Pose::Dizzy:
            return dizzy;
        case Pose::Hand:
            return hand;
        case Pose::Fist:
            return fist;
        default:
            return plain;
        }
    }
};

// Overwrites fields of a frame that Show has already filled, so it must run after Show. Fields a
// motion doesn't mention keep their values.
void Move(Motion motion, float t, int tick, Frame& frame)
{
    switch (motion)
    {
    case Motion::Rise:
        // Grows the body from the floor while it moves up 16 pixels. In a 14 tick PopUp, tick 6
        // gives about 46% height and 8.6 pixels still to go; the floor of 0.05 keeps the first
        // frame from being flat.
        frame.yScale = 100.0f * std::max(t, 0.05f);
        frame.y = 16.0f * (1.0f - t);
        break;
    case Motion::Sink:
        frame.yScale = 100.0f * std::max(1.0f - t, 0.05f);
        frame.y = 16.0f * t;
        break;
    case Motion::Lift:
        frame.y = -14.0f * std::sin(3.1415927f * t);
        break;
    case Motion::Wobble:
        // Uses the tick and not t, so the swing has the same speed whatever the animation's
        // length: up to 10 degrees each way, about eight ticks per swing.
        frame.rotation = 10.0f * std::sin(static_cast<float>(tick) * 0.8f);
        break;
    case Motion::Still:
        break;
    }
}

AnimationSpec Build(const Animation& animation, const Cells& cells, const Frame& shadow,
                    const std::vector<std::string>& eventNames)
{
    constexpr int kTicksPerDrawing = 2;
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    // These numbers are positions in actor.layers: 0 shadow, 1 hole, 2 body. Changing one list
    // means changing the other.
    LayerTrack hole{1, {}};
    LayerTrack body{2, {}};
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        // Shortens the last frame when the length is odd, so the delays add up to the animation's
        // ticks.
        const int delay = std::min(kTicksPerDrawing, animation.ticks - tick);
        const float t = static_cast<float>(tick) / static_cast<float>(std::max(animation.ticks - 1, 1));
        Frame rim = Show(animation.hole == Hole::Big ? cells.big : cells.small, kCentre, 48.0f, delay);
        // Straight line between the two sizes. BigHoleClose takes its last sample at tick 12 of
        // 14, where t is 12 / 13, so the hole ends at about 8% of its size.
        const float size = animation.holeFrom + (animation.holeTo - animation.holeFrom) * t;
        rim.xScale = 100.0f * size;
        rim.yScale = 100.0f * size;
        // The threshold drops the hole at sizes near zero, such as the first frame of an opening
        // that starts from 0.
        rim.visible = animation.hole != Hole::None && size > 0.02f;
        hole.frames.push_back(rim);
        // A laterFrom of -1 fails the first test, so the first pose is kept throughout.
        const Pose pose = animation.laterFrom >= 0 && tick >= animation.laterFrom ? animation.later : animation.pose;
        Frame frame = Show(cells.Of(pose), kCentre, 48.0f, delay);
        Move(animation.motion, t, tick, frame);
        frame.visible = pose != Pose::None;
        body.frames.push_back(frame);
    }
    Frame ground = shadow;
    ground.delay = animation.ticks;
    // The boss's shadow belongs to its body, so hands and bare holes go without. The choice rests
    // on the starting pose and holds for the whole animation.
    ground.visible = animation.pose != Pose::None && animation.pose != Pose::Hand && animation.pose != Pose::Fist;
    spec.layers = {LayerTrack{0, {ground}}, hole, body};
    // The hand comes down a little ahead of the hole's centre.
    spec.nulls = {NullTrack{0, {At(0, 10.0f, animation.ticks)}}};
    for (const auto& [event, tick] : animation.events)
    {
        const auto found = std::find(eventNames.begin(), eventNames.end(), event);
        spec.triggers.push_back(Trigger{static_cast<int>(found - eventNames.begin()), tick});
    }
    return spec;
}

Animation Body(const char* name, int ticks, Pose pose, Motion motion = Motion::Still)
{
    Animation animation{name, ticks};
    animation.pose = pose;
    animation.motion = motion;
    return animation;
}

Animation Looping(Animation animation)
{
    animation.loop = true;
    return animation;
}

// Like the other modifiers it takes a copy and returns it changed, so calls can be nested in any
// order around Body.
Animation Later(Animation animation, Pose later, int from)
{
    animation.later = later;
    animation.laterFrom = from;
    return animation;
}

// Without a pose both the body and the shadow are hidden, and just the hole changes size.
Animation HoleOnly(const char* name, int ticks, Hole hole, float from, float to)
{
    Animation animation{name, ticks};
    animation.pose = Pose::None;
    animation.hole = hole;
    animation.holeFrom = from;
    animation.holeTo = to;
    return animation;
}

// Needed for the hands because Body leaves the hole at its default, the big one.
Animation InSmallHole(Animation animation)
{
    animation.hole = Hole::Small;
    return animation;
}

Animation WithEvents(Animation animation, std::vector<std::pair<std::string, int>> events)
{
    animation.events = std::move(events);
    return animation;
}

std::vector<Animation> Animations()
{
    // The three charges open the mouth two ticks before Shoot, and each winds up two ticks longer
    // than the one before. HandSlap moves from tick 6 to 22, closes to a fist at 26 and slams at
    // 30. In the two bomb throws the hand opens on the very tick of Shoot.
    return {Looping(Body("Idle", 16, Pose::Plain)),
            Body("Appear", 20, Pose::Plain, Motion::Rise),
            Body("PopDown", 14, Pose::Plain, Motion::Sink),
            HoleOnly("BigHoleClose", 14, Hole::Big, 1.0f, 0.0f),
            HoleOnly("BigHoleOpen", 14, Hole::Big, 0.0f, 1.0f),
            Body("PopUp", 14, Pose::Plain, Motion::Rise),
            Body("PopUpDizzy", 14, Pose::Dizzy, Motion::Rise),
            WithEvents(Later(Body("Charge", 36, Pose::Plain), Pose::Open, 16), {{"Shoot", 18}}),
            WithEvents(Later(Body("Charge2", 40, Pose::Plain), Pose::Open, 18), {{"Shoot", 20}}),
            WithEvents(Later(Body("Charge3", 44, Pose::Plain), Pose::Open, 20), {{"Shoot", 22}}),
            Body("BombDizzy", 30, Pose::Dizzy, Motion::Wobble),
            Looping(Body("DizzyLoop", 16, Pose::Dizzy, Motion::Wobble)),
            Body("DizzyEnd", 16, Pose::Plain, Motion::Wobble),
            HoleOnly("SmallHoleOpen", 12, Hole::Small, 0.0f, 1.0f),
            HoleOnly("SmallHoleClose", 12, Hole::Small, 1.0f, 0.0f),
            WithEvents(InSmallHole(Later(Body("HandSlap", 44, Pose::Hand, Motion::Lift), Pose::Fist, 26)),
                       {{"Move", 6}, {"Stop", 22}, {"Slam", 30}}),
            WithEvents(InSmallHole(Later(Body("HandBigBomb", 30, Pose::Fist, Motion::Rise), Pose::Hand, 14)), {{"Shoot", 14}}),
            WithEvents(InSmallHole(Later(Body("HandBombs", 34, Pose::Fist, Motion::Rise), Pose::Hand, 16)), {{"Shoot", 16}})};
}

} // namespace

void AddHoleDwellerSprites(ContentSet& content, const Shadows& shadows)
{
    const std::string stem = "holedweller";
    // The pose cell is already 64 pixels square, so it goes in as the portrait without cropping.
    AddBossVersusPictures(content, stem, "Hole Dweller", PoseDrawing(Pose::Open), kNameInk);
    const std::string base = "gfx/bosses/" + stem;
    // Room for the seven cells added below; the width must grow with any further drawing.
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 7, kCell);
    Cells cells;
    cells.plain = sheet.Add(PoseDrawing(Pose::Plain));
    cells.open = sheet.Add(PoseDrawing(Pose::Open));
    cells.dizzy = sheet.Add(PoseDrawing(Pose::Dizzy));
    cells.hand = sheet.Add(PoseDrawing(Pose::Hand));
    cells.fist = sheet.Add(PoseDrawing(Pose::Fist));
    cells.small = sheet.Add(HoleDrawing(false));
    cells.big = sheet.Add(HoleDrawing(true));
    const Cell& shadow = shadows.large;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = base + ".anm2";
    // The shadow's sheet comes first here, so in the layer list below 0 means the shadow sheet and
    // 1 the boss's own.
    actor.sheets = {shadows.sheet, &sheet};
    actor.layers = {{"shadow", 0}, {"hole", 1}, {"body", 1}};
    actor.nulls = {"Slam"};
    const std::vector<Animation> animations = Animations();
    // Names get their index in order of first use: Shoot 0, Move 1, Stop 2, Slam 3. This has to
    // finish before Build looks them up.
    for (const Animation& animation : animations)
        for (const auto& event : animation.events)
            if (std::find(actor.events.begin(), actor.events.end(), event.first) == actor.events.end())
                actor.events.push_back(event.first);
    // Must match the name of an entry in Animations.
    actor.defaultAnimation = "Appear";
    for (const Animation& animation : animations)
        actor.animations.push_back(Build(animation, cells, shadowFrame, actor.events));
    content.AddActor(std::move(actor));
}
