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

// The costumes of the bundled catalogue: collectibles 1, 5, 9 ... 549 and three more, and the
// null items that mark states and forms.
std::vector<int> CollectibleCostumes()
{
    std::vector<int> ids;
    for (int id = 1; id <= 549; id += 4)
        ids.push_back(id);
    for (int id : {40, 86, 130})
        ids.push_back(id);
    return ids;
}

constexpr int kNullCostumes[] = {0,  1,  2,  3,  4,  5,  6,  11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                 23, 24, 25, 26, 27, 28, 29, 30, 31, 35, 37, 38, 39, 40, 41, 42, 43};
// The form costumes wear a body part as well.
constexpr int kFormCostumes[] = {3, 5, 20, 21, 22, 23, 24, 25, 26, 27, 37, 38, 39};
// Collectible costumes that fly.
constexpr int kFlyingCostumes[] = {185, 313};

bool Listed(const int* first, const int* last, int id)
{
    for (const int* at = first; at != last; ++at)
        if (*at == id)
            return true;
    return false;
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

void AddCostume(ContentSet& content, Sheet& sheet, const std::string& path, int seed, bool withBody, bool flying)
{
    const Rgba colour = kColours[(seed * 5 + 3) % 8];
    const Cell head = sheet.Add(HeadDrawing(seed % HEAD_STYLES, colour));
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.defaultAnimation = "HeadDown";
    Cell body{};
    if (withBody || flying)
    {
        body = sheet.Add(BodyDrawing(flying ? WINGS : seed % 2 == 0 ? CAPE : SASH, colour));
        actor.layers.push_back({"body", 0});
    }
    actor.layers.push_back({"head", 0});
    const int headLayer = withBody || flying ? 1 : 0;
    for (const char* direction : {"Down", "Left", "Right", "Up"})
    {
        AnimationSpec walk{std::string("Walk") + direction, true, {At(0, 0, 4)}};
        if (withBody || flying)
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

} // namespace

void AddCostumes(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/characters/costumes.png", 512, 512);
    char path[64];
    for (int id : CollectibleCostumes())
    {
        std::snprintf(path, sizeof(path), "gfx/characters/costume_%03d.anm2", id);
        const bool flying = Listed(std::begin(kFlyingCostumes), std::end(kFlyingCostumes), id);
        AddCostume(content, sheet, path, id, id % 3 == 0, flying);
    }
    for (int id : kNullCostumes)
    {
        std::snprintf(path, sizeof(path), "gfx/characters/costume_null_%02d.anm2", id);
        const bool form = Listed(std::begin(kFormCostumes), std::end(kFormCostumes), id);
        AddCostume(content, sheet, path, id + 7, form, false);
    }
}
