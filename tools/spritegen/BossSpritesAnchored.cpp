/*
 * Turns a list of Looks into boss actors. For each Look, AddLook makes the versus pictures, packs
 * a closed and an open body drawing into one sheet, and has Build turn every Motion into an
 * animation. A boss has just those two drawings, so growth, fading, bobbing and the slight
 * breathing are frame values worked out from the tick. Looks and Motions are filled by position in
 * braces, so the order of their fields matters to the lists further down.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The anchored and leaping bosses: each a shaded body seen from above with a feature of its own
// (glowing diagonal nodes, roots at its base, a dark hood with a cord to the floor), a mouth that
// opens on its attack frames, and animations that scale and fade the body.
namespace {

constexpr int kCell = 80;
constexpr float kCentre = 40.0f;
// These ids are positions in the actor.layers list in AddLook, body first and shadow second, so
// the two have to change together.
constexpr int kLayerBody = 0;
constexpr int kLayerShadow = 1;
// openFrom takes effect on the next multiple of this: a value of 4 first shows on the drawing that
// starts at tick 6.
constexpr int kTicksPerDrawing = 3;
constexpr Rgba kBlood{150, 20, 24, 255};
constexpr Rgba kNameInk{250, 236, 200, 255};

enum class Feature
{
    DiagonalNodes,
    Roots,
    Hood,
    // Four heavy limbs with broad feet.
    Limbs,
    // Egg sacs along its back.
    Sacs,
};

struct Motion
{
    std::string name;
    int ticks = 16;
    bool loop = false;
    // The tick from which the mouth (or the nodes) show open; -1 never.
    int openFrom = -1;
    // Scale at the first and last tick, and whether the body fades out or in over the ticks.
    float scaleFrom = 1.0f;
    float scaleTo = 1.0f;
    // Above 0 fades out, below 0 fades in, and 0 leaves the tint untouched.
    int fade = 0;
    // The body bobs up and down by this many pixels as it walks.
    float bob = 0.0f;
};

struct Look
{
    std::string stem;
    std::string name;
    Feature feature = Feature::DiagonalNodes;
    Rgba body{};
    Rgba accent{};
    float radius = 24.0f;
    std::vector<Motion> motions;
};

// All sizes scale with r, which BodyDrawing passes as 0.8 of the body radius to keep the face well
// inside the body.
void DrawEyesAndMouth(Canvas& canvas, float cx, float cy, float r, Rgba accent, bool open)
{
    for (const float x : {cx - r * 0.36f, cx + r * 0.36f})
    {
        canvas.FillEllipse(x, cy - r * 0.22f, r * 0.15f, r * 0.17f, accent);
        canvas.FillEllipse(x, cy - r * 0.18f, r * 0.07f, r * 0.09f, Palette::kInk);
    }
    canvas.FillEllipse(cx, cy + r * 0.3f, r * 0.36f, open ? r * 0.3f : r * 0.07f, Palette::kInk);
    if (open)
        canvas.FillEllipse(cx, cy + r * 0.4f, r * 0.2f, r * 0.1f, kBlood);
}

// Expects r already limited by BodyDrawing, which also decides whether the feature goes under or
// over the body. The open flag changes the nodes and the sacs; the other features look the same
// either way.
void DrawFeature(Canvas& canvas, const Look& look, float r, bool open)
{
    switch (look.feature)
    {
    case Feature::DiagonalNodes:
        for (const float sx : {-1.0f, 1.0f})
        {
            for (const float sy : {-1.0f, 1.0f})
            {
                const float x = kCentre + sx * r * 0.72f;
                const float y = kCentre + 4 + sy * r * 0.62f;
                canvas.FillShadedEllipse(x, y, r * 0.22f, r * 0.22f, open ? look.accent : Shade(look.body, 0.7f));
                canvas.FillEllipse(x, y, r * 0.08f, r * 0.08f, open ? Rgba{255, 255, 240, 255} : Palette::kInk);
            }
        }
        break;
    case Feature::Roots:
        for (int i = 0; i < 7; ++i)
        {
            // Seven angles from 0.3 to 2.85 radians, 0.425 apart. The sine is positive over that
            // range and y grows downwards, so the roots fan out below the body's middle.
            const float a = 0.3f + 2.55f * static_cast<float>(i) / 6.0f;
            const Point from{kCentre + std::cos(a) * r * 0.7f, kCentre + 6 + std::sin(a) * r * 0.5f};
            const Point to{kCentre + std::cos(a) * (r + 10.0f), kCentre + 10 + std::sin(a) * (r * 0.5f + 8.0f)};
            canvas.DrawLine(from, to, Shade(look.body, 0.55f));
        }
        break;
    case Feature::Hood:
        canvas.FillPolygon({{kCentre - r * 0.9f, kCentre + 2}, {kCentre, kCentre - r * 1.25f}, {kCentre + r * 0.9f, kCentre + 2}},
                           Shade(look.body, 0.6f), true);
        // For r = 28 the cord starts at y 62.4, inside the body whose lower edge is at 67.8, so no
        // gap shows between them.
        canvas.DrawLine({kCentre, kCentre + r * 0.8f}, {kCentre, static_cast<float>(kCell - 2)}, look.accent);
        break;
    case Feature::Limbs:
        for (const float sx : {-1.0f, 1.0f})
        {
            // Limbs and feet reach 1.26 r sideways, which is 37.8 of the 40 pixels to the cell's
            // edge for r = 30. A radius above about 31 would run out of the cell.
            for (const float sy : {-0.6f, 0.9f})
            {
                canvas.FillShadedEllipse(kCentre + sx * r * 0.95f, kCentre + 4 + sy * r * 0.6f, r * 0.3f, r * 0.22f,
                                         Shade(look.body, 0.8f));
                canvas.FillEllipse(kCentre + sx * r * 1.1f, kCentre + 6 + sy * r * 0.6f, r * 0.16f, r * 0.12f,
                                   Shade(look.body, 0.5f));
            }
        }
        break;
    case Feature::Sacs:
        for (int i = 0; i < 3; ++i)
        {
            const float x = kCentre + (static_cast<float>(i) - 1.0f) * r * 0.55f;
            canvas.FillShadedEllipse(x, kCentre - r * 0.55f, r * 0.22f, r * 0.26f, open ? look.accent : Shade(look.accent, 0.8f));
            canvas.FillEllipse(x, kCentre - r * 0.6f, r * 0.06f, r * 0.08f, Shade(look.body, 0.5f));
        }
        break;
    }
}

Canvas BodyDrawing(const Look& look, bool open)
{
    Canvas canvas(kCell, kCell);
    const float r = std::min(look.radius, 34.0f);
    // Roots and limbs go under the body, which hides their inner ends; the other features lie on
    // top. The face follows both so that the hood cannot cover it, and the outline comes last to
    // follow the finished shape.
    const bool under = look.feature == Feature::Roots || look.feature == Feature::Limbs;
    if (under)
        DrawFeature(canvas, look, r, open);
    canvas.FillShadedEllipse(kCentre, kCentre + 4, r, r * 0.85f, look.body);
    if (!under)
        DrawFeature(canvas, look, r, open);
    DrawEyesAndMouth(canvas, kCentre, kCentre + 4, r * 0.8f, look.accent, open);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The body in the 64 x 64 frame of a portrait, its feet near the bottom.
Canvas PortraitDrawing(const Look& look)
{
    Canvas drawing(64, 64);
    // The x shift of -8 keeps the 80-pixel cell centred, as (80 - 64) / 2 = 8, and the y shift
    // moves the body's centre from 44 to 30.
    BodyDrawing(look, true).CopyInto(drawing, -8, -14);
    return drawing;
}

struct Cells
{
    Cell closed, open;
};

AnimationSpec Build(const Look& look, const Motion& motion, const Cells& cells, const Frame& shadow)
{
    AnimationSpec spec{motion.name, motion.loop, {At(0, 0, motion.ticks)}};
    LayerTrack body{kLayerBody, {}};
    for (int tick = 0; tick < motion.ticks; tick += kTicksPerDrawing)
    {
        // A one-tick motion stays at 0 to avoid dividing by zero. Each drawing takes the t of its
        // first tick: 12 ticks start drawings at 0, 3, 6 and 9, so growth from 0.2 to 1.0 has
        // reached about 0.85 on the last one.
        const float t = motion.ticks > 1 ? static_cast<float>(tick) / static_cast<float>(motion.ticks - 1) : 0.0f;
        const bool open = motion.openFrom >= 0 && tick >= motion.openFrom;
        // The last drawing is shortened so the body track ends with the root: 46 ticks give
        // fifteen drawings of 3 and one of 1.
        Frame frame = Show(open ? cells.open : cells.closed, kCentre, kCentre + 8, std::min(kTicksPerDrawing, motion.ticks - tick));
        const float scale = motion.scaleFrom + (motion.scaleTo - motion.scaleFrom) * t;
        // One breath per run: when the width is at 1.04 the height is at 0.96, so the body seems
        // to keep its volume.
        const float pulse = 1.0f + 0.04f * std::sin(6.2831853f * t);
        frame.xScale = 100.0f * scale * pulse;
        frame.yScale = 100.0f * scale * (2.0f - pulse);
        // The absolute value turns one sine wave into two hops per run, highest at a quarter and
        // at three quarters of the way. Negative y is up.
        frame.y = -motion.bob * std::abs(std::sin(6.2831853f * t));
        if (motion.fade != 0)
            frame.tint[3] = 255.0f * (motion.fade > 0 ? 1.0f - t : t);
        body.frames.push_back(frame);
    }
    Frame ground = shadow;
    ground.delay = motion.ticks;
    spec.layers = {LayerTrack{kLayerShadow, {ground}}, body};
    // Track 0 is the overlay null listed in AddLook. It stays 8 pixels beyond the radius, so at y
    // -32 for a radius of 24.
    spec.nulls = {NullTrack{0, {At(0, -look.radius - 8.0f, motion.ticks)}}};
    return spec;
}

void AddLook(ContentSet& content, const Shadows& shadows, const Look& look)
{
    AddBossVersusPictures(content, look.stem, look.name, PortraitDrawing(look), kNameInk);
    const std::string base = "gfx/bosses/" + look.stem;
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 2, kCell);
    Cells cells;
    cells.closed = sheet.Add(BodyDrawing(look, false));
    cells.open = sheet.Add(BodyDrawing(look, true));
    const Cell& shadow = shadows.large;
    // The delay of 1 is a filler that Build replaces with the length of each motion.
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"body", 0}, {"shadow", 1}};
    actor.nulls = {"overlay"};
    // The first motion becomes the default, so a Look needs at least one: front() on an empty
    // vector is undefined.
    actor.defaultAnimation = look.motions.front().name;
    bool hasAppear = false;
    for (const Motion& motion : look.motions)
    {
        actor.animations.push_back(Build(look, motion, cells, shadowFrame));
        hasAppear = hasAppear || motion.name == "Appear";
    }
    // Added just where the Look has no Appear of its own: 12 ticks, growing from 0.2 to full size
    // while fading in.
    if (!hasAppear)
        actor.animations.push_back(Build(look, Motion{"Appear", 12, false, -1, 0.2f, 1.0f, -1}, cells, shadowFrame));
    content.AddActor(std::move(actor));
}

Motion Walk(const char* name)
{
    return Motion{name, 16, true, -1, 1.0f, 1.0f, 0, 2.0f};
}

Motion Act(const char* name, int ticks, int openFrom)
{
    return Motion{name, ticks, false, openFrom};
}

std::vector<Motion> CrossLaserMotions()
{
    return {Walk("WalkDown"), Walk("WalkHori"), Walk("WalkUp"), Act("Attack01", 46, 12), Act("Attack02", 46, 4)};
}

std::vector<Motion> RootedMotions()
{
    std::vector<Motion> motions = {Act("Idle1", 24, -1), Act("Idle2", 30, 18), Act("Idle3", 36, -1)};
    const int opens[6] = {10, 10, 6, 10, 10, 10};
    // Act copies the text into the Motion's name before the temporary string is destroyed, so the
    // pointer need not outlive the call.
    for (int i = 0; i < 6; ++i)
        motions.push_back(Act(("Attack" + std::to_string(i + 1)).c_str(), 30, opens[i]));
    return motions;
}

std::vector<Motion> ShadeMotions()
{
    // Dissapear and Appear mirror each other between full size and 0.3. As Appear is listed here,
    // AddLook adds none. The names go into the actor exactly as spelt.
    return {Act("Idle", 24, -1),
            Motion{"Dissapear", 12, false, -1, 1.0f, 0.3f, 1},
            Motion{"Appear", 12, false, 4, 0.3f, 1.0f, -1},
            Act("Squirt", 30, 10),
            Act("Barf", 24, 6),
            Act("Cord", 24, 1)};
}

std::vector<Motion> StompingMotions()
{
    // Up grows to 1.8 while fading out and Down shrinks back from 1.8 while fading in, so the two
    // meet where the body is faintest.
    return {Motion{"Idle", 20, true, -1, 1.0f, 1.0f, 0, 1.0f},
            Motion{"Up", 24, false, 6, 1.0f, 1.8f, 1},
            Motion{"Down", 30, false, 8, 1.8f, 1.0f, -1},
            Motion{"StompArm", 40, false, 8, 1.5f, 1.0f, 0},
            Motion{"StompLeg", 40, false, 8, 1.6f, 1.0f, 0},
            Act("Attack1", 36, 16),
            Act("Attack2", 46, 4)};
}

std::vector<Motion> LeapingMotions()
{
    // The bob of 18 makes the leap, two hops over 42 ticks. openFrom 20 first shows on the drawing
    // at tick 21, just as the second hop begins.
    return {Motion{"Idle", 20, true, -1, 1.0f, 1.0f, 0, 1.0f}, Motion{"Jump", 42, false, 20, 1.0f, 1.0f, 0, 18.0f},
            Act("Attack01", 46, 16), Act("Attack02", 31, 6)};
}

} // namespace

void AddAnchoredBossSprites(ContentSet& content, const Shadows& shadows)
{
    // The stem names both the sheet and the actor file, so each Look needs its own. Paired bosses
    // share a motion list and differ in colours and names.
    AddLook(content, shadows,
            {"crosslaser", "Cross Laser Wanderer", Feature::DiagonalNodes, {120, 130, 170, 255}, {250, 230, 120, 255}, 24,
             CrossLaserMotions()});
    AddLook(content, shadows,
            {"crosslaserbright", "Bright Cross Laser Wanderer", Feature::DiagonalNodes, {200, 120, 150, 255},
             {255, 200, 220, 255}, 24, CrossLaserMotions()});
    AddLook(content, shadows,
            {"rootedspawner", "Rooted Spawner", Feature::Roots, {150, 110, 80, 255}, {250, 230, 190, 255}, 32,
             RootedMotions()});
    AddLook(content, shadows,
            {"anchoredshade", "Anchored Shade", Feature::Hood, {70, 60, 90, 255}, {230, 200, 120, 255}, 28,
             ShadeMotions()});
    AddLook(content, shadows,
            {"stompingboss", "Stomping Colossus", Feature::Limbs, {140, 120, 110, 255}, {250, 220, 180, 255}, 30,
             StompingMotions()});
    AddLook(content, shadows,
            {"stompingbossdark", "Dark Stomping Colossus", Feature::Limbs, {70, 70, 80, 255}, {220, 220, 240, 255}, 30,
             StompingMotions()});
    AddLook(content, shadows,
            {"leapingspawner", "Leaping Brood Mother", Feature::Sacs, {130, 150, 90, 255}, {240, 230, 160, 255}, 28,
             LeapingMotions()});
    AddLook(content, shadows,
            {"leapingspawnerpale", "Pale Leaping Brood Mother", Feature::Sacs, {170, 200, 200, 255}, {120, 220, 220, 255},
             28, LeapingMotions()});
}
