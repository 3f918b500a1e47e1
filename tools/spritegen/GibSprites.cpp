#include <string>
#include <vector>

#include "Sprites.h"

// The pieces things leave when they break: a burst of blood that spreads into a pool, rock
// rubble and chips, lumps of a burst poop pile, and the pieces of a burst body.
namespace {

constexpr Rgba kBlood{150, 20, 24, 255};
constexpr Rgba kStone{128, 120, 112, 255};
constexpr Rgba kDung{110, 74, 40, 255};
// Pale, so the tint of the body they come from gives them their colour.
constexpr Rgba kFlesh{236, 220, 210, 255};

// A blot of radius r with a few drops around it, drawn on a size x size cell.
Canvas Blot(int size, float r, Rgba colour, uint32_t seed)
{
    Canvas canvas(size, size);
    const float c = size * 0.5f;
    canvas.FillShadedEllipse(c, c, r, r * 0.8f, colour);
    Scatter scatter(seed);
    for (int drop = 0; drop < 5; ++drop)
        canvas.FillEllipse(c + scatter.Next(-r * 1.2f, r * 1.2f), c + scatter.Next(-r, r), r * 0.2f, r * 0.18f, colour);
    return canvas;
}

// A lump: a rough polygon of the colour, its size and shape chosen by the seed.
Canvas Lump(int size, Rgba colour, uint32_t seed)
{
    Canvas canvas(size, size);
    Scatter scatter(seed);
    const float c = size * 0.5f;
    const float r = size * 0.35f;
    canvas.FillPolygon({{c - r, c + scatter.Next(-2, 2)},
                        {c - scatter.Next(0, r * 0.5f), c - r},
                        {c + r * 0.8f, c - scatter.Next(r * 0.3f, r)},
                        {c + r, c + scatter.Next(0, r * 0.6f)},
                        {c, c + r}},
                       colour, true);
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddBloodBurst(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/effects/bloodburst.png", 256, 256);
    struct Size
    {
        const char* name;
        int cell;
        float radius;
    };
    const Size sizes[] = {{"Poof_Small", 24, 6}, {"Poof", 32, 9}, {"Poof_Large1", 48, 13}, {"Poof_Large2", 64, 17}};
    std::vector<AnimationSpec> animations;
    uint32_t seed = 11u;
    for (const Size& size : sizes)
    {
        // It spreads over nine frames and holds as a pool on the last ones.
        AnimationSpec spec{size.name, false, {At(0, 0, 12)}};
        LayerTrack track{0, {}};
        for (int step = 0; step < 4; ++step)
        {
            const float r = size.radius * (0.4f + 0.2f * step);
            track.frames.push_back(Show(sheet.Add(Blot(size.cell, r, kBlood, seed++)), size.cell * 0.5f,
                                        size.cell * 0.5f, step == 3 ? 6 : 2));
        }
        spec.layers = {track};
        animations.push_back(spec);
    }
    ActorSpec actor;
    actor.path = "gfx/effects/bloodburst.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"blood", 0}};
    actor.defaultAnimation = "Poof";
    actor.animations = animations;
    content.AddActor(std::move(actor));
}

// One still animation per piece, and "listName" holding every piece as a frame of its own.
void AddPieces(ContentSet& content, const std::string& path, Rgba colour, const std::vector<std::string>& names,
               const char* listName, uint32_t seed, int sheetHeight = 32)
{
    Sheet& sheet = content.AddSheet(path + ".png", 128, sheetHeight);
    std::vector<Cell> cells;
    for (size_t i = 0; i < names.size(); ++i)
        cells.push_back(sheet.Add(Lump(12 + static_cast<int>(i % 3) * 2, colour, seed + static_cast<uint32_t>(i) * 7u)));
    std::vector<AnimationSpec> animations;
    for (size_t i = 0; i < names.size(); ++i)
    {
        AnimationSpec spec{names[i], true, {At(0, 0, 1)}};
        spec.layers = {LayerTrack{0, {Show(cells[i], cells[i].width * 0.5f, cells[i].height * 0.5f, 1)}}};
        animations.push_back(spec);
    }
    if (listName != nullptr)
    {
        AnimationSpec list{listName, false, {At(0, 0, static_cast<int>(cells.size()))}};
        LayerTrack track{0, {}};
        for (const Cell& cell : cells)
            track.frames.push_back(Show(cell, cell.width * 0.5f, cell.height * 0.5f, 1));
        list.layers = {track};
        animations.push_back(list);
    }
    ActorSpec actor;
    actor.path = path + ".anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"piece", 0}};
    actor.defaultAnimation = names.front();
    actor.animations = animations;
    content.AddActor(std::move(actor));
}

} // namespace

void AddGibSprites(ContentSet& content)
{
    AddBloodBurst(content);
    AddPieces(content, "gfx/effects/rubble", kStone, {"Gib1", "Gib2", "Gib3", "Gib4"}, "rubble", 31u);
    AddPieces(content, "gfx/effects/poopgib", kDung, {"Gib01", "Gib02", "Gib03", "Gib04", "Gib05"}, nullptr, 57u);
    // The pieces of a body: blood, bone, guts and eye gibs, and every piece as a frame of the
    // particles an exploding gib throws.
    AddPieces(content, "gfx/effects/gibs", kFlesh,
              {"BloodGib01", "BloodGib02", "BloodGib03", "Bone01", "Bone02", "Guts01", "Guts02", "Liver", "Eye", "Gib01",
               "Gib02", "Gib03", "Gib04", "Gib05"},
              "Particle", 83u, 64);
}
