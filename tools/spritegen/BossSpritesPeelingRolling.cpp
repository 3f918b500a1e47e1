/*
 * Draws the sprite sheets, animations and versus pictures of three bosses and one guard.
 * AddPeelingRollingBossSprites hands AddActor a file stem, a drawing function, a list of event
 * names and a table of motions. AddActor draws the four poses side by side into one sheet, then
 * Build turns each motion's holds into a body track and a shadow track of equal length. The motion
 * tables hold nothing but poses, ticks, lift, scale and events, so timing is changed there and
 * shapes are changed in the drawing functions.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The peeling boss (a raw red body inside a pale translucent skin, with small eyeball guards),
// the swarm-splitting boss (a bloated fly-ridden body whose head tears loose) and the rolling
// boss (a squat green lump that curls into a ball). Each pose is one drawing; the animations
// hold poses, scale and lift them and fire their events on set frames.
namespace {

constexpr int kCell = 96;
constexpr float kCentre = 48.0f;
// Build stamps these numbers on its tracks. They have to agree with the order of both the layer
// names and the sheets in AddActor: shadow first, body second.
constexpr int kLayerShadow = 0;
constexpr int kLayerBody = 1;
constexpr Rgba kBone{236, 226, 200, 255};
constexpr Rgba kBlood{150, 20, 24, 255};
constexpr Rgba kNameInk{250, 236, 200, 255};

// What a pose shows.
enum class Pose
{
    // Each drawing function decides what a pose means for its creature: Curled is the skinless
    // body, the loose head or the ball. Two poses may look alike; GuardPose draws Calm, Curled and
    // Small the same.
    Calm,
    Open,
    Curled,
    Small,
};

// One stretch of an animation during which a single drawing is held. The tables leave out trailing
// values, so {Pose::Curled, 8} means eight ticks on the ground at full size.
struct Hold
{
    Pose pose = Pose::Calm;
    int ticks = 4;
    // Pixels above the ground, written as a positive number; Build negates it because up is
    // negative y.
    float lift = 0.0f;
    float scale = 1.0f;
};

struct Motion
{
    std::string name;
    bool loop = false;
    std::vector<Hold> holds;
    // Event name and the tick it fires on, counted from the start of the motion and not from the
    // start of a hold.
    std::vector<std::pair<std::string, int>> events;
};

using DrawPose = Canvas (*)(Pose pose);

void Eyes(Canvas& canvas, float cx, float cy, float spread, float r, Rgba white)
{
    // The spread runs from the middle to each eye, so 9 sets the eyes 18 pixels apart. The pupil
    // is painted after the white and slightly lower, which makes the creature look down.
    for (const float x : {cx - spread, cx + spread})
    {
        canvas.FillEllipse(x, cy, r, r * 1.1f, white);
        canvas.FillEllipse(x, cy + r * 0.2f, r * 0.5f, r * 0.55f, Palette::kInk);
    }
}

void Mouth(Canvas& canvas, float cx, float cy, float w, bool open)
{
    // The sizes are radii: a w of 9 gives a vertical radius of 1.8 when shut and 7.2 when open.
    // The red part ends 0.55 w below the middle, inside the open mouth's 0.8 w.
    canvas.FillEllipse(cx, cy, w, open ? w * 0.8f : w * 0.2f, Palette::kInk);
    if (open)
        canvas.FillEllipse(cx, cy + w * 0.3f, w * 0.55f, w * 0.25f, kBlood);
}

// The peeling boss: Calm and Open wear the pale skin, Curled and Small are the raw body
// (Small with its mouth open).
Canvas PeelingPose(Pose pose)
{
    Canvas canvas(kCell, kCell);
    const bool skin = pose == Pose::Calm || pose == Pose::Open;
    const Rgba raw{190, 60, 60, 255};
    canvas.FillShadedEllipse(kCentre, kCentre + 6, 26, 24, raw);
    for (int vein = 0; vein < 5; ++vein)
    {
        // The angles run 0.6, 1.7, 2.8, 3.9 and 5.0 radians, leaving one wider gap so the veins
        // look irregular. They stop two pixels short of the body's radii of 26 and 24.
        const float a = 0.6f + 1.1f * static_cast<float>(vein);
        canvas.DrawLine({kCentre, kCentre + 6}, {kCentre + std::cos(a) * 24.0f, kCentre + 6 + std::sin(a) * 22.0f},
                        Shade(raw, 0.6f));
    }
    Eyes(canvas, kCentre, kCentre - 2, 9, 5, kBone);
    Mouth(canvas, kCentre, kCentre + 16, 9, pose == Pose::Open || pose == Pose::Small);
    if (skin)
    {
        // The skin goes over the finished body and face. At alpha 110 of 255 it tints them and
        // still lets them show through; painted earlier, it would be covered by the body.
        canvas.FillEllipse(kCentre, kCentre + 4, 36, 34, Rgba{200, 220, 235, 110});
        canvas.FillEllipse(kCentre - 12, kCentre - 14, 8, 5, Rgba{255, 255, 255, 150});
    }
    // The outline follows all the shapes, so it is made from the complete figure, skin included.
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The guard: a floating eyeball with a red iris; Open looks wide.
Canvas GuardPose(Pose pose)
{
    Canvas canvas(kCell, kCell);
    canvas.FillShadedEllipse(kCentre, kCentre, 12, 12, kBone);
    canvas.FillEllipse(kCentre, kCentre + 2, pose == Pose::Open ? 7.0f : 5.0f, pose == Pose::Open ? 7.0f : 5.0f,
                       Rgba{170, 30, 30, 255});
    canvas.FillEllipse(kCentre, kCentre + 2, 2.5f, 2.5f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The swarm boss: Calm and Open are the whole creature (a bloated body with a head on top and
// flies about it), Curled the loose head, Small the body left behind.
Canvas SwarmPose(Pose pose)
{
    Canvas canvas(kCell, kCell);
    const Rgba flesh{120, 110, 90, 255};
    const bool whole = pose == Pose::Calm || pose == Pose::Open;
    if (whole || pose == Pose::Small)
    {
        canvas.FillShadedEllipse(kCentre, kCentre + 14, 30, 22, flesh);
        // The holes sit at x 30, 42, 54 and 66, evenly spaced about the centre at 48.
        for (int hole = 0; hole < 4; ++hole)
            canvas.FillEllipse(kCentre - 18 + 12 * hole, kCentre + 18, 3, 2.5f, Palette::kInk);
    }
    if (whole || pose == Pose::Curled)
    {
        // On the whole creature the head sits at y 38, overlapping the body painted before it.
        // Alone it moves to the middle of the cell.
        const float cy = whole ? kCentre - 10 : kCentre;
        canvas.FillShadedEllipse(kCentre, cy, 18, 16, Shade(flesh, 1.15f));
        Eyes(canvas, kCentre, cy - 4, 7, 4, Rgba{230, 210, 120, 255});
        // Open and Curled both get the open mouth, so the loose head shows it in all its
        // animations.
        Mouth(canvas, kCentre, cy + 8, 7, pose != Pose::Calm);
    }
    // The flies are outside both conditions, so the loose head and the body left behind keep them
    // too. The widest one is centred at x 88 with radius 3, which still fits the 96 pixel cell.
    for (int fly = 0; fly < 5; ++fly)
    {
        const float a = 1.3f * static_cast<float>(fly);
        canvas.FillEllipse(kCentre + std::cos(a) * 40.0f, kCentre + std::sin(a) * 30.0f, 3, 3, Palette::kInk);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The rolling boss: a squat green lump with a wide mouth; Curled is the ball it rolls as.
Canvas RollingPose(Pose pose)
{
    Canvas canvas(kCell, kCell);
    const Rgba green{80, 140, 60, 255};
    // The ball has no face or feet, so it is outlined and returned here. Small has no case of its
    // own and comes out the same as Calm.
    if (pose == Pose::Curled)
    {
        canvas.FillShadedEllipse(kCentre, kCentre + 8, 24, 24, green);
        // The bands stand at x 38, 48 and 58. Their vertical radius of 20 keeps them inside the
        // ball, which is about 21.8 high at the outer two.
        for (int band = -1; band <= 1; ++band)
            canvas.FillEllipse(kCentre + band * 10.0f, kCentre + 8, 2, 20, Shade(green, 0.7f));
        canvas.Outline(Palette::kInk);
        return canvas;
    }
    canvas.FillShadedEllipse(kCentre, kCentre + 10, 34, 22, green);
    for (const float x : {kCentre - 28.0f, kCentre + 28.0f})
        canvas.FillShadedEllipse(x, kCentre + 26, 9, 6, Shade(green, 0.8f));
    Eyes(canvas, kCentre, kCentre, 14, 5, Rgba{240, 230, 120, 255});
    Mouth(canvas, kCentre, kCentre + 16, 14, pose == Pose::Open);
    canvas.Outline(Palette::kInk);
    return canvas;
}

struct Cells
{
    Cell calm, open, curled, small;
    // Returns a reference into this object, which therefore has to outlive its use. Calm is the
    // fallback.
    const Cell& Of(Pose pose) const
    {
        switch (pose)
        {
        case Pose::Open: return open;
        case Pose::Curled: return curled;
        case Pose::Small: return small;
        default: return calm;
        }
    }
};

// Walks the holds once, adding a body frame and a shadow frame of the same length for each, so the
// two tracks cannot drift apart. The root and the overlay null get one key lasting the sum of the
// holds.
AnimationSpec Build(const Motion& motion, const Cells& cells, const Cell& shadow, const std::vector<std::string>& events)
{
    int total = 0;
    for (const Hold& hold : motion.holds)
        total += hold.ticks;
    AnimationSpec spec{motion.name, motion.loop, {At(0, 0, total)}};
    LayerTrack body{kLayerBody, {}};
    LayerTrack ground{kLayerShadow, {}};
    for (const Hold& hold : motion.holds)
    {
        // All poses share the same reference point, 16 pixels below the cell's middle, so changing
        // the pose does not need a correction of the position.
        Frame frame = Show(cells.Of(hold.pose), kCentre, kCentre + 16, hold.ticks);
        frame.y = -hold.lift;
        frame.xScale = frame.yScale = 100.0f * hold.scale;
        body.frames.push_back(frame);
        Frame under = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, hold.ticks);
        // The shadow follows the body's scale and shrinks with height: a lift of 80 at full scale
        // halves it to 50, and a lift of 30 at scale 0.6 gives about 43.6. It gets no y offset, so
        // it stays on the ground.
        under.xScale = under.yScale = 100.0f * hold.scale / (1.0f + hold.lift / 80.0f);
        ground.frames.push_back(under);
    }
    spec.layers = {ground, body};
    // Null 0 is the "overlay" named in AddActor. It stays 40 pixels up throughout and does not
    // follow the lift.
    spec.nulls = {NullTrack{0, {At(0, -40.0f, total)}}};
    for (const auto& [event, frame] : motion.events)
    {
        // The trigger stores the index of the name in the actor's list. "Shoot" is therefore 0 for
        // the peeling boss but 2 for the rolling boss, and a name absent from the list adds no
        // trigger.
        for (size_t id = 0; id < events.size(); ++id)
        {
            if (events[id] == event)
                spec.triggers.push_back({static_cast<int>(id), frame});
        }
    }
    return spec;
}

struct Look
{
    std::string stem;
    DrawPose draw = nullptr;
    std::vector<std::string> events;
    std::vector<Motion> motions;
};

void AddActor(ContentSet& content, const Shadows& shadows, const Look& look)
{
    const std::string base = "gfx/bosses/" + look.stem;
    // The sheet is exactly four cells wide. The actor keeps a pointer to it, so the sheet must
    // stay where it is after this function returns.
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 4, kCell);
    Cells cells;
    cells.calm = sheet.Add(look.draw(Pose::Calm));
    cells.open = sheet.Add(look.draw(Pose::Open));
    cells.curled = sheet.Add(look.draw(Pose::Curled));
    cells.small = sheet.Add(look.draw(Pose::Small));
    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {shadows.sheet, &sheet};
    actor.layers = {{"shadow", 0}, {"body", 1}};
    actor.nulls = {"overlay"};
    actor.events = look.events;
    // The first motion in each table becomes the default, so the table must not be empty and its
    // order matters.
    actor.defaultAnimation = look.motions.front().name;
    for (const Motion& motion : look.motions)
        actor.animations.push_back(Build(motion, cells, shadows.large, look.events));
    content.AddActor(std::move(actor));
}

// The pose in the 64 x 64 frame of a portrait, its middle kept.
void AddPortrait(ContentSet& content, const std::string& stem, const std::string& name, const Canvas& pose)
{
    Canvas drawing(64, 64);
    // Moving the drawing 16 left and 12 up keeps columns 16 to 79 and rows 12 to 75. The cell's
    // centre lands at (32, 36), a little below the middle of the portrait.
    pose.CopyInto(drawing, -16, -12);
    AddBossVersusPictures(content, stem, name, drawing, kNameInk);
}

// A looping pair of poses, gently breathing.
Motion Breathe(const char* name, Pose a, Pose b)
{
    // Sixteen ticks in all, the second half 3 percent larger. Passing the same pose twice leaves
    // the change of size as the only movement.
    return {name, true, {{a, 8, 0.0f, 1.0f}, {b, 8, 0.0f, 1.03f}}, {}};
}

Motion Once(const char* name, std::vector<Hold> holds, std::vector<std::pair<std::string, int>> events = {})
{
    return {name, false, std::move(holds), std::move(events)};
}

Motion AppearOf(Pose pose)
{
    // Drops in over 18 ticks, from 30 pixels up at 0.6 scale to the ground at full size.
    return Once("Appear", {{pose, 6, 30.0f, 0.6f}, {pose, 6, 10.0f, 0.9f}, {pose, 6}});
}

std::vector<Motion> PeelingMotions()
{
    // In "Peel" the skin vanishes at tick 8, when Open gives way to Curled. In "SpitNoSkin" the
    // events bracket the open mouth: "Shoot" at 8 and "Stop" at 8 + 26 = 34. Changing a hold's
    // ticks means moving the events after it as well.
    return {Breathe("IdleSkin", Pose::Calm, Pose::Calm),
            Once("AngrySkin", {{Pose::Open, 10}, {Pose::Calm, 10, 0.0f, 1.05f}, {Pose::Open, 10}, {Pose::Open, 10, 0.0f, 1.1f}}),
            Once("Peel", {{Pose::Open, 8, 0.0f, 1.1f}, {Pose::Curled, 8, 0.0f, 1.05f}, {Pose::Curled, 8}}),
            Breathe("IdleNoSkin", Pose::Curled, Pose::Curled),
            Once("AngryNoSkin", {{Pose::Small, 10}, {Pose::Curled, 10}}),
            Once("SpitNoSkin", {{Pose::Curled, 8}, {Pose::Small, 26}, {Pose::Curled, 6}}, {{"Shoot", 8}, {"Stop", 34}}),
            Once("LaserNoSkin", {{Pose::Curled, 12, 0.0f, 1.05f}, {Pose::Small, 18}, {Pose::Curled, 6}}, {{"Shoot", 12}}),
            AppearOf(Pose::Calm)};
}

std::vector<Motion> GuardMotions()
{
    return {Breathe("Float", Pose::Calm, Pose::Calm), Breathe("FloatChase", Pose::Calm, Pose::Open),
            Once("Chase", {{Pose::Open, 8, 0.0f, 1.15f}, {Pose::Calm, 8}}), AppearOf(Pose::Calm)};
}

std::vector<Motion> SwarmMotions()
{
    // "Death" swaps the whole creature for the lifted head at tick 10 and ends on the head at
    // rest, the drawing "HeadIdle" starts from. The body left behind has its own animations,
    // "Body" and "BodyAttack".
    return {Breathe("Idle", Pose::Calm, Pose::Calm),
            Once("Charge", {{Pose::Calm, 10, 0.0f, 1.05f}, {Pose::Open, 10, 0.0f, 1.12f}}),
            Once("Swarm", {{Pose::Open, 16, 0.0f, 1.1f}, {Pose::Calm, 8}}),
            Once("Swarm2Start", {{Pose::Open, 10}}),
            Breathe("Swarm2Loop", Pose::Open, Pose::Open),
            Once("Swarm2End", {{Pose::Calm, 10}}),
            Once("Death", {{Pose::Open, 10, 0.0f, 1.1f}, {Pose::Curled, 10, 10.0f}, {Pose::Curled, 10}}),
            Breathe("HeadIdle", Pose::Curled, Pose::Curled),
            Once("HeadCharge", {{Pose::Curled, 10, 0.0f, 1.05f}, {Pose::Curled, 10, 0.0f, 1.12f}}),
            Once("HeadShoot", {{Pose::Curled, 16, 0.0f, 1.1f}, {Pose::Curled, 8}}),
            Once("HeadShoot2Start", {{Pose::Curled, 10}}, {{"Shoot", 8}}),
            Breathe("HeadShoot2Loop", Pose::Curled, Pose::Curled),
            Once("HeadShoot2End", {{Pose::Curled, 10}}),
            Breathe("HeadDashDown", Pose::Curled, Pose::Curled),
            Breathe("HeadDashUp", Pose::Curled, Pose::Curled),
            Breathe("HeadDashSide", Pose::Curled, Pose::Curled),
            Once("Charge2", {{Pose::Open, 16}}),
            Once("Blast", {{Pose::Open, 30}}, {{"Shoot", 2}}),
            Breathe("Body", Pose::Small, Pose::Small),
            Once("BodyAttack", {{Pose::Small, 10, 0.0f, 1.1f}, {Pose::Small, 14}}, {{"Shoot", 10}}),
            AppearOf(Pose::Calm)};
}

std::vector<Motion> RollingMotions()
{
    // "JumpLoop" is written out because Breathe has no lift; it hovers between 80 and 84 pixels.
    // "Jump" fires at tick 8, as the crouch ends, and "StopShooting" at 8 + 40 = 48, as the mouth
    // shuts.
    std::vector<Motion> motions = {
        Breathe("Idle", Pose::Calm, Pose::Calm),
        Once("Jumping", {{Pose::Calm, 8, 0.0f, 0.9f}, {Pose::Open, 8, 30.0f}, {Pose::Open, 6, 70.0f}}, {{"Jump", 8}}),
        {"JumpLoop", true, {{Pose::Open, 8, 80.0f}, {Pose::Open, 8, 84.0f}}, {}},
        Once("Landing", {{Pose::Open, 6, 40.0f}, {Pose::Calm, 6, 0.0f, 1.15f}, {Pose::Calm, 14}}, {{"Landed", 12}}),
        Once("RollStart", {{Pose::Calm, 6, 0.0f, 0.9f}, {Pose::Curled, 8}}),
        Breathe("RollLoop", Pose::Curled, Pose::Curled),
        Once("Taunt", {{Pose::Open, 10, 0.0f, 1.1f}, {Pose::Calm, 10}}),
        Once("Puking", {{Pose::Calm, 8}, {Pose::Open, 40, 0.0f, 1.05f}, {Pose::Calm, 8}}, {{"Shoot", 8}, {"StopShooting", 48}}),
        Once("Attack1", {{Pose::Calm, 10}, {Pose::Open, 14, 0.0f, 1.1f}}, {{"Shoot", 12}}),
        AppearOf(Pose::Calm)};
    for (const char* side : {"Side", "Up", "Down"})
    {
        const std::string s(side);
        // Once copies the text into the motion's std::string before the temporary name is
        // destroyed, so c_str() is valid here. The three sides differ in name only and share their
        // drawings.
        motions.push_back(Once(("LaserStart" + s).c_str(), {{Pose::Open, 10}}));
        motions.push_back({"LaserLoop" + s, true, {{Pose::Open, 8}, {Pose::Open, 8, 0.0f, 1.04f}}, {}});
        motions.push_back(Once(("LaserEnd" + s).c_str(), {{Pose::Calm, 10}}));
    }
    return motions;
}

} // namespace

void AddPeelingRollingBossSprites(ContentSet& content, const Shadows& shadows)
{
    // The event lists fix the trigger numbers, so reordering one renumbers its events. The guard
    // is the one actor here that gets no portrait.
    AddActor(content, shadows, {"peelingboss", &PeelingPose, {"Shoot", "Stop"}, PeelingMotions()});
    AddActor(content, shadows, {"peelingguard", &GuardPose, {}, GuardMotions()});
    AddPortrait(content, "peelingboss", "Skinned Warden", PeelingPose(Pose::Open));
    AddActor(content, shadows, {"swarmsplitter", &SwarmPose, {"Shoot"}, SwarmMotions()});
    AddPortrait(content, "swarmsplitter", "Swarm Mother", SwarmPose(Pose::Open));
    AddActor(content, shadows, {"rollingboss", &RollingPose, {"Jump", "Landed", "Shoot", "StopShooting"}, RollingMotions()});
    AddPortrait(content, "rollingboss", "Rolling Lump", RollingPose(Pose::Open));
}
