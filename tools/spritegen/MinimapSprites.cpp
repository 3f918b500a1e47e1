/*
 * Draws the map interface's art in code and registers it with the ContentSet: room shapes, icons,
 * a frame, map item icons and a question mark. AddMinimapSprites paints the icons once, then runs
 * AddMapLayer twice, for a small and a large cell size. Each drawing is a Canvas that Sheet::Add
 * turns into a Cell, Placed turns the cell into a positioned Frame, and Animation wraps frames
 * under a name. The tables kShapes and kIcons drive the layers, so their order decides frame
 * numbers and which name goes with which drawing.
 */
#include <string>
#include <utility>
#include <vector>

#include "Sprites.h"

namespace {

constexpr int kShapeCount = 12;
// The canvas size and centre in IconDrawing and the pivot in AddMapLayer follow this value; the
// other sign coordinates are written out for 12 pixels and have to be changed with it.
constexpr int kIconSize = 12;
constexpr int kItemIconSize = 16;

constexpr Rgba kBackground{20, 16, 26, 170};
constexpr Rgba kOutline{14, 10, 18, 255};
constexpr Rgba kCurrent{250, 250, 250, 255};
constexpr Rgba kVisited{170, 170, 180, 255};
constexpr Rgba kUnvisited{90, 90, 104, 255};
constexpr Rgba kFrameEdge{200, 190, 160, 255};

struct LayerLook
{
    const char* path;
    const char* sheetPath;
    int cellWidth;
    int cellHeight;
    int margin;
    int spacing;
    // Icons are drawn at this share of their size.
    float iconScale;
};

// Cells a room of each shape covers inside its 2 x 2 box: the narrow shapes are thinner
// strips of their cell, and the L shapes miss one quarter.
struct ShapeLook
{
    int columns, rows;
    bool narrowAcross, narrowDown;
    int missingQuarter; // -1 none, else 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
};

// The index here is the frame number in RoomCurrent, RoomVisited and RoomUnvisited, so reordering
// entries changes which shape a frame shows. An entry left out would be zero-filled, and its 0
// columns would give RoomDrawing a width of -1 at a spacing of 1.
constexpr ShapeLook kShapes[kShapeCount] = {
    {1, 1, false, false, -1}, {1, 1, true, false, -1}, {1, 1, false, true, -1}, {1, 2, false, false, -1},
    {1, 2, false, true, -1},  {2, 1, false, false, -1}, {2, 1, true, false, -1}, {2, 2, false, false, -1},
    {2, 2, false, false, 0},  {2, 2, false, false, 1},  {2, 2, false, false, 2}, {2, 2, false, false, 3},
};

// The canvas covers the cells plus the gaps between them, so a 2 x 2 room measures 2 * 7 + 1 = 15
// by 2 * 6 + 1 = 13 on the small map and 33 by 29 on the large one.
Canvas RoomDrawing(const LayerLook& look, const ShapeLook& shape, Rgba colour)
{
    const int width = shape.columns * look.cellWidth + (shape.columns - 1) * look.spacing;
    const int height = shape.rows * look.cellHeight + (shape.rows - 1) * look.spacing;
    Canvas canvas(width, height);
    for (int row = 0; row < shape.rows; ++row)
        for (int column = 0; column < shape.columns; ++column)
        {
            // Quarters count row by row, so row 1, column 0 is 2, the bottom left. The -1 of full
            // shapes matches no cell.
            if (row * 2 + column == shape.missingQuarter)
                continue;
            const int x = column * (look.cellWidth + look.spacing);
            const int y = row * (look.cellHeight + look.spacing);
            // Joined cells share the spacing between them.
            const int w = look.cellWidth + (column + 1 < shape.columns ? look.spacing : 0);
            const int h = look.cellHeight + (row + 1 < shape.rows ? look.spacing : 0);
            canvas.FillRect(x, y, w, h, colour);
        }
    if (shape.narrowAcross)
    {
        // A fresh canvas drops the full cells painted above, which would otherwise still show
        // around the strip. Integer division takes the same amount off both sides: a height of 6
        // loses 1 at top and bottom and keeps 4, a height of 14 loses 3 and keeps 8.
        canvas = Canvas(width, height);
        canvas.FillRect(0, height / 4, width, height - 2 * (height / 4), colour);
    }
    if (shape.narrowDown)
    {
        canvas = Canvas(width, height);
        canvas.FillRect(width / 4, 0, width - 2 * (width / 4), height, colour);
    }
    return canvas;
}

// One icon: a coloured mark with a simple sign.
struct IconLook
{
    const char* name;
    Rgba colour;
    int sign; // 0 disc, 1 square, 2 heart, 3 diamond, 4 skull, 5 cross, 6 bar
};

constexpr IconLook kIcons[] = {
    {"IconShop", {240, 200, 60, 255}, 1},         {"IconTreasureRoom", {250, 220, 80, 255}, 3},
    {"IconTreasureRoomWave", {200, 170, 60, 255}, 3}, {"IconBoss", {200, 40, 40, 255}, 4},
    {"IconMiniboss", {220, 110, 60, 255}, 4},     {"IconSecretRoom", {150, 150, 160, 255}, 0},
    {"IconSuperSecretRoom", {110, 110, 130, 255}, 0}, {"IconArcade", {120, 200, 240, 255}, 1},
    {"IconCurseRoom", {150, 60, 170, 255}, 5},    {"IconAmbushRoom", {230, 120, 50, 255}, 6},
    {"IconBossAmbushRoom", {200, 50, 50, 255}, 6}, {"IconLibrary", {150, 110, 70, 255}, 1},
    {"IconSacrificeRoom", {180, 40, 60, 255}, 5}, {"IconAngelRoom", {250, 250, 230, 255}, 3},
    {"IconVemorsRoom", {130, 60, 40, 255}, 6},    {"IconBarrenRoom", {160, 140, 110, 255}, 0},
    {"IconChestRoom", {200, 150, 60, 255}, 1},    {"IconDiceRoom", {240, 240, 240, 255}, 1},
    {"IconLockedRoom", {200, 200, 210, 255}, 6},  {"IconHalfHeart", {214, 36, 44, 255}, 0},
    {"IconHeart", {214, 36, 44, 255}, 2},         {"IconHalfBlueHeart", {80, 130, 230, 255}, 0},
    {"IconBlendedHeart", {150, 80, 150, 255}, 2}, {"IconBlueHeart", {80, 130, 230, 255}, 2},
    {"IconBlackHeart", {50, 44, 64, 255}, 2},     {"IconBoneHeart", {226, 220, 200, 255}, 2},
    {"IconGoldHeart", {250, 210, 70, 255}, 2},    {"IconWhiteHeart", {250, 250, 250, 255}, 2},
    {"IconItem", {250, 230, 120, 255}, 3},        {"IconTrinket", {170, 200, 120, 255}, 3},
    {"IconSpikedChest", {150, 60, 50, 255}, 1},   {"IconStoneChest", {140, 140, 150, 255}, 1},
    {"IconSack", {180, 150, 100, 255}, 0},        {"IconChest", {190, 140, 60, 255}, 1},
    {"IconRedChest", {200, 50, 50, 255}, 1},      {"IconEternalChest", {240, 240, 250, 255}, 1},
    {"IconGoldChest", {250, 210, 70, 255}, 1},    {"IconCard", {236, 222, 180, 255}, 6},
    {"IconPill", {240, 140, 40, 255}, 0},         {"IconKey", {196, 200, 210, 255}, 5},
    {"IconBomb", {70, 72, 84, 255}, 0},           {"IconCoin", {236, 190, 60, 255}, 0},
    {"IconBattery", {90, 200, 90, 255}, 6},       {"IconSlot", {200, 90, 200, 255}, 1},
};

Canvas IconDrawing(const IconLook& look)
{
    Canvas canvas(kIconSize, kIconSize);
    const float c = kIconSize * 0.5f;
    switch (look.sign)
    {
    case 1:
        canvas.FillRect(2, 3, 8, 7, look.colour);
        break;
    case 2:
        canvas.FillShadedEllipse(4.0f, 4.5f, 2.5f, 2.5f, look.colour);
        canvas.FillShadedEllipse(8.0f, 4.5f, 2.5f, 2.5f, look.colour);
        canvas.FillPolygon({{1.5f, 5.0f}, {10.5f, 5.0f}, {6.0f, 10.5f}}, look.colour, false);
        break;
    case 3:
        canvas.FillPolygon({{c, 1}, {11, c}, {c, 11}, {1, c}}, look.colour, true);
        break;
    case 4:
        canvas.FillShadedEllipse(c, 5.0f, 4.5f, 4.0f, look.colour);
        canvas.FillRect(4, 8, 4, 3, look.colour);
        canvas.FillRect(3, 4, 2, 2, Palette::kInk);
        canvas.FillRect(7, 4, 2, 2, Palette::kInk);
        break;
    case 5:
        canvas.FillRect(5, 1, 2, 10, look.colour);
        canvas.FillRect(2, 4, 8, 2, look.colour);
        break;
    case 6:
        canvas.FillRect(3, 2, 6, 8, look.colour);
        canvas.FillRect(4, 4, 4, 1, Palette::kInk);
        break;
    default:
        canvas.FillShadedEllipse(c, c, 4.0f, 4.0f, look.colour);
        break;
    }
    // Outlining comes last so that it works on the finished sign, not on one of its parts.
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The small map's frame: a dark pane with a pale edge around the 49 x 43 window.
Canvas MapFrameDrawing(int width, int height)
{
    Canvas canvas(width, height);
    // The edge colour fills everything first and the pane is then laid over all but a one-pixel
    // ring, so 53 x 47 leaves a pane of 51 x 45. Swapping the two fills would hide the pane.
    canvas.FillRect(0, 0, width, height, kFrameEdge);
    canvas.FillRect(1, 1, width - 2, height - 2, kBackground);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A layer frame at (x, y) from the drawn position, pivot in the cell.
Frame Placed(const Cell& cell, float x, float y, float xPivot, float yPivot, float scale)
{
    Frame frame = Show(cell, xPivot, yPivot, 1);
    frame.x = x;
    frame.y = y;
    // Scales are percentages, so an iconScale of 0.5 becomes 50.
    frame.xScale = frame.yScale = scale * 100.0f;
    return frame;
}

AnimationSpec Animation(const std::string& name, std::vector<Frame> frames)
{
    // The frame count is read before frames is moved into the track, as its size can't be relied
    // on afterwards.
    AnimationSpec animation{name, false, {At(0, 0, static_cast<int>(frames.size()))}};
    animation.layers = {LayerTrack(0, std::move(frames))};
    return animation;
}

void AddMapLayer(ContentSet& content, const LayerLook& look, const std::vector<Canvas>& icons, int frameWidth,
                 int frameHeight)
{
    Sheet& sheet = content.AddSheet(look.sheetPath, 512, 256);
    ActorSpec actor;
    actor.path = look.path;
    // The actor keeps this address after the function returns, so the sheet has to stay in place
    // for as long as the actor is used.
    actor.sheets = {&sheet};
    actor.layers = {{"map", 0}};
    actor.defaultAnimation = "Frame";
    // Rooms sit inside the surface's margin: every drawing is moved in by margin + spacing.
    const float inset = static_cast<float>(look.margin + look.spacing);
    actor.animations.push_back(
        Animation("Frame", {Placed(sheet.Add(MapFrameDrawing(frameWidth, frameHeight)), 0, 0, 0, 0, 1.0f)}));
    Canvas outline(look.cellWidth + 2, look.cellHeight + 2);
    outline.FillRect(0, 0, look.cellWidth + 2, look.cellHeight + 2, kOutline);
    // One pixel larger on each side and moved back by one, so it surrounds a single cell: on the
    // small map 9 x 8 at (2, 2) around a 7 x 6 room at (3, 3).
    actor.animations.push_back(Animation("RoomOutline", {Placed(sheet.Add(outline), inset - 1, inset - 1, 0, 0, 1.0f)}));
    const std::pair<const char*, Rgba> fills[] = {
        {"RoomCurrent", kCurrent}, {"RoomVisited", kVisited}, {"RoomUnvisited", kUnvisited}};
    for (const auto& [name, colour] : fills)
    {
        std::vector<Frame> frames;
        for (const ShapeLook& shape : kShapes)
            frames.push_back(Placed(sheet.Add(RoomDrawing(look, shape, colour)), inset, inset, 0, 0, 1.0f));
        actor.animations.push_back(Animation(name, std::move(frames)));
    }
    // The icons are placed by their top-left corner, 6 up and left of their slot.
    const float half = kIconSize * 0.5f;
    // Canvas i is named by kIcons[i], so icons must be in table order and no longer than the
    // table. Position and pivot both carry the half size, which makes the scale shrink an icon
    // about its centre: on the small map the pivot lands at 3 + 6 = 9 and the 6-pixel icon spans 6
    // to 12, while on the large map the full icon spans 5 to 17.
    for (size_t i = 0; i < icons.size(); ++i)
        actor.animations.push_back(Animation(
            kIcons[i].name, {Placed(sheet.Add(icons[i]), inset + half, inset + half, half, half, look.iconScale)}));
    content.AddActor(std::move(actor));
}

void AddMapItemIcons(ContentSet& content)
{
    // Five icons of 16 pixels take 80 of the 128 across; the strip is one icon high and has width
    // for eight.
    Sheet& sheet = content.AddSheet("gfx/ui/mapitemicons.png", 128, 16);
    // Frame 3 is no map item's; it is drawn as a plain grey map.
    const Rgba colours[] = {{236, 222, 180, 255}, {80, 130, 230, 255}, {200, 200, 60, 255}, {150, 150, 150, 255},
                            {220, 120, 220, 255}};
    std::vector<Frame> frames;
    for (const Rgba& colour : colours)
    {
        Canvas icon(kItemIconSize, kItemIconSize);
        icon.FillRect(2, 3, 12, 10, colour);
        icon.DrawLine({4.0f, 6.0f}, {11.0f, 6.0f}, Palette::kInk);
        icon.DrawLine({4.0f, 9.0f}, {9.0f, 9.0f}, Palette::kInk);
        icon.Outline(Palette::kInk);
        frames.push_back(Placed(sheet.Add(icon), 0, 0, 0, 0, 1.0f));
    }
    ActorSpec actor;
    actor.path = "gfx/ui/mapitemicons.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"icon", 0}};
    actor.defaultAnimation = "icons";
    actor.animations = {Animation("icons", std::move(frames))};
    content.AddActor(std::move(actor));
}

// The lost map: a question mark where the rooms would be.
void AddQuestionMark(ContentSet& content)
{
    // Unlike the other drawings this one gets a sheet but no actor, and its canvas is as large as
    // the sheet, which leaves no space for a second drawing.
    Sheet& sheet = content.AddSheet("gfx/ui/minimap_questionmark.png", 40, 32);
    Canvas mark(40, 32);
    const Rgba ink = kFrameEdge;
    mark.FillRect(14, 4, 12, 3, ink);
    mark.FillRect(23, 4, 3, 10, ink);
    mark.FillRect(18, 12, 8, 3, ink);
    mark.FillRect(18, 12, 3, 8, ink);
    mark.FillRect(18, 24, 3, 3, ink);
    mark.Outline(Palette::kInk);
    sheet.Add(mark);
}

} // namespace

void AddMinimapSprites(ContentSet& content)
{
    // Painted ahead of both layers and shared by them, since the layers differ only in how they
    // place and scale the icons.
    std::vector<Canvas> icons;
    for (const IconLook& look : kIcons)
        icons.push_back(IconDrawing(look));
    // The small frame holds the 49 x 43 window with a margin of 2 around it.
    AddMapLayer(content, {"gfx/ui/minimap1.anm2", "gfx/ui/minimap1.png", 7, 6, 2, 1, 0.5f}, icons, 53, 47);
    AddMapLayer(content, {"gfx/ui/minimap2.anm2", "gfx/ui/minimap2.png", 16, 14, 4, 1, 1.0f}, icons, 53, 47);
    AddMapItemIcons(content);
    AddQuestionMark(content);
}
