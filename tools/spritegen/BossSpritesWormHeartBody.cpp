/*
 * Draws the worm, the heart with its veins, and the walking bodies with their heads and neck, and
 * describes their animations. Each adding function works in the same order: it makes a sheet, adds
 * the drawings to get their cells, lists poses over those cells, and hands the finished actor to
 * the content set. Animate is the shared step that turns a list of poses into timed frames.
 * Portraits are drawn afresh from the same drawing functions, not taken from the sheets.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CharacterLooks.h"
#include "Sprites.h"

// The burrowing worm (a fleshy ringed head with a round toothed mouth, ringed body parts and a
// hole in the ground), the beating heart with its veined picture above it, and the walking body
// whose floating head hangs on a neck.
namespace {

constexpr int kCell = 64;
// Half of kCell, so the two must change together; Animate also passes it to Show for each cell.
constexpr float kCentre = 32.0f;
constexpr Rgba kBone{236, 226, 200, 255};
constexpr Rgba kBlood{150, 20, 24, 255};
constexpr Rgba kEarth{74, 54, 40, 255};

struct Pose
{
    Cell cell;
    int ticks = 1;
    // Shift of the frame; positive values move it down, as the worm does when it sinks to its
    // hole.
    float y = 0.0f;
    // A factor, not a percentage: 1 is full size, and Animate multiplies it by 100.
    float scale = 1.0f;
};

// One animation on the given layer; the other listed layers show their cell or stay hidden.
struct Extra
{
    // Index into the actor's list of layers.
    int layer;
    Cell cell;
    bool visible;
};

// The length is the sum of the pose ticks: HoleClose has 4, 6 and 4, so it lasts 14. Callers pass
// at least one pose, as an empty list would give a length of zero.
AnimationSpec Animate(const std::string& name, bool loop, int layer, const std::vector<Pose>& poses,
                      const std::vector<Extra>& extras = {})
{
    int total = 0;
    for (const Pose& pose : poses)
        total += pose.ticks;
    AnimationSpec spec{name, loop, {At(0, 0, total)}};
    LayerTrack body{layer, {}};
    for (const Pose& pose : poses)
    {
        Frame frame = Show(pose.cell, kCentre, kCentre, pose.ticks);
        frame.y = pose.y;
        frame.xScale = frame.yScale = 100.0f * pose.scale;
        body.frames.push_back(frame);
    }
    spec.layers.push_back(body);
    // Each extra layer gets one frame that lasts the whole animation, so that all layers are
    // equally long; a hidden one still has its track.
    for (const Extra& extra : extras)
    {
        LayerTrack track{extra.layer, {Show(extra.cell, kCentre, kCentre, total)}};
        track.visible = extra.visible;
        spec.layers.push_back(track);
    }
    return spec;
}

// --- The burrowing worm ----------------------------------------------------------------------

struct WormColours
{
    Rgba skin;
    Rgba ring;
};

// The look is a direction with parts from -1 to 1 that slides the mouth across the head by up to 8
// pixels. A plain head uses (0, 0.4), which puts the mouth at y 37.2, a little below the centre.
Canvas WormHead(const WormColours& colours, bool open, float lookX, float lookY)
{
    Canvas canvas(kCell, kCell);
    canvas.FillShadedEllipse(kCentre, kCentre, 20, 19, colours.skin);
    canvas.FillEllipse(kCentre, kCentre + 13, 16, 4, colours.ring);
    // Looking fully sideways, the open mouth reaches 8 + 10 = 18 pixels from the centre, still
    // inside the head's radius of 20.
    const float mouth = open ? 10.0f : 5.0f;
    const float mx = kCentre + lookX * 8.0f;
    const float my = kCentre + lookY * 8.0f + 2.0f;
    canvas.FillEllipse(mx, my, mouth, mouth, Palette::kInk);
    for (int tooth = 0; tooth < 8; ++tooth)
    {
        // An eighth of a turn per tooth, in radians. The teeth sit at 0.8 of the mouth's radius,
        // so they spread as it opens: 4 pixels out when closed, 8 when open.
        const float a = 0.785398f * static_cast<float>(tooth);
        canvas.FillEllipse(mx + std::cos(a) * mouth * 0.8f, my + std::sin(a) * mouth * 0.8f, 1.6f, 1.6f, kBone);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas WormBody(const WormColours& colours, float radius, bool pointed)
{
    Canvas canvas(kCell, kCell);
    // The spike is drawn before the body, which then covers its base. Its tip is 1.6 radii above
    // the centre, 17.6 pixels for the tail of radius 11.
    if (pointed)
        canvas.FillPolygon({{kCentre - radius, kCentre}, {kCentre, kCentre - radius * 1.6f}, {kCentre + radius, kCentre}},
                           colours.skin, true);
    canvas.FillShadedEllipse(kCentre, kCentre, radius, radius * 0.9f, colours.skin);
    // The outer rings lie halfway up and down the body, where it is about 0.87 of its radius wide,
    // so a ring of 0.85 just fits inside.
    for (int ring = -1; ring <= 1; ++ring)
        canvas.FillEllipse(kCentre, kCentre + ring * radius * 0.45f, radius * 0.85f, radius * 0.1f, colours.ring);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The factor scales the hole, and the added constants keep a nearly closed one visible: the dark
// opening is 17 by 7 at 1.0, and about 8 by 4 at 0.45.
Canvas Hole(float open)
{
    Canvas canvas(kCell, kCell);
    canvas.FillEllipse(kCentre, kCentre + 6, 22 * open + 4, 9 * open + 2, kEarth);
    canvas.FillEllipse(kCentre, kCentre + 6, 16 * open + 1, 6 * open + 1, Palette::kInk);
    for (int clod = 0; clod < 6; ++clod)
    {
        // A sixth of a turn per clod, laid along the rim of the earth, which grows with the hole.
        const float a = 1.047f * static_cast<float>(clod);
        canvas.FillEllipse(kCentre + std::cos(a) * 24 * open, kCentre + 6 + std::sin(a) * 10 * open, 3, 2, kEarth);
    }
    return canvas;
}

// Unlike the solid parts, the light gets no ink outline. The wide faint disc goes first, so that
// the brighter core lies on top of it.
Canvas Glow(bool eyes)
{
    Canvas canvas(kCell, kCell);
    if (eyes)
    {
        canvas.FillEllipse(kCentre - 8, kCentre - 8, 4, 4, {255, 240, 120, 255});
        canvas.FillEllipse(kCentre + 8, kCentre - 8, 4, 4, {255, 240, 120, 255});
    }
    else
    {
        canvas.FillEllipse(kCentre, kCentre + 2, 14, 14, {255, 120, 60, 140});
        canvas.FillEllipse(kCentre, kCentre + 2, 8, 8, {255, 220, 140, 220});
    }
    return canvas;
}

// Every layer of the worm draws from one sheet, so that its second skin is one sheet too.
struct WormCells
{
    Cell head, headOpen, body1, body2, body3, tail, tailUp, hole, holeHalf, effect, eyes;
    // Open-mouthed heads in eight directions, starting at the left and going clockwise; kAims in
    // AddWorm names them in the same order.
    Cell aim[8];
};

// Adds 11 single cells and 8 aimed heads, 19 in all, which is the width both callers give their
// sheets. A new cell here needs wider sheets in both places.
WormCells DrawWorm(Sheet& sheet, const WormColours& colours)
{
    WormCells cells;
    cells.head = sheet.Add(WormHead(colours, false, 0.0f, 0.4f));
    cells.headOpen = sheet.Add(WormHead(colours, true, 0.0f, 0.4f));
    cells.body1 = sheet.Add(WormBody(colours, 18, false));
    cells.body2 = sheet.Add(WormBody(colours, 16, false));
    cells.body3 = sheet.Add(WormBody(colours, 13, false));
    cells.tail = sheet.Add(WormBody(colours, 11, true));
    cells.tailUp = sheet.Add(WormBody(colours, 10, true));
    cells.hole = sheet.Add(Hole(1.0f));
    cells.holeHalf = sheet.Add(Hole(0.45f));
    cells.effect = sheet.Add(Glow(false));
    cells.eyes = sheet.Add(Glow(true));
    for (int sector = 0; sector < 8; ++sector)
    {
        // Starts at half a turn, which points left. As y grows downwards, a growing angle turns
        // clockwise: sector 1 is up and left, sector 2 is straight up.
        const float a = 3.14159265f + 0.785398f * static_cast<float>(sector);
        cells.aim[sector] = sheet.Add(WormHead(colours, true, std::cos(a), std::sin(a)));
    }
    return cells;
}

// Only the picture is wanted here, so the cells are dropped. Going through DrawWorm keeps the
// layout equal to the first skin's, so the one set of animations fits both.
void AddWormSheet(ContentSet& content, const std::string& path, const WormColours& colours)
{
    Sheet& sheet = content.AddSheet(path, kCell * 19, kCell);
    DrawWorm(sheet, colours);
}

void AddWorm(ContentSet& content)
{
    const WormColours first{{196, 150, 118, 255}, {150, 104, 84, 255}};
    // This reference is still used after the second skin's sheet has been added, so adding a sheet
    // must leave earlier ones in place.
    Sheet& sheet = content.AddSheet("gfx/bosses/burrowingworm.png", kCell * 19, kCell);
    const WormCells c = DrawWorm(sheet, first);
    // The second skin: the same cells, darker and bruised.
    AddWormSheet(content, "gfx/bosses/harrowdeep/boss_type62_2.png", {{120, 84, 110, 255}, {80, 50, 80, 255}});

    ActorSpec actor;
    actor.path = "gfx/bosses/burrowingworm.anm2";
    actor.sheets = {&sheet};
    // The order fixes the layer numbers: the glow lists below use 1 and 2, and the poses go on 0.
    actor.layers = {{"body", 0}, {"Effect1", 0}, {"EyesGlow", 0}};
    actor.defaultAnimation = "Body2Wiggle";
    const std::vector<Extra> glowHidden = {{1, c.effect, false}, {2, c.eyes, false}};
    const std::vector<Extra> glowShown = {{1, c.effect, true}, {2, c.eyes, true}};
    // A loop of 12 ticks, half at full size and half at 94 percent.
    auto wiggle = [&](const char* name, const Cell& cell) {
        return Animate(name, true, 0, {{cell, 6}, {cell, 6, 0.0f, 0.94f}}, glowHidden);
    };
    // Attack1 and Attack2 both last 62 ticks and differ in how long the mouth is open: ticks 16 to
    // 46 against 14 to 48. The hole at 0.6 size, 20 lower, stands for the worm coming up and going
    // down. The glow shows only in Attack3Charge and Attack3End.
    actor.animations = {
        wiggle("Body1Wiggle", c.body1),
        wiggle("Body2Wiggle", c.body2),
        wiggle("Body3Wiggle", c.body3),
        wiggle("TailWiggle", c.tail),
        wiggle("TailWiggleUp", c.tailUp),
        wiggle("HeadWiggle", c.head),
        wiggle("HeadWiggleUp", c.headOpen),
        Animate("Ground", false, 0, {{c.holeHalf, 3}, {c.hole, 40}}, glowHidden),
        Animate("HoleClose", false, 0, {{c.hole, 4}, {c.holeHalf, 6}, {c.holeHalf, 4, 0.0f, 0.5f}}, glowHidden),
        Animate("Attack1", false, 0,
                {{c.hole, 4, 20.0f, 0.6f}, {c.head, 12}, {c.headOpen, 30}, {c.head, 10}, {c.hole, 6, 20.0f, 0.6f}},
                glowHidden),
        Animate("Attack2", false, 0,
                {{c.hole, 4, 20.0f, 0.6f}, {c.head, 10}, {c.headOpen, 34}, {c.head, 8}, {c.hole, 6, 20.0f, 0.6f}},
                glowHidden),
        Animate("Attack3Start", false, 0, {{c.hole, 4, 20.0f, 0.6f}, {c.head, 10}}, glowHidden),
        Animate("Attack3Charge", false, 0, {{c.head, 6}, {c.headOpen, 6}, {c.head, 6}}, glowShown),
        Animate("Attack3End", false, 0, {{c.head, 10}, {c.hole, 6, 20.0f, 0.6f}}, glowShown),
    };
    // Must keep the order in which DrawWorm fills aim, or a head would look one way under the name
    // of another.
    static const char* const kAims[8] = {"Attack3ShootLeft",    "Attack3ShootUpLeft", "Attack3ShootUp",
                                         "Attack3ShootUpRight", "Attack3ShootRight",  "Attack3ShootDownRight",
                                         "Attack3ShootDown",    "Attack3ShootDownLeft"};
    for (int sector = 0; sector < 8; ++sector)
        actor.animations.push_back(Animate(kAims[sector], true, 0, {{c.aim[sector], 8}}, glowHidden));
    content.AddActor(std::move(actor));

    Sheet& portrait = content.AddSheet("gfx/ui/boss/portrait_burrowingworm.png", kBossPortraitWidth, kBossPortraitHeight);
    portrait.Add(BossPortraitOf(WormHead(first, true, 0.0f, 0.4f)));
    Sheet& second = content.AddSheet("gfx/ui/boss/portrait_revivingworm.png", kBossPortraitWidth, kBossPortraitHeight);
    // These colours repeat those of the second skin's sheet above; change both together.
    second.Add(BossPortraitOf(WormHead({{120, 84, 110, 255}, {80, 50, 80, 255}}, true, 0.0f, 0.4f)));
}

// --- The beating heart -----------------------------------------------------------------------

constexpr Rgba kHeartRed{176, 30, 42, 255};

// Swell scales the whole shape about its lobes, and sink moves it down the cell. Together they
// give the retracted looks: 0.4 and 26 leave a small heart near the bottom edge.
Canvas Heart(float swell, float sink)
{
    Canvas canvas(kCell, kCell);
    const float r = 13.0f * swell;
    const float y = kCentre - 4 + sink;
    canvas.FillShadedEllipse(kCentre - r * 0.55f, y, r, r, kHeartRed);
    canvas.FillShadedEllipse(kCentre + r * 0.55f, y, r, r, kHeartRed);
    // The lower half: a wedge nearly as wide as both lobes together, starting just below their
    // centres so that no gap shows.
    canvas.FillPolygon({{kCentre - r * 1.5f, y + 2}, {kCentre + r * 1.5f, y + 2}, {kCentre, y + r * 2.1f}}, kHeartRed, true);
    // The stump fills the notch between the lobes. At rest it runs from y 9 to 17, and the lobes
    // meet at about 17.
    canvas.FillRect(static_cast<int>(kCentre) - 3, static_cast<int>(y - r - 6), 6, 8, Shade(kHeartRed, 0.7f));
    canvas.FillEllipse(kCentre - r * 0.6f, y - r * 0.3f, r * 0.3f, r * 0.2f, {240, 140, 150, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The veined flesh that the heart hangs from, drawn wide across the top of the room.
Canvas Veins(float swell)
{
    Canvas canvas(kCell, kCell);
    const Rgba flesh{120, 30, 40, 255};
    // Only the height swells, from 14 to 16.8 at a swell of 1.2, so the flesh pulses without
    // growing wider.
    canvas.FillShadedEllipse(kCentre, 20, 30, 14 * swell, flesh);
    // Five veins draw together on the way down, from 10 pixels apart at the top to 4 at the
    // bottom.
    for (int vein = -2; vein <= 2; ++vein)
        canvas.DrawLine({kCentre + vein * 10.0f, 8}, {kCentre + vein * 4.0f, 34}, Shade(flesh, 0.6f));
    return canvas;
}

void AddHeart(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/bosses/beatingheart.png", kCell * 4, kCell);
    const Cell rest = sheet.Add(Heart(1.0f, 0.0f));
    const Cell beat = sheet.Add(Heart(1.15f, 0.0f));
    const Cell low = sheet.Add(Heart(0.8f, 16.0f));
    const Cell gone = sheet.Add(Heart(0.4f, 26.0f));
    ActorSpec actor;
    actor.path = "gfx/bosses/beatingheart.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"body", 0}};
    actor.events = {"Heartbeat"};
    actor.defaultAnimation = "Heartbeat1";
    // The swollen pose takes 4 ticks and the rest pose sets the pace, so the three beats repeat
    // every 30, 20 and 12 ticks. The trigger fires event 0, the only one listed, at tick 1, while
    // the heart is swollen.
    auto beating = [&](const char* name, int ticks) {
        AnimationSpec animation = Animate(name, true, 0, {{beat, 4}, {rest, ticks}});
        animation.triggers = {{0, 1}};
        return animation;
    };
    actor.animations = {
        beating("Heartbeat1", 26),
        beating("Heartbeat2", 16),
        beating("Heartbeat3", 8),
        Animate("HeartComedown", false, 0, {{gone, 3}, {low, 3}, {rest, 30}}),
        Animate("HeartRetracted", false, 0, {{rest, 3}, {low, 3}, {gone, 4}}),
        Animate("HeartSummon", false, 0, {{beat, 10}, {rest, 10}}),
    };
    AnimationSpec hiding = Animate("HeartHidingHeartbeat", true, 0, {{gone, 4}, {low, 2}, {gone, 20}});
    // Tick 4 is where the first pose ends and the heart bulges up for two ticks, so the event
    // falls on the visible beat.
    hiding.triggers = {{0, 4}};
    actor.animations.push_back(hiding);
    content.AddActor(std::move(actor));

    Sheet& veinsSheet = content.AddSheet("gfx/bosses/heartveins.png", kCell * 2, kCell);
    const Cell calm = veinsSheet.Add(Veins(1.0f));
    const Cell tense = veinsSheet.Add(Veins(1.2f));
    ActorSpec veins;
    veins.path = "gfx/bosses/heartveins.anm2";
    veins.sheets = {&veinsSheet};
    veins.layers = {{"body", 0}};
    veins.defaultAnimation = "Heartbeat1";
    // The names and lengths match the heart's own, so that both can play in step: 30, 20 and 12
    // ticks for the beats, 20 for HeartSummon, 10 for HeartRetracted. A change of timing above
    // must be repeated here. The scale of 3 makes the 64-pixel cell 192 wide.
    veins.animations = {
        Animate("Heartbeat1", true, 0, {{tense, 4, 0.0f, 3.0f}, {calm, 26, 0.0f, 3.0f}}),
        Animate("Heartbeat2", true, 0, {{tense, 4, 0.0f, 3.0f}, {calm, 16, 0.0f, 3.0f}}),
        Animate("Heartbeat3", true, 0, {{tense, 4, 0.0f, 3.0f}, {calm, 8, 0.0f, 3.0f}}),
        Animate("HeartSummon", false, 0, {{tense, 20, 0.0f, 3.0f}}),
        Animate("HeartRetracted", false, 0, {{calm, 10, 0.0f, 3.0f}}),
    };
    content.AddActor(std::move(veins));

    Sheet& portrait = content.AddSheet("gfx/ui/boss/portrait_beatingheart.png", kBossPortraitWidth, kBossPortraitHeight);
    portrait.Add(BossPortraitOf(Heart(1.15f, 0.0f)));
}

// --- The walking body and its head -----------------------------------------------------------

Canvas BruteBody(Rgba skin, bool stride, bool panting)
{
    Canvas canvas(kCell, kCell);
    // A stride moves each leg 4 pixels outwards, so the left one goes from x 20 to 16 and the
    // right one from 36 to 40.
    const int step = stride ? 4 : 0;
    canvas.FillRect(20 - step, 44, 8, 16, Shade(skin, 0.8f));
    canvas.FillRect(36 + step, 44, 8, 16, Shade(skin, 0.8f));
    // Drawn after the legs to cover their tops. Panting flattens the body from 16 to 14, so
    // swapping it with the standing pose looks like breathing.
    canvas.FillShadedEllipse(kCentre, 34, 20, panting ? 14 : 16, skin);
    canvas.FillEllipse(kCentre, 22, 7, 5, kBlood);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas BruteHead(Rgba skin, bool open, bool angry)
{
    Canvas canvas(kCell, kCell);
    canvas.FillShadedEllipse(kCentre, kCentre, 16, 15, skin);
    for (const float x : {kCentre - 6.0f, kCentre + 6.0f})
    {
        // Anger narrows the white of the eye to 2 pixels above and below its centre, which still
        // leaves room for the pupil of 1.5.
        canvas.FillEllipse(x, kCentre - 4, 3.5f, angry ? 2.0f : 3.5f, kBone);
        canvas.FillEllipse(x, kCentre - 4, 1.5f, 1.5f, Palette::kInk);
    }
    canvas.FillEllipse(kCentre, kCentre + 7, open ? 7.0f : 6.0f, open ? 5.0f : 1.5f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas NeckBead(Rgba skin)
{
    // A full cell for a bead 10 pixels wide, because Animate uses the same centre for each cell.
    Canvas canvas(kCell, kCell);
    canvas.FillShadedEllipse(kCentre, kCentre, 5, 5, skin);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The name goes into all five paths, for the body's sheet and actor, the head's sheet and actor,
// and the portrait, so it must differ for each brute.
void AddBrute(ContentSet& content, const std::string& name, Rgba skin)
{
    Sheet& sheet = content.AddSheet("gfx/bosses/" + name + ".png", kCell * 4, kCell);
    const Cell stand = sheet.Add(BruteBody(skin, false, false));
    const Cell stride = sheet.Add(BruteBody(skin, true, false));
    const Cell pant = sheet.Add(BruteBody(skin, false, true));
    // Rage is the striding body in a lighter shade; its loop swaps it with the plain stride every
    // 3 ticks, which makes the skin flicker.
    const Cell rage = sheet.Add(BruteBody(Shade(skin, 1.2f), true, false));
    ActorSpec body;
    body.path = "gfx/bosses/" + name + ".anm2";
    body.sheets = {&sheet};
    body.layers = {{"body", 0}};
    body.defaultAnimation = "WalkVert";
    // Both walks use the same two cells and differ only in which comes first.
    body.animations = {
        Animate("WalkHori", true, 0, {{stand, 6}, {stride, 6}}),
        Animate("WalkVert", true, 0, {{stride, 6}, {stand, 6}}),
        Animate("Pant", true, 0, {{pant, 8}, {stand, 8}}),
        Animate("IdleHead", true, 0, {{stand, 12}}),
        Animate("RageBody", true, 0, {{rage, 3}, {stride, 3}}),
    };
    content.AddActor(std::move(body));

    Sheet& headSheet = content.AddSheet("gfx/bosses/" + name + "head.png", kCell * 4, kCell);
    const Cell calm = headSheet.Add(BruteHead(skin, false, false));
    const Cell spit = headSheet.Add(BruteHead(skin, true, false));
    const Cell angry = headSheet.Add(BruteHead(skin, false, true));
    const Cell roar = headSheet.Add(BruteHead(skin, true, true));
    ActorSpec head;
    head.path = "gfx/bosses/" + name + "head.anm2";
    head.sheets = {&headSheet};
    head.layers = {{"head", 0}};
    head.defaultAnimation = "Walk01";
    // Both walks bob by 2 pixels, the angry one twice as fast. A roar swells the head to 110
    // percent.
    head.animations = {
        Animate("Walk01", true, 0, {{calm, 8}, {calm, 8, -2.0f}}),
        Animate("Attack01", false, 0, {{calm, 8}, {spit, 14}, {calm, 6}}),
        Animate("Walk02", true, 0, {{angry, 4}, {angry, 4, -2.0f}}),
        Animate("Rage", false, 0, {{roar, 6, 0.0f, 1.1f}, {angry, 6}, {roar, 12, 0.0f, 1.1f}}),
    };
    content.AddActor(std::move(head));

    Sheet& portrait = content.AddSheet("gfx/ui/boss/portrait_" + name + ".png", kBossPortraitWidth, kBossPortraitHeight);
    portrait.Add(BossPortraitOf(BruteHead(skin, true, true)));
}

void AddNeck(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/bosses/bruteneck.png", kCell, kCell);
    // The same skin colour as the first brute in AddWormHeartAndBodySprites; keep them equal if
    // that one changes.
    const Cell bead = sheet.Add(NeckBead({190, 140, 120, 255}));
    ActorSpec neck;
    neck.path = "gfx/bosses/bruteneck.anm2";
    neck.sheets = {&sheet};
    neck.layers = {{"body", 0}};
    neck.defaultAnimation = "Idle";
    neck.animations = {Animate("Idle", true, 0, {{bead, 10}})};
    content.AddActor(std::move(neck));
}

} // namespace

void AddWormHeartAndBodySprites(ContentSet& content)
{
    AddWorm(content);
    AddHeart(content);
    AddBrute(content, "neckedbrute", {190, 140, 120, 255});
    AddBrute(content, "springbrute", {170, 110, 100, 255});
    AddBrute(content, "fastbrute", {120, 130, 150, 255});
    // Added once and not in AddBrute, because its paths are fixed and take no brute's name.
    AddNeck(content);
}
