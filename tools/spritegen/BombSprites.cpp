#include <cmath>
#include <numbers>
#include <string>

#include "Sprites.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kBombCell = 32;
// The bomb stands on its position: the pivot is near the bottom of the cell.
constexpr float kPivotX = 16, kPivotY = 26;
// Layers 0 to 21 are the bodies (small even, big odd) of the eleven looks; 22 to 56 the
// overlays of the five marks.
constexpr int kBodyLooks = 11;
constexpr int kLayerCount = 57;
constexpr int kFirstOverlay = 22;
constexpr int kExplosionFrames = 8;
constexpr int kExplosionCell = 64;

enum Event { EVENT_DROP_SOUND };

// The colour of each look: plain, poison, cloud, poisoned cloud, weapon, fire, pickup,
// weapon pickup, fire pickup, banded and banded fire.
constexpr Rgba kLookColours[kBodyLooks] = {
    {52, 52, 64, 255},  {70, 150, 60, 255}, {150, 120, 80, 255}, {110, 140, 70, 255},
    {90, 90, 150, 255}, {190, 70, 40, 255}, {200, 170, 60, 255}, {140, 120, 160, 255},
    {210, 110, 50, 255}, {60, 60, 90, 255}, {170, 60, 80, 255},
};

float BodyRadius(bool big)
{
    return big ? 10.0f : 7.5f;
}

// A round bomb with a fuse on top and a light catching its upper left.
Canvas BodyDrawing(Rgba colour, bool big)
{
    Canvas canvas(kBombCell, kBombCell);
    const float radius = BodyRadius(big);
    const float cy = kPivotY - radius;
    canvas.FillRect(15, static_cast<int>(cy - radius - 3), 3, 4, Rgba{90, 80, 70, 255});
    canvas.DrawLine({17, cy - radius - 3}, {20, cy - radius - 6}, Rgba{200, 180, 140, 255});
    canvas.FillShadedEllipse(16, cy, radius, radius, colour);
    canvas.Outline(Palette::kInk);
    canvas.FillEllipse(16 - radius * 0.4f, cy - radius * 0.4f, radius * 0.2f, radius * 0.2f, Rgba{255, 255, 255, 180});
    return canvas;
}

// The mark of one overlay column, sized for a small or big body.
Canvas MarkDrawing(int column, bool big, int shade)
{
    Canvas canvas(kBombCell, kBombCell);
    const float radius = BodyRadius(big);
    const float cy = kPivotY - radius;
    const float glow = 1.0f - 0.12f * shade;
    switch (column)
    {
    case 0:
        // An eye that seeks its target.
        canvas.FillEllipse(16, cy, radius * 0.45f, radius * 0.32f, Rgba{250, 250, 240, 255});
        canvas.FillEllipse(16, cy, radius * 0.18f, radius * 0.18f, Shade(Rgba{200, 30, 30, 255}, glow));
        break;
    case 1:
        // A band round the middle.
        canvas.FillRect(static_cast<int>(16 - radius), static_cast<int>(cy - 1), static_cast<int>(radius * 2), 3,
                        Shade(Rgba{230, 200, 80, 220}, glow));
        break;
    case 2:
        // A glint of the weapon inside.
        canvas.DrawLine({16 - radius * 0.6f, cy + radius * 0.4f}, {16 + radius * 0.6f, cy - radius * 0.4f},
                        Shade(Rgba{140, 220, 255, 255}, glow));
        canvas.DrawLine({16 - radius * 0.6f, cy - radius * 0.4f}, {16 + radius * 0.6f, cy + radius * 0.4f},
                        Shade(Rgba{140, 220, 255, 255}, glow));
        break;
    case 3:
        // Flames licking its top.
        for (int i = -1; i <= 1; ++i)
            canvas.FillEllipse(16 + i * radius * 0.5f, cy - radius * 0.8f, 2.0f, 3.5f, Shade(Rgba{255, 150, 30, 230}, glow));
        break;
    default:
        // Coins flung round it.
        for (int i = 0; i < 3; ++i)
        {
            const float angle = (0.2f + i * 0.8f) * kPi;
            canvas.FillShadedEllipse(16 + std::cos(angle) * (radius + 2), cy + std::sin(angle) * (radius + 1), 2.2f, 2.2f,
                                     Shade(Rgba{242, 190, 58, 255}, glow));
        }
        break;
    }
    return canvas;
}

// The column an overlay layer belongs to, and whether it is drawn for a big body.
int ColumnOf(int layer)
{
    if (layer < 30)
        return 0;
    if (layer < 38)
        return 1;
    if (layer < 44)
        return 2;
    return layer < 52 ? 3 : 4;
}

// A ball of fire that swells and darkens into smoke.
Canvas ExplosionDrawing(int step)
{
    Canvas canvas(kExplosionCell, kExplosionCell);
    const float radius = 8.0f + step * 3.2f;
    const uint8_t alpha = static_cast<uint8_t>(255 - step * 24);
    const float heat = 1.0f - step * 0.1f;
    canvas.FillEllipse(32, 34, radius, radius * 0.85f, WithAlpha(Shade(Rgba{120, 110, 110, 255}, 1.0f), alpha));
    canvas.FillShadedEllipse(32, 33, radius * 0.8f, radius * 0.7f, WithAlpha(Shade(Rgba{255, 140, 40, 255}, heat), alpha));
    if (step < 5)
        canvas.FillEllipse(32, 32, radius * 0.4f, radius * 0.35f, WithAlpha(Rgba{255, 240, 170, 255}, alpha));
    return canvas;
}

Canvas CraterDrawing(Rgba rim, Rgba pit)
{
    Canvas canvas(48, 32);
    canvas.FillEllipse(24, 16, 20, 12, rim);
    canvas.FillEllipse(24, 16, 12, 7, pit);
    return canvas;
}

Frame Stand(const Cell& cell, int delay)
{
    return Show(cell, kPivotX, kPivotY, delay);
}

// One animation with every layer held for its whole length under the given root frames.
AnimationSpec AllLayers(const std::string& name, bool loop, std::vector<Frame> root, const std::vector<Cell>& cells)
{
    int length = 0;
    for (const Frame& frame : root)
        length += frame.delay;
    AnimationSpec animation{name, loop, std::move(root)};
    for (size_t layer = 0; layer < cells.size(); ++layer)
        animation.layers.push_back(LayerTrack{static_cast<int>(layer), {Stand(cells[layer], length)}});
    return animation;
}

// The animations every bomb sprite plays: the fuse's pulse, standing still, dropping in, coming
// back, bursting and being swallowed.
std::vector<AnimationSpec> BombAnimations(const std::vector<Cell>& cells)
{
    Frame rest = At(0, 0, 6);
    Frame swell = At(0, 0, 3);
    swell.xScale = 112;
    swell.yScale = 92;
    swell.offset[0] = 90;
    swell.interpolated = true;
    AnimationSpec pulse = AllLayers("Pulse", false, {rest, swell, At(0, 0, 3)}, cells);
    AnimationSpec idle = AllLayers("Idle", true, {At(0, 0, 12)}, cells);

    Frame high = At(0, -30, 6);
    high.interpolated = true;
    Frame squash = At(0, 0, 2);
    squash.xScale = 118;
    squash.yScale = 80;
    AnimationSpec appear = AllLayers("Appear", false, {high, squash, At(0, 0, 4)}, cells);
    appear.triggers = {{EVENT_DROP_SOUND, 6}};

    Frame tiny = At(0, 0, 4);
    tiny.xScale = tiny.yScale = 10;
    tiny.interpolated = true;
    AnimationSpec comeBack = AllLayers("BombReturn", false, {tiny, At(0, 0, 6)}, cells);
    comeBack.triggers = {{EVENT_DROP_SOUND, 4}};

    Frame flash = At(0, 0, 2);
    flash.offset[0] = flash.offset[1] = flash.offset[2] = 255;
    flash.xScale = flash.yScale = 130;
    Frame gone = At(0, 0, 6);
    gone.visible = false;
    AnimationSpec burst = AllLayers("Explode", false, {flash, gone}, cells);

    Frame whole = At(0, 0, 6);
    whole.interpolated = true;
    Frame shrunk = At(0, 4, 2);
    shrunk.xScale = shrunk.yScale = 0;
    AnimationSpec collect = AllLayers("Collect", false, {whole, shrunk}, cells);
    return {pulse, idle, appear, comeBack, burst, collect};
}

void AddBombActor(ContentSet& content, const std::string& path, const Sheet& sheet, const std::vector<Cell>& cells)
{
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    for (size_t layer = 0; layer < cells.size(); ++layer)
        actor.layers.push_back({"layer" + std::to_string(layer), 0});
    actor.events = {"DropSound"};
    actor.defaultAnimation = "Pulse";
    actor.animations = BombAnimations(cells);
    content.AddActor(std::move(actor));
}

} // namespace

void AddBombs(ContentSet& content)
{
    // The bomb whose flags choose its layers: a body per look and size, then the marks.
    Sheet& sheet = content.AddSheet("gfx/weapons/fusebomb.png", 256, 256);
    std::vector<Cell> cells;
    for (int layer = 0; layer < kFirstOverlay; ++layer)
        cells.push_back(sheet.Add(BodyDrawing(kLookColours[layer / 2], layer % 2 == 1)));
    for (int layer = kFirstOverlay; layer < kLayerCount; ++layer)
        cells.push_back(sheet.Add(MarkDrawing(ColumnOf(layer), layer % 2 == 1, (layer - kFirstOverlay) % 4)));
    AddBombActor(content, "gfx/weapons/fusebomb.anm2", sheet, cells);

    // The plain kinds keep the one layer they are drawn with.
    Sheet& plain = content.AddSheet("gfx/weapons/plainbombs.png", 128, 32);
    AddBombActor(content, "gfx/weapons/heavybomb.anm2", plain, {plain.Add(BodyDrawing(Rgba{40, 40, 44, 255}, true))});
    AddBombActor(content, "gfx/weapons/droppedbomb.anm2", plain, {plain.Add(BodyDrawing(Rgba{96, 70, 50, 255}, false))});
    AddBombActor(content, "gfx/weapons/chaserbomb.anm2", plain, {plain.Add(BodyDrawing(Rgba{150, 40, 40, 255}, false))});

    Sheet& blast = content.AddSheet("gfx/effects/explosion.png", 256, 128);
    AnimationSpec explosion{"Explosion", false, {At(0, 0, 2 * kExplosionFrames)}};
    LayerTrack fire{0, {}};
    for (int step = 0; step < kExplosionFrames; ++step)
        fire.frames.push_back(Show(blast.Add(ExplosionDrawing(step)), 32, 36, 2));
    explosion.layers = {fire};
    ActorSpec boom;
    boom.path = "gfx/effects/explosion.anm2";
    boom.sheets = {&blast};
    boom.layers = {{"fire", 0}};
    boom.defaultAnimation = "Explosion";
    boom.animations = {explosion};
    content.AddActor(std::move(boom));

    Sheet& scorch = content.AddSheet("gfx/effects/crater.png", 48, 32);
    AnimationSpec still{"Idle", true, {At(0, 0, 1)}};
    still.layers = {
        LayerTrack{0, {Show(scorch.Add(CraterDrawing(Rgba{20, 14, 12, 150}, Rgba{10, 6, 6, 190})), 24, 16, 1)}}};
    // On brick floors the scorch shows the brick's red through its soot.
    Sheet& brickScorch = content.AddSheet("gfx/effects/effect_017_bombradius_backdrop16.png", 48, 32);
    brickScorch.Add(CraterDrawing(Rgba{70, 26, 20, 150}, Rgba{24, 10, 8, 190}));
    ActorSpec crater;
    crater.path = "gfx/effects/crater.anm2";
    crater.sheets = {&scorch};
    crater.layers = {{"crater", 0}};
    crater.defaultAnimation = "Idle";
    crater.animations = {still};
    content.AddActor(std::move(crater));
}
