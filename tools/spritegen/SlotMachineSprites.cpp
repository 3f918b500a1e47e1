/*
 * Builds the actors of one boss fight. The prizes, the turret and the walker are short
 * descriptions passed to AddMonster, while the boss has its own pipeline: DrawBoss paints one cell
 * per pose, BossAnimations lists steps that point at those cells, and Build turns each list into
 * tracks, nulls and triggers. AddBoss runs these in order and keeps the cells alive until the last
 * animation is built. Both boss forms go through the same code and differ in a single flag.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MonsterKit.h"

// The slot-machine boss's family: the four prizes it throws (a grey token, a key, a bomb and a
// heart), the turret set in the wall, the little walker it lets out, and the boss itself: a gold
// cabinet with three reels and a lever on two stubby legs; its second form is the same body with
// the shell broken open on a glowing core.
namespace {

constexpr int kCell = 96;
constexpr float kPivotX = kCell * 0.5f;
// The pivot lies at about y 82.6, close to the feet, which are drawn around y 84 when the boss
// stands.
constexpr float kPivotY = kCell * 0.86f;

// BossDrawing turns a pose into a few offsets rather than a separate picture: legs, height, lean
// and slump are each zero unless the pose asks for them.
enum class Pose
{
    Stand,
    StepLeft,
    StepRight,
    Crouch,
    Lifted,
    Spin,
    Shut,
    Slump,
};

const Rgba kGold{226, 176, 48, 255};
const Rgba kRed{196, 48, 44, 255};
const Rgba kGlass{236, 232, 214, 255};
const Rgba kCore{255, 120, 60, 255};
// Indexed by symbol number, so the order has to match the cases in Symbol.
const Rgba kReelColours[] = {{240, 208, 40, 255}, {40, 36, 44, 255}, {220, 40, 60, 255}, {150, 150, 150, 255}};

// One reel symbol: 0 key, 1 bomb, 2 heart, 3 token; -1 a blur.
void Symbol(Canvas& canvas, float cx, float cy, int symbol)
{
    // The blur has to be handled before the colour lookup, since -1 is no valid index. It draws
    // five bars, at 6 and 3 pixels above the centre, on it, and 3 and 6 below. Other symbols must
    // lie between 0 and 3.
    if (symbol < 0)
    {
        for (int i = -6; i <= 6; i += 3)
            canvas.FillRect(static_cast<int>(cx) - 4, static_cast<int>(cy) + i, 8, 1, Rgba{120, 110, 100, 255});
        return;
    }
    const Rgba colour = kReelColours[symbol];
    switch (symbol)
    {
    case 0:
        canvas.FillEllipse(cx, cy - 3, 3.0f, 3.0f, colour);
        canvas.FillRect(static_cast<int>(cx) - 1, static_cast<int>(cy), 2, 7, colour);
        canvas.FillRect(static_cast<int>(cx), static_cast<int>(cy) + 4, 3, 2, colour);
        break;
    case 1:
        canvas.FillShadedEllipse(cx, cy + 1, 4.5f, 4.5f, colour);
        canvas.FillRect(static_cast<int>(cx) + 2, static_cast<int>(cy) - 6, 2, 3, Rgba{250, 160, 40, 255});
        break;
    case 2:
        canvas.FillEllipse(cx - 2.2f, cy - 1.5f, 2.6f, 2.6f, colour);
        canvas.FillEllipse(cx + 2.2f, cy - 1.5f, 2.6f, 2.6f, colour);
        canvas.FillPolygon({{cx - 4.6f, cy - 0.5f}, {cx + 4.6f, cy - 0.5f}, {cx, cy + 5.0f}}, colour, false);
        break;
    default:
        canvas.FillShadedEllipse(cx, cy, 4.0f, 4.0f, colour);
        break;
    }
}

// The boss seen from the front: legs, cabinet, dome, reel window, lever. reels holds the three
// symbols shown; broken opens the shell on the core.
Canvas BossDrawing(Pose pose, const int (&reels)[3], bool broken)
{
    Canvas canvas(kCell, kCell);
    // A positive lift moves the body up, as y grows downwards: Lifted puts baseY at 72 and Crouch
    // at 84, against 80 when standing.
    const float lift = pose == Pose::Lifted ? 8.0f : (pose == Pose::Crouch ? -4.0f : 0.0f);
    const float baseY = 80.0f - lift;
    // A stepping leg is drawn 4 pixels higher, foot and shin together, while the cabinet stays
    // where it is.
    const float leftLeg = pose == Pose::StepLeft ? -4.0f : 0.0f;
    const float rightLeg = pose == Pose::StepRight ? -4.0f : 0.0f;
    const Rgba skin = broken ? Rgba{150, 110, 60, 255} : Shade(kGold, 0.7f);
    canvas.FillShadedEllipse(36, baseY + 4 + leftLeg, 7, 5, skin);
    canvas.FillShadedEllipse(60, baseY + 4 + rightLeg, 7, 5, skin);
    canvas.FillRect(33, static_cast<int>(baseY - 8 + leftLeg), 6, 10, skin);
    canvas.FillRect(57, static_cast<int>(baseY - 8 + rightLeg), 6, 10, skin);
    const float slump = pose == Pose::Slump ? 6.0f : 0.0f;
    // Dome, window and lever hang from top, so they follow baseY. Slump lowers top alone and
    // squashes the cabinet: top is 22 when standing and 28 when slumped, with the feet unmoved.
    const float top = baseY - 58.0f + slump;
    // The lean shifts the upper edge of the cabinet to the right and the lower edge to the left,
    // so Spin tilts the body around its middle.
    const float lean = pose == Pose::Spin ? 6.0f : 0.0f;
    canvas.FillPolygon({{22 + lean, top + 10}, {74 + lean, top + 10}, {70 - lean, baseY - 6}, {26 - lean, baseY - 6}},
                       broken ? Shade(kGold, 0.8f) : kGold, true);
    canvas.FillShadedEllipse(48 + lean, top + 10, 26, 10, broken ? Shade(kRed, 0.7f) : kRed);
    canvas.FillShadedEllipse(48 + lean, top + 4, 5, 4, Rgba{255, 230, 120, 255});
    // The closed shutter takes the place of the glass and the symbols, so the reels argument has
    // no effect in this pose.
    if (pose == Pose::Shut)
    {
        canvas.FillRect(28, static_cast<int>(top + 20), 40, 18, Shade(kGold, 0.55f));
        canvas.FillRect(28, static_cast<int>(top + 28), 40, 2, Palette::kInk);
    }
    else
    {
        canvas.FillRect(28, static_cast<int>(top + 20), 40, 18, kGlass);
        for (int reel = 0; reel < 3; ++reel)
        {
            // The reels centre on x 34.5, 48 and 61.5 inside a window from 28 to 68, and the
            // dividers fall at 41 and 54. A leaning cabinet moves the symbols by half its lean.
            const float cx = 34.5f + 13.5f * reel + lean * 0.5f;
            Symbol(canvas, cx, top + 29, reels[reel]);
            if (reel > 0)
                canvas.FillRect(static_cast<int>(cx) - 7, static_cast<int>(top + 20), 1, 18, Shade(kGold, 0.5f));
        }
    }
    canvas.FillRect(76, static_cast<int>(top + 22), 3, 18, Shade(kGold, 0.6f));
    // The knob normally sits above the rod, which spans top + 22 to top + 40. In a crouch it drops
    // to the lower end, so the lever looks pulled.
    canvas.FillShadedEllipse(77.5f, top + (pose == Pose::Crouch ? 40.0f : 19.0f), 4, 4, kRed);
    canvas.FillRect(36, static_cast<int>(baseY - 18), 24, 5, Palette::kInk);
    // The core and the cracks come after the cabinet, window and mouth because they must lie on
    // top of them, and before the outline.
    if (broken)
    {
        canvas.FillPolygon({{40, top + 40}, {58, top + 42}, {54, baseY - 8}, {42, baseY - 10}}, kCore, true);
        canvas.DrawLine({30, top + 14}, {44, top + 36}, Palette::kInk);
        canvas.DrawLine({66, top + 16}, {56, top + 38}, Palette::kInk);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

struct BossCells
{
    Cell stand, stepLeft, stepRight, crouch, lifted, spin, shut, slump;
    Cell blur;
    // Indexed by symbol number; each cell shows the same symbol on all three reels.
    Cell outcomes[4];
};

// Adds 13 cells of equal size. AddBoss makes the sheet eight cells wide and two high, so the eight
// poses fill the first row, the blur and the outcomes go into the second, and three places stay
// free.
BossCells DrawBoss(Sheet& sheet, bool broken)
{
    const int idle[3] = {2, 0, 1};
    const int blur[3] = {-1, -1, -1};
    BossCells cells;
    cells.stand = sheet.Add(BossDrawing(Pose::Stand, idle, broken));
    cells.stepLeft = sheet.Add(BossDrawing(Pose::StepLeft, idle, broken));
    cells.stepRight = sheet.Add(BossDrawing(Pose::StepRight, idle, broken));
    cells.crouch = sheet.Add(BossDrawing(Pose::Crouch, idle, broken));
    cells.lifted = sheet.Add(BossDrawing(Pose::Lifted, idle, broken));
    cells.spin = sheet.Add(BossDrawing(Pose::Spin, blur, broken));
    cells.shut = sheet.Add(BossDrawing(Pose::Shut, idle, broken));
    cells.slump = sheet.Add(BossDrawing(Pose::Slump, blur, broken));
    cells.blur = sheet.Add(BossDrawing(Pose::Stand, blur, broken));
    for (int face = 0; face < 4; ++face)
    {
        const int reels[3] = {face, face, face};
        cells.outcomes[face] = sheet.Add(BossDrawing(Pose::Stand, reels, broken));
    }
    return cells;
}

// One step of an animation: the cell shown for delay ticks, lifted by y, flipped by scale -1.
struct Step
{
    // Points into the BossCells given to BossAnimations, which must outlive the steps.
    const Cell* cell;
    int delay;
    float y = 0.0f;
    float xScale = 100.0f;
};

struct BossAnimation
{
    std::string name;
    bool loop;
    std::vector<Step> steps;
    // Event name and the tick it fires on, counted from the start of the animation.
    std::vector<std::pair<std::string, int>> events;
};

// Adds up the delays of the body's steps. Build gives this length to the root, the shadow and the
// nulls as well, so that all tracks end together.
int Length(const BossAnimation& animation)
{
    int ticks = 0;
    for (const Step& step : animation.steps)
        ticks += step.delay;
    return ticks;
}

// Needs actor.events to be filled already, because triggers store an index into that list and not
// the name.
AnimationSpec Build(const BossAnimation& animation, const Shadows& shadows, const ActorSpec& actor)
{
    const int length = Length(animation);
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, length)}};
    // The shadow gets one frame for the whole animation and no step offset, so it stays on the
    // ground while the body jumps. Its scale of 260 by 200 percent turns the 32 by 12 cell into
    // about 83 by 24 pixels.
    Frame ground = Show(shadows.large, shadows.large.width * 0.5f, shadows.large.height * 0.5f, length);
    ground.xScale = 260;
    ground.yScale = 200;
    LayerTrack body{1, {}};
    for (const Step& step : animation.steps)
    {
        Frame frame = Show(*step.cell, kPivotX, kPivotY, step.delay);
        frame.y = step.y;
        frame.xScale = step.xScale;
        body.frames.push_back(frame);
    }
    spec.layers = {LayerTrack{0, {ground}}, body};
    spec.nulls = {NullTrack{0, {At(-18, -4, length)}}, NullTrack{1, {At(18, -4, length)}}};
    for (const auto& [name, frame] : animation.events)
    {
        // "Tear", for example, becomes index 3. Each event name used in BossAnimations has to be
        // in the actor's list, since the search result is used without a check.
        const auto found = std::find(actor.events.begin(), actor.events.end(), name);
        spec.triggers.push_back(Trigger{static_cast<int>(found - actor.events.begin()), frame});
    }
    return spec;
}

std::vector<BossAnimation> BossAnimations(const BossCells& c)
{
    const Step stand{&c.stand, 4};
    std::vector<BossAnimation> list;
    // Eight steps of 4 ticks make a 32 tick cycle: left leg up until 8, standing until 16, right
    // leg up until 24, standing again. The three walking animations differ only in name.
    const auto walk = [&](const char* name) {
        BossAnimation a{name, true, {}, {{"Stomp1", 2}, {"Stomp2", 16}}};
        for (int i = 0; i < 32; i += 4)
            a.steps.push_back(Step{i < 16 ? (i < 8 ? &c.stepLeft : &c.stand) : (i < 24 ? &c.stepRight : &c.stand), 4});
        return a;
    };
    list.push_back({"Idle", true, {stand, Step{&c.crouch, 4}}, {}});
    list.push_back(walk("Walking"));
    list.push_back(walk("WalkingUp"));
    list.push_back(walk("WalkingDown"));
    list.push_back({"Hanging", true, {Step{&c.lifted, 4, -220.0f}, Step{&c.lifted, 4, -224.0f}}, {}});
    // Starts at the height where "Hanging" rests and drops in three steps. They last 6 + 4 + 4 =
    // 14 ticks, so "Stomp" fires on the tick the crouch begins.
    list.push_back({"Appearing",
                    false,
                    {Step{&c.lifted, 6, -220.0f}, Step{&c.lifted, 4, -140.0f}, Step{&c.lifted, 4, -60.0f},
                     Step{&c.crouch, 6}, Step{&c.stand, 10}},
                    {{"Tear", 2}, {"Stomp", 14}}});
    list.push_back({"DashStop", false, {Step{&c.crouch, 6}, Step{&c.stand, 6}}, {{"Stomp", 1}}});
    list.push_back({"Tantrum",
                    true,
                    {Step{&c.stepLeft, 6}, Step{&c.crouch, 6}, Step{&c.stepRight, 6}, Step{&c.crouch, 6}},
                    {{"Stomp1", 6}, {"Stomp2", 18}}});
    // "Shoot" fires at tick 8, two ticks into the lifted step. The four directions share the same
    // steps, so just the name tells them apart.
    for (const char* side : {"ShootLeft", "ShootUp", "ShootRight", "ShootDown"})
        list.push_back({side, false, {Step{&c.crouch, 6}, Step{&c.lifted, 6}, Step{&c.stand, 8}}, {{"Shoot", 8}}});
    list.push_back({"SlotStart", false, {Step{&c.crouch, 8}, Step{&c.stand, 6}, Step{&c.blur, 6}}, {}});
    list.push_back({"SlotSpinningFast", true, {Step{&c.blur, 2}, Step{&c.stand, 2}}, {}});
    // With one tick per cell the frame number equals the symbol number: frame 2 shows three
    // hearts.
    list.push_back({"SlotSpinningOutcomes",
                    false,
                    {Step{&c.outcomes[0], 1}, Step{&c.outcomes[1], 1}, Step{&c.outcomes[2], 1}, Step{&c.outcomes[3], 1}},
                    {}});
    list.push_back({"GuardStart", false, {Step{&c.crouch, 6}, Step{&c.shut, 6}}, {}});
    list.push_back({"Guarding", true, {Step{&c.shut, 8}}, {}});
    list.push_back({"GuardFlashSlow", false, {Step{&c.shut, 4, 2.0f}, Step{&c.shut, 8}}, {}});
    list.push_back({"GuardEnd", false, {Step{&c.shut, 6}, Step{&c.stand, 6}}, {}});
    list.push_back({"SpinStart", false, {Step{&c.crouch, 6}, Step{&c.spin, 6}}, {}});
    // A scale of -100 mirrors the leaning cell, so the tilt swaps sides every 3 ticks and one
    // drawing is enough for the spin.
    list.push_back({"SpinConstant", true, {Step{&c.spin, 3}, Step{&c.spin, 3, 0.0f, -100.0f}}, {}});
    list.push_back({"SpinEnd", false, {Step{&c.spin, 6}, Step{&c.stand, 6}}, {}});
    list.push_back({"SpinOnce",
                    false,
                    {Step{&c.crouch, 4}, Step{&c.spin, 3}, Step{&c.spin, 3, 0.0f, -100.0f}, Step{&c.spin, 3},
                     Step{&c.spin, 3, 0.0f, -100.0f}, Step{&c.stand, 4}},
                    {}});
    list.push_back({"Smash", false, {Step{&c.lifted, 8, -10.0f}, Step{&c.crouch, 8}, Step{&c.stand, 6}}, {{"Smash", 8}}});
    list.push_back({"JumpUp", false, {Step{&c.crouch, 8}, Step{&c.lifted, 6, -60.0f}, Step{&c.lifted, 6, -400.0f}}, {{"Jump", 8}}});
    list.push_back({"JumpDown", false, {Step{&c.lifted, 6, -300.0f}, Step{&c.crouch, 8}, Step{&c.stand, 6}}, {{"Stomp", 6}}});
    // The steps last 40 ticks in total, and "Disappear" comes at 30, halfway through the final
    // one.
    list.push_back({"Death", false, {Step{&c.slump, 10}, Step{&c.slump, 10, 2.0f}, Step{&c.slump, 20}}, {{"Disappear", 30}}});
    list.push_back({"Final", true, {Step{&c.slump, 8}}, {}});
    list.push_back({"BreakFreeLong", false, {Step{&c.slump, 20}, Step{&c.crouch, 20}, Step{&c.stand, 20}},
                    {{"StartGibs", 10}, {"BreakGibs", 40}}});
    // The short version is the long one with its delays and event ticks scaled by 0.4: 20 becomes
    // 8, and 40 becomes 16. Change both together to keep "BreakGibs" on the first tick of
    // standing.
    list.push_back({"BreakFreeShort", false, {Step{&c.slump, 8}, Step{&c.crouch, 8}, Step{&c.stand, 8}},
                    {{"StartGibs", 4}, {"BreakGibs", 16}}});
    return list;
}

void AddBoss(ContentSet& content, const Shadows& shadows, const char* name, bool broken)
{
    const std::string path = std::string("gfx/bosses/") + name;
    Sheet& sheet = content.AddSheet(path + ".png", kCell * 8, kCell * 2);
    const BossCells cells = DrawBoss(sheet, broken);
    ActorSpec actor;
    actor.path = path + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    // The number beside each layer name is an index into actor.sheets, so the shadow layer reads
    // the shared shadow sheet and the body reads the boss's own.
    actor.layers = {{"shadow", 1}, {"body", 0}};
    actor.nulls = {"Foot1", "Foot2"};
    actor.events = {"Stomp", "Stomp1", "Stomp2", "Tear", "Shoot", "Smash", "Jump", "Disappear", "StartGibs", "BreakGibs"};
    actor.defaultAnimation = "Idle";
    for (const BossAnimation& animation : BossAnimations(cells))
        actor.animations.push_back(Build(animation, shadows, actor));
    content.AddActor(std::move(actor));
}

// All four prizes receive this whole list, so each of them has the animations of every kind,
// whatever its own colour.
std::vector<MonsterAnimation> PrizeAnimations()
{
    std::vector<MonsterAnimation> list;
    for (const char* kind : {"Neutral", "Key", "Bomb", "Heart"})
    {
        MonsterAnimation appear{std::string("Appear") + kind, 6, 2, false};
        appear.grows = true;
        list.push_back(appear);
        list.push_back(MonsterAnimation{std::string("Spinning") + kind, 8, 2});
    }
    list.push_back(MonsterAnimation{"IdleBomb", 4, 3});
    MonsterAnimation pulse{"PulseBomb", 8, 3, false};
    pulse.openFrom = 2;
    list.push_back(pulse);
    for (const char* kind : {"Key", "Heart"})
    {
        list.push_back(MonsterAnimation{std::string(kind) + "Change", 6, 2, false});
        list.push_back(MonsterAnimation{std::string(kind) + "Move", 4, 2});
    }
    MonsterAnimation crumble{"Crumble", 6, 2, false};
    crumble.shrinks = true;
    list.push_back(crumble);
    return list;
}

} // namespace

void AddSlotMachineSprites(ContentSet& content, const Shadows& shadows)
{
    const struct
    {
        const char* name;
        Rgba body;
    } prizes[] = {{"slotprizetoken", {160, 160, 150, 255}},
                  {"slotprizekey", {240, 204, 50, 255}},
                  {"slotprizebomb", {50, 46, 56, 255}},
                  {"slotprizeheart", {220, 50, 64, 255}}};
    for (const auto& prize : prizes)
        AddMonster(content, shadows, {prize.name, MonsterShape::Bead, prize.body, {250, 240, 200, 255}, 9, PrizeAnimations()});

    MonsterAnimation open{"Open", 4, 2, false};
    open.openFrom = 1;
    MonsterAnimation opened{"Opened", 2, 4};
    opened.openFrom = 0;
    AddMonster(content, shadows,
               {"wallturret", MonsterShape::Block, {150, 120, 60, 255}, {250, 120, 40, 255}, 14,
                {MonsterAnimation{"Closed", 1, 6}, MonsterAnimation{"Close", 4, 2, false}, open, opened}});

    std::vector<MonsterAnimation> walker{MonsterAnimation{"WalkVert", 4, 4}, MonsterAnimation{"WalkHori", 4, 4}};
    for (int head = 1; head <= 4; ++head)
    {
        MonsterAnimation overlay{"Head" + std::to_string(head), 2, 6};
        overlay.head = true;
        // Head2 and Head4 get 0 and Head1 and Head3 get -1; apart from the name, this is the one
        // setting in which the overlays differ.
        overlay.openFrom = head % 2 == 0 ? 0 : -1;
        walker.push_back(overlay);
    }
    AddMonster(content, shadows, {"turretwalker", MonsterShape::Walker, {200, 160, 70, 255}, {250, 250, 230, 255}, 11, walker});

    // Both forms carry the same animation and event names, so code that plays one can play the
    // other.
    AddBoss(content, shadows, "slotmachineboss", false);
    AddBoss(content, shadows, "slotmachinecore", true);
}
