/*
 * Builds charging bosses from lists of Animations. AddBoss draws four versions of the body,
 * gathers the event names and passes each Animation to Build, which picks a drawing for every
 * second tick and asks Move for its offset, scale and visibility. Events are stored as positions
 * in the actor's name list, so that list has to be complete before the first Build. The lists at
 * the end are put together with Loop, Once and Crying, and several are shared by two bosses that
 * differ in name and colour.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The charging bosses, drawn from one kit: a heavy horned body seen from above, with eyes and a
// mouth that opens on the attack frames. An animation can sink the body into the ground (a
// burrow), lift it (a leap or a flight), stretch it forward (a charge) or streak the face with
// tears; named events mark the frames the routines act on.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
// The ids are positions in the actor.layers list in AddBoss and have to follow its order.
constexpr int kLayerBody = 0;
constexpr int kLayerShadow = 1;
constexpr int kTicksPerDrawing = 2;
constexpr Rgba kTear{120, 180, 250, 255};
constexpr Rgba kHorn{235, 225, 200, 255};
constexpr Rgba kNameInk{250, 236, 200, 255};

// Move turns each value into numbers. A value without a case there would behave like Still, since
// Move sets the resting values first.
enum class Motion
{
    Still,
    Sink,
    Rise,
    Lift,
    Stretch,
};

// The lists below fill this by position up to motion, so a field inserted before that would shift
// their values.
struct Animation
{
    std::string name;
    int ticks = 16;
    bool loop = true;
    // The tick from which the mouth shows open; -1 never.
    int openFrom = -1;
    Motion motion = Motion::Still;
    std::vector<std::pair<std::string, int>> events{};
    bool crying = false;
};

struct Look
{
    std::string stem;
    std::string name;
    Rgba body;
    float radius = 24.0f;
    bool horns = true;
    std::vector<Animation> animations;
    // Parts and minions show on no versus screen.
    bool versus = true;
};

Canvas BodyDrawing(const Look& look, bool open, bool crying)
{
    Canvas canvas(kCell, kCell);
    // The limit keeps the horns in the cell: at 27 the tips reach 32 + 1.05 * 27 = 60.35 across
    // and 36 - 1.15 * 27 = 4.95 up.
    const float r = std::min(look.radius, 27.0f);
    const float cy = kCentre + 4.0f;
    // The horns come before the body so that it covers their bases.
    if (look.horns)
    {
        for (const float side : {-1.0f, 1.0f})
            canvas.FillPolygon({{kCentre + side * r * 0.45f, cy - r * 0.55f},
                                {kCentre + side * r * 1.05f, cy - r * 1.15f},
                                {kCentre + side * r * 0.8f, cy - r * 0.35f}},
                               kHorn, true);
    }
    canvas.FillShadedEllipse(kCentre, cy, r, r * 0.85f, look.body);
    canvas.FillShadedEllipse(kCentre, cy + r * 0.45f, r * 0.55f, r * 0.3f, Shade(look.body, 0.8f));
    const float spread = r * 0.36f;
    for (const float x : {kCentre - spread, kCentre + spread})
    {
        canvas.FillEllipse(x, cy - r * 0.2f, r * 0.17f, r * 0.15f, kHorn);
        canvas.FillEllipse(x, cy - r * 0.18f, r * 0.07f, r * 0.08f, Palette::kInk);
        // The casts drop fractions: for r = 25 a tear starts at y 34 and is 12 pixels tall. The
        // mouth is drawn later and covers the tears where they meet.
        if (crying)
            canvas.FillRect(static_cast<int>(x) - 1, static_cast<int>(cy - r * 0.05f), 3, static_cast<int>(r * 0.5f), kTear);
    }
    canvas.FillEllipse(kCentre, cy + r * 0.3f, r * 0.36f, open ? r * 0.28f : r * 0.07f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

struct Cells
{
    Cell body, open, crying, cryingOpen;
};

// The body's offset and scale at a point t (0..1) of an animation.
void Move(Motion motion, float t, float& y, float& xScale, float& yScale, bool& visible)
{
    // Every output is reset first, so a case sets just what differs and the values passed in do
    // not count.
    y = 0.0f;
    xScale = yScale = 1.0f;
    visible = true;
    switch (motion)
    {
    case Motion::Sink:
        // The factor 1.6 ends the sinking at t = 0.625, and the body is hidden from 0.62, just
        // before its height reaches zero. In a 32-tick animation it is last seen on the drawing at
        // tick 18 (t about 0.58) and is gone from tick 20 (about 0.65).
        y = 16.0f * std::min(t * 1.6f, 1.0f);
        yScale = std::max(1.0f - t * 1.6f, 0.0f);
        visible = t < 0.62f;
        break;
    case Motion::Rise:
        // Starts where Sink ends, 16 pixels down with no height, but takes the whole animation: at
        // t = 0.5 the body is 8 pixels down and half as tall.
        y = 16.0f * (1.0f - t);
        yScale = t;
        break;
    case Motion::Lift:
        // Half a sine wave: 40 pixels up at the middle and back on the ground at t = 1.
        y = -40.0f * std::sin(3.1415927f * t);
        break;
    case Motion::Stretch:
        xScale = 1.15f;
        yScale = 0.9f;
        break;
    case Motion::Still:
        break;
    }
}

// Needs eventNames to hold every event of the animation. A missing name would give an index one
// past the last entry; AddBoss prevents this by collecting the names from the same list first.
AnimationSpec Build(const Animation& animation, const Cells& cells, const Frame& shadow,
                    const std::vector<std::string>& eventNames)
{
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    LayerTrack body{kLayerBody, {}};
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        const bool open = animation.openFrom >= 0 && tick >= animation.openFrom;
        const Cell& cell = animation.crying ? (open ? cells.cryingOpen : cells.crying) : (open ? cells.open : cells.body);
        float y = 0.0f, xScale = 1.0f, yScale = 1.0f;
        bool visible = true;
        // Dividing by ticks - 1 lets t approach 1 at the last tick, and the lower limit of 1
        // avoids dividing by zero.
        Move(animation.motion, static_cast<float>(tick) / static_cast<float>(std::max(animation.ticks - 1, 1)), y, xScale,
             yScale, visible);
        // Divides by ticks, unlike the motion above, so that a loop closes evenly: in 16 ticks the
        // drawing at 14 is followed by the one at 0, which has the same phase as 16.
        const float pulse = 1.0f + 0.04f * std::sin(6.2831853f * tick / std::max(animation.ticks, 1));
        Frame frame = Show(cell, kCentre, kCentre + 8, std::min(kTicksPerDrawing, animation.ticks - tick));
        frame.y = y;
        frame.xScale = xScale * pulse * 100.0f;
        frame.yScale = yScale * (2.0f - pulse) * 100.0f;
        frame.visible = visible;
        body.frames.push_back(frame);
    }
    Frame ground = shadow;
    ground.delay = animation.ticks;
    // One frame covers the whole animation, so a sinking body has no shadow from the first tick
    // on, even while it can still be seen.
    ground.visible = animation.motion != Motion::Sink;
    spec.layers = {LayerTrack{kLayerShadow, {ground}}, body};
    // The overlay null stays at -30 whatever the radius or motion, so it does not follow a lifted
    // or sinking body.
    spec.nulls = {NullTrack{0, {At(0, -30.0f, animation.ticks)}}};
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
        AddBossVersusPictures(content, look.stem, look.name, BodyDrawing(look, true, false), kNameInk);
    }
    const std::string base = "gfx/bosses/" + look.stem;
    // Mouth shut or open, without and with tears. All four are drawn for each Look, even if none
    // of its animations cry.
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 4, kCell);
    Cells cells;
    cells.body = sheet.Add(BodyDrawing(look, false, false));
    cells.open = sheet.Add(BodyDrawing(look, true, false));
    cells.crying = sheet.Add(BodyDrawing(look, false, true));
    cells.cryingOpen = sheet.Add(BodyDrawing(look, true, true));
    const Cell& shadow = shadows.large;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"body", 0}, {"shadow", 1}};
    actor.nulls = {"overlay"};
    // Keeps each name once, in the order first met. For the leaping beasts Shoot becomes 0 and
    // Shoot2 becomes 1, and the leap refers to the same two numbers although it fires them in the
    // other order.
    for (const Animation& animation : look.animations)
        for (const auto& event : animation.events)
            if (std::find(actor.events.begin(), actor.events.end(), event.first) == actor.events.end())
                actor.events.push_back(event.first);
    // front() needs a list with at least one animation; its first entry becomes the default.
    actor.defaultAnimation = look.animations.front().name;
    for (const Animation& animation : look.animations)
        actor.animations.push_back(Build(animation, cells, shadowFrame, actor.events));
    // Added to every boss without looking for one of the same name, so the lists below leave
    // Appear out.
    Animation appear{"Appear", 12, false};
    appear.motion = Motion::Rise;
    actor.animations.push_back(Build(appear, cells, shadowFrame, actor.events));
    content.AddActor(std::move(actor));
}

Animation Loop(const char* name, int ticks = 16)
{
    return Animation{name, ticks, true};
}

Animation Once(const char* name, int ticks, int openFrom, Motion motion = Motion::Still)
{
    Animation animation{name, ticks, false, openFrom};
    animation.motion = motion;
    return animation;
}

Animation Crying(Animation animation)
{
    // Changes its own copy, so it can wrap the result of Loop or Once and leaves a variable passed
    // in as it was.
    animation.crying = true;
    return animation;
}

} // namespace

void AddChargingBossSprites(ContentSet& content, const Shadows& shadows)
{
    // Cry has its mouth open from tick 0 and so shows just the open drawing with tears, while the
    // two crying walks keep the mouth shut.
    const std::vector<Animation> dasher = {
        Loop("Walk"),
        Crying(Loop("WalkHori")),
        Crying(Loop("WalkVert")),
        Crying(Once("Cry", 41, 0)),
        Once("Attack1", 38, 4),
        Once("Attack2", 32, 0, Motion::Sink),
        Once("DashStart", 14, 6, Motion::Stretch),
        Animation{"Dash", 8, true, 0, Motion::Stretch},
    };
    AddBoss(content, shadows, {"lanedasher", "Lane Dasher", {150, 60, 50, 255}, 25, true, dasher});
    AddBoss(content, shadows, {"sharinglanedasher", "Sharing Lane Dasher", {120, 70, 130, 255}, 25, true, dasher});

    AddBoss(content, shadows,
            {"lobbingpartner", "Lobbing Partner", {90, 120, 70, 255}, 22, false, {Loop("Walk"), Once("Attack", 31, 6)}});
    AddBoss(content, shadows,
            {"chargingpartner", "Charging Partner", {170, 110, 50, 255}, 23, true,
             {Loop("Walk"), Once("Attack", 31, 10), Once("Charge", 12, 4, Motion::Stretch),
              Animation{"Charge Shake", 6, true, 0, Motion::Stretch}}});
    Animation ring = Once("Attack1", 30, 10);
    // Event ticks count from the start of the animation: this one comes 4 ticks after the mouth
    // opens at 10.
    ring.events = {{"Shoot", 14}};
    Animation beam = Once("Attack2", 24, 8);
    beam.events = {{"Shoot", 10}};
    Animation charge = Once("Charge", 16, 6, Motion::Stretch);
    charge.events = {{"Charge", 8}};
    AddBoss(content, shadows,
            {"darkeningcharger", "Darkening Charger", {60, 50, 80, 255}, 24, true,
             {Loop("Walk"), ring, beam, charge, Animation{"Charge Shake", 6, true, 0, Motion::Stretch},
              Once("Darkness", 40, 6)}});

    std::vector<Animation> flyer = {Loop("Walk")};
    // The four sides share drawings and timing and differ in name alone.
    for (const char* side : {"Attack2Left", "Attack2Up", "Attack2Right", "Attack2Down"})
    {
        Animation beam = Once(side, 24, 8);
        beam.events = {{"Shoot", 10}};
        flyer.push_back(beam);
    }
    Animation spiders = Once("Attack1", 30, 12);
    spiders.events = {{"Skin Pull", 6}, {"Shoot", 16}};
    Animation up = Once("FlyUp", 24, -1, Motion::Lift);
    up.events = {{"Fly", 10}};
    Animation down = Once("FlyDown", 20, -1, Motion::Rise);
    down.events = {{"Land", 16}};
    Animation scream = Once("Scream", 36, 8);
    scream.events = {{"Scream", 10}};
    // The order in this list also sets the event numbers: Shoot 0, Skin Pull 1, Fly 2, Land 3 and
    // Scream 4.
    flyer.insert(flyer.end(), {spiders, up, down, scream});
    Animation spread = Once("Attack1", 36, 8);
    spread.events = {{"Shoot", 10}, {"Shoot2", 22}};
    // The lift peaks around tick 17.5, so Shoot2 at 6 comes on the way up, about 20 pixels high,
    // and Shoot at 20 just past the top, at about 39.
    Animation leap = Once("Attack2", 36, 14, Motion::Lift);
    leap.events = {{"Shoot2", 6}, {"Shoot", 20}};
    // Copied after the events are set, so they stay at ticks 6 and 20 while the flight is
    // stretched to 60. The peak moves to about tick 29.5, which puts both events on the way up.
    Animation sweep = leap;
    sweep.name = "Attack2Alt";
    sweep.ticks = 60;
    const std::vector<Animation> leaper = {Loop("Walk"), spread, Once("ChargeStart", 12, 4, Motion::Stretch),
                                           Animation{"Charge", 8, true, 0, Motion::Stretch}, leap, sweep,
                                           Once("Split", 30, 0, Motion::Stretch)};
    AddBoss(content, shadows, {"leapinglaser", "Leaping Laser Beast", {110, 90, 70, 255}, 25, true, leaper});
    AddBoss(content, shadows, {"castinglaser", "Casting Laser Beast", {80, 100, 140, 255}, 25, true, leaper});
    AddBoss(content, shadows,
            {"slowingsummoner", "Slowing Summoner", {70, 90, 110, 255}, 26, true,
             {Loop("Walk"), Once("Attack01", 49, 16), Once("Attack04", 49, 14), Once("Attack02", 53, 18),
              Once("DashStart", 24, 8, Motion::Stretch)}});
    AddBoss(content, shadows, {"slowingminion", "Thrown Minion", {90, 110, 130, 255}, 12, false, {Loop("Throw", 8)}, false});
    // Dash is the one animation listed, so it is also the default.
    AddBoss(content, shadows,
            {"slowingdasher", "Dashing Part", {60, 80, 100, 255}, 20, true,
             {Animation{"Dash", 8, true, 0, Motion::Stretch}}, false});
    AddBoss(content, shadows,
            {"slowingbody", "Remaining Body", {80, 90, 100, 255}, 24, false, {Loop("Walk"), Once("Attack", 42, 12)},
             false});
    // 1Idle comes first and so becomes the default. 3FBAttack3 sinks and hides the body from tick
    // 16 of its 24, and 3Appear raises it again from the same depth of 16 pixels.
    const std::vector<Animation> phased = {
        Loop("1Idle", 24), Loop("2Idle", 24), Loop("3Idle", 20), Once("1Attack", 12, 2), Once("2Attack", 24, 4),
        Once("3FBAttack4Start", 24, 10), Loop("3FBAttack4Loop", 8), Once("3FBAttack4End", 12, 0),
        Once("3FBAttack3", 24, 10, Motion::Sink), Once("3Appear", 16, -1, Motion::Rise), Once("1StandUp", 30, 20),
        Once("2Evolve", 30, 16, Motion::Stretch)};
    AddBoss(content, shadows, {"phasedbeam", "Phased Beam Lord", {220, 210, 170, 255}, 26, true, phased});
    AddBoss(content, shadows, {"phasedbeamsecond", "Phased Beam Shade", {90, 80, 120, 255}, 26, true, phased});
    AddBoss(content, shadows, {"screamingflyer", "Screaming Flyer", {150, 150, 170, 255}, 25, false, flyer});
}
