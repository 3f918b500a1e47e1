/*
 * Turns a MonsterLook into a sprite sheet and an animated actor. AddMonster draws six cells, picks
 * a shadow by radius and gathers the event names, then has Build turn each animation into layer,
 * null and trigger tracks that show those cells. Layers, nulls and events are referred to by
 * index, so the layer constants and the ids in Build must agree with the name lists in AddMonster.
 * AddMonsterSheet runs the drawing step alone.
 */
#include <algorithm>
#include <cmath>

#include "MonsterKit.h"

namespace {

constexpr int kCellSize = 40;
constexpr float kCentre = 20.0f;
constexpr int kLayerBody = 0;
constexpr int kLayerHead = 1;
constexpr int kLayerShadow = 2;
constexpr int kLayerWings = 3;
// Flies hover above their shadow.
constexpr float kHover = -10.0f;

// A factor above 1 lightens, which the highlights and the head rely on. The cap keeps the result
// within a byte: 230 * 1.15 = 264.5 becomes 255. Alpha is left as it was.
Rgba Darker(Rgba colour, float factor)
{
    const auto scaled = [factor](uint8_t value) { return static_cast<uint8_t>(std::min(255.0f, value * factor)); };
    return Rgba{scaled(colour.r), scaled(colour.g), scaled(colour.b), colour.a};
}

void DrawEyes(Canvas& canvas, float cx, float cy, float spread, Rgba accent)
{
    canvas.FillEllipse(cx - spread, cy, 1.8f, 2.0f, accent);
    canvas.FillEllipse(cx + spread, cy, 1.8f, 2.0f, accent);
    canvas.FillEllipse(cx - spread, cy + 0.4f, 0.8f, 1.0f, Palette::kInk);
    canvas.FillEllipse(cx + spread, cy + 0.4f, 0.8f, 1.0f, Palette::kInk);
}

Canvas BodyDrawing(const MonsterLook& look, bool open)
{
    Canvas canvas(kCellSize, kCellSize);
    // The cap keeps the body inside the 40-pixel cell, 20 - 17 = 3 pixels from either side. Build
    // still works out its offsets from the uncapped radius.
    const float r = std::min(look.radius, 17.0f);
    if (look.shape == MonsterShape::Block)
    {
        canvas.FillRect(static_cast<int>(kCentre - r), static_cast<int>(kCentre - r), static_cast<int>(2 * r),
                        static_cast<int>(2 * r), look.body);
        canvas.FillRect(static_cast<int>(kCentre - r + 2), static_cast<int>(kCentre - r + 2), static_cast<int>(2 * r - 4),
                        3, Darker(look.body, 1.2f));
    }
    else
    {
        canvas.FillShadedEllipse(kCentre, kCentre + 2, r, r * 0.85f, look.body);
        // Bumps along the back tell walkers from blobs at a glance.
        if (look.shape == MonsterShape::Walker)
            canvas.FillShadedEllipse(kCentre, kCentre + 4, r * 0.6f, r * 0.4f, Darker(look.body, 0.8f));
    }
    // Walkers and beads get no face here, so their open and closed body cells are identical and
    // openFrom shows only on their head cell.
    if (look.shape != MonsterShape::Walker && look.shape != MonsterShape::Bead)
    {
        DrawEyes(canvas, kCentre, kCentre - r * 0.25f, r * 0.4f, look.accent);
        const float mouth = open ? r * 0.35f : r * 0.12f;
        canvas.FillEllipse(kCentre, kCentre + r * 0.35f, r * 0.35f, mouth, Palette::kInk);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas HeadDrawing(const MonsterLook& look, bool open)
{
    Canvas canvas(kCellSize, kCellSize);
    const float r = std::min(look.radius * 0.7f, 12.0f);
    canvas.FillShadedEllipse(kCentre, kCentre, r, r * 0.9f, Darker(look.body, 1.15f));
    DrawEyes(canvas, kCentre, kCentre - r * 0.2f, r * 0.42f, look.accent);
    canvas.FillEllipse(kCentre, kCentre + r * 0.45f, r * 0.4f, open ? r * 0.35f : r * 0.1f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas WingsDrawing(bool raised)
{
    Canvas canvas(kCellSize, kCellSize);
    const float y = raised ? 12.0f : 18.0f;
    canvas.FillEllipse(10, y, 6.5f, raised ? 3.5f : 2.6f, Rgba{206, 226, 255, 170});
    canvas.FillEllipse(30, y, 6.5f, raised ? 3.5f : 2.6f, Rgba{206, 226, 255, 170});
    canvas.Outline(Rgba{96, 112, 150, 200});
    return canvas;
}

struct Cells
{
    Cell body, bodyOpen, head, headOpen, wingsUp, wingsDown;
};

// Every look's sheet has the same cells in the same places, so one look's sheet can stand in
// for another's.
Cells DrawMonsterCells(Sheet& sheet, const MonsterLook& look)
{
    Cells cells;
    // Six cells of 40 pixels take up the 240-pixel width that both callers ask for; a seventh
    // needs a wider sheet in both.
    cells.body = sheet.Add(BodyDrawing(look, false));
    cells.bodyOpen = sheet.Add(BodyDrawing(look, true));
    cells.head = sheet.Add(HeadDrawing(look, false));
    cells.headOpen = sheet.Add(HeadDrawing(look, true));
    cells.wingsUp = sheet.Add(WingsDrawing(true));
    cells.wingsDown = sheet.Add(WingsDrawing(false));
    return cells;
}

Frame Place(const Cell& cell, float y, int delay, float scale)
{
    Frame frame = Show(cell, kCentre, kCentre + 6, delay);
    frame.y = y;
    frame.xScale = scale * 100.0f;
    // The two scales add up to 200 percent, so a body that widens also flattens: 1.06 gives 106 by
    // 94.
    frame.yScale = (2.0f - scale) * 100.0f;
    return frame;
}

// How far above its spot a dropping or rising animation draws frame i.
float DropHeight(const MonsterAnimation& animation, int i)
{
    // Runs from 0 on the first drawing to 1 on the last; the max avoids dividing by zero for a
    // single drawing. Up is negative, so over 10 drawings a dropFrom of 40 goes from -40 to 0, and
    // one of -40 goes from 0 to -40.
    const float along = static_cast<float>(i) / static_cast<float>(std::max(animation.frames - 1, 1));
    if (animation.dropFrom > 0.0f)
        return -animation.dropFrom * (1.0f - along);
    return animation.dropFrom * along;
}

AnimationSpec Build(const MonsterLook& look, const MonsterAnimation& animation, const Cells& cells,
                    const Frame& shadow, const std::vector<std::string>& events)
{
    const int length = animation.frames * animation.delay;
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, length)}};
    const bool fly = look.shape == MonsterShape::Fly;
    const float y = fly ? kHover : 0.0f;
    LayerTrack drawn{animation.head ? kLayerHead : kLayerBody, {}};
    LayerTrack wings{kLayerWings, {}};
    for (int i = 0; i < animation.frames; ++i)
    {
        const bool open = animation.openFrom >= 0 && i >= animation.openFrom;
        const Cell& cell = animation.head ? (open ? cells.headOpen : cells.head) : (open ? cells.bodyOpen : cells.body);
        // One full sine turn over the animation lets a loop close without a jump: four drawings
        // scale by 1, 1.06, 1 and 0.94. With two drawings both fall where the sine is zero, so the
        // body holds still.
        float scale = 1.0f + 0.06f * std::sin(6.2831853f * i / std::max(animation.frames, 1));
        if (animation.shrinks)
            scale = 1.0f;
        Frame frame = Place(cell, (animation.head ? y - look.radius * 0.9f : y) + DropHeight(animation, i), animation.delay, scale);
        // Replaces the pulse with an even shrink from 100 to 30 percent; eight drawings lose 10
        // percent at each step.
        if (animation.shrinks)
            frame.xScale = frame.yScale = 100.0f - 70.0f * i / std::max(animation.frames - 1, 1);
        drawn.frames.push_back(frame);
        if (fly)
            wings.frames.push_back(Place(i % 2 == 0 ? cells.wingsUp : cells.wingsDown, y, animation.delay, 1.0f));
    }
    Frame shadowFrame = shadow;
    shadowFrame.delay = length;
    // A head animation leaves out the shadow, so playing it over a body animation does not double
    // it. The shadow's frame gets neither the hover nor the drop height and stays on the floor.
    if (animation.head)
        spec.layers = {drawn};
    else
        spec.layers = {LayerTrack{kLayerShadow, {shadowFrame}}, drawn};
    if (fly)
        spec.layers.push_back(wings);
    const float top = y - look.radius - 6.0f;
    // Null ids are positions in the actor's null list, so leaving out a track does not shift the
    // others.
    spec.nulls = {NullTrack{0, {At(0, top, length)}}};
    if (look.muzzle)
        spec.nulls.push_back(NullTrack{1, {At(0, look.radius * 0.5f, length)}});
    if (look.shape == MonsterShape::Walker)
        spec.nulls.push_back(NullTrack{2, {At(0, -look.radius * 0.9f, length)}});
    if (!look.pointNull.empty())
        spec.nulls.push_back(NullTrack{3, {At(0, look.radius * 0.5f, length)}});
    for (const MonsterEvent& event : animation.events)
    {
        // The list must hold every event name used, since a miss would give an index one past its
        // end; AddMonster collects the names from all animations before it calls Build.
        const auto found = std::find(events.begin(), events.end(), event.name);
        spec.triggers.push_back(Trigger{static_cast<int>(found - events.begin()), event.frame});
    }
    return spec;
}

} // namespace

void AddMonsterSheet(ContentSet& content, const std::string& path, const MonsterLook& look)
{
    DrawMonsterCells(content.AddSheet(path, kCellSize * 6, kCellSize), look);
}

void AddMonster(ContentSet& content, const Shadows& shadows, const MonsterLook& look)
{
    const std::string base = look.folder + look.name;
    Sheet& sheet = content.AddSheet(base + ".png", kCellSize * 6, kCellSize);
    const Cells cells = DrawMonsterCells(sheet, look);
    // Both limits are exclusive: a radius of 14 gets the large shadow, 13 and 10 the medium one, 9
    // the small one.
    const Cell& shadow = look.radius > 13.0f ? shadows.large : (look.radius > 9.0f ? shadows.medium : shadows.small);
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    std::vector<std::string> events;
    for (const MonsterAnimation& animation : look.animations)
    {
        for (const MonsterEvent& event : animation.events)
        {
            if (std::find(events.begin(), events.end(), event.name) == events.end())
                events.push_back(event.name);
        }
    }
    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    // The order must follow the layer constants, body 0 to wings 3. The number beside each name
    // picks from the sheets above, 1 being the shared shadow sheet.
    actor.layers = {{"body", 0}, {"head", 0}, {"shadow", 1}, {"wings", 0}};
    // All three names are listed even when a look has no muzzle or head track, so that pointNull
    // lands at id 3.
    actor.nulls = {"overlay", look.muzzleName, "Head"};
    if (!look.pointNull.empty())
        actor.nulls.push_back(look.pointNull);
    actor.events = events;
    actor.defaultAnimation = look.animations.empty() ? std::string() : look.animations.front().name;
    for (const MonsterAnimation& animation : look.animations)
        actor.animations.push_back(Build(look, animation, cells, shadowFrame, events));
    // Every monster grows out of a puff when it appears, unless its look draws its own.
    const bool hasAppear = std::any_of(look.animations.begin(), look.animations.end(),
                                       [](const MonsterAnimation& animation) { return animation.name == "Appear"; });
    if (!hasAppear)
    {
        // Added after the default was taken from the look's own list, so this 6 * 2 = 12 tick
        // animation does not become the default.
        MonsterAnimation appear{"Appear", 6, 2, false};
        appear.shrinks = false;
        actor.animations.push_back(Build(look, appear, cells, shadowFrame, events));
    }
    content.AddActor(std::move(actor));
}
