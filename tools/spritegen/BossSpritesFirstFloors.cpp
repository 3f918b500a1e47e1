/*
 * Turns short descriptions of bosses into portraits, sprite sheets and animated actors.
 * AddFirstBossSprites lists the looks, and AddBoss draws the same five cells for each: body, open
 * body, faceless body, head and open head. Build then chooses among those cells frame by frame,
 * using the mouth tick and the faceless flag, and scales body, head and shadow together. The
 * look's radius and head flag steer both the drawing and the placing, so the two stages have to
 * read them the same way.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CharacterLooks.h"
#include "Sprites.h"

// The first floors' bosses, drawn from one kit: a large shaded body seen from above, with eyes
// and a mouth that opens on the attack frames, an optional head on a layer of its own, and a
// faceless, bleeding look for the phases that lost it. Each animation pulses the body.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
// These numbers are positions in the layer list that AddBoss gives the actor, so both must keep
// the same order.
constexpr int kLayerBody = 0;
constexpr int kLayerHead = 1;
constexpr int kLayerShadow = 2;

enum class BossShape
{
    Blob,
    Segment,
    Walker,
};

struct BossAnimation
{
    std::string name;
    int ticks = 16;
    bool loop = true;
    // The tick from which the mouth shows open; -1 never.
    int openFrom = -1;
    // Drawn without a face, bleeding (a lost head, a body segment).
    bool faceless = false;
    // Applies to the body, head and shadow and to the height of the overlay point; 1 is the size
    // as drawn.
    float scale = 1.0f;
};

// The table at the end fills this by position, so a new field belongs after the existing ones or
// every entry has to change.
struct BossLook
{
    std::string name;
    BossShape shape = BossShape::Blob;
    Rgba body{120, 90, 80, 255};
    Rgba accent{230, 220, 200, 255};
    float radius = 22.0f;
    // When set, the face is drawn on the head and left off the body, and Build adds a head track.
    bool head = false;
    std::vector<BossAnimation> animations;
};

constexpr Rgba kBlood{150, 20, 24, 255};

// Each measure is a share of r, so the face fits a body or a head of whatever size. With r 24 the
// eyes sit about 9 pixels to either side, and the mouth's half height goes from about 2 closed to
// about 7 open.
void DrawFace(Canvas& canvas, float cx, float cy, float r, Rgba accent, bool open)
{
    const float spread = r * 0.38f;
    for (const float x : {cx - spread, cx + spread})
    {
        canvas.FillEllipse(x, cy - r * 0.2f, r * 0.16f, r * 0.18f, accent);
        canvas.FillEllipse(x, cy - r * 0.16f, r * 0.07f, r * 0.09f, Palette::kInk);
    }
    canvas.FillEllipse(cx, cy + r * 0.32f, r * 0.34f, open ? r * 0.3f : r * 0.08f, Palette::kInk);
    if (open)
        canvas.FillEllipse(cx, cy + r * 0.42f, r * 0.2f, r * 0.1f, kBlood);
}

Canvas BodyDrawing(const BossLook& look, bool open, bool faceless)
{
    Canvas canvas(kCell, kCell);
    // Keeps the body inside the cell: at 28 it spans x 4 to 60 of 64, which leaves room for the
    // outline.
    const float r = std::min(look.radius, 28.0f);
    if (look.shape == BossShape::Segment)
    {
        canvas.FillShadedEllipse(kCentre, kCentre + 4, r, r * 0.8f, look.body);
        for (int ridge = -1; ridge <= 1; ++ridge)
            canvas.FillEllipse(kCentre + ridge * r * 0.45f, kCentre + 4, r * 0.08f, r * 0.6f, Shade(look.body, 0.75f));
    }
    else
    {
        canvas.FillShadedEllipse(kCentre, kCentre + 4, r, r * 0.85f, look.body);
        if (look.shape == BossShape::Walker)
            canvas.FillShadedEllipse(kCentre, kCentre + 10, r * 0.6f, r * 0.35f, Shade(look.body, 0.8f));
    }
    // The wound takes the place of the face. Otherwise a face is drawn only if the body carries
    // it: a segment has none, and neither has a body with a separate head, so for those the open
    // and closed drawings are alike.
    if (faceless)
    {
        canvas.FillEllipse(kCentre, kCentre - r * 0.35f, r * 0.4f, r * 0.25f, kBlood);
        canvas.FillEllipse(kCentre, kCentre - r * 0.35f, r * 0.2f, r * 0.12f, Shade(kBlood, 0.5f));
    }
    else if (!look.head && look.shape != BossShape::Segment)
    {
        DrawFace(canvas, kCentre, kCentre + 2, r, look.accent, open);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas HeadDrawing(const BossLook& look, bool open)
{
    Canvas canvas(kCell, kCell);
    // The head is 0.6 of the body's radius, so a radius of 24 gives 14.4. The limit of 18 takes
    // effect only above a radius of 30.
    const float r = std::min(look.radius * 0.6f, 18.0f);
    canvas.FillShadedEllipse(kCentre, kCentre, r, r * 0.9f, Shade(look.body, 1.15f));
    DrawFace(canvas, kCentre, kCentre, r, look.accent, open);
    canvas.Outline(Palette::kInk);
    return canvas;
}

struct Cells
{
    Cell body, bodyOpen, faceless, head, headOpen;
};

Frame Place(const Cell& cell, float y, float scale, float pulse)
{
    Frame frame = Show(cell, kCentre, kCentre + 8, 1);
    frame.y = y;
    frame.xScale = scale * pulse * 100.0f;
    frame.yScale = scale * (2.0f - pulse) * 100.0f;
    return frame;
}

// One drawn frame every few ticks; each frame holds until the next.
AnimationSpec Build(const BossLook& look, const BossAnimation& animation, const Cells& cells, const Frame& shadow)
{
    constexpr int kTicksPerDrawing = 3;
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    LayerTrack body{kLayerBody, {}};
    LayerTrack head{kLayerHead, {}};
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        // The last frame takes what is left, so the delays add up to the full length: 16 ticks
        // give five frames of 3 and one of 1.
        const int delay = std::min(kTicksPerDrawing, animation.ticks - tick);
        // Tested only where a frame starts, so the mouth opens on the first multiple of 3 at or
        // after openFrom: 20 takes effect at tick 21.
        const bool open = animation.openFrom >= 0 && tick >= animation.openFrom;
        const float pulse = 1.0f + 0.05f * std::sin(6.2831853f * tick / std::max(animation.ticks, 1));
        // Faceless wins over an open mouth. With a separate head the body stays on its plain cell,
        // and the head below does the opening.
        const Cell& cell = animation.faceless ? cells.faceless : (open && !look.head ? cells.bodyOpen : cells.body);
        Frame frame = Place(cell, 0.0f, animation.scale, pulse);
        frame.delay = delay;
        body.frames.push_back(frame);
        if (look.head)
        {
            // Sets the head 0.85 of a radius above the body, 20.4 pixels for radius 24, scaled
            // with the animation so the two stay joined. Its pulse of 1 keeps it steady while the
            // body swells.
            Frame top = Place(open ? cells.headOpen : cells.head, -look.radius * 0.85f * animation.scale, animation.scale, 1.0f);
            top.delay = delay;
            // Faceless animations hide the head but still write its frames, so the head track is
            // as long as the body's.
            top.visible = !animation.faceless;
            head.frames.push_back(top);
        }
    }
    Frame ground = shadow;
    ground.delay = animation.ticks;
    // The shadow follows the body's size, so an animation at scale 0.4 gets a shadow at 40
    // percent.
    ground.xScale = ground.yScale = 100.0f * animation.scale;
    spec.layers = {LayerTrack{kLayerShadow, {ground}}, body};
    if (look.head)
        spec.layers.push_back(head);
    // Keeps the overlay point 8 pixels above a radius measured from the actor's origin. Radius 26
    // gives -34 at full scale and -18.4 at scale 0.4.
    spec.nulls = {NullTrack{0, {At(0, -look.radius * animation.scale - 8.0f, animation.ticks)}}};
    return spec;
}

// The versus screen's portrait of the boss, its body drawing doubled; its name picture comes
// with the versus screen.
void AddPortrait(ContentSet& content, const BossLook& look)
{
    // Uses the open-mouthed body with its face, whatever the boss's animations show.
    Sheet& portrait = content.AddSheet("gfx/ui/boss/portrait_" + look.name + ".png", kBossPortraitWidth,
                                       kBossPortraitHeight);
    portrait.Add(BossPortraitOf(BodyDrawing(look, true, false)));
}

// Needs at least one animation in the look, since the first one becomes the default.
void AddBoss(ContentSet& content, const Shadows& shadows, const BossLook& look)
{
    AddPortrait(content, look);
    const std::string base = "gfx/bosses/" + look.name;
    // Five cells are drawn for each boss, even where the head cells go unused, so the layout of
    // the sheet is the same for all.
    Sheet& sheet = content.AddSheet(base + ".png", kCell * 5, kCell);
    Cells cells;
    cells.body = sheet.Add(BodyDrawing(look, false, false));
    cells.bodyOpen = sheet.Add(BodyDrawing(look, true, false));
    cells.faceless = sheet.Add(BodyDrawing(look, false, true));
    cells.head = sheet.Add(HeadDrawing(look, false));
    cells.headOpen = sheet.Add(HeadDrawing(look, true));
    const Cell& shadow = shadows.large;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    // Body and head both take sheet 0, and the shadow takes sheet 1. The head layer is declared
    // for headless looks too, which keeps the shadow at position 2.
    actor.layers = {{"body", 0}, {"head", 0}, {"shadow", 1}};
    actor.nulls = {"overlay"};
    actor.defaultAnimation = look.animations.front().name;
    for (const BossAnimation& animation : look.animations)
        actor.animations.push_back(Build(look, animation, cells, shadowFrame));
    // Every boss rises out of a puff when it appears.
    BossAnimation appear{"Appear", 12, false};
    actor.animations.push_back(Build(look, appear, cells, shadowFrame));
    content.AddActor(std::move(actor));
}

BossAnimation Loop(const char* name, int ticks = 16)
{
    return BossAnimation{name, ticks, true};
}

// An openFrom of -1 makes this a plain one-shot with the mouth closed, as the jumps and teleports
// use it.
BossAnimation Attack(const char* name, int ticks, int openFrom)
{
    return BossAnimation{name, ticks, false, openFrom};
}

BossAnimation Faceless(const char* name, int ticks, bool loop)
{
    BossAnimation animation{name, ticks, loop};
    animation.faceless = true;
    return animation;
}

std::vector<BossAnimation> Walks()
{
    return {Loop("WalkHori"), Loop("WalkVert")};
}

// A loose crawler gets five plain walks. The other kind gets separate head and body sets, in which
// the body walks and Butt are faceless loops.
std::vector<BossAnimation> CrawlerAnimations(bool loose)
{
    if (loose)
        return {Loop("WalkHori"), Loop("WalkUp"), Loop("WalkDown"), Loop("WalkHeadDown"), Loop("WalkBodyHori")};
    std::vector<BossAnimation> list = {Loop("WalkHeadDown"), Loop("WalkHeadHori"), Loop("WalkHeadUp"),
                                       Attack("AttackHeadHori", 12, 0), Attack("AttackHeadUp", 12, 0),
                                       Attack("AttackHeadDown", 12, 0)};
    for (const char* name : {"WalkBodyHori", "WalkBodyUp", "WalkBodyDown", "Butt"})
        list.push_back(Faceless(name, 16, true));
    return list;
}

} // namespace

void AddFirstBossSprites(ContentSet& content, const Shadows& shadows)
{
    AddBoss(content, shadows,
            {"headlessfloater", BossShape::Blob, {170, 150, 200, 255}, {250, 250, 210, 255}, 24, false,
             {Loop("FullFloat"), Attack("Attack1", 36, 20), Attack("AttackDashStart", 30, 10), Loop("AttackDash", 8),
              Faceless("HeadWalk", 16, true), Faceless("HeadAttack", 20, false)}});
    AddBoss(content, shadows,
            {"headshedder", BossShape::Walker, {110, 150, 90, 255}, {250, 240, 200, 255}, 24, true,
             {Loop("Walk"), Attack("Attack1", 40, 18), Attack("Attack2", 56, 20), Faceless("HeadlessAttack1", 28, false),
              Faceless("HeadlessAttack2", 56, false)}});
    AddBoss(content, shadows, {"segmentedcrawler", BossShape::Segment, {190, 150, 110, 255}, {250, 240, 220, 255}, 18, false,
                               CrawlerAnimations(false)});
    AddBoss(content, shadows, {"loosecrawler", BossShape::Segment, {150, 170, 120, 255}, {250, 240, 220, 255}, 17, false,
                               CrawlerAnimations(true)});
    AddBoss(content, shadows, {"pooledcrawler", BossShape::Segment, {170, 90, 90, 255}, {250, 230, 200, 255}, 18, false,
                               CrawlerAnimations(false)});
    AddBoss(content, shadows,
            {"laserhopper", BossShape::Blob, {90, 110, 150, 255}, {240, 250, 250, 255}, 26, false,
             {BossAnimation{"Walk", 48, false, 20}, Attack("JumpUp", 12, -1), Attack("JumpDown", 74, -1),
              Attack("Taunt", 74, 18)}});
    // Each look takes its own copy of this list, so it can serve a second boss further down.
    std::vector<BossAnimation> attacker = Walks();
    attacker.push_back(Attack("Attack", 30, 4));
    AddBoss(content, shadows, {"wanderingattacker", BossShape::Walker, {120, 160, 100, 255}, {250, 250, 200, 255}, 22,
                               false, attacker});
    AddBoss(content, shadows, {"chaser", BossShape::Walker, {160, 110, 90, 255}, {250, 230, 200, 255}, 20, false, Walks()});
    AddBoss(content, shadows, {"bomber", BossShape::Walker, {90, 90, 100, 255}, {250, 200, 90, 255}, 22, false, attacker});
    std::vector<BossAnimation> lanes = Walks();
    for (const char* name : {"Attack01Hori", "Attack01Up", "Attack01Down"})
        lanes.push_back(Attack(name, 25, 4));
    lanes.push_back(Attack("Attack02", 27, 4));
    AddBoss(content, shadows, {"laneshooter", BossShape::Walker, {150, 100, 110, 255}, {250, 240, 220, 255}, 22, false, lanes});
    std::vector<BossAnimation> blob;
    const float sizes[5] = {1.0f, 0.8f, 0.65f, 0.5f, 0.4f};
    for (int g = 0; g < 5; ++g)
    {
        // The temporary string lives until the end of this statement, and Loop has copied the
        // characters into the animation's name by then.
        BossAnimation walk = Loop(("Walk" + std::to_string(g)).c_str(), 18);
        // One drawing serves five sizes: Walk0 shows the full radius of 26, and Walk4 at 0.4 shows
        // about 10.
        walk.scale = sizes[g];
        blob.push_back(walk);
    }
    AddBoss(content, shadows, {"splittingblob", BossShape::Blob, {120, 170, 140, 255}, {240, 250, 240, 255}, 26, false, blob});
    AddBoss(content, shadows,
            {"swarmkeeper", BossShape::Blob, {130, 120, 80, 255}, {250, 240, 190, 255}, 26, false,
             {Loop("Walk"), Attack("Attack01", 40, 16), Attack("Attack02", 40, 14), Attack("Attack03", 40, 12)}});
    AddBoss(content, shadows,
            {"teleportingtwin", BossShape::Walker, {140, 120, 160, 255}, {240, 240, 250, 255}, 20, false,
             {Loop("Walk"), Loop("Idle", 24), Attack("TeleportUp", 18, -1), Attack("TeleportDown", 18, -1),
              Attack("Attack01", 84, 24), Attack("Attack02", 30, 18), Attack("Attack03", 32, 20)}});
    const char* splitters[3] = {"splitterlarge", "splittermedium", "splittersmall"};
    const float splitterSizes[3] = {27.0f, 19.0f, 13.0f};
    // Unlike the splitting blob, each size here is an actor with a sheet and portrait of its own,
    // drawn at its real radius instead of scaled.
    for (int i = 0; i < 3; ++i)
        AddBoss(content, shadows, {splitters[i], BossShape::Blob, {170, 70, 70, 255}, {250, 220, 200, 255}, splitterSizes[i],
                                   false, {Loop("Walk", 16)}});
}
