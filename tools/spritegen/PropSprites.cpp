/*
 * Draws small floor props for eight grid tile sets and registers one animated actor per set.
 * AddProps holds the table of files, and AddPropFile turns one entry into a sheet, its animations
 * and an actor, calling PropDrawing for the pixels. A drawing depends only on the prop's kind and
 * the tint it is given, so two names with the same kind in one file show the same picture.
 */
#include <string>

#include "GridCellSprite.h"
#include "Sprites.h"

using GridCellSprite::kCell;
using GridCellSprite::OneLayer;
using GridCellSprite::Still;

namespace {

// The numeric value feeds the scatter seed in PropDrawing, so an entry inserted ahead of Coins
// moves the coins to other places.
enum class Prop
{
    Pebbles,
    Bones,
    Puddle,
    Stalagmite,
    Skull,
    Chain,
    Vein,
    Candle,
    Coins
};

struct PropSpec
{
    // The animation's name in the actor; the first one in a file also becomes the name handed to
    // OneLayer.
    const char* name;
    Prop kind;
};

struct PropFile
{
    const char* path;
    const char* sheet;
    Rgba tint;
    // Must hold at least one entry, because AddPropFile reads front() without a check.
    std::vector<PropSpec> props;
    // A sheet of the same cells in another tint that the game swaps in; null for none.
    const char* alternative = nullptr;
    // Read only when alternative is set.
    Rgba alternativeTint{};
};

Canvas PropDrawing(Prop kind, Rgba tint)
{
    Canvas canvas(kCell, kCell);
    // A seed fixed by kind: Pebbles (0) gets 5 and Coins (8) gets 8 * 17 + 5 = 141.
    Scatter scatter(static_cast<uint32_t>(kind) * 17 + 5);
    switch (kind)
    {
    case Prop::Pebbles:
        for (int i = 0; i < 4; ++i)
            canvas.FillShadedEllipse(scatter.Next(8, 24), scatter.Next(14, 24), 2.5f, 1.8f, Shade(tint, 0.9f));
        break;
    case Prop::Bones:
        canvas.DrawLine({8, 20}, {22, 14}, Rgba{230, 224, 205, 255});
        canvas.DrawLine({10, 14}, {24, 22}, Rgba{230, 224, 205, 255});
        break;
    case Prop::Puddle:
        canvas.FillEllipse(16, 18, 11, 6, WithAlpha(tint, 170));
        canvas.FillEllipse(13, 16, 4, 1.5f, WithAlpha(Rgba{255, 255, 255, 255}, 90));
        // Returns ahead of the shared ink outline below, leaving the translucent pool with soft
        // edges; Vein does the same.
        return canvas;
    case Prop::Stalagmite:
        canvas.FillPolygon({{10, 26}, {22, 26}, {16, 6}}, tint, true);
        break;
    case Prop::Skull:
        canvas.FillShadedEllipse(16, 18, 6, 5, Rgba{226, 220, 200, 255});
        canvas.FillRect(13, 17, 2, 2, Palette::kInk);
        canvas.FillRect(18, 17, 2, 2, Palette::kInk);
        break;
    case Prop::Chain:
        for (int i = 0; i < 5; ++i)
            canvas.FillEllipse(10 + i * 3, 12 + i * 3, 2, 1.5f, Rgba{120, 120, 130, 255});
        break;
    case Prop::Vein:
        canvas.DrawLine({4, 22}, {16, 16}, tint);
        canvas.DrawLine({16, 16}, {28, 20}, tint);
        canvas.DrawLine({16, 16}, {18, 8}, tint);
        return canvas;
    case Prop::Candle:
        canvas.FillRect(14, 12, 4, 12, Rgba{236, 228, 200, 255});
        canvas.FillEllipse(16, 10, 1.5f, 2.5f, Rgba{255, 200, 60, 255});
        break;
    case Prop::Coins:
        for (int i = 0; i < 3; ++i)
            canvas.FillShadedEllipse(scatter.Next(10, 22), scatter.Next(16, 24), 3, 2, Rgba{230, 190, 60, 255});
        break;
    }
    // Reached by the kinds that break out of the switch, after their shapes are complete, so the
    // line follows the final silhouette.
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddPropFile(ContentSet& content, const PropFile& file)
{
    Sheet& sheet = content.AddSheet(file.sheet, 160, 32);
    ActorSpec actor = OneLayer(file.path, sheet, file.props.front().name);
    for (const PropSpec& prop : file.props)
        actor.animations.push_back(Still(prop.name, sheet.Add(PropDrawing(prop.kind, file.tint))));
    if (file.alternative != nullptr)
    {
        // The returned cells are dropped, since the animations already use those of the first
        // sheet. The same kinds must be added in the same order for those cells to match here too.
        Sheet& alternative = content.AddSheet(file.alternative, 160, 32);
        for (const PropSpec& prop : file.props)
            alternative.Add(PropDrawing(prop.kind, file.alternativeTint));
        actor.sheets.push_back(&alternative);
    }
    content.AddActor(std::move(actor));
}

} // namespace

void AddProps(ContentSet& content)
{
    const Rgba earth{110, 92, 70, 255};
    const Rgba water{70, 110, 150, 255};
    const Rgba flesh{170, 60, 70, 255};
    // The tint reaches only Pebbles, Puddle, Stalagmite and Vein; the other kinds carry fixed
    // colours. The flesh set is the one entry with an alternative sheet.
    const std::vector<PropFile> files = {
        {"gfx/grid/props_01_flagstone.anm2", "gfx/grid/props_01_flagstone.png", earth,
         {{"Pebbles1", Prop::Pebbles}, {"Bones1", Prop::Bones}, {"Puddle1", Prop::Puddle}, {"Pebbles2", Prop::Pebbles}}},
        {"gfx/grid/props_03_grotto.anm2", "gfx/grid/props_03_grotto.png", Rgba{120, 110, 100, 255},
         {{"Grotto1", Prop::Stalagmite}, {"Bone1", Prop::Skull}, {"Puddle1", Prop::Puddle}, {"Bones1", Prop::Bones}}},
        {"gfx/grid/props_05_shale.anm2", "gfx/grid/props_05_shale.png", Rgba{80, 76, 84, 255},
         {{"Chains1", Prop::Chain}, {"Bones1", Prop::Bones}, {"Puddle1", Prop::Puddle}}},
        {"gfx/grid/props_07_flesh.anm2", "gfx/grid/props_07_flesh.png", flesh,
         {{"Vein1", Prop::Vein}, {"Puddle1", Prop::Puddle}, {"Vein2", Prop::Vein}},
         "gfx/grid/props_07_flesh_blue.png",
         Rgba{70, 90, 190, 255}},
        {"gfx/grid/props_09_ash.anm2", "gfx/grid/props_09_ash.png", Rgba{60, 40, 40, 255},
         {{"Candle1", Prop::Candle}, {"Skull1", Prop::Skull}, {"Chains1", Prop::Chain}}},
        {"gfx/grid/props_10_marble.anm2", "gfx/grid/props_10_marble.png", water,
         {{"Candle1", Prop::Candle}, {"Puddle1", Prop::Puddle}, {"Candle2", Prop::Candle}}},
        {"gfx/grid/props_11_the chest.anm2", "gfx/grid/props_11_the chest.png", Rgba{200, 170, 80, 255},
         {{"Coins1", Prop::Coins}, {"Coins2", Prop::Coins}}},
        {"gfx/grid/props_12_wave.anm2", "gfx/grid/props_12_wave.png", Rgba{200, 170, 80, 255},
         {{"Coins1", Prop::Coins}, {"Candle1", Prop::Candle}, {"Coins2", Prop::Coins}}},
    };
    for (const PropFile& file : files)
        AddPropFile(content, file);
}
