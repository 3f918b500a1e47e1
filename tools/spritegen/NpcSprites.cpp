/*
 * Draws the people, props and status signs of the rooms in code and turns them into sprite sheets
 * with matching animation files. A drawing function paints one picture on a small canvas; the Add
 * function beside it stores the pictures in a sheet, wraps the returned cells in timed frames, and
 * hands the finished actor to the content set. The actors follow one scheme: a layer's place in
 * the actor's list is the id its tracks use, and the number beside its name picks the sheet.
 * Actors point to their sheets, so the sheets must not move afterwards.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "Sprites.h"

namespace {

constexpr int kCellSize = 32;
constexpr float kPivot = 16;
constexpr float kPi = std::numbers::pi_v<float>;

// Where the status overlay sits: just above the head of a cell-sized body.
NullTrack OverlayAt(float y, int delay)
{
    // Null 0 is the OverlayEffect entry of the actor. The delay has to be the whole length of the
    // animation, since this single frame carries the overlay from start to end.
    return NullTrack{0, {At(0, y, delay)}};
}

// Puts the pivot at (16, 24) of the cell: the middle across, and 8 pixels below the middle down.
// Bodies are drawn with their base near that height, so scaling a frame shrinks it towards the
// floor and not towards its centre.
Frame Cropped(const Cell& cell, int delay)
{
    return Show(cell, kPivot, kPivot + 8, delay);
}

// A segmented crawling grub seen from above, body stretched by step (0 or 1).
Canvas CrawlerDrawing(Rgba body, int step, bool sideways)
{
    Canvas canvas(kCellSize, kCellSize);
    const float stretch = step == 0 ? 0.0f : 1.5f;
    // Painted from the tail forwards, so that the larger front segment 0 ends up on top. Sideways
    // at step 0 the centres run from x 10 to x 22; step 1 widens the spacing from 4 to 4.75
    // pixels, and they run from 8.875 to 23.125. Swapping the two pictures gives the crawl.
    for (int segment = 3; segment >= 0; --segment)
    {
        const float along = (segment - 1.5f) * (4.0f + stretch * 0.5f);
        const float cx = sideways ? 16 + along : 16;
        const float cy = sideways ? 20 : 20 + along * 0.7f;
        canvas.FillShadedEllipse(cx, cy, 5.5f - segment * 0.4f, 4.5f - segment * 0.3f, body);
    }
    // The sideways body faces left, and its eyes move out along with the front segment: x 9.5 at
    // rest, 8.75 stretched. In the upright drawing the face stays where it is.
    const float headX = sideways ? 16 - 6.5f - stretch * 0.5f : 16;
    const float headY = sideways ? 19 : 16;
    canvas.FillEllipse(headX - 2, headY, 1.2f, 1.4f, Rgba{250, 240, 220, 255});
    canvas.FillEllipse(headX + 2, headY, 1.2f, 1.4f, Rgba{250, 240, 220, 255});
    canvas.FillEllipse(headX - 2, headY + 0.3f, 0.6f, 0.7f, Palette::kInk);
    canvas.FillEllipse(headX + 2, headY + 0.3f, 0.6f, 0.7f, Palette::kInk);
    // Outline comes after all the shapes, so that the ink edge follows the finished figure and not
    // one of its parts.
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddCrawler(ContentSet& content, const Shadows& shadows, const char* name, Rgba body)
{
    const std::string base = std::string("gfx/monsters/") + name;
    Sheet& sheet = content.AddSheet(base + ".png", 128, 32);
    const Cell hori0 = sheet.Add(CrawlerDrawing(body, 0, true));
    const Cell hori1 = sheet.Add(CrawlerDrawing(body, 1, true));
    const Cell vert0 = sheet.Add(CrawlerDrawing(body, 0, false));
    const Cell vert1 = sheet.Add(CrawlerDrawing(body, 1, false));
    const Cell& shadow = shadows.medium;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 8);

    // Both walks share one timing: the root, the shadow and the overlay last 8 ticks, and the two
    // poses 4 each. A change of one length has to be carried through to all of them.
    const auto walk = [&](const char* animation, const Cell& a, const Cell& b) {
        AnimationSpec spec{animation, true, {At(0, 0, 8)}};
        spec.layers = {LayerTrack{0, {shadowFrame}}, LayerTrack{1, {Cropped(a, 4), Cropped(b, 4)}}};
        spec.nulls = {OverlayAt(-14, 8)};
        return spec;
    };
    // Rises out of the floor: grows from nothing over twelve ticks, then rests.
    AnimationSpec appear{"Appear", false, {At(0, 0, 14)}};
    // Scale 0 here and full size in the next frame: interpolation fills the 12 ticks between. The
    // 2 ticks of that next frame bring the body to 14, the length given to root, shadow and
    // overlay.
    Frame tiny = Cropped(vert0, 12);
    tiny.xScale = tiny.yScale = 0;
    tiny.interpolated = true;
    Frame shadowLong = shadowFrame;
    shadowLong.delay = 14;
    appear.layers = {LayerTrack{0, {shadowLong}}, LayerTrack{1, {tiny, Cropped(vert0, 2)}}};
    appear.nulls = {OverlayAt(-14, 14)};
    // Flattens and fades into the floor.
    AnimationSpec death{"Death", false, {At(0, 0, 10)}};
    Frame whole = Cropped(vert0, 9);
    whole.interpolated = true;
    Frame flat = Cropped(vert0, 1);
    // Scales are percentages, so the body ends at a tenth of its height, and tint[3] is the
    // opacity. The change runs over the 9 ticks of the frame before, as that is the interpolated
    // one. There is no shadow track, so the shadow is gone from the first tick.
    flat.yScale = 10;
    flat.tint[3] = 0;
    death.layers = {LayerTrack{1, {whole, flat}}};

    ActorSpec actor;
    actor.path = base + ".anm2";
    // Sheet 0 is the crawler's own and sheet 1 the shared shadow; the layer entries below refer to
    // them by number. Reordering the sheets or the layers would point the tracks at the wrong
    // picture.
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"shadow", 1}, {"body", 0}};
    actor.nulls = {"OverlayEffect"};
    actor.defaultAnimation = "WalkVert";
    actor.animations = {walk("WalkHori", hori0, hori1), walk("WalkVert", vert0, vert1), appear, death};
    content.AddActor(std::move(actor));
}

// A hooded merchant sitting on a rug; a cap instead of the hood for the travelling kind.
Canvas KeeperDrawing(Rgba cloth, bool cap)
{
    Canvas canvas(kCellSize, kCellSize);
    canvas.FillRect(5, 24, 22, 5, Rgba{150, 40, 46, 255});
    canvas.FillShadedEllipse(16, 21, 8, 7, cloth);
    canvas.FillShadedEllipse(16, 12, 6, 6, Rgba{232, 200, 170, 255});
    if (cap)
        canvas.FillRect(10, 5, 12, 4, Shade(cloth, 0.7f));
    else
        canvas.FillPolygon({{9, 13}, {16, 3}, {23, 13}, {21, 9}, {11, 9}}, Shade(cloth, 0.8f), true);
    canvas.FillEllipse(14, 13, 0.8f, 0.9f, Palette::kInk);
    canvas.FillEllipse(18, 13, 0.8f, 0.9f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddShopkeeper(ContentSet& content, const Shadows& shadows)
{
    Sheet& sheet = content.AddSheet("gfx/npcs/stallkeeper.png", 256, 96);
    ActorSpec actor;
    actor.path = "gfx/npcs/stallkeeper.anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"shadow", 1}, {"body", 0}};
    actor.nulls = {"OverlayEffect"};
    const Cell& shadow = shadows.medium;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);
    for (int look = 1; look <= 9; ++look)
    {
        // The channels have to stay within a byte. Red grows to 231 at look 9, green falls to 59,
        // and the remainder keeps blue between 90 and 209, so look 9 gives {231, 59, 183}. Red
        // would pass 255 at look 11.
        const Rgba cloth{static_cast<uint8_t>(60 + look * 19), static_cast<uint8_t>(140 - look * 9),
                         static_cast<uint8_t>(90 + (look * 37) % 120), 255};
        for (bool cap : {false, true})
        {
            const Cell cell = sheet.Add(KeeperDrawing(cloth, cap));
            const std::string name = cap ? "Guy" + std::to_string(look) : "Shopkeeper " + std::to_string(look);
            AnimationSpec spec{name, true, {At(0, 0, 1)}};
            spec.layers = {LayerTrack{0, {shadowFrame}}, LayerTrack{1, {Cropped(cell, 1)}}};
            spec.nulls = {OverlayAt(-20, 1)};
            actor.animations.push_back(spec);
            if (look == 1 && !cap)
            {
                AnimationSpec idle = spec;
                idle.name = "Idle";
                actor.animations.push_back(idle);
            }
        }
    }
    actor.defaultAnimation = "Shopkeeper 1";
    content.AddActor(std::move(actor));
}

Canvas LogsDrawing()
{
    Canvas canvas(kCellSize, kCellSize);
    const Rgba wood{120, 78, 44, 255};
    // The second log is the mirror image of the first about x 16 and a little darker, so the
    // crossing stays readable.
    canvas.FillPolygon({{5, 22}, {25, 27}, {27, 24}, {7, 19}}, wood, true);
    canvas.FillPolygon({{27, 22}, {7, 27}, {5, 24}, {25, 19}}, Shade(wood, 0.85f), true);
    canvas.FillEllipse(16, 24, 4, 2, Rgba{60, 50, 46, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A flame licking up from the logs; look picks one of three shapes, lean sways it.
Canvas FlameDrawing(int look, float lean, float height)
{
    Canvas canvas(kCellSize, kCellSize);
    // The tip rises from y 22 by height times 10, 12 or 14 pixels: look 2 reaches y 8 at full
    // height and y 9.4 at 0.9. The base stays at y 23, so a change of lean or height moves the
    // tips while the fire stays on the logs.
    const float top = 22 - height * (10 + look * 2);
    canvas.FillPolygon({{9, 23}, {16 + lean, top}, {23, 23}}, Rgba{240, 120, 30, 230}, false);
    canvas.FillPolygon({{12, 23}, {16 + lean * 0.6f, top + 5}, {20, 23}}, Rgba{255, 220, 90, 240}, false);
    if (look == 2)
        canvas.FillEllipse(16, 21, 4, 2.5f, Rgba{255, 250, 200, 255});
    return canvas;
}

void AddFireplace(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/fireplace.png", 256, 64);
    const Cell logs = sheet.Add(LogsDrawing());
    ActorSpec actor;
    actor.path = "gfx/grid/fireplace.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"logs", 0}, {"fire", 0}};
    actor.nulls = {"OverlayEffect"};
    const char* burning[3] = {"Flickering", "Flickering2", "Flickering3"};
    const char* going[3] = {"Dissapear", "Dissapear2", "Dissapear3"};
    const char* out[3] = {"NoFire", "NoFire2", "NoFire3"};
    for (int look = 0; look < 3; ++look)
    {
        const Cell left = sheet.Add(FlameDrawing(look, -2, 1.0f));
        const Cell right = sheet.Add(FlameDrawing(look, 2, 0.9f));
        AnimationSpec flicker{burning[look], true, {At(0, 0, 8)}};
        flicker.layers = {LayerTrack{0, {Cropped(logs, 8)}}, LayerTrack{1, {Cropped(left, 4), Cropped(right, 4)}}};
        flicker.nulls = {OverlayAt(-20, 8)};
        AnimationSpec dying{going[look], false, {At(0, 0, 10)}};
        // The flame closes down towards the pivot at y 24, among the logs, during 9 ticks, and the
        // tenth shows it at size 0. The logs' frame lasts the same 10 ticks.
        Frame shrink = Cropped(left, 9);
        shrink.interpolated = true;
        Frame gone = Cropped(left, 1);
        gone.xScale = gone.yScale = 0;
        dying.layers = {LayerTrack{0, {Cropped(logs, 10)}}, LayerTrack{1, {shrink, gone}}};
        AnimationSpec cold{out[look], true, {At(0, 0, 1)}};
        // The fire layer keeps a track even when cold, with a real cell and the visible flag off,
        // so the three states have the same layers and nothing is drawn on this one.
        LayerTrack noFlame{1, {Cropped(left, 1)}};
        noFlame.visible = false;
        cold.layers = {LayerTrack{0, {Cropped(logs, 1)}}, noFlame};
        actor.animations.insert(actor.animations.end(), {flicker, dying, cold});
    }
    actor.defaultAnimation = "Flickering";
    content.AddActor(std::move(actor));
}

// A banded wooden keg, cracked by damage, glowing when it is about to burst.
Canvas BarrelDrawing(int damage, bool broken)
{
    Canvas canvas(kCellSize, kCellSize);
    const Rgba wood{150, 96, 52, 255};
    const Rgba band{80, 80, 90, 255};
    if (broken)
    {
        // Five splinters, 72 degrees apart on a flattened ellipse around (16, 22); the first, at
        // angle 0, lies at (24, 22). The function returns from this branch, so damage has no
        // effect on a broken barrel.
        for (int i = 0; i < 5; ++i)
        {
            const float angle = i * 2 * kPi / 5;
            const Point at{16 + std::cos(angle) * 8, 22 + std::sin(angle) * 4};
            canvas.FillPolygon({{at.x - 2, at.y - 1}, {at.x + 3, at.y}, {at.x + 1, at.y + 2}}, wood, true);
        }
        canvas.FillEllipse(16, 23, 5, 2, Rgba{40, 34, 30, 255});
        canvas.Outline(Palette::kInk);
        return canvas;
    }
    canvas.FillShadedEllipse(16, 17, 9, 11, damage >= 2 ? Rgba{200, 80, 50, 255} : wood);
    canvas.FillRect(7, 10, 18, 2, band);
    canvas.FillRect(7, 22, 18, 2, band);
    canvas.FillEllipse(16, 7, 6, 2, Shade(wood, 0.7f));
    if (damage >= 1)
        canvas.DrawLine({12, 12}, {15, 20}, Palette::kInk);
    if (damage >= 2)
        canvas.DrawLine({20, 13}, {18, 22}, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddBarrel(ContentSet& content, const Shadows& shadows)
{
    Sheet& sheet = content.AddSheet("gfx/monsters/barrel.png", 128, 32);
    const Cell& shadow = shadows.medium;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);
    ActorSpec actor;
    actor.path = "gfx/monsters/barrel.anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"shadow", 1}, {"body", 0}};
    actor.nulls = {"OverlayEffect"};
    const char* names[4] = {"Idle", "IdleMedium", "ReadyToExplode", "Blown"};
    for (int state = 0; state < 4; ++state)
    {
        // The state number doubles as the damage and as the index into names, so the order of the
        // names decides which picture they get: state 1 has one crack, state 2 both cracks and the
        // red body, and state 3 is the debris.
        const Cell cell = sheet.Add(BarrelDrawing(state, state == 3));
        AnimationSpec spec{names[state], true, {At(0, 0, 1)}};
        spec.layers = {LayerTrack{0, {shadowFrame}}, LayerTrack{1, {Cropped(cell, 1)}}};
        spec.nulls = {OverlayAt(-22, 1)};
        actor.animations.push_back(spec);
    }
    actor.defaultAnimation = "Idle";
    content.AddActor(std::move(actor));
}

// A knot of raw flesh with a dark vein, lit from the top left: what a regenerating champion
// shrinks into before it grows back.
Canvas RegrowthKnotDrawing(float swell)
{
    Canvas canvas(kCellSize, kCellSize);
    const Rgba flesh{200, 60, 70, 255};
    // Swell scales the radii but not the centres or the vein: at 0.85 the main lump shrinks from 8
    // by 7 to 6.8 by 5.95, so the knot throbs in place.
    canvas.FillShadedEllipse(16, 18, 8 * swell, 7 * swell, flesh);
    canvas.FillShadedEllipse(12, 15, 4 * swell, 3.5f * swell, Shade(flesh, 1.15f));
    canvas.FillShadedEllipse(20, 20, 4 * swell, 3.5f * swell, Shade(flesh, 0.85f));
    canvas.DrawLine({11, 19}, {16, 16}, Rgba{110, 20, 40, 255});
    canvas.DrawLine({16, 16}, {21, 17}, Rgba{110, 20, 40, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddRegrowthKnot(ContentSet& content, const Shadows& shadows)
{
    Sheet& sheet = content.AddSheet("gfx/monsters/regrowth.png", 64, 32);
    const Cell small = sheet.Add(RegrowthKnotDrawing(0.85f));
    const Cell large = sheet.Add(RegrowthKnotDrawing(1.0f));
    const Cell& shadow = shadows.medium;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 12);
    // Beats like a heart while it regrows.
    AnimationSpec beat{"ReGenChamp", true, {At(0, 0, 12)}};
    // Small for 4 ticks and large for 8, with no interpolation, so the size jumps; together they
    // fill the 12 ticks of the shadow.
    beat.layers = {LayerTrack{0, {shadowFrame}}, LayerTrack{1, {Cropped(small, 4), Cropped(large, 8)}}};
    beat.nulls = {OverlayAt(-14, 12)};
    ActorSpec actor;
    actor.path = "gfx/monsters/regrowth.anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"shadow", 1}, {"body", 0}};
    actor.nulls = {"OverlayEffect"};
    actor.defaultAnimation = "ReGenChamp";
    actor.animations = {beat};
    content.AddActor(std::move(actor));
}

// The small icons shown over an NPC under a status.
Canvas StatusIcon(int kind)
{
    Canvas canvas(16, 16);
    // Kinds are matched by position to the names in AddStatusEffects. A new kind needs a case here
    // and a name there, and a number without a case is drawn as the shell.
    switch (kind)
    {
    case 0: // crown
        canvas.FillPolygon({{2, 12}, {3, 5}, {6, 9}, {8, 3}, {10, 9}, {13, 5}, {14, 12}}, Rgba{250, 200, 40, 255}, true);
        break;
    case 1: // skull
        canvas.FillShadedEllipse(8, 7, 5, 5, Rgba{240, 236, 226, 255});
        canvas.FillRect(6, 11, 4, 3, Rgba{240, 236, 226, 255});
        canvas.FillEllipse(6, 7, 1.3f, 1.5f, Palette::kInk);
        canvas.FillEllipse(10, 7, 1.3f, 1.5f, Palette::kInk);
        break;
    case 2: // heart
        canvas.FillEllipse(5.5f, 6, 3.2f, 3, Rgba{250, 110, 170, 255});
        canvas.FillEllipse(10.5f, 6, 3.2f, 3, Rgba{250, 110, 170, 255});
        canvas.FillPolygon({{2.5f, 7}, {8, 14}, {13.5f, 7}}, Rgba{250, 110, 170, 255}, false);
        break;
    case 3: // stars
        for (int i = 0; i < 3; ++i)
            canvas.FillEllipse(3 + i * 5, 6 + (i % 2) * 4, 1.8f, 1.8f, Rgba{255, 240, 120, 255});
        break;
    case 4: // flame
        canvas.FillPolygon({{3, 14}, {8, 1}, {13, 14}}, Rgba{240, 120, 30, 255}, false);
        canvas.FillPolygon({{6, 14}, {8, 6}, {10, 14}}, Rgba{255, 220, 90, 255}, false);
        break;
    case 5: // poison drop
        canvas.FillShadedEllipse(8, 10, 4, 4, Rgba{90, 200, 60, 255});
        canvas.FillPolygon({{4.5f, 9}, {8, 2}, {11.5f, 9}}, Rgba{90, 200, 60, 255}, false);
        break;
    case 6: // fear: a wide-eyed face
        canvas.FillShadedEllipse(8, 8, 6, 6, Rgba{160, 110, 220, 255});
        canvas.FillEllipse(6, 7, 1.5f, 2, Rgba{255, 255, 255, 255});
        canvas.FillEllipse(10, 7, 1.5f, 2, Rgba{255, 255, 255, 255});
        canvas.FillEllipse(8, 11, 1.5f, 1, Palette::kInk);
        break;
    case 7: // bleeding drop
        canvas.FillShadedEllipse(8, 10, 4, 4, Rgba{190, 20, 30, 255});
        canvas.FillPolygon({{4.5f, 9}, {8, 2}, {11.5f, 9}}, Rgba{190, 20, 30, 255}, false);
        break;
    default: // slow: a grey snail shell
        canvas.FillShadedEllipse(9, 8, 5, 5, Rgba{160, 160, 170, 255});
        canvas.FillRect(2, 12, 12, 2, Rgba{120, 120, 130, 255});
        break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddStatusEffects(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/statuseffects.png", 64, 48);
    ActorSpec actor;
    actor.path = "gfx/statuseffects.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"icon", 0}};
    const char* names[9] = {"Crown", "Skull", "Charm", "Confuse", "Burning", "Poison", "Fear", "BleedingOut", "Slow"};
    for (int kind = 0; kind < 9; ++kind)
    {
        const Cell cell = sheet.Add(StatusIcon(kind));
        // A gentle bob so the icon reads as alive.
        Frame up = Show(cell, 8, 16, 10);
        up.interpolated = true;
        // Pivot 16 stands the icon with its lower edge on the anchor, and pivot 15 drops it by one
        // pixel; interpolation glides between the two.
        Frame down = Show(cell, 8, 15, 10);
        down.interpolated = true;
        AnimationSpec spec{names[kind], true, {At(0, 0, 20)}};
        spec.layers = {LayerTrack{0, {up, down}}};
        actor.animations.push_back(spec);
    }
    actor.defaultAnimation = "Slow";
    content.AddActor(std::move(actor));
}

// Two stacked bars: the red health, and a dark cover scaled over the part that is lost.
void AddHealthBar(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/collectible403_healthbar.png", 32, 8);
    Canvas red(26, 4);
    red.FillRect(0, 0, 26, 4, Rgba{30, 20, 24, 255});
    // The red part is 24 by 2 inside a border of one pixel, exactly the size of the cover.
    red.FillRect(1, 1, 24, 2, Rgba{220, 40, 40, 255});
    Canvas cover(24, 2);
    cover.FillRect(0, 0, 24, 2, Rgba{60, 50, 54, 255});
    const Cell redCell = sheet.Add(red);
    const Cell coverCell = sheet.Add(cover);
    AnimationSpec idle{"Idle", true, {At(0, 0, 1)}};
    Frame coverFrame = Show(coverCell, 0, 1, 1);
    // Anchored at the bar's right end, so it grows leftwards as health is lost.
    coverFrame.xPivot = 24;
    // Together with the pivot of 24 this spans x -12 to 12, which is where the red part lies under
    // the bar's own pivot of 13 (1 - 13 = -12). Unscaled, the cover hides all of the red.
    coverFrame.x = 12;
    idle.layers = {LayerTrack{0, {Show(redCell, 13, 2, 1)}}, LayerTrack{1, {coverFrame}}};
    ActorSpec actor;
    actor.path = "gfx/collectible403_healthbar.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"health", 0}, {"lost", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    content.AddActor(std::move(actor));
}

} // namespace

void AddNpcSprites(ContentSet& content, const Shadows& shadows)
{
    AddCrawler(content, shadows, "crawler", Rgba{196, 150, 110, 255});
    AddShopkeeper(content, shadows);
    AddFireplace(content);
    AddBarrel(content, shadows);
    AddRegrowthKnot(content, shadows);
    AddStatusEffects(content);
    AddHealthBar(content);
}
