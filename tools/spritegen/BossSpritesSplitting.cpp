/*
 * Builds sheets and animations for two families of splitting blobs from a table of looks. AddLook
 * draws each body twice, mouth shut and mouth open, and Build computes the movement by formula,
 * two ticks at a time, from a motion's length, lift and wobble. A look may also ask for versus
 * pictures and for recoloured sheets. Nothing here fires events; the motions carry timing and
 * shape alone.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The splitting bosses: glossy blobs seen from above. The leaper carries a seam down its middle
// where it will split, its halves and quarters smaller copies of it; the jumper is a lumpy mound
// with drips, whose sheet comes in two darker bruised shades for its later phases, and its shed
// pieces are small round lumps of it.
namespace {

constexpr int kCell = 80;
constexpr float kCentre = 40.0f;
// The body comes first here. These numbers have to match the order of the layer names and sheets
// in AddLook.
constexpr int kLayerBody = 0;
constexpr int kLayerShadow = 1;
constexpr int kTicksPerDrawing = 2;
constexpr Rgba kNameInk{250, 236, 200, 255};
constexpr Rgba kGloss{255, 255, 255, 150};

enum class Shape
{
    // A blob with a seam where it splits.
    Seamed,
    // A lumpy mound with drips round its base.
    Mound,
    // A small round lump.
    Lump,
};

// Filled by position in the tables below, so moving or inserting a field shifts the meaning of the
// values after it.
struct Motion
{
    std::string name;
    int ticks = 20;
    bool loop = false;
    // The tick from which the mouth shows open; -1 never.
    int openFrom = -1;
    // Height of a jump in pixels: rising over the whole motion (lift > 0), or falling to the ground
    // at landTick (lift < 0).
    float lift = 0.0f;
    // Used only when the lift is negative. The ticks left after it are spent on the ground.
    int landTick = 0;
    // Squash and stretch by this much while it moves or splits.
    float wobble = 0.04f;
};

struct Look
{
    std::string stem;
    // Read only for the versus pictures, so it has no effect when portrait is false.
    std::string name;
    Shape shape = Shape::Seamed;
    Rgba body{};
    Rgba accent{};
    float radius = 24.0f;
    std::vector<Motion> motions;
    bool portrait = true;
    // The darker sheets of the later phases, drawn with the same cells.
    bool phaseSheets = false;
};

void DrawFace(Canvas& canvas, float cx, float cy, float r, Rgba accent, bool open)
{
    // All offsets are fractions of r, so the same face fits bodies from radius 11 to 30.
    for (const float x : {cx - r * 0.34f, cx + r * 0.34f})
    {
        canvas.FillEllipse(x, cy - r * 0.2f, r * 0.14f, r * 0.16f, Rgba{250, 250, 240, 255});
        canvas.FillEllipse(x, cy - r * 0.16f, r * 0.07f, r * 0.09f, Palette::kInk);
    }
    canvas.FillEllipse(cx, cy + r * 0.3f, r * 0.34f, open ? r * 0.28f : r * 0.06f, Palette::kInk);
    if (open)
        canvas.FillEllipse(cx, cy + r * 0.38f, r * 0.18f, r * 0.09f, accent);
}

// Takes the body colour separately from the look so the phase sheets can reuse the shape. The
// accent still comes from the look and stays the same in all phases.
Canvas BodyDrawing(const Look& look, Rgba body, bool open)
{
    Canvas canvas(kCell, kCell);
    // The cap of 34 keeps the widest body between x 6 and 74 of the 80 pixel cell.
    const float r = std::min(look.radius, 34.0f);
    const float cy = kCentre + 4.0f;
    if (look.shape == Shape::Mound)
    {
        for (int i = 0; i < 6; ++i)
        {
            // Six drips need five steps, hence the division by 5; at r 30 they run from x 14.5 to
            // 65.5. Odd ones hang 3 pixels lower. They are painted before the mound, which hides
            // their tops.
            const float x = kCentre - r * 0.85f + r * 1.7f * static_cast<float>(i) / 5.0f;
            canvas.FillEllipse(x, cy + r * 0.7f + static_cast<float>(i % 2) * 3.0f, r * 0.12f, r * 0.22f, Shade(body, 0.7f));
        }
        canvas.FillShadedEllipse(kCentre, cy, r, r * 0.8f, body);
        canvas.FillShadedEllipse(kCentre - r * 0.45f, cy - r * 0.45f, r * 0.35f, r * 0.3f, Shade(body, 1.1f));
        canvas.FillShadedEllipse(kCentre + r * 0.5f, cy - r * 0.35f, r * 0.3f, r * 0.26f, Shade(body, 1.05f));
    }
    else
    {
        canvas.FillShadedEllipse(kCentre, cy, r, r * 0.85f, body);
    }
    // The seam covers only the top of the blob. At r 30 it runs from y 20 to 30.5 and ends above
    // the eyes.
    if (look.shape == Shape::Seamed)
        canvas.DrawLine({kCentre, cy - r * 0.8f}, {kCentre, cy - r * 0.45f}, Shade(body, 0.45f));
    canvas.FillEllipse(kCentre - r * 0.45f, cy - r * 0.5f, r * 0.2f, r * 0.12f, kGloss);
    DrawFace(canvas, kCentre, cy, r * 0.8f, look.accent, open);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas PortraitDrawing(const Look& look)
{
    Canvas drawing(64, 64);
    // Shifting by 8 and 14 puts the body's centre, (40, 44) in the cell, at (32, 30) in the
    // portrait.
    BodyDrawing(look, look.body, true).CopyInto(drawing, -8, -14);
    return drawing;
}

struct Cells
{
    Cell closed, open;
};

// Returns the height in pixels as a positive number. A rise starts slowly and speeds up: with lift
// 140 over 26 ticks it is about 32 at tick 12 and 129 at tick 24. A fall starts at full height and
// slows towards the ground: with landTick 22 it is about 42 at tick 10 and 0 from tick 22 on. The
// max keeps a one-tick motion from dividing by zero.
float HeightAt(const Motion& motion, int tick)
{
    if (motion.lift > 0.0f)
    {
        const float t = static_cast<float>(tick) / static_cast<float>(std::max(1, motion.ticks - 1));
        return motion.lift * t * t;
    }
    if (motion.lift < 0.0f && tick < motion.landTick)
    {
        const float t = 1.0f - static_cast<float>(tick) / static_cast<float>(std::max(1, motion.landTick));
        return -motion.lift * t * t;
    }
    return 0.0f;
}

AnimationSpec Build(const Motion& motion, const Cells& cells, const Frame& shadow)
{
    AnimationSpec spec{motion.name, motion.loop, {At(0, 0, motion.ticks)}};
    LayerTrack body{kLayerBody, {}};
    for (int tick = 0; tick < motion.ticks; tick += kTicksPerDrawing)
    {
        const float t = motion.ticks > 1 ? static_cast<float>(tick) / static_cast<float>(motion.ticks - 1) : 0.0f;
        const bool open = motion.openFrom >= 0 && tick >= motion.openFrom;
        // The min shortens the last frame when the length is odd, so the frames add up to the
        // motion's ticks: 21 ticks would end in a frame of 1.
        Frame frame = Show(open ? cells.open : cells.closed, kCentre, kCentre + 8, std::min(kTicksPerDrawing, motion.ticks - tick));
        // Two full waves per motion. Height shrinks by as much as width grows: a wobble of 0.2
        // peaks at 120 wide and 80 high.
        const float pulse = 1.0f + motion.wobble * std::sin(6.2831853f * t * 2.0f);
        frame.xScale = 100.0f * pulse;
        frame.yScale = 100.0f * (2.0f - pulse);
        frame.y = -HeightAt(motion, tick);
        body.frames.push_back(frame);
    }
    Frame ground = shadow;
    // The shadow is a single frame stretched over the whole motion, so it keeps its size and place
    // while the body jumps.
    ground.delay = motion.ticks;
    spec.layers = {LayerTrack{kLayerShadow, {ground}}, body};
    spec.nulls = {NullTrack{0, {At(0, -30.0f, motion.ticks)}}};
    return spec;
}

void AddPictures(ContentSet& content, const Look& look)
{
    AddBossVersusPictures(content, look.stem, look.name, PortraitDrawing(look), kNameInk);
}

void AddLook(ContentSet& content, const Shadows& shadows, const Look& look)
{
    if (look.portrait)
        AddPictures(content, look);
    const std::string base = "gfx/bosses/" + look.stem;
    // Both this reference and the pointer in the actor are used after further AddSheet calls, so
    // adding a sheet must not move earlier ones.
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 2, kCell);
    Cells cells;
    cells.closed = sheet.Add(BodyDrawing(look, look.body, false));
    cells.open = sheet.Add(BodyDrawing(look, look.body, true));
    if (look.phaseSheets)
    {
        // The bruised shades: purple, then nearly black.
        const std::pair<const char*, Rgba> phases[] = {{"_b.png", Rgba{150, 110, 150, 255}}, {"_c.png", Rgba{90, 60, 80, 255}}};
        for (const auto& [suffix, shade] : phases)
        {
            Sheet& later = content.AddSheet(base + suffix, kCell * 2, kCell);
            // The returned cells are not needed. Adding shut before open, as on the first sheet,
            // is what keeps the layouts equal, so the order must not change.
            later.Add(BodyDrawing(look, shade, false));
            later.Add(BodyDrawing(look, shade, true));
        }
    }
    // The comparison is strict: radius 30 gets the large shadow, while the leaper's half at
    // exactly 20 gets the medium one.
    const Cell& shadow = look.radius > 20.0f ? shadows.large : shadows.medium;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"body", 0}, {"shadow", 1}};
    actor.nulls = {"overlay"};
    // The first motion is the default: "Idle" for the leapers, "Walk" for the jumpers. The list
    // must not be empty.
    actor.defaultAnimation = look.motions.front().name;
    for (const Motion& motion : look.motions)
        actor.animations.push_back(Build(motion, cells, shadowFrame));
    // Every look gets this extra animation, a 12 tick wobble on the ground with the mouth shut.
    actor.animations.push_back(Build(Motion{"Appear", 12, false, -1, 0.0f, 0, 0.12f}, cells, shadowFrame));
    content.AddActor(std::move(actor));
}

Motion Loop(const char* name, int ticks)
{
    return Motion{name, ticks, true, -1};
}

Motion Act(const char* name, int ticks, int openFrom)
{
    return Motion{name, ticks, false, openFrom};
}

// Every state but the idle one ends with its animation, so walks do not loop.
std::vector<Motion> LeaperMotions(bool leaps, const char* ending, int walkTicks, int attackTicks)
{
    // The mouth opens for the last 12 ticks of the attack, from tick 20 of 32 or 16 of 28. An
    // attack shorter than 12 ticks would give a negative start, which Build reads as never open.
    std::vector<Motion> motions = {Loop("Idle", 20), Act("Walk", walkTicks, -1), Act("Attack", attackTicks, attackTicks - 12)};
    if (leaps)
    {
        motions.push_back(Motion{"JumpUp", 26, false, -1, 140.0f});
        // Lands at tick 22 and keeps wobbling on the ground for the remaining 10.
        motions.push_back(Motion{"JumpDown", 32, false, -1, -140.0f, 22});
    }
    motions.push_back(Motion{ending, 24, false, 6, 0.0f, 0, 0.2f});
    return motions;
}

std::vector<Motion> JumperMotions()
{
    // The jump goes higher than the leaper's, 220 pixels against 140, and the fall ends at tick 27
    // of 38.
    return {Loop("Walk", 20),
            Loop("Idle", 20),
            Motion{"JumpUp", 42, false, -1, 220.0f},
            Motion{"JumpDown", 38, false, -1, -220.0f, 27},
            Act("Attack01", 48, 30),
            Act("Attack02", 46, 8),
            Act("AttackAlt01", 30, 6),
            Act("AttackAlt02", 30, 6)};
}

} // namespace

void AddSplittingBossSprites(ContentSet& content, const Shadows& shadows)
{
    const Rgba green{120, 170, 90, 255};
    const Rgba bile{240, 220, 120, 255};
    // Only the whole leaper jumps and has a portrait. The pieces shrink from radius 30 to 20 to
    // 14, and the quarter ends in "Death" where the others end in "Split".
    AddLook(content, shadows, {"splitleaper", "Splitting Leaper", Shape::Seamed, green, bile, 30, LeaperMotions(true, "Split", 30, 32)});
    AddLook(content, shadows,
            {"splitleaperhalf", "Splitting Leaper Half", Shape::Seamed, green, bile, 20, LeaperMotions(false, "Split", 30, 32), false});
    AddLook(content, shadows,
            {"splitleaperquarter", "Splitting Leaper Quarter", Shape::Lump, green, bile, 14, LeaperMotions(false, "Death", 32, 28), false});
    // A named variable lets phaseSheets be set without spelling out the portrait field before it.
    Look jumper{"splitjumper", "Splitting Jumper", Shape::Mound, {200, 150, 120, 255}, {250, 210, 90, 255}, 30, JumperMotions()};
    jumper.phaseSheets = true;
    AddLook(content, shadows, jumper);
    AddLook(content, shadows,
            {"splitjumperlaser", "Laser Splitting Jumper", Shape::Mound, {190, 90, 90, 255}, {255, 120, 100, 255}, 30, JumperMotions()});
    AddLook(content, shadows,
            {"splitjumperpiece", "Splitting Jumper Piece", Shape::Lump, {200, 150, 120, 255}, {250, 210, 90, 255}, 11,
             {Loop("Walk", 12)}, false});
    // The creeping jumper shares the ring form's sheet; only its name differs.
    AddBossNamePicture(content, "splitjumpercreeping", "Creeping Splitting Jumper", kNameInk);
}
