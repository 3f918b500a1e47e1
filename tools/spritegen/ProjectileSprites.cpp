/*
 * Draws the shots and the pops they leave, and registers each kind as a one-layer actor with its
 * own sheet. A drawing function paints one step on a Canvas, the sheet packs it into a Cell, and
 * the cells are strung into animations that AddActor hands to the content set. AddProjectiles runs
 * all of it. In each animation the root length has to equal the sum of the layer's frame delays.
 */
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "Sprites.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The shot sizes of "RegularTear1" to "RegularTear13": the code picks one from the shot's scale.
constexpr int kSizeSteps = 13;
constexpr int kShotCell = 32;
constexpr int kPopFrames = 5;
constexpr int kPopCell = 32;

// A round shot in one colour, growing with its size step; a white glint sits at its upper left.
Canvas BlobDrawing(int step, Rgba colour)
{
    Canvas canvas(kShotCell, kShotCell);
    // Step 1 gives a radius of 2.25 and step 13 gives 11.25, which fits the 32 pixel cell around
    // its centre at 16. The glint starts at step 3, since step 2 comes to exactly 3.
    const float radius = 1.5f + 0.75f * step;
    canvas.FillShadedEllipse(16, 16, radius, radius, colour);
    canvas.Outline(Shade(colour, 0.35f));
    if (radius > 3)
        canvas.FillEllipse(16 - radius * 0.4f, 16 - radius * 0.4f, radius * 0.22f, radius * 0.22f,
                           Rgba{255, 255, 255, 200});
    return canvas;
}

// A jagged pebble, turned by quarter steps as it tumbles.
Canvas PebbleDrawing(int turn)
{
    Canvas canvas(16, 16);
    std::vector<Point> points;
    for (int i = 0; i < 7; ++i)
    {
        // Each turn moves the seven corners on by half the gap between them, about 25.7 degrees.
        // With an odd number of corners the first and last are both long, so the outline is uneven
        // and the turning shows.
        const float angle = (i + turn * 0.5f) * 2 * kPi / 7;
        const float reach = (i % 2 == 0) ? 5.5f : 4.2f;
        points.push_back({8 + std::cos(angle) * reach, 8 + std::sin(angle) * reach});
    }
    canvas.FillPolygon(points, Rgba{140, 132, 124, 255}, true);
    canvas.Outline(Rgba{48, 42, 40, 255});
    return canvas;
}

// A flickering violet flame ball.
Canvas FlameDrawing(int step)
{
    Canvas canvas(24, 24);
    // Over steps 0 to 3 the sine gives 0, 1, 0 and -1, so the upper flame sways right, back and
    // left while it rises half a pixel a step.
    const float lick = 1.5f * std::sin(step * kPi / 2);
    canvas.FillEllipse(12, 13, 7, 7, Rgba{150, 40, 200, 150});
    canvas.FillEllipse(12 + lick * 0.5f, 10 - step * 0.5f, 4, 6, Rgba{210, 110, 255, 220});
    canvas.FillEllipse(12, 13, 3, 3, Rgba{255, 230, 255, 255});
    return canvas;
}

// A lumpy splatter of muck.
Canvas MuckDrawing(int shape, bool big)
{
    Canvas canvas(kShotCell, kShotCell);
    // Seeded by the shape alone, so the small and the big version of a shape get the same lumps at
    // a different scale.
    Scatter scatter(41 + shape * 7);
    const float size = big ? 6.0f : 3.5f;
    const Rgba muck{118, 84, 44, 255};
    canvas.FillShadedEllipse(16, 16, size, size * 0.9f, muck);
    for (int i = 0; i < 4; ++i)
    {
        const float angle = scatter.Next(0, 2 * kPi);
        const float reach = scatter.Next(0.5f, 1.0f) * size;
        canvas.FillShadedEllipse(16 + std::cos(angle) * reach, 16 + std::sin(angle) * reach, size * 0.45f,
                                 size * 0.4f, muck);
    }
    canvas.Outline(Shade(muck, 0.35f));
    return canvas;
}

// A yellow spark stretched along its flight to the right.
Canvas StreakDrawing(int step)
{
    Canvas canvas(40, 16);
    // Gives 120, 160 and 200 for steps 0 to 2. From step 4 on the sum would pass 255 and no longer
    // fit the byte.
    const uint8_t tail = static_cast<uint8_t>(120 + 40 * step);
    canvas.FillEllipse(18, 8, 14, 2.5f, Rgba{255, 220, 60, tail});
    canvas.FillEllipse(28, 8, 5, 4, Rgba{255, 250, 180, 255});
    canvas.Outline(Rgba{140, 90, 10, 255});
    return canvas;
}

// A ring of droplets that bursts outward: the pop a shot leaves.
Canvas PopDrawing(int step, Rgba colour)
{
    Canvas canvas(kPopCell, kPopCell);
    // From step 0 to 4 the ring grows from 2 to 13.2 while the drops shrink from 2.8 to 1. The
    // outer edge, 14.2 at most, stays inside the half cell of 16.
    const float ring = 2.0f + 2.8f * step;
    const float drop = 2.8f - 0.45f * step;
    const uint8_t alpha = static_cast<uint8_t>(250 - 40 * step);
    if (step < 2)
        canvas.FillShadedEllipse(16, 16, 4.0f - step, 4.0f - step, WithAlpha(colour, alpha));
    for (int i = 0; i < 6; ++i)
    {
        // The 0.4 is a share of the 60 degrees between droplets, so the ring turns by 24 degrees a
        // step.
        const float angle = (i + 0.4f * step) * kPi / 3;
        canvas.FillShadedEllipse(16 + std::cos(angle) * ring, 16 + std::sin(angle) * ring, drop, drop,
                                 WithAlpha(colour, alpha));
    }
    canvas.Outline(WithAlpha(Shade(colour, 0.35f), alpha));
    return canvas;
}

Frame Centred(const Cell& cell, int delay)
{
    return Show(cell, cell.width * 0.5f, cell.height * 0.5f, delay);
}

AnimationSpec Looping(const std::string& name, const std::vector<Cell>& cells, int delay)
{
    // The root lasts as long as all the cells together: four pebble cells with a delay of 3 give
    // 12.
    AnimationSpec animation{name, true, {At(0, 0, delay * static_cast<int>(cells.size()))}};
    LayerTrack track{0, {}};
    for (const Cell& cell : cells)
    {
        Frame frame = Centred(cell, delay);
        track.frames.push_back(frame);
    }
    animation.layers = {track};
    return animation;
}

void AddActor(ContentSet& content, const std::string& path, const Sheet& sheet, std::vector<AnimationSpec> animations)
{
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"shot", 0}};
    // The name has to be read before the move below takes the list away. The list must hold at
    // least one animation, and the first becomes the default.
    actor.defaultAnimation = animations.front().name;
    actor.animations = std::move(animations);
    content.AddActor(std::move(actor));
}

// A round shot family: thirteen sizes, each a slow wobble.
void AddRoundShot(ContentSet& content, const std::string& name, Rgba colour)
{
    Sheet& sheet = content.AddSheet("gfx/weapons/" + name + ".png", 256, 128);
    std::vector<AnimationSpec> animations;
    for (int step = 1; step <= kSizeSteps; ++step)
    {
        const Cell cell = sheet.Add(BlobDrawing(step, colour));
        char animation[24];
        std::snprintf(animation, sizeof(animation), "RegularTear%d", step);
        AnimationSpec wobble{animation, true, {At(0, 0, 8)}};
        Frame round = Centred(cell, 4);
        // Set before the copy so that squashed interpolates as well.
        round.interpolated = true;
        Frame squashed = round;
        squashed.xScale = 108;
        squashed.yScale = 93;
        wobble.layers = {LayerTrack{0, {round, squashed}}};
        animations.push_back(std::move(wobble));
    }
    AddActor(content, "gfx/weapons/" + name + ".anm2", sheet, std::move(animations));
}

void AddPop(ContentSet& content, const std::string& name, Rgba colour)
{
    Sheet& sheet = content.AddSheet("gfx/effects/" + name + ".png", 192, 32);
    AnimationSpec pop{"Poof", false, {At(0, 0, 2 * kPopFrames)}};
    LayerTrack track{0, {}};
    for (int step = 0; step < kPopFrames; ++step)
        track.frames.push_back(Centred(sheet.Add(PopDrawing(step, colour)), 2));
    pop.layers = {track};
    AddActor(content, "gfx/effects/" + name + ".anm2", sheet, {pop});
}

} // namespace

void AddProjectiles(ContentSet& content)
{
    AddRoundShot(content, "spit", Rgba{206, 40, 46, 255});
    AddRoundShot(content, "boneshot", Rgba{226, 218, 196, 255});
    AddRoundShot(content, "dropshot", Rgba{110, 150, 235, 255});
    AddRoundShot(content, "clotshot", Rgba{120, 16, 26, 255});

    Sheet& rock = content.AddSheet("gfx/weapons/pebble.png", 64, 16);
    std::vector<Cell> pebble;
    for (int turn = 0; turn < 4; ++turn)
        pebble.push_back(rock.Add(PebbleDrawing(turn)));
    AddActor(content, "gfx/weapons/pebble.anm2", rock, {Looping("Move", pebble, 3)});

    Sheet& flame = content.AddSheet("gfx/weapons/flameshot.png", 96, 24);
    std::vector<Cell> flicker;
    for (int step = 0; step < 4; ++step)
        flicker.push_back(flame.Add(FlameDrawing(step)));
    AddActor(content, "gfx/weapons/flameshot.anm2", flame, {Looping("Flickering", flicker, 2)});

    Sheet& muck = content.AddSheet("gfx/weapons/muckshot.png", 256, 32);
    std::vector<AnimationSpec> splatter;
    for (const bool big : {false, true})
    {
        for (int shape = 1; shape <= 4; ++shape)
        {
            char name[16];
            // The names run from Small01 to Small04 and then Big01 to Big04, so Small01, being
            // first, becomes the actor's default.
            std::snprintf(name, sizeof(name), big ? "Big%02d" : "Small%02d", shape);
            splatter.push_back(Looping(name, {muck.Add(MuckDrawing(shape, big))}, 8));
        }
    }
    AddActor(content, "gfx/weapons/muckshot.anm2", muck, std::move(splatter));

    Sheet& spark = content.AddSheet("gfx/weapons/streakshot.png", 128, 16);
    std::vector<Cell> streak;
    for (int step = 0; step < 3; ++step)
        streak.push_back(spark.Add(StreakDrawing(step)));
    AddActor(content, "gfx/weapons/streakshot.anm2", spark, {Looping("MoveHori", streak, 2)});

    AddPop(content, "shotpop", Rgba{206, 40, 46, 255});
    AddPop(content, "shotpop_large", Rgba{110, 150, 235, 255});
    AddPop(content, "shotpop_dark", Rgba{120, 16, 26, 255});
}
