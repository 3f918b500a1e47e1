#include <cstdio>
#include <string>
#include <vector>

#include "Sprites.h"

namespace {

// The figure's head and body cells and where they sit, as the player's own sprite places them,
// so that a costume drawn in the same cell lands on the same spot.
constexpr int kCellSize = 32;
constexpr float kHeadPivotX = 16, kHeadPivotY = 28;
constexpr float kHeadHeight = -11;
constexpr float kBodyPivotX = 16, kBodyPivotY = 25;

constexpr Rgba kColours[] = {{196, 58, 58, 255},  {62, 118, 196, 255}, {228, 190, 62, 255}, {88, 168, 84, 255},
                             {150, 88, 190, 255}, {230, 230, 236, 255}, {60, 52, 64, 255},  {222, 128, 52, 255}};
constexpr Rgba kGold{246, 206, 82, 255};
constexpr Rgba kFeather{238, 242, 255, 230};

enum HeadStyle { HAT, BAND, HORNS, HALO, CROWN, MASK, HEAD_STYLES };
enum BodyStyle { CAPE, SASH, WINGS };
enum Layer { LAYER_BODY, LAYER_HEAD };

// A costume draws in place of the player's own layer of the slot its layer names. Worn things
// take the spare slots over the head and body, so the wearer's own look stays beneath them;
// the skin costumes take the head and body slots themselves and draw them whole.
struct SlotNames
{
    const char* body;
    const char* head;
};
constexpr SlotNames kWornSlots{"body0", "head0"};
constexpr SlotNames kSkinSlots{"body", "head"};

// The costumes of the bundled catalogue: collectibles 1, 5, 9 ... 549 and four more, and the
// null items that mark states and forms.
std::vector<int> CollectibleCostumes()
{
    std::vector<int> ids;
    for (int id = 1; id <= 549; id += 4)
        ids.push_back(id);
    for (int id : {40, 86, 130, 412})
        ids.push_back(id);
    return ids;
}

constexpr int kNullCostumes[] = {0,  1,  2,  3,  4,  5,  6,  11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                 23, 24, 25, 26, 27, 28, 29, 30, 31, 35, 37, 38, 39, 40, 41, 42, 43};
// The null item whose glow takes the colour of the stat it boosts.
constexpr int kPurityCostume = 17;
// The form costumes wear a body part as well.
constexpr int kFormCostumes[] = {3, 5, 20, 21, 22, 23, 24, 25, 26, 27, 37, 38, 39};
// Collectible costumes that fly.
constexpr int kFlyingCostumes[] = {185, 313};
// Null-item costumes that take the wearer's skin: their sheet comes in every skin colour, and
// the plain sheet is the default skin's.
constexpr int kSkinCostumes[] = {7, 8};
constexpr const char* kSkinSheet = "gfx/characters/costumes/skincostumes";
constexpr Rgba kDefaultSkin{244, 206, 178, 255};
struct SkinTone
{
    const char* suffix;
    Rgba colour;
};
constexpr SkinTone kSkinTones[] = {
    {"_white", {250, 236, 226, 255}}, {"_black", {86, 60, 46, 255}},   {"_blue", {112, 150, 222, 255}},
    {"_red", {204, 82, 70, 255}},     {"_green", {112, 172, 92, 255}}, {"_grey", {150, 150, 156, 255}},
};

bool Listed(const int* first, const int* last, int id)
{
    for (const int* at = first; at != last; ++at)
        if (*at == id)
            return true;
    return false;
}

// A whole head and body in one skin colour, with the band the skin costumes are known by.
Canvas SkinHeadDrawing(Rgba skin)
{
    Canvas canvas(kCellSize, kCellSize);
    canvas.FillShadedEllipse(16, 17, 11, 10, skin);
    canvas.FillEllipse(12, 18, 1.5f, 2, Palette::kInk);
    canvas.FillEllipse(20, 18, 1.5f, 2, Palette::kInk);
    canvas.FillRect(6, 10, 20, 2, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas SkinBodyDrawing(Rgba skin)
{
    Canvas canvas(kCellSize, kCellSize);
    canvas.FillShadedEllipse(16, 19, 7, 7, skin);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas HeadDrawing(int style, Rgba colour)
{
    Canvas canvas(kCellSize, kCellSize);
    switch (style)
    {
    case HAT:
        canvas.FillPolygon({{8, 12}, {24, 12}, {17, 1}}, colour, true);
        canvas.FillRect(6, 11, 20, 3, colour);
        break;
    case BAND: canvas.FillRect(7, 12, 18, 3, colour); break;
    case HORNS:
        canvas.FillPolygon({{7, 12}, {11, 11}, {6, 3}}, colour, true);
        canvas.FillPolygon({{21, 11}, {25, 12}, {26, 3}}, colour, true);
        break;
    case HALO: canvas.FillEllipse(16, 4, 7, 2, kGold); break;
    case CROWN:
        canvas.FillPolygon({{9, 11}, {9, 5}, {12, 8}, {16, 3}, {20, 8}, {23, 5}, {23, 11}}, kGold, true);
        canvas.FillEllipse(16, 8, 1.5f, 1.5f, colour);
        break;
    default: canvas.FillRect(8, 17, 16, 3, colour); break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas BodyDrawing(int style, Rgba colour)
{
    Canvas canvas(kCellSize, kCellSize);
    switch (style)
    {
    case CAPE: canvas.FillPolygon({{10, 12}, {22, 12}, {25, 26}, {7, 26}}, colour, true); break;
    case SASH:
        canvas.FillPolygon({{10, 14}, {12, 13}, {22, 21}, {20, 23}}, colour, true);
        break;
    default:
        canvas.FillEllipse(7, 15, 6, 3.5f, kFeather);
        canvas.FillEllipse(25, 15, 6, 3.5f, kFeather);
        break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

struct CostumeCells
{
    Cell head;
    Cell body;
};

int BodyStyleOf(int seed, bool flying)
{
    return flying ? WINGS : seed % 2 == 0 ? CAPE : SASH;
}

// The same drawings on every sheet of one costume, so that its colour sheets share the cells.
CostumeCells DrawCostume(Sheet& sheet, int seed, bool withBody, bool flying, Rgba colour)
{
    CostumeCells cells;
    cells.head = sheet.Add(HeadDrawing(seed % HEAD_STYLES, colour));
    if (withBody || flying)
        cells.body = sheet.Add(BodyDrawing(BodyStyleOf(seed, flying), colour));
    return cells;
}

// A costume whose look follows its item's state: each state's sheet stands in for the shared
// one, so it holds the same drawings, in the state's colour, at the same cells.
struct StateLook
{
    const char* sheet;
    Rgba colour;
};

void AddStateSheets(ContentSet& content, const CostumeCells& cells, int seed, bool withBody,
                    const std::vector<StateLook>& looks)
{
    for (const StateLook& look : looks)
    {
        Sheet& sheet = content.AddSheet(look.sheet, 512, 512);
        sheet.PaintAt(HeadDrawing(seed % HEAD_STYLES, look.colour), cells.head);
        if (withBody)
            sheet.PaintAt(BodyDrawing(BodyStyleOf(seed, false), look.colour), cells.body);
    }
}

// The glow of the stat it boosts, and the two growing items' three stages each.
const std::vector<StateLook> kPurityLooks = {{"gfx/characters/costumes/purityglow_red.png", {220, 60, 60, 255}},
                                             {"gfx/characters/costumes/purityglow_blue.png", {70, 120, 230, 255}},
                                             {"gfx/characters/costumes/purityglow_yellow.png", {240, 210, 70, 255}},
                                             {"gfx/characters/costumes/purityglow_orange.png", {240, 140, 50, 255}}};
const std::vector<StateLook> kStageLooks412 = {
    {"gfx/characters/costumes/costume_412_collectible412_stage1.png", {236, 200, 190, 255}},
    {"gfx/characters/costumes/costume_412_collectible412_stage2.png", {214, 150, 140, 255}},
    {"gfx/characters/costumes/costume_412_collectible412_stage3.png", {186, 96, 90, 255}}};
const std::vector<StateLook> kStageLooks413 = {
    {"gfx/characters/costumes/costume_413_collectible413_stage1.png", {200, 220, 240, 255}},
    {"gfx/characters/costumes/costume_413_collectible413_stage2.png", {140, 180, 226, 255}},
    {"gfx/characters/costumes/costume_413_collectible413_stage3.png", {84, 130, 204, 255}}};

CostumeCells DrawSkinCostume(Sheet& sheet, bool withBody, Rgba skin)
{
    CostumeCells cells;
    cells.head = sheet.Add(SkinHeadDrawing(skin));
    if (withBody)
        cells.body = sheet.Add(SkinBodyDrawing(skin));
    return cells;
}

void AddCostumeActor(ContentSet& content, Sheet& sheet, const std::string& path, const CostumeCells& cells,
                     bool withBody, const SlotNames& slots)
{
    const Cell head = cells.head;
    const Cell body = cells.body;
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.defaultAnimation = "HeadDown";
    if (withBody)
        actor.layers.push_back({slots.body, 0});
    actor.layers.push_back({slots.head, 0});
    const int headLayer = withBody ? 1 : 0;
    for (const char* direction : {"Down", "Left", "Right", "Up"})
    {
        AnimationSpec walk{std::string("Walk") + direction, true, {At(0, 0, 4)}};
        if (withBody)
            walk.layers.push_back(LayerTrack{LAYER_BODY, {Show(body, kBodyPivotX, kBodyPivotY, 4)}});
        actor.animations.push_back(std::move(walk));
        AnimationSpec look{std::string("Head") + direction, true, {At(0, 0, 1)}};
        Frame placed = Show(head, kHeadPivotX, kHeadPivotY, 1);
        placed.y = kHeadHeight;
        look.layers.push_back(LayerTrack{headLayer, {placed}});
        actor.animations.push_back(std::move(look));
    }
    content.AddActor(std::move(actor));
}

CostumeCells AddCostume(ContentSet& content, Sheet& sheet, const std::string& path, int seed, bool withBody,
                        bool flying, Rgba colour)
{
    const CostumeCells cells = DrawCostume(sheet, seed, withBody, flying, colour);
    AddCostumeActor(content, sheet, path, cells, withBody || flying, kWornSlots);
    return cells;
}

void AddSkinCostumes(ContentSet& content)
{
    Sheet& plain = content.AddSheet(std::string(kSkinSheet) + ".png", 128, 64);
    std::vector<Sheet*> tones;
    for (const SkinTone& tone : kSkinTones)
        tones.push_back(&content.AddSheet(std::string(kSkinSheet) + tone.suffix + ".png", 128, 64));
    char path[64];
    for (int id : kSkinCostumes)
    {
        // One with a body part too, so that both the head and the body colours are asked.
        const bool withBody = id % 2 == 0;
        std::snprintf(path, sizeof(path), "gfx/characters/costume_null_%02d.anm2", id);
        AddCostumeActor(content, plain, path, DrawSkinCostume(plain, withBody, kDefaultSkin), withBody, kSkinSlots);
        for (size_t tone = 0; tone < tones.size(); ++tone)
            DrawSkinCostume(*tones[tone], withBody, kSkinTones[tone].colour);
    }
}

} // namespace

void AddCostumes(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/characters/costumes.png", 512, 512);
    char path[64];
    for (int id : CollectibleCostumes())
    {
        std::snprintf(path, sizeof(path), "gfx/characters/costume_%03d.anm2", id);
        const bool flying = Listed(std::begin(kFlyingCostumes), std::end(kFlyingCostumes), id);
        const CostumeCells cells = AddCostume(content, sheet, path, id, id % 3 == 0, flying, kColours[(id * 5 + 3) % 8]);
        if (id == 412 || id == 413)
            AddStateSheets(content, cells, id, id % 3 == 0, id == 412 ? kStageLooks412 : kStageLooks413);
    }
    for (int id : kNullCostumes)
    {
        std::snprintf(path, sizeof(path), "gfx/characters/costume_null_%02d.anm2", id);
        const bool form = Listed(std::begin(kFormCostumes), std::end(kFormCostumes), id);
        const CostumeCells cells = AddCostume(content, sheet, path, id + 7, form, false, kColours[((id + 7) * 5 + 3) % 8]);
        if (id == kPurityCostume)
            AddStateSheets(content, cells, id + 7, form, kPurityLooks);
    }
    AddSkinCostumes(content);
}
