/*
 * Draws the pictures for two cutscenes, two dream scenes and a floor progress bar, and describes
 * the animations that show them. Each builder takes the same path: it asks the ContentSet for a
 * sheet, adds small drawings to get cells, wraps the cells in frames and layer tracks, and hands a
 * finished ActorSpec to the content. The actor refers to its sheet by address, so the sheet has to
 * stay in place after the builder returns. The two functions at the end are the entry points, and
 * everything else is local to this unit.
 */
#include <cmath>

#include "Sprites.h"

namespace {

constexpr int kScreenW = 480;
constexpr int kScreenH = 270;

// Blends each channel, alpha included, from a at t = 0 to b at t = 1. The difference is taken as
// an int, so a falling channel works too, and the result is truncated: 10 to 52 at t = 0.5 gives
// 31. Keep t between 0 and 1, because a result outside 0 to 255 does not fit the byte.
Rgba Mix(Rgba a, Rgba b, float t)
{
    const auto lerp = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// A sky fading from top to horizon, with a hill line below which the ground is drawn.
Canvas Landscape(Rgba skyTop, Rgba skyLow, Rgba ground, float hillHeight, uint32_t seed, int stars)
{
    Canvas canvas(kScreenW, kScreenH);
    // One strip is drawn per row. The ratio ends at 269/270, so the last row comes just short of
    // skyLow.
    for (int y = 0; y < kScreenH; ++y)
        canvas.FillRect(0, y, kScreenW, 1, Mix(skyTop, skyLow, static_cast<float>(y) / kScreenH));
    Scatter scatter(seed);
    // Stars keep to the upper half, above y 135. With the intro's hillHeight of 70 the hill line
    // stays between 182 and 218, so the ground drawn later covers none of them.
    for (int i = 0; i < stars; ++i)
        canvas.FillRect(static_cast<int>(scatter.Next(0, kScreenW)), static_cast<int>(scatter.Next(0, kScreenH * 0.5f)),
                        1, 1, Rgba{236, 232, 210, 255});
    for (int x = 0; x < kScreenW; ++x)
    {
        const float fx = static_cast<float>(x);
        // The two waves add at most 14 + 4 = 18 pixels either way around kScreenH - hillHeight. A
        // hillHeight of 90 therefore puts the line between 162 and 198.
        const float top = kScreenH - hillHeight + std::sin(fx * 0.017f) * 14.0f + std::sin(fx * 0.05f) * 4.0f;
        // The darker rows depend on y alone, not on the distance from the hill line, so the
        // stripes run level across all columns.
        for (int y = static_cast<int>(top); y < kScreenH; ++y)
            canvas.Blend(x, y, Shade(ground, y % 7 == 0 ? 0.9f : 1.0f));
    }
    return canvas;
}

// A cloaked wanderer holding a lantern out in front.
Canvas Wanderer()
{
    Canvas canvas(24, 34);
    canvas.FillPolygon({{8, 8}, {16, 8}, {19, 32}, {5, 32}}, Rgba{70, 52, 88, 255}, true);
    canvas.FillShadedEllipse(12, 7, 5, 5.5f, Rgba{92, 70, 112, 255});
    canvas.FillEllipse(13.5f, 7.5f, 2, 2, Rgba{236, 200, 160, 255});
    canvas.DrawLine({17, 16}, {21, 18}, Rgba{60, 44, 30, 255});
    canvas.FillEllipse(21, 21, 2.5f, 3, Rgba{255, 214, 96, 255});
    // Outline comes after all the shapes so that it works on the finished silhouette, lantern
    // included. The other outlined drawings here keep the same order.
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A dark doorway cut into the hillside, framed by stones.
Canvas CaveMouth()
{
    Canvas canvas(64, 48);
    // With a radius of 34 around y 40 the ellipse would reach from 6 to 74, so just its upper part
    // lands on the 48 pixel high canvas and forms an arch.
    canvas.FillEllipse(32, 40, 30, 34, Rgba{96, 90, 84, 255});
    canvas.FillEllipse(32, 42, 20, 26, Rgba{14, 10, 18, 255});
    canvas.FillRect(0, 44, 64, 4, Rgba{0, 0, 0, 0});
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas Flower(Rgba petals)
{
    Canvas canvas(14, 20);
    canvas.DrawLine({7, 9}, {7, 19}, Rgba{56, 120, 48, 255});
    for (int i = 0; i < 5; ++i)
    {
        // 1.2566 is a fifth of a full turn in radians, which spaces the five petals evenly. A
        // petal reaches 3.5 + 2.5 = 6 pixels from the centre at 7, so the bloom spans 1 to 13 and
        // leaves a pixel at the canvas edge for the outline.
        const float angle = static_cast<float>(i) * 1.2566f;
        canvas.FillEllipse(7 + std::cos(angle) * 3.5f, 7 + std::sin(angle) * 3.5f, 2.5f, 2.5f, petals);
    }
    canvas.FillEllipse(7, 7, 2, 2, Rgba{250, 230, 120, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas Cloud()
{
    Canvas canvas(48, 20);
    canvas.FillEllipse(16, 12, 12, 7, Rgba{250, 236, 230, 230});
    canvas.FillEllipse(30, 10, 14, 9, Rgba{250, 236, 230, 230});
    return canvas;
}

// The pivot is 0, 0, so x and y give the top left corner of the cell on the screen. Centred is the
// counterpart that places a cell by its middle.
Frame Placed(const Cell& cell, float x, float y, int delay, bool interpolated)
{
    Frame frame = Show(cell, 0, 0, delay);
    frame.x = x;
    frame.y = y;
    frame.interpolated = interpolated;
    return frame;
}

void AddIntro(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/cutscenes/intro.png", 512, 512);
    // The backdrop takes 480 of the 512 pixels in the first row. The 64 pixel wide cave does not
    // fit in the 32 that remain, so it starts a new row at y 270, and the wanderer follows beside
    // it.
    const Cell night = sheet.Add(Landscape({10, 12, 34, 255}, {52, 44, 90, 255}, {30, 34, 30, 255}, 70, 7, 90));
    const Cell cave = sheet.Add(CaveMouth());
    const Cell wanderer = sheet.Add(Wanderer());
    constexpr int kFrames = 120;
    AnimationSpec intro{"Intro", false, {At(0, 0, kFrames)}};
    // The wanderer's two delays, 100 and 20, add up to kFrames so that his track ends with the
    // others. The first frame is interpolated towards the second, which carries him from x 40 to
    // 338 in front of the cave.
    intro.layers = {LayerTrack{0, {Placed(night, 0, 0, kFrames, false)}},
                    LayerTrack{1, {Placed(cave, 330, 190, kFrames, false)}},
                    LayerTrack{2, {Placed(wanderer, 40, 208, kFrames - 20, true), Placed(wanderer, 338, 202, 20, false)}}};
    // Alpha zero in the target frame makes the wanderer invisible once he has reached the cave
    // mouth.
    intro.layers[2].frames[1].tint[3] = 0;
    ActorSpec actor;
    actor.path = "gfx/cutscenes/intro.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"night", 0}, {"cave", 0}, {"wanderer", 0}};
    actor.defaultAnimation = "Intro";
    actor.animations = {intro};
    content.AddActor(std::move(actor));
}

// The closing meadow: eight flower spots, each showing a gold or a blue flower (layer
// pairs 0/12, 2/13, 3/14, 5/15, 6/16, 7/17, 8/18, 10/19) and four layers of scenery.
void AddEnding(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/cutscenes/ending.png", 512, 512);
    const Cell meadow = sheet.Add(Landscape({120, 170, 230, 255}, {250, 210, 160, 255}, {70, 140, 60, 255}, 90, 3, 0));
    const Cell cloud = sheet.Add(Cloud());
    const Cell gold = sheet.Add(Flower({240, 190, 60, 255}));
    const Cell blue = sheet.Add(Flower({90, 120, 230, 255}));
    constexpr int kFrames = 90;
    // Together with the meadow on 1 and the clouds on 4, 9 and 11, these pairs use each id from 0
    // to 19 exactly once. A changed id must keep that true, and the layer list below must cover
    // it.
    const int pairs[8][2] = {{0, 12}, {2, 13}, {3, 14}, {5, 15}, {6, 16}, {7, 17}, {8, 18}, {10, 19}};
    AnimationSpec ending{"Ending", false, {At(0, 0, kFrames)}};
    ending.layers.push_back(LayerTrack{1, {Placed(meadow, 0, 0, kFrames, false)}});
    const int clouds[3] = {4, 9, 11};
    // Each cloud drifts 50 pixels to the right over 89 ticks, and a last frame of one tick
    // supplies the end point, which makes 90. The third cloud goes from x 340 to 390 at y 44.
    for (int i = 0; i < 3; ++i)
        ending.layers.push_back(LayerTrack{clouds[i], {Placed(cloud, 40.0f + i * 150, 20.0f + i * 12, kFrames - 1, true),
                                                       Placed(cloud, 90.0f + i * 150, 20.0f + i * 12, 1, false)}});
    // Spots are 54 pixels apart, from x 40 to 418, with y cycling through 222, 230 and 238. Both
    // flowers of a pair get the same place and the full length, so this animation by itself does
    // not choose between them.
    for (int i = 0; i < 8; ++i)
    {
        const float x = 40.0f + i * 54;
        const float y = 222.0f + (i % 3) * 8;
        ending.layers.push_back(LayerTrack{pairs[i][0], {Placed(gold, x, y, kFrames, false)}});
        ending.layers.push_back(LayerTrack{pairs[i][1], {Placed(blue, x, y, kFrames, false)}});
    }
    ActorSpec actor;
    actor.path = "gfx/cutscenes/ending.anm2";
    actor.sheets = {&sheet};
    for (int id = 0; id < 20; ++id)
        actor.layers.push_back({"layer" + std::to_string(id), 0});
    actor.defaultAnimation = "Ending";
    actor.animations = {ending};
    content.AddActor(std::move(actor));
}

// A dream backdrop of rings around a dark centre, in the scene's colour.
Canvas DreamRings(Rgba colour)
{
    Canvas canvas(kScreenW, kScreenH);
    canvas.FillRect(0, 0, kScreenW, kScreenH, Rgba{8, 6, 14, 255});
    // Rings are painted from the largest to the smallest, because each one covers the middle of
    // the one before and leaves only its rim showing. Ring 9 has radii 270 and 153, wider than the
    // screen's half size of 240 by 135, so it is cut off at the edges while the corners keep the
    // background colour.
    for (int ring = 9; ring >= 1; --ring)
        canvas.FillEllipse(kScreenW / 2.0f, kScreenH / 2.0f, ring * 30.0f, ring * 17.0f,
                           Shade(colour, ring % 2 == 0 ? 0.45f : 0.3f));
    return canvas;
}

Canvas Eye()
{
    Canvas canvas(30, 16);
    canvas.FillEllipse(15, 8, 14, 7, Rgba{236, 230, 214, 255});
    canvas.FillEllipse(15, 8, 5, 5, Rgba{150, 30, 40, 255});
    canvas.FillEllipse(15, 8, 2, 2, Rgba{10, 8, 10, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The stand-in of the character's big portrait: a hooded head and shoulders.
Canvas Sleeper()
{
    Canvas canvas(80, 80);
    canvas.FillPolygon({{10, 79}, {22, 52}, {58, 52}, {70, 79}}, Rgba{70, 60, 96, 255}, true);
    canvas.FillShadedEllipse(40, 36, 20, 22, Rgba{226, 196, 170, 255});
    canvas.DrawLine({30, 38}, {36, 38}, Palette::kInk);
    canvas.DrawLine({44, 38}, {50, 38}, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The pivot is the middle of the cell, so x and y say where its centre goes. In the dream scenes
// this makes 0, 0 the centre of the backdrop.
Frame Centred(const Cell& cell, float x, float y, int delay, bool interpolated)
{
    Frame frame = Show(cell, cell.width / 2.0f, cell.height / 2.0f, delay);
    frame.x = x;
    frame.y = y;
    frame.interpolated = interpolated;
    return frame;
}

// A null whose tint fades the floor bar in and out with the scene.
std::vector<Frame> FadeGuide(int frames)
{
    // The key frames have alpha zero at both ends and last 10, frames - 20 and 10 ticks, so frames
    // must be more than 20. A scene of 60 gives 10 + 40 + 10.
    Frame in = At(0, 0, 10);
    in.tint[3] = 0;
    in.interpolated = true;
    Frame held = At(0, 0, frames - 20);
    held.interpolated = true;
    Frame out = At(0, 0, 10);
    out.tint[3] = 0;
    return {in, held, out};
}

void AddDream(ContentSet& content, const char* name, Rgba colour, float eyeSpread)
{
    // The sheet and the actor share this base path and differ only in the extension.
    const std::string base = std::string("gfx/ui/nightmares/") + name;
    Sheet& sheet = content.AddSheet(base + ".png", 512, 512);
    const Cell rings = sheet.Add(DreamRings(colour));
    // The 30 pixel wide eye still fits beside the 480 pixel backdrop (510 of 512), while the
    // sleeper opens a new row below it.
    const Cell eye = sheet.Add(Eye());
    const Cell sleeper = sheet.Add(Sleeper());
    constexpr int kFrames = 60;
    AnimationSpec scene{"Scene", false, {At(0, 0, kFrames)}};
    // Both eye tracks use one cell and mirror each other in x. With eyeSpread 60 they glide from
    // 60 to 90 pixels off centre and rise by 10 during the first half, then rest there for the
    // second.
    scene.layers = {LayerTrack{0, {Centred(rings, 0, 0, kFrames, false)}},
                    LayerTrack{1, {Centred(eye, -eyeSpread, -60, kFrames / 2, true), Centred(eye, -eyeSpread * 1.5f, -70,
                                                                                             kFrames / 2, false)}},
                    LayerTrack{2, {Centred(sleeper, 0, 50, kFrames, false)}},
                    LayerTrack{3, {Centred(eye, eyeSpread, -60, kFrames / 2, true), Centred(eye, eyeSpread * 1.5f, -70,
                                                                                            kFrames / 2, false)}}};
    scene.nulls = {NullTrack{0, FadeGuide(kFrames)}};
    ActorSpec actor;
    actor.path = base + ".anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"backdrop", 0}, {"left eye", 0}, {"portrait", 0}, {"right eye", 0}};
    actor.nulls = {"FadeGuide"};
    actor.defaultAnimation = "Scene";
    actor.animations = {scene};
    content.AddActor(std::move(actor));
}

// Floor icons: a tile per chapter and its alternate looks, darker for later shale.
Canvas FloorIcon(int frame)
{
    Canvas canvas(16, 16);
    const Rgba tones[] = {{150, 110, 70, 255}, {90, 130, 160, 255}, {140, 80, 90, 255},
                          {110, 140, 80, 255}, {120, 90, 150, 255}, {170, 150, 90, 255}};
    // Three frames in a row share a tone at brightness 1.0, 0.82 and 0.64. Frame 7 takes tone 2 at
    // 0.82, and frames 18 to 20 wrap round to the first tone.
    const Rgba tile = Shade(tones[(frame / 3) % 6], 1.0f - static_cast<float>(frame % 3) * 0.18f);
    canvas.FillRect(2, 2, 12, 12, tile);
    canvas.FillRect(4, 9, 8, 2, Shade(tile, 0.6f));
    canvas.FillRect(7, 4, 2, 5, Shade(tile, 0.6f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas Check(bool clear)
{
    Canvas canvas(16, 16);
    if (clear)
    {
        canvas.DrawLine({4, 8}, {7, 11}, Rgba{120, 220, 120, 255});
        canvas.DrawLine({7, 11}, {12, 4}, Rgba{120, 220, 120, 255});
    }
    else
    {
        canvas.FillEllipse(8, 8, 2, 2, Rgba{90, 84, 96, 255});
    }
    return canvas;
}

Canvas Skull()
{
    Canvas canvas(16, 16);
    canvas.FillEllipse(8, 7, 6, 5.5f, Rgba{230, 226, 214, 255});
    canvas.FillRect(5, 11, 6, 3, Rgba{230, 226, 214, 255});
    canvas.FillEllipse(6, 7, 1.5f, 1.5f, Palette::kInk);
    canvas.FillEllipse(10, 7, 1.5f, 1.5f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas GoldCoin()
{
    Canvas canvas(16, 16);
    canvas.FillShadedEllipse(8, 8, 6, 6, Rgba{240, 196, 60, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas ClockFace()
{
    Canvas canvas(16, 16);
    canvas.FillEllipse(8, 8, 6, 6, Rgba{236, 236, 240, 255});
    canvas.DrawLine({8, 8}, {8, 4}, Palette::kInk);
    canvas.DrawLine({8, 8}, {11, 8}, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas Marker(int frame)
{
    Canvas canvas(12, 14);
    // Odd frames sit one pixel lower, so the four frame loop bobs twice.
    const float bob = frame % 2 == 0 ? 0.0f : 1.0f;
    canvas.FillPolygon({{2, 2 + bob}, {10, 2 + bob}, {6, 10 + bob}}, Rgba{250, 90, 80, 255}, false);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Wraps one cell in a looping animation that lasts a single tick. yOffset counts upwards and is
// negated for the frame, so 14 raises the icon and -14 lowers it.
AnimationSpec Single(const char* name, const Cell& cell, float yOffset)
{
    AnimationSpec animation{name, true, {At(0, 0, 1)}};
    Frame frame = Show(cell, cell.width / 2.0f, cell.height / 2.0f, 1);
    frame.y = -yOffset;
    animation.layers = {LayerTrack{0, {frame}}};
    return animation;
}

void AddFloorProgress(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/stage/progress.png", 256, 128);
    constexpr int kIcons = 21;
    std::vector<Frame> icons;
    // Each icon lasts one tick, so the frame number in "Levels" is the same as the icon number
    // passed to FloorIcon.
    for (int i = 0; i < kIcons; ++i)
    {
        const Cell cell = sheet.Add(FloorIcon(i));
        icons.push_back(Show(cell, 8, 8, 1));
    }
    // Only the middle one of the three rows is painted, which keeps the line centred on the pivot
    // that Single computes.
    Canvas line(14, 3);
    line.FillRect(0, 1, 14, 1, Rgba{200, 190, 170, 255});
    const Cell connector = sheet.Add(line);
    const Cell clear = sheet.Add(Check(true));
    const Cell notClear = sheet.Add(Check(false));
    const Cell boss = sheet.Add(Skull());
    const Cell wave = sheet.Add(GoldCoin());
    const Cell clock = sheet.Add(ClockFace());
    std::vector<Frame> marker;
    for (int i = 0; i < 4; ++i)
        marker.push_back(Show(sheet.Add(Marker(i)), 6, 14, 1));

    AnimationSpec levels{"Levels", false, {At(0, 0, kIcons)}};
    levels.layers = {LayerTrack{0, icons}};
    AnimationSpec indicator{"VemorIndicator", true, {At(0, 0, 4)}};
    indicator.layers = {LayerTrack{0, marker}};
    ActorSpec actor;
    actor.path = "gfx/ui/stage/progress.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"bar", 0}};
    actor.defaultAnimation = "Levels";
    actor.animations = {Single("Connector", connector, 0), levels,         Single("ClearFloor", clear, 0),
                        Single("NotClearFloor", notClear, 0), Single("BossIndicator", boss, 14),
                        Single("WaveIndicator", wave, 14), Single("Clock", clock, -14), indicator};
    content.AddActor(std::move(actor));
}

} // namespace

void AddCutsceneScenes(ContentSet& content)
{
    AddIntro(content);
    AddEnding(content);
}

void AddNightmareScenes(ContentSet& content)
{
    AddDream(content, "falling", Rgba{120, 60, 160, 255}, 60);
    AddDream(content, "watching", Rgba{160, 50, 60, 255}, 100);
    AddFloorProgress(content);
}
