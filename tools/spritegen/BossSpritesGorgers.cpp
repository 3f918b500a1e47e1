/*
 * Paints the sprite sheets and builds the animation data for five bosses described as Look tables.
 * AddGorgingBossSprites passes each table to AddLook, which paints five cells onto one sheet,
 * gathers the event names and then has Build turn each Animation into layer, null and trigger
 * tracks. Build samples Move at a fixed tick step and combines the offset and scale it gets with
 * the cell for the current mouth state. The event list must be complete before the first Build,
 * because triggers store positions in it. Layer numbers must likewise agree with the order in
 * which AddLook lists the layers.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The pinned, gorging and transforming bosses, drawn from one kit: a fleshy body seen from above
// with a feature of its own (a stalk rooted in the floor, a ring of eyes, a huge belly with
// pustules, a small grinning head, a towering giant, a great foot), a mouth that opens on its
// attack frames, and animations that squash, lift, sink or grow the body. Named events mark the
// frames the routines act on.
namespace {

constexpr int kCell = 96;
constexpr float kCentre = 48.0f;
constexpr int kLayerBody = 0;
constexpr int kLayerShadow = 1;
// The gorging boss's pustules, each a layer of its own so that a form can hide them.
constexpr int kFirstSpotLayer = 2;
// The spots take layers 2 to 7. AddLook appends the same number of layer entries after body and
// shadow, so both loops have to run to this count.
constexpr int kSpotLayers = 6;
constexpr int kTicksPerDrawing = 2;
constexpr Rgba kNameInk{250, 236, 200, 255};
constexpr Rgba kTooth{240, 236, 220, 255};
constexpr Rgba kGum{170, 40, 50, 255};

// Picks the shape painted by BodyDrawing. Belly also switches on the spot layers in AddLook and
// Build, and Grin is the one feature with a separate small drawing.
enum class Feature
{
    Stalk,
    Eyes,
    Belly,
    Grin,
    Giant,
    Foot,
};

enum class Motion
{
    Still,
    Squash,
    Lift,
    Sink,
    Rise,
    Grow,
    Shrink,
    // Drops from above, stands, then lifts off again.
    Slam,
};

struct Animation
{
    std::string name;
    int ticks = 16;
    bool loop = false;
    // The tick from which the mouth shows open; -1 never.
    int openFrom = -1;
    Motion motion = Motion::Still;
    // Event name and the tick it fires on. Names may repeat across animations; AddLook folds them
    // into one list.
    std::vector<std::pair<std::string, int>> events;
    // Drawn as the small form (the changeling before its change).
    bool small = false;
};

// The tables below fill this by position, so moving or inserting a field shifts their values. The
// animation list must not be empty, since AddLook takes its first entry as the default.
struct Look
{
    std::string stem;
    std::string name;
    Feature feature = Feature::Stalk;
    Rgba body{};
    Rgba accent{};
    float radius = 30.0f;
    std::vector<Animation> animations;
    bool versus = true;
};

// Here r is the scale of the mouth, which callers pass as a fraction of the body radius. A grin is
// a triangle with its flat edge at cy and its point downwards; opening it only moves the point,
// from 0.3 r to 0.55 r.
void DrawMouth(Canvas& canvas, float cx, float cy, float r, bool open, bool grin)
{
    if (grin)
    {
        canvas.FillPolygon({{cx - r * 0.6f, cy}, {cx + r * 0.6f, cy}, {cx, cy + r * (open ? 0.55f : 0.3f)}}, Palette::kInk,
                           false);
        // Five teeth hang from the flat edge, 0.2 r apart. They reach 0.4 r to each side and so
        // stay within the grin's half width of 0.6 r.
        for (int i = -2; i <= 2; ++i)
            canvas.FillRect(static_cast<int>(cx + i * r * 0.2f) - 1, static_cast<int>(cy), 3, 3, kTooth);
        return;
    }
    // Closed and open are the same ellipse at different heights, so the mouth keeps its width and
    // place when the cells swap.
    canvas.FillEllipse(cx, cy, r * 0.45f, open ? r * 0.38f : r * 0.08f, Palette::kInk);
    if (open)
        canvas.FillEllipse(cx, cy + r * 0.12f, r * 0.25f, r * 0.12f, kGum);
}

void DrawEyes(Canvas& canvas, float cx, float cy, float r, Rgba white, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Spreads the eyes evenly over 1.1 r around cx. Four eyes land at about -0.55, -0.18, 0.18
        // and 0.55 r; the test on count keeps a single eye centred and avoids dividing by zero.
        const float x = cx + (count > 1 ? (static_cast<float>(i) / (count - 1) - 0.5f) * r * 1.1f : 0.0f);
        canvas.FillEllipse(x, cy, r * 0.16f, r * 0.18f, white);
        canvas.FillEllipse(x, cy + r * 0.03f, r * 0.07f, r * 0.09f, Palette::kInk);
    }
}

// Paints from back to front, so the order of the calls decides what covers what. Only Grin looks
// at small; the other features give the same picture for both values.
Canvas BodyDrawing(const Look& look, bool open, bool small)
{
    Canvas canvas(kCell, kCell);
    // The cap leaves at least 4 pixels on each side of the 96 pixel cell for a body of full
    // radius. Build uses the uncapped radius for spots and the null, so a larger value would pull
    // them away from the drawn body.
    const float r = std::min(look.radius, 44.0f);
    const float cy = kCentre + 6.0f;
    switch (look.feature)
    {
    case Feature::Stalk:
        // A thick stalk rooted in the floor holds the head up.
        canvas.FillShadedEllipse(kCentre, cy + r * 0.7f, r * 0.75f, r * 0.3f, Shade(look.body, 0.6f));
        // The column starts at the height of cy, and the head painted next overlaps its upper end,
        // which hides the joint.
        canvas.FillRect(static_cast<int>(kCentre - r * 0.3f), static_cast<int>(cy), static_cast<int>(r * 0.6f),
                        static_cast<int>(r * 0.7f), Shade(look.body, 0.75f));
        canvas.FillShadedEllipse(kCentre, cy - r * 0.15f, r * 0.85f, r * 0.7f, look.body);
        DrawEyes(canvas, kCentre, cy - r * 0.4f, r, look.accent, 2);
        DrawMouth(canvas, kCentre, cy + r * 0.05f, r * 0.8f, open, false);
        break;
    case Feature::Eyes:
        canvas.FillShadedEllipse(kCentre, cy + r * 0.65f, r * 0.8f, r * 0.3f, Shade(look.body, 0.55f));
        canvas.FillShadedEllipse(kCentre, cy - r * 0.1f, r * 0.9f, r * 0.75f, look.body);
        DrawEyes(canvas, kCentre, cy - r * 0.45f, r, look.accent, 4);
        // The fifth, central eye takes the accent colour while the mouth is open, so the attack
        // shows in the eye as well as in the mouth.
        canvas.FillShadedEllipse(kCentre, cy + r * 0.05f, r * 0.25f, r * 0.25f, open ? look.accent : Shade(look.body, 0.7f));
        DrawMouth(canvas, kCentre, cy + r * 0.35f, r * 0.7f, open, false);
        break;
    case Feature::Belly:
        canvas.FillShadedEllipse(kCentre, cy, r, r * 0.85f, look.body);
        canvas.FillShadedEllipse(kCentre, cy + r * 0.25f, r * 0.7f, r * 0.5f, Shade(look.body, 1.15f));
        DrawEyes(canvas, kCentre, cy - r * 0.5f, r * 0.8f, kTooth, 2);
        DrawMouth(canvas, kCentre, cy - r * 0.1f, r * 0.9f, open, false);
        break;
    case Feature::Grin:
        if (small)
        {
            canvas.FillShadedEllipse(kCentre, cy + r * 0.2f, r * 0.5f, r * 0.45f, look.body);
            DrawEyes(canvas, kCentre, cy + r * 0.05f, r * 0.5f, kTooth, 2);
            DrawMouth(canvas, kCentre, cy + r * 0.3f, r * 0.5f, open, true);
        }
        else
        {
            // The two side shapes come before the trunk so that it covers their inner edges. Their
            // outer edges reach exactly r from the centre.
            for (const float side : {-1.0f, 1.0f})
                canvas.FillShadedEllipse(kCentre + side * r * 0.75f, cy + r * 0.1f, r * 0.25f, r * 0.55f,
                                         Shade(look.body, 0.8f));
            canvas.FillShadedEllipse(kCentre, cy, r * 0.7f, r * 0.9f, look.body);
            canvas.FillShadedEllipse(kCentre, cy - r * 0.55f, r * 0.45f, r * 0.38f, Shade(look.body, 1.1f));
            DrawEyes(canvas, kCentre, cy - r * 0.62f, r * 0.45f, look.accent, 2);
            DrawMouth(canvas, kCentre, cy - r * 0.45f, r * 0.45f, open, true);
        }
        break;
    case Feature::Giant:
    case Feature::Foot:
        canvas.FillShadedEllipse(kCentre, cy, r, r * 0.6f, look.body);
        // Five toes at steps of 0.35 r along the upper edge. This case paints no mouth, so open
        // makes no difference to it.
        for (int i = -2; i <= 2; ++i)
            canvas.FillShadedEllipse(kCentre + i * r * 0.35f, cy - r * 0.55f, r * 0.18f, r * 0.16f, Shade(look.body, 0.85f));
        break;
    }
    // Runs after the last shape so that the line follows the finished figure and not its separate
    // parts.
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas SpotDrawing(Rgba accent)
{
    Canvas canvas(16, 16);
    canvas.FillShadedEllipse(8.0f, 8.0f, 6.0f, 5.5f, accent);
    canvas.FillEllipse(6.5f, 6.5f, 1.5f, 1.5f, kTooth);
    canvas.Outline(Palette::kInk);
    return canvas;
}

struct Cells
{
    Cell closed, open, smallClosed, smallOpen, spot;
};

// Turns a point t of the animation, from 0 to 1, into an offset, two scales and a visibility. All
// four outputs are reset first, so a motion sets only what it changes and the caller's old values
// don't matter. Negative y is up.
void Move(Motion motion, float t, float& y, float& xScale, float& yScale, bool& visible)
{
    y = 0.0f;
    xScale = yScale = 1.0f;
    visible = true;
    switch (motion)
    {
    case Motion::Squash:
        // Half a sine wave: at t = 0.5 the body is 12% wider and 10% flatter, and it is back at
        // rest at both ends.
        xScale = 1.0f + 0.12f * std::sin(3.1415927f * t);
        yScale = 1.0f - 0.1f * std::sin(3.1415927f * t);
        break;
    case Motion::Lift:
        // The factor 1.2 ends the arc early and min holds it on the floor. With 40 ticks the peak
        // of 70 pixels comes near tick 16, and from tick 34 the body stands.
        y = -70.0f * std::sin(3.1415927f * std::min(t * 1.2f, 1.0f));
        break;
    case Motion::Sink:
        y = 20.0f * t;
        yScale = std::max(1.0f - t, 0.05f);
        visible = t < 0.95f;
        break;
    case Motion::Rise:
        y = -40.0f * (1.0f - t);
        break;
    case Motion::Grow:
        xScale = yScale = 0.5f + 0.5f * t;
        break;
    case Motion::Shrink:
        xScale = yScale = std::max(1.0f - 0.6f * t, 0.4f);
        break;
    case Motion::Slam:
        // Three phases: fall from 90 pixels up, stand, lift off. For 80 ticks the body is about
        // 0.2 pixels up at tick 26, on the floor from 28 to 72, and already about 74 pixels up at
        // tick 78.
        y = t < 0.33f ? -90.0f * (1.0f - t / 0.33f) : (t > 0.93f ? -90.0f * (t - 0.93f) / 0.07f : 0.0f);
        break;
    case Motion::Still:
        break;
    }
}

// A name missing from the list gives names.size(), which is no valid index; AddLook prevents this
// by collecting the names first.
int EventIndex(const std::vector<std::string>& names, const std::string& name)
{
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

AnimationSpec Build(const Look& look, const Animation& animation, const Cells& cells, const Frame& shadow,
                    const std::vector<std::string>& eventNames)
{
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    LayerTrack body{kLayerBody, {}};
    std::vector<LayerTrack> spots;
    // For other features the spot list stays empty, and the inner loop below then does nothing.
    const bool spotted = look.feature == Feature::Belly;
    for (int i = 0; spotted && i < kSpotLayers; ++i)
        spots.emplace_back(kFirstSpotLayer + i, std::vector<Frame>{});
    // One frame per two ticks. An odd length gets a shorter last frame: 45 ticks make 22 frames of
    // 2 and one of 1, so the delays still add up to the full length.
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        // Once open, the mouth stays open to the end of the animation. An openFrom of 0 opens it
        // from the first frame.
        const bool open = animation.openFrom >= 0 && tick >= animation.openFrom;
        const Cell& cell = animation.small ? (open ? cells.smallOpen : cells.smallClosed) : (open ? cells.open : cells.closed);
        float y = 0.0f, xScale = 1.0f, yScale = 1.0f;
        bool visible = true;
        // Dividing by ticks - 1 with a floor of 1 keeps a one-tick animation from dividing by
        // zero. With an even length the last sample falls short of 1, for example 22 / 23 for 24
        // ticks.
        const float t = static_cast<float>(tick) / static_cast<float>(std::max(animation.ticks - 1, 1));
        Move(animation.motion, t, y, xScale, yScale, visible);
        // A slight breathing on top of the motion: at 1.03 the body is 103% wide and 97% high.
        // Frame scales are percentages, hence the factor 100.
        const float pulse = 1.0f + 0.03f * std::sin(6.2831853f * t);
        const int delay = std::min(kTicksPerDrawing, animation.ticks - tick);
        Frame frame = Show(cell, kCentre, kCentre + 14, delay);
        frame.y = y;
        frame.xScale = xScale * pulse * 100.0f;
        frame.yScale = yScale * (2.0f - pulse) * 100.0f;
        frame.visible = visible;
        body.frames.push_back(frame);
        for (int i = 0; i < static_cast<int>(spots.size()); ++i)
        {
            // Angles run from 0.6 to 2.5 radians in six steps of 0.38 between neighbours. With y
            // pointing down this is an arc across the lower belly, from about 23 pixels right to
            // 23 pixels left at radius 38.
            const float a = 0.6f + 1.9f * static_cast<float>(i) / (kSpotLayers - 1);
            Frame spot = Show(cells.spot, 8.0f, 8.0f, delay);
            spot.x = std::cos(a) * look.radius * 0.75f * xScale;
            // The spots add the body's own y and use its motion scales, so they travel with it
            // when it jumps or squashes.
            spot.y = y - 8.0f + std::sin(a) * look.radius * 0.45f * yScale;
            spot.visible = visible;
            spots[i].frames.push_back(spot);
        }
    }
    // One frame covers the whole animation, and the body's y is not applied, so the shadow stays
    // on the floor during a jump.
    Frame ground = shadow;
    ground.delay = animation.ticks;
    ground.visible = animation.motion != Motion::Sink;
    spec.layers = {LayerTrack{kLayerShadow, {ground}}, body};
    spec.layers.insert(spec.layers.end(), spots.begin(), spots.end());
    spec.nulls = {NullTrack{0, {At(0, -look.radius - 10.0f, animation.ticks)}}};
    for (const auto& [event, tick] : animation.events)
        spec.triggers.push_back(Trigger{EventIndex(eventNames, event), tick});
    return spec;
}

// The body in the 64 x 64 frame of a portrait.
Canvas PortraitDrawing(const Look& look)
{
    // Takes the big form with its mouth open. The offsets select columns 16 to 79 and rows 20 to
    // 83 of the 96 pixel cell, so the widest bodies lose a little at the sides.
    Canvas drawing(64, 64);
    BodyDrawing(look, true, false).CopyInto(drawing, -16, -20);
    return drawing;
}

void AddLook(ContentSet& content, const Shadows& shadows, const Look& look)
{
    if (look.versus)
    {
        AddBossVersusPictures(content, look.stem, look.name, PortraitDrawing(look), kNameInk);
    }
    const std::string base = "gfx/bosses/" + look.stem;
    // Five cells side by side, matching the five Add calls below; another drawing needs a wider
    // sheet.
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 5, kCell);
    Cells cells;
    cells.closed = sheet.Add(BodyDrawing(look, false, false));
    cells.open = sheet.Add(BodyDrawing(look, true, false));
    cells.smallClosed = sheet.Add(BodyDrawing(look, false, true));
    cells.smallOpen = sheet.Add(BodyDrawing(look, true, true));
    cells.spot = sheet.Add(SpotDrawing(look.accent));
    const Cell& shadow = shadows.large;
    // The delay of 1 is a placeholder that Build replaces with the animation's length.
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    // The position in this list is the layer number Build uses, and the second value is an index
    // into actor.sheets: 0 for the boss's own sheet, 1 for the shadow's.
    actor.layers = {{"body", 0}, {"shadow", 1}};
    if (look.feature == Feature::Belly)
        for (int i = 0; i < kSpotLayers; ++i)
            actor.layers.push_back({"spot" + std::to_string(i + 1), 0});
    actor.nulls = {"overlay"};
    // Keeps the first occurrence of each name, so the three Shoot events of the spitter share
    // index 0.
    for (const Animation& animation : look.animations)
        for (const auto& event : animation.events)
            if (std::find(actor.events.begin(), actor.events.end(), event.first) == actor.events.end())
                actor.events.push_back(event.first);
    actor.defaultAnimation = look.animations.front().name;
    for (const Animation& animation : look.animations)
        actor.animations.push_back(Build(look, animation, cells, shadowFrame, actor.events));
    // Each look also gets this entrance. A Grin look enters in its small form, in keeping with its
    // small idle.
    Animation appear;
    appear.name = "Appear";
    appear.ticks = 12;
    appear.motion = Motion::Grow;
    appear.small = look.feature == Feature::Grin;
    actor.animations.push_back(Build(look, appear, cells, shadowFrame, actor.events));
    content.AddActor(std::move(actor));
}

Animation Loop(const char* name, int ticks)
{
    Animation animation;
    animation.name = name;
    animation.ticks = ticks;
    animation.loop = true;
    return animation;
}

Animation Once(const char* name, int ticks, int openFrom, Motion motion = Motion::Still,
               std::vector<std::pair<std::string, int>> events = {})
{
    Animation animation;
    animation.name = name;
    animation.ticks = ticks;
    animation.openFrom = openFrom;
    animation.motion = motion;
    animation.events = std::move(events);
    return animation;
}

Animation Small(Animation animation)
{
    animation.small = true;
    return animation;
}

} // namespace

void AddGorgingBossSprites(ContentSet& content, const Shadows& shadows)
{
    AddLook(content, shadows,
            {"pinnedspitter", "Pinned Spitter", Feature::Stalk, {150, 95, 110, 255}, {250, 240, 200, 255}, 32,
             {Loop("Idle", 24), Once("Spit", 30, 10, Motion::Squash, {{"Shoot", 14}}),
              Once("FireRing", 28, 8, Motion::Squash, {{"Shoot", 12}}), Once("SummonTell", 20, -1, Motion::Squash),
              Once("Summon", 20, 4, Motion::Still, {{"Shoot", 8}})}});
    AddLook(content, shadows,
            {"pinnedcaster", "Pinned Beam Caster", Feature::Eyes, {90, 110, 140, 255}, {250, 230, 120, 255}, 32,
             {Loop("Idle", 24), Once("Charging", 20, -1, Motion::Squash),
              Once("Shooting", 30, 4, Motion::Still, {{"Shoot", 6}}),
              Once("Spawn", 24, 8, Motion::Squash, {{"Shoot", 10}})}});
    // Sucking and puking are bracketed by a start and a stop event, so both ticks of a pair must
    // lie within the animation and in that order.
    AddLook(content, shadows,
            {"gorginghulk", "Gorging Hulk", Feature::Belly, {170, 140, 90, 255}, {200, 220, 90, 255}, 38,
             {Loop("Idle", 24), Once("Sucking", 80, 8, Motion::Squash, {{"StartSucking", 10}, {"EndSucking", 70}}),
              Once("Puking", 45, 4, Motion::Squash, {{"Shoot", 5}, {"StopShooting", 35}}),
              Once("Jumping", 40, -1, Motion::Lift, {{"Jump", 8}, {"EarlyTransition", 30}}),
              Once("Landing", 20, 2, Motion::Squash, {{"Landed", 4}}),
              Once("Fart", 30, 10, Motion::Squash, {{"Fart", 12}})}});
    // The first entry, SmallIdle, becomes the default. Change uses the big drawing but starts it
    // at half scale, which brings it close to the small form it replaces.
    AddLook(content, shadows,
            {"changeling", "Grinning Changeling", Feature::Grin, {120, 150, 110, 255}, {250, 80, 60, 255}, 40,
             {Small(Loop("SmallIdle", 24)), Small(Once("SmallHappy", 20, 0, Motion::Squash)),
              Once("Change", 30, 10, Motion::Grow), Loop("Walk", 20), Once("Attack01", 60, 12, Motion::Squash),
              Once("Attack02", 60, 16), Once("Attack03", 52, 14, Motion::Squash),
              Once("Death", 90, 0, Motion::Shrink)}});
    // The last value turns off the versus pictures for this foot, which shares its colours with
    // the changeling.
    AddLook(content, shadows,
            {"changelingstomper", "Changeling Stomper", Feature::Foot, {120, 150, 110, 255}, {250, 80, 60, 255}, 34,
             {Once("Stomp", 80, -1, Motion::Slam)}, false});
}
