/*
 * Draws the death diary, the pause screen with its stat bars, the endings menu and the mods menu
 * in code, and registers them with the content set. AddMenu2ScreenSprites runs one Add function
 * per screen. Such a function draws canvases, adds them to a sheet to get cells, places the cells
 * as frames in numbered layer tracks, and hands over an actor that points at the sheet. Where a
 * track holds several frames, the frame number stands for a choice, level or index, so the order
 * of adding cells matters. The diary reads monster sprites from the content set, so those must be
 * there first.
 */
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "CharacterLooks.h"
#include "ItemIconArt.h"
#include "MenuArt.h"
#include "MonsterPortraits.h"
#include "PixelText.h"
#include "Sprites.h"

using namespace MenuArt;

// The run's pause paper and death diary, and the menu pages of the endings and the mods.
namespace {

// Ids start at 1 and frames at 0, so the icon of collectible id is frame id - 1 of the diary's
// icon layer.
constexpr int kCollectibleCount = 552;
// The drawn portraits fill the frames below this index and the monster looks follow, so look n of
// MonsterPortraits::Looks() is frame kPortraitCount + n.
constexpr int kPortraitCount = MonsterPortraits::kFirstIndex;
// Must stay below kPortraitCount: the diary reads this entry of its portrait list right after
// adding the drawn ones.
constexpr int kUnknownPortrait = 149;
constexpr int kCharacterIcons = 17;
constexpr int kFloorIcons = 7;
constexpr int kPaperVariants = 12;
constexpr Rgba kSky{120, 160, 196, 255};
constexpr Rgba kGrass{92, 138, 76, 255};
constexpr Rgba kGold{226, 178, 60, 255};

// Works on its own copy, so the caller's string is unchanged. The lambda takes unsigned char
// because std::tolower is undefined for negative values other than EOF, which a plain char may
// hold.
std::string Lower(std::string path)
{
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path;
}

// Tracks refer to layers by position in this list, so count must be one more than the highest
// layer number used: the endings menu goes up to 31 and asks for 32. A number without a track
// still gets its entry.
std::vector<LayerSpec> Layers(int count)
{
    std::vector<LayerSpec> layers;
    for (int i = 0; i < count; ++i)
        layers.push_back({"layer" + std::to_string(i), 0});
    return layers;
}

// Wraps after ten colours, so index 10 gives the colour of index 0. A negative index is not
// allowed, since % would keep the sign and point before the table.
Rgba Hue(int index)
{
    constexpr Rgba kHues[] = {{196, 72, 64, 255},  {222, 150, 60, 255}, {204, 190, 80, 255}, {104, 168, 84, 255},
                              {72, 160, 150, 255}, {80, 128, 200, 255}, {130, 96, 190, 255}, {190, 96, 160, 255},
                              {150, 120, 96, 255}, {110, 110, 124, 255}};
    return kHues[index % static_cast<int>(std::size(kHues))];
}

// Half size by averaging each 2 x 2 block.
Canvas Halve(const Canvas& source)
{
    // Integer division drops an odd last column or row, which keeps the reads of 2 * x + 1 and 2 *
    // y + 1 inside the source.
    Canvas half(source.Width() / 2, source.Height() / 2);
    for (int y = 0; y < half.Height(); ++y)
        for (int x = 0; x < half.Width(); ++x)
        {
            // Four channel values add up to as much as 1020, too much for a uint8_t, so the sums
            // are kept as int and narrowed after the division.
            int sum[4] = {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    const Rgba p = source.Get(2 * x + dx, 2 * y + dy);
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                    sum[3] += p.a;
                }
            // A block whose four pixels have no alpha is skipped and leaves its pixel of the new
            // canvas untouched.
            if (sum[3] > 0)
                half.Blend(x, y, Rgba{static_cast<uint8_t>(sum[0] / 4), static_cast<uint8_t>(sum[1] / 4),
                                      static_cast<uint8_t>(sum[2] / 4), static_cast<uint8_t>(sum[3] / 4)});
        }
    return half;
}

// A creature's face for the killer portraits: body colour, eye count and horns vary by index.
Canvas Portrait(int index)
{
    Canvas canvas(32, 32);
    canvas.FillRect(1, 1, 30, 30, Shade(kPaper, 0.92f));
    // Two indexes get a question mark instead of a face: the last drawn one and kUnknownPortrait,
    // whose cell also serves monster looks that have no sprite.
    if (index == kPortraitCount - 1 || index == kUnknownPortrait)
    {
        canvas.FillEllipse(16, 16, 9, 11, kFaint);
        canvas.FillRect(14, 8, 4, 11, kInk);
        canvas.FillRect(14, 22, 4, 4, kInk);
    }
    else
    {
        // Steps of 7 visit all ten hues before repeating, so neighbours differ; index / 10 shifts
        // the sequence for the next ten. Index 0 takes hue 0, index 1 hue 7, and index 10 gives
        // 71, which is hue 1.
        const Rgba body = Hue(index * 7 + index / 10);
        canvas.FillShadedEllipse(16, 18, 10 + index % 3, 9 + index % 4, body);
        const int eyes = 1 + index % 3;
        for (int e = 0; e < eyes; ++e)
        {
            // Spreads the eyes 6 pixels apart around x 16: one eye sits at 16, two at 13 and 19,
            // three at 10, 16 and 22.
            const float x = 16 + (e - (eyes - 1) / 2.0f) * 6;
            canvas.FillEllipse(x, 16, 2.5f, 3, Rgba{250, 246, 236, 255});
            canvas.FillEllipse(x, 16.5f, 1.2f, 1.5f, kInk);
        }
        // Horns go to indexes 1, 5, 9 and so on. They are drawn after the body, so their feet lie
        // over its top edge.
        if (index % 4 == 1)
        {
            canvas.FillPolygon({{7, 12}, {10, 3}, {12, 11}}, kInk, false);
            canvas.FillPolygon({{20, 11}, {22, 3}, {25, 12}}, kInk, false);
        }
        canvas.FillRect(12, 23, 8, 2, kInk);
    }
    canvas.Outline(kInk);
    return canvas;
}

// The diary's icon of a character: its shared look. The game picks icon i for player type i
// up to 11 and i + 1 above; types 12 and 17 share the icons of 3 and 16.
Canvas DiaryFace(int icon)
{
    const std::vector<CharacterLook>& looks = CharacterLooks();
    // Type 12 has no icon of its own, so the numbering skips it: icon 11 is type 11, icon 12 is
    // type 13, and the last icon, 16, is type 17.
    const size_t type = icon <= 11 ? static_cast<size_t>(icon) : static_cast<size_t>(icon) + 1;
    // A type beyond the end of the list falls back to the last look. The list must hold at least
    // one, because size() - 1 would wrap around on an empty one.
    return CharacterFace(looks[std::min(type, looks.size() - 1)], 24);
}

// A floor's mark: a stair whose steps and colour deepen with the floor.
Canvas FloorMark(int index)
{
    Canvas canvas(24, 24);
    const Rgba stone = Shade(Hue(index + 8), 0.9f);
    // Index 0 draws two steps, index 3 five, and index 4 starts again at two, told apart from
    // index 0 by its hue. Each step begins 4 pixels further right and is 4 narrower, so the right
    // edge stays at x 22.
    for (int step = 0; step <= index % 4 + 1; ++step)
        canvas.FillRect(2 + step * 4, 20 - step * 4, 20 - step * 4, 4, stone);
    canvas.Outline(kInk);
    return canvas;
}

// The diary's corner ornament: one of twelve stains and blots under the page.
Canvas PaperMark(int index)
{
    Canvas canvas(40, 40);
    // The radii repeat after 5 and 3 indexes, so a pair of them comes back only after 15 and the
    // twelve marks all differ in size. Index 7, for example, gets 12 by 9.
    canvas.FillEllipse(20, 20, 8 + index % 5 * 2, 6 + index % 3 * 3, WithAlpha(Hue(index), 90));
    canvas.FillEllipse(12 + index % 4 * 4, 28, 3, 2, WithAlpha(kInk, 80));
    return canvas;
}

// The position is where the pivot lands, so the cell's top-left corner lies at (x - xPivot, y -
// yPivot). A pivot of (0, 0) puts the corner itself at the position.
Frame Pivoted(const Cell& cell, float x, float y, float xPivot, float yPivot)
{
    Frame frame = Place(cell, x, y);
    frame.xPivot = xPivot;
    frame.yPivot = yPivot;
    return frame;
}

// One frame per index, each showing its own cell at (x, y): the game picks the frame.
LayerTrack Indexed(int layer, const std::vector<Cell>& cells, float x, float y)
{
    // Frame n shows cells[n]; adding, dropping or reordering cells changes what the game gets for
    // a given index.
    std::vector<Frame> frames;
    for (const Cell& cell : cells)
        frames.push_back(Place(cell, x, y));
    return LayerTrack{layer, frames};
}

// The same, each cell held by its centre (half of size in from its top-left corner), which
// stays at (x, y): the collection lines the icons up on its cells' centres.
LayerTrack IndexedCentred(int layer, const std::vector<Cell>& cells, float x, float y, float half)
{
    std::vector<Frame> frames;
    // Position and pivot both move by half, which cancels out: the picture is drawn where Indexed
    // would draw it, but its reference point is now the centre.
    for (const Cell& cell : cells)
        frames.push_back(Pivoted(cell, x + half, y + half, half, half));
    return LayerTrack{layer, frames};
}

// The diary page with its handwritten headings beside the places the game fills: the floor,
// what killed the player, the run's items and its seed.
Canvas DiaryPage()
{
    // The page is later placed at (-166, -136), so the headings must be moved together with the
    // layers they name. SEED at (226, 162) ends up at (60, 26), just above the seed box at (60,
    // 40).
    Canvas page = Paper(300, 220, 31u, true);
    PixelText::Draw(page, 46, 18, "FLOOR", kInk, 2);
    PixelText::Draw(page, 56, 54, "YOU", kInk, 2);
    PixelText::Draw(page, 112, 12, "KILLED BY", kInk, 2);
    PixelText::Draw(page, 14, 90, "ITEMS", kInk, 2);
    PixelText::Draw(page, 226, 162, "SEED", kInk, 2);
    return page;
}

// Drawn after the monsters, whose sprites the killer portraits are taken from.
void AddDeathDiary(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/Death Screen.png"), 1024, 1024);
    const Cell page = sheet.Add(DiaryPage());
    std::vector<Cell> marks, floors, portraits, faces, icons;
    for (int i = 0; i < kPaperVariants; ++i)
        marks.push_back(sheet.Add(PaperMark(i)));
    for (int i = 0; i < kFloorIcons; ++i)
        floors.push_back(sheet.Add(FloorMark(i)));
    // These must go in before the monster looks below, because their positions in the list are the
    // frame numbers of the drawn portraits.
    for (int i = 0; i < kPortraitCount; ++i)
        portraits.push_back(sheet.Add(Portrait(i)));
    // A look with no sprite keeps its index but shows the unknown mark.
    for (const std::string& look : MonsterPortraits::Looks())
    {
        const std::optional<Canvas> portrait = MonsterPortraits::Draw(content, look);
        portraits.push_back(portrait ? sheet.Add(*portrait) : portraits[kUnknownPortrait]);
    }
    for (int i = 0; i < kCharacterIcons; ++i)
        faces.push_back(sheet.Add(DiaryFace(i)));
    // The halved icons are centred with a half size of 8 in layer 6, which fits pictures of 16
    // pixels. A change of icon size needs that number changed too.
    for (int id = 1; id <= kCollectibleCount; ++id)
        icons.push_back(sheet.Add(Halve(CollectibleIcon(id))));
    // Placed at (60, 40), the box reaches (112, 74). With the null at (84, 58) the seed's halves
    // start at (64, 44) and (64, 59), both inside it.
    const Cell seedBox = sheet.Add(Tag(52, 34, Shade(kPaper, 0.96f)));

    AnimationSpec diary = Still("Diary", true, 1);
    diary.layers = {LayerTrack{0, {Place(page, -166, -136)}},
                    Indexed(1, marks, 84, -132),
                    Indexed(2, floors, -150, -126),
                    Indexed(3, portraits, -40, -110),
                    Indexed(4, faces, -140, -90),
                    Indexed(5, portraits, -40, -110),
                    IndexedCentred(6, icons, -150, -30, 8),
                    LayerTrack{7, {Place(seedBox, 60, 40)}}};
    // The game writes the seed's two halves at this point less (20, 14) and (20, -1), from the
    // screen's centre rather than the page's: inside the seed box.
    diary.nulls = {NullTrack{0, {At(84, 58, 1)}}};
    ActorSpec actor;
    actor.path = Lower("gfx/ui/Death Screen.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(8);
    // Names pair with null tracks by number: SeedPos is null 0 of the diary.
    actor.nulls = {"SeedPos"};
    actor.defaultAnimation = "Diary";
    actor.animations = {diary};
    AddMenuActor(content, std::move(actor));
}

// The three choices as pictures with their words: a gear for options, a play mark to resume,
// a door to leave.
Canvas Choices()
{
    Canvas canvas(130, 100);
    MenuArt::Lettering("Options", 2, kInk).CopyInto(canvas, 44, 9);
    MenuArt::Lettering("Resume", 2, kInk).CopyInto(canvas, 44, 43);
    MenuArt::Lettering("Exit", 2, kInk).CopyInto(canvas, 44, 79);
    canvas.FillEllipse(20, 15, 10, 10, kInk);
    canvas.FillEllipse(20, 15, 4, 4, kPaper);
    // The four teeth come out at the top, left, bottom and right: even ones keep x 18 and use y 2
    // or 24, odd ones keep y 13 and use x 7 or 29.
    for (int tooth = 0; tooth < 4; ++tooth)
        canvas.FillRect(tooth % 2 == 0 ? 18 : 7 + (tooth / 2) * 22, tooth % 2 == 0 ? 2 + (tooth / 2) * 22 : 13, 4, 4,
                        kInk);
    canvas.FillPolygon({{12, 40}, {30, 50}, {12, 60}}, kInk, false);
    canvas.FillRect(11, 72, 18, 26, kInk);
    // The leaf ends at y 98 like the frame behind it, so ink shows at the sides and top but not
    // along the floor.
    canvas.FillRect(14, 75, 12, 23, Shade(kPaperEdge, 0.8f));
    canvas.FillEllipse(23, 86, 1.5f, 1.5f, kGold);
    return canvas;
}

Canvas Arrow(bool up)
{
    Canvas canvas(12, 8);
    if (up)
        canvas.FillPolygon({{0, 8}, {6, 0}, {12, 8}}, kInk, false);
    else
        canvas.FillPolygon({{0, 0}, {6, 8}, {12, 0}}, kInk, false);
    return canvas;
}

void AddPauseScreen(ContentSet& content)
{
    // The heading of the held items' panel, a picture the pause screen keeps.
    Canvas myStuff = MenuArt::Tag(92, 20, Shade(kPaper, 0.95f));
    MenuArt::Lettering("My stuff", 1, kInk).CopyInto(myStuff, 22, 7);
    // The sheet is exactly as large as the picture, so the file holds the heading and nothing
    // else.
    content.AddSheet("gfx/ui/menu_mystuff.png", myStuff.Width(), myStuff.Height()).Add(myStuff);

    Sheet& sheet = content.AddSheet(Lower("gfx/ui/PauseScreen.png"), 512, 512);
    const Cell paper = sheet.Add(Paper(320, 210, 41u, true));
    const Cell statsPanel = sheet.Add(Tag(118, 86, Shade(kPaper, 0.95f)));
    const Cell choices = sheet.Add(Choices());
    const Cell items = sheet.Add(Tag(106, 72, Shade(kPaper, 0.97f)));
    const Cell hard = sheet.Add(MenuArt::Tick(14, kMarker));
    const Cell seed = sheet.Add(Tag(60, 52, Shade(kPaper, 0.9f)));
    const Cell up = sheet.Add(Arrow(true));
    const Cell down = sheet.Add(Arrow(false));
    const Cell ring = sheet.Add(Ring(134, 32, kMarker));

    // Builds a fresh set of the eight paper layers, all shifted by lift; the three calls below
    // pass 0. For the two pivoted panels the corner is position less pivot: the items panel at
    // (40, -40) with pivot (40, 18) starts at (0, -58), the seed panel at (82, 40).
    const auto paperLayers = [&](float lift) {
        return std::vector<LayerTrack>{
            LayerTrack{0, {Place(paper, -160, -105 + lift)}},
            LayerTrack{1, {Pivoted(statsPanel, -150, -95 + lift, 0, 0)}},
            LayerTrack{2, {Place(choices, -150, 0 + lift)}},
            LayerTrack{3, {Pivoted(items, 40, -40 + lift, 40, 18)}},
            LayerTrack{4, {Place(hard, 140, -100 + lift)}},
            LayerTrack{5, {Pivoted(seed, 120, 88 + lift, 38, 48)}},
            LayerTrack{6, {Place(up, 46, -72 + lift)}},
            LayerTrack{7, {Place(down, 46, 16 + lift)}},
        };
    };
    std::vector<AnimationSpec> animations;
    // Appear and Disappear last 6 frames and do not loop, while Idle loops; the papers stand still
    // in all three.
    AnimationSpec appear = Still("Appear", false, 6);
    appear.layers = paperLayers(0);
    appear.nulls = {NullTrack{0, {At(30, 70, 1)}}};
    AnimationSpec idle = Still("Idle", true, 1);
    idle.layers = paperLayers(0);
    idle.nulls = appear.nulls;
    AnimationSpec disappear = Still("Dissapear", false, 6);
    disappear.layers = paperLayers(0);
    AnimationSpec cursor = Still("Cursor", true, 3);
    // One ring per choice, in the order options, resume, exit. The ring is 32 high, so its centres
    // lie at y 10, 50 and 86, against icons centred at 15, 50 and 85 on the choices picture, which
    // is placed at y 0. Moving a choice means moving its ring.
    cursor.layers = {LayerTrack{2, {Place(ring, -152, -6), Place(ring, -152, 34), Place(ring, -152, 70)}}};
    animations = {appear, idle, disappear, cursor};
    ActorSpec actor;
    actor.path = Lower("gfx/ui/PauseScreen.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(8);
    actor.nulls = {"Completion"};
    actor.defaultAnimation = "Idle";
    actor.animations = animations;
    AddMenuActor(content, std::move(actor));

    // Six bars of seven steps, frame = level; each bar has its own colour.
    Sheet& bars = content.AddSheet(Lower("gfx/ui/PauseScreenStats.png"), 256, 256);
    AnimationSpec statsIdle = Still("Idle", true, 1);
    for (int bar = 0; bar < 6; ++bar)
    {
        std::vector<Cell> levels;
        // Level 0 is an empty bar, so a bar has eight cells for seven steps. At level 7 the last
        // step covers x 62 to 70 of the 74 available.
        for (int level = 0; level <= 7; ++level)
        {
            Canvas canvas(74, 9);
            canvas.FillRect(0, 0, 74, 9, Shade(kPaperEdge, 1.1f));
            for (int step = 0; step < level; ++step)
                canvas.FillRect(2 + step * 10, 2, 8, 5, Hue(bar * 2));
            canvas.Outline(kInk);
            levels.push_back(bars.Add(canvas));
        }
        // Bars take layers 1 to 6 and leave layer 0 without a track. They lie 13 points apart from
        // y 8, so the last ends at 82, within the 86 points of the pause screen's stats panel.
        statsIdle.layers.push_back(Indexed(bar + 1, levels, 36, 8 + bar * 13));
    }
    ActorSpec stats;
    stats.path = Lower("gfx/ui/PauseScreenStats.anm2");
    stats.sheets = {&bars};
    stats.layers = Layers(7);
    stats.defaultAnimation = "Idle";
    stats.animations = {statsIdle};
    AddMenuActor(content, std::move(stats));
}

// A small scene for each ending: sky, a hill and a sun or moon whose colours vary by entry.
Canvas EndingPicture(int entry, int width)
{
    Canvas canvas(width, 28);
    canvas.FillRect(0, 0, width, 28, Shade(kSky, 0.7f + 0.03f * static_cast<float>(entry % 10)));
    // The sun moves right by 3% of the width per entry: entry 5 on a 120 wide picture has it at
    // 0.35 * 120 = 42. Entry 20 starts again at the left.
    canvas.FillEllipse(static_cast<float>(width) * (0.2f + 0.03f * static_cast<float>(entry % 20)), 8, 4, 4,
                       entry % 2 == 0 ? kGold : Rgba{236, 236, 220, 255});
    // The hill's centre lies below the picture's bottom edge at 28, so just its top, from y 20
    // down, is seen.
    canvas.FillEllipse(static_cast<float>(width) / 2, 34, static_cast<float>(width) * 0.7f, 14,
                       Shade(kGrass, 0.7f + 0.02f * static_cast<float>(entry)));
    // Top and height change together, so the post gets taller with entry % 4 while its foot stays
    // at y 20.
    canvas.FillRect(static_cast<int>(width * 0.6f), 12 - entry % 4, 4, 8 + entry % 4, Hue(entry));
    canvas.Outline(kInk);
    return canvas;
}

void AddEndingsMenu(ContentSet& content)
{
    // The entries lie in three columns read top to bottom; entries 10 and 11 share a row.
    constexpr int kColumnStart[] = {0, 7, 15};
    // Maps an entry to its layer number, which does not follow the entry order: entry 6 is layer
    // 24, and the last four are 28 to 31. It needs as many values as the loop below has entries.
    constexpr int kEntryLayers[] = {7, 8, 9, 10, 11, 12, 24, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 28, 29, 30, 31};
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/EndingsMenu.png"), 1024, 512);
    const Cell backdrop = sheet.Add(Paper(460, 250, 51u, false));
    const Cell strip = sheet.Add(Tag(440, 8, kFaint));
    AnimationSpec idle = Still("Idle", true, 1);
    idle.layers = {LayerTrack{0, {Place(backdrop, 10, 10)}}, LayerTrack{6, {Place(strip, 20, 252)}}};
    std::vector<Frame> highlight;
    for (int entry = 0; entry < 22; ++entry)
    {
        const int column = entry < 7 ? 0 : (entry < 15 ? 1 : 2);
        int row = entry - kColumnStart[column];
        float x = 40.0f + 145.0f * static_cast<float>(column);
        int width = 120;
        // The middle column has eight entries but seven rows. Entries 10 and 11 are halved to 58
        // wide and both go to row 3, at x 185 and 247; entries 12 to 14 then move up by one row.
        // The x shift has to be tested before row is overwritten.
        if (column == 1 && row >= 3)
        {
            width = row <= 4 ? 58 : 120;
            if (row == 4)
                x += 62.0f;
            row = row <= 4 ? 3 : row - 1;
        }
        const float y = 24.0f + 32.0f * static_cast<float>(row);
        const Cell picture = sheet.Add(EndingPicture(entry, width));
        idle.layers.push_back(LayerTrack{kEntryLayers[entry], {Place(picture, x, y)}});
        // The ring is 3 points larger than the picture on each side. Rings are collected in entry
        // order, so frame n of the highlight layer marks entry n.
        highlight.push_back(Place(sheet.Add(Ring(width + 6, 34, kMarker)), x - 3, y - 3));
    }
    idle.layers.push_back(LayerTrack{25, highlight});
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/EndingsMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(32);
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    AddMenuActor(content, std::move(actor));
}

void AddModsMenu(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/ModsMenu.png"), 512, 512);
    const Cell top = sheet.Add(Paper(260, 60, 61u, false));
    Canvas onMark(30, 14);
    onMark.FillRect(1, 1, 28, 12, kGrass);
    // The knob sits at the right for on and at the left for off. The marks share size and
    // position, so changing the frame of layer 12 flips the switch in place: frame 0 is on, frame
    // 1 off.
    onMark.FillEllipse(22, 7, 5, 5, kPaper);
    onMark.Outline(kInk);
    Canvas offMark(30, 14);
    offMark.FillRect(1, 1, 28, 12, Shade(kPaperEdge, 0.9f));
    offMark.FillEllipse(8, 7, 5, 5, kPaper);
    offMark.Outline(kInk);
    const Cell on = sheet.Add(onMark);
    const Cell off = sheet.Add(offMark);
    const Cell heading = sheet.Add(Tag(120, 6, kInk));
    const Cell bottom = sheet.Add(Paper(260, 22, 67u, false));
    const Cell marker = sheet.Add(MenuArt::Tick(10, kMarker));
    AnimationSpec main = Still("Main", true, 1);
    main.layers = {LayerTrack{0, {Place(top, -130, -60)}}, LayerTrack{1, {Place(heading, -60, -44)}},
                   LayerTrack{12, {Place(on, 80, -50), Place(off, 80, -50)}}};
    std::vector<AnimationSpec> animations = {main};
    for (int piece = 1; piece <= 5; ++piece)
    {
        // The five pieces differ in the number given to Paper, in the flag set for even pieces,
        // and in a faint spot that moves from x 75 to x 215, so that stacked pieces do not look
        // alike.
        Canvas segment = Paper(260, 34, 70u + static_cast<uint32_t>(piece), piece % 2 == 0);
        segment.FillEllipse(40.0f + 35.0f * static_cast<float>(piece), 17, 6, 3, WithAlpha(kPaperEdge, 60));
        AnimationSpec spec = Still("Piece" + std::to_string(piece), true, 1);
        spec.layers = {LayerTrack{2, {Place(sheet.Add(segment), -130, -33)}}};
        animations.push_back(spec);
    }
    AnimationSpec bottomSpec = Still("Bottom", true, 1);
    bottomSpec.layers = {LayerTrack{3, {Place(bottom, -130, -2)}}};
    AnimationSpec cursor = Still("Cursor", true, 1);
    cursor.layers = {LayerTrack{4, {Place(marker, -12, 18)}}};
    animations.push_back(bottomSpec);
    animations.push_back(cursor);
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/ModsMenu.anm2");
    actor.sheets = {&sheet};
    // Layer 12, the on and off mark, is the highest in use; layers 5 to 11 have no track.
    actor.layers = Layers(13);
    actor.defaultAnimation = "Main";
    actor.animations = animations;
    AddMenuActor(content, std::move(actor));
}

} // namespace

void AddMenu2ScreenSprites(ContentSet& content)
{
    // Needs the monsters' sprites in content already, since the killer portraits are drawn from
    // them.
    AddDeathDiary(content);
    AddPauseScreen(content);
    AddEndingsMenu(content);
    AddModsMenu(content);
}
