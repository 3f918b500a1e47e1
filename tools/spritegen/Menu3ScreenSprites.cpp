/*
 * Draws the collection, stats, secrets, bestiary, daily run and leaderboard pictures and registers
 * them with the content set, one Add function per screen or group, called in turn by
 * AddMenu3ScreenSprites. Canvases go onto a sheet, which returns cells; cells become frames with a
 * position and pivot, and frames are gathered into numbered layer tracks of an animation. In many
 * tracks the frame number is a value, such as a digit, a character or a state, so the order of the
 * cells is part of the contract. The Add functions share nothing but the content set.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "MenuArt.h"
#include "Sprites.h"

using namespace MenuArt;

// The progress screens: the collection grid, the stats page with its secrets row, and the
// bestiary's page; and the daily run's menu, score paper and leaderboard list.
namespace {

constexpr Rgba kGold{226, 178, 60, 255};
constexpr Rgba kGreen{92, 138, 76, 255};
constexpr Rgba kBlue{80, 128, 200, 255};
constexpr Rgba kWhite{250, 246, 236, 255};
// Used for both the daily menu and the leaderboard, so a character has the same frame number in
// the two.
constexpr int kDailyCharacters = 18;

// Lets the paths below be written in mixed case while the content set gets lower case ones. The
// cast to unsigned char in the lambda's parameter keeps std::tolower within its defined range.
std::string Lower(std::string path)
{
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path;
}

// Gives a list whose positions are the layer numbers that tracks use. Raise the count when a track
// takes a higher number: the collection menu's top layer is 6, so it asks for 7.
std::vector<LayerSpec> Layers(int count)
{
    std::vector<LayerSpec> layers;
    for (int i = 0; i < count; ++i)
        layers.push_back({"layer" + std::to_string(i), 0});
    return layers;
}

// Sets the point of the cell that is held at (x, y). With a pivot of half the cell's size the
// picture is centred there, as the 14 point marks do with (7, 7).
Frame Pivoted(const Cell& cell, float x, float y, float xPivot, float yPivot)
{
    Frame frame = Place(cell, x, y);
    frame.xPivot = xPivot;
    frame.yPivot = yPivot;
    return frame;
}

// Directions are 0 left, 1 right, 2 up, and down for any other value. All four fill the same 12 x
// 12 square, so they share a centre of (6, 6).
Canvas Arrow(int direction)
{
    Canvas canvas(12, 12);
    switch (direction)
    {
    case 0:
        canvas.FillPolygon({{12, 0}, {0, 6}, {12, 12}}, kInk, false);
        break;
    case 1:
        canvas.FillPolygon({{0, 0}, {12, 6}, {0, 12}}, kInk, false);
        break;
    case 2:
        canvas.FillPolygon({{0, 12}, {6, 0}, {12, 12}}, kInk, false);
        break;
    default:
        canvas.FillPolygon({{0, 0}, {6, 12}, {12, 0}}, kInk, false);
        break;
    }
    return canvas;
}

// A question mark on a faint square: an item or creature not yet met.
Canvas Unknown(int size)
{
    Canvas canvas(size, size);
    canvas.FillRect(1, 1, size - 2, size - 2, WithAlpha(kInk, 40));
    // The mark is built on a grid of sevenths. For size 14 a unit is 2 pixels: the bar starts at
    // (4, 2), the hook steps down through (8, 4) and (6, 6), and the dot sits at (6, 10) after a
    // gap. Below size 7 the unit is 0 and no strokes are drawn.
    const int s = size / 7;
    canvas.FillRect(2 * s, s, 3 * s, s, kInk);
    canvas.FillRect(4 * s, 2 * s, s, s, kInk);
    canvas.FillRect(3 * s, 3 * s, s, s, kInk);
    canvas.FillRect(3 * s, 5 * s, s, s, kInk);
    return canvas;
}

Canvas Dot(bool filled)
{
    Canvas canvas(8, 8);
    canvas.FillEllipse(4, 4, 3.5f, 3.5f, kInk);
    // The open dot is the full one with a paper coloured centre on top, so both have the same
    // outer size.
    if (!filled)
        canvas.FillEllipse(4, 4, 2, 2, kPaper);
    return canvas;
}

// Frame n shows cells[n], all at one position, so the frame number selects the picture. Without
// pivot arguments the cell hangs from its top-left corner.
std::vector<Frame> EachFrame(const std::vector<Cell>& cells, float x, float y, float xPivot = 0, float yPivot = 0)
{
    std::vector<Frame> frames;
    for (const Cell& cell : cells)
        frames.push_back(Pivoted(cell, x, y, xPivot, yPivot));
    return frames;
}

// A frame of an empty look: it keeps its place in the animation but draws nothing.
Frame Hidden(Frame frame)
{
    frame.visible = false;
    return frame;
}

// The grid cell's frames: two empty looks and the unknown item's mark.
std::vector<Frame> EmptyThenUnknown(const Cell& empty, const Cell& unknown)
{
    std::vector<Frame> frames = EachFrame({empty, empty, unknown}, 48, 48, 7, 7);
    // The first two frames stay in the list although they draw nothing; removing them would turn
    // the unknown mark from frame 2 into frame 0.
    frames[0] = Hidden(frames[0]);
    frames[1] = Hidden(frames[1]);
    return frames;
}

void AddCollectionMenu(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/CollectionMenu.png"), 512, 512);
    const Cell page = sheet.Add(Paper(460, 250, 81u, true));
    // The grid's cells run from (40, 40) to (360, 136), as the first centre is (48, 48) and cells
    // are 16 wide. This frame, placed at (35, 35), reaches (365, 137) and so encloses them.
    const Cell frame = sheet.Add(Tag(330, 102, Shade(kPaper, 0.95f)));
    const Cell next = sheet.Add(Arrow(3));
    const Cell previous = sheet.Add(Arrow(2));
    // A blank cell of the unknown mark's size, so the hidden frames can use the same pivot.
    const Cell empty = sheet.Add(Canvas(14, 14));
    const Cell unknown = sheet.Add(Unknown(14));
    const Cell dotOn = sheet.Add(Dot(true));
    const Cell dotOff = sheet.Add(Dot(false));
    AnimationSpec idle = Still("Idle", true, 1);
    // Cell 0's centre is (48, 48); the grid spans 20 x 6 cells of 16 points.
    idle.layers = {LayerTrack{0, {Place(page, 10, 10)}},
                   LayerTrack{1, {Place(frame, 35, 35)}},
                   LayerTrack{3, {Place(next, 420, 126)}},
                   LayerTrack{4, {Place(previous, 420, 40)}},
                   LayerTrack{5, EmptyThenUnknown(empty, unknown)},
                   LayerTrack{6, EachFrame({dotOn, dotOff}, 0, 0, 4, 4)}};
    // Null numbers are positions in actor.nulls: 0 is Dots and 1 is Selection. The dot's own
    // frames are centred on the origin with pivot (4, 4).
    idle.nulls = {NullTrack{0, {At(386, 90, 1)}}, NullTrack{1, {At(60, 180, 1)}}};
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/CollectionMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(7);
    actor.nulls = {"Dots", "Selection"};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    AddMenuActor(content, std::move(actor));
}

// The marks beside the five numbers: a friend, an item, a floor, a medal and a flame.
Canvas CounterMarks()
{
    // Five rows of 22 points make the height of 110, the same spacing the game uses for the
    // numbers. With the strip at y 34 and the digits starting at y 35, each mark stands level with
    // its number; a new row height would have to change here too.
    Canvas canvas(16, 110);
    canvas.FillShadedEllipse(8, 9, 6, 6, kBlue);
    canvas.FillRect(3, 26, 10, 10, kGold);
    canvas.FillRect(2, 56, 12, 3, kInk);
    canvas.FillRect(6, 50, 8, 3, kInk);
    canvas.FillEllipse(8, 78, 6, 6, kGold);
    canvas.FillRect(6, 70, 4, 4, kMarker);
    canvas.FillPolygon({{2, 108}, {8, 92}, {14, 108}}, kMarker, false);
    return canvas;
}

void AddStatsMenu(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/StatsMenu.png"), 512, 512);
    const Cell page = sheet.Add(Paper(460, 250, 91u, true));
    const Cell marks = sheet.Add(CounterMarks());
    const Cell marker = sheet.Add(Tick(12, kMarker));
    const Cell open = sheet.Add(Tag(10, 10, kGreen));
    const Cell greyed = sheet.Add(Tag(10, 10, kFaint));
    std::vector<Cell> digits;
    // Digits are added from 0 to 9, so the frame number is the digit's value.
    for (int digit = 0; digit <= 9; ++digit)
        digits.push_back(sheet.Add(Digit(digit, 9, 14, kInk)));
    AnimationSpec idle = Still("Idle", true, 1);
    std::vector<Frame> cursor;
    // One frame per entry, 36 points apart: y 52, 88, 124 and 160.
    for (int entry = 0; entry < 4; ++entry)
        cursor.push_back(Place(marker, 262, 52 + 36 * entry));
    // The game draws the five numbers from 40 points right of the origin leftwards, 22 points
    // apart from y 5: the digits' own offset moves them onto a card inside the page.
    const Cell card = sheet.Add(Tag(120, 124, Shade(kPaper, 0.95f)));
    // The digits' offset of (60, 30) puts the first number at x 100 and y 35, on the card that
    // spans (28, 26) to (148, 150). The fifth starts at y 123 and, being 14 high, ends at 137. In
    // layer 8 frame 0 is the open mark and frame 1 the greyed one.
    idle.layers = {LayerTrack{0, {Place(page, 10, 10)}},     LayerTrack{1, {Place(card, 28, 26)}},
                   LayerTrack{2, {Place(marks, 118, 34)}},   LayerTrack{4, cursor},
                   LayerTrack{7, EachFrame(digits, 60, 30)},
                   LayerTrack{8, {Place(open, 440, 128), Place(greyed, 440, 128)}}};
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/StatsMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(9);
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    AddMenuActor(content, std::move(actor));
}

// An achievement's icon: a medal of three looks, bright when unlocked, grey when locked.
Canvas SecretIcon(int variant, bool unlocked, bool selected)
{
    Canvas canvas(28, 28);
    // Locked icons share one grey, so there the width of the bar alone tells the variants apart.
    const Rgba metal = unlocked ? (variant == 1 ? kGold : (variant == 2 ? kBlue : kGreen)) : Rgba{140, 132, 124, 255};
    // The glow goes on first and is 3 pixels larger than the medal, so it shows as a rim around
    // it.
    if (selected)
        canvas.FillEllipse(14, 14, 13, 13, WithAlpha(kMarker, 140));
    canvas.FillShadedEllipse(14, 14, 10, 10, metal);
    // Start and width change together to keep the bar centred on x 14: variant 1 covers 10 to 18,
    // variant 3 covers 8 to 20.
    canvas.FillRect(11 - variant, 11, 6 + 2 * variant, 6, Shade(metal, 0.7f));
    canvas.Outline(kInk);
    return canvas;
}

void AddSecretsComponents(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/SecretsMenuComponents.png"), 256, 256);
    std::vector<AnimationSpec> animations;
    for (int variant = 1; variant <= 3; ++variant)
        for (bool unlocked : {true, false})
        {
            // The names are put together from variant and state, giving for example Icon2Locked
            // and, with the suffix added below, Icon2LockedSelected. The loops make twelve
            // animations this way.
            const std::string name = "Icon" + std::to_string(variant) + (unlocked ? "Unlocked" : "Locked");
            AnimationSpec still = Still(name, true, 1);
            still.layers = {LayerTrack{0, {Pivoted(sheet.Add(SecretIcon(variant, unlocked, false)), 0, 0, 14, 14)}}};
            animations.push_back(still);
            const Cell bright = sheet.Add(SecretIcon(variant, unlocked, true));
            AnimationSpec selected = Still(name + "Selected", true, 8);
            // Both frames show the same cell, the second 2 points higher, so the selected icon
            // bobs. Their delays of 4 add up to the animation's length of 8, and the three numbers
            // must change together.
            selected.layers = {LayerTrack{0, {Pivoted(bright, 0, 0, 14, 14), Pivoted(bright, 0, -2, 14, 14)}}};
            selected.layers[0].frames[0].delay = 4;
            selected.layers[0].frames[1].delay = 4;
            animations.push_back(selected);
        }
    AnimationSpec left = Still("CursorLeft", true, 1);
    // The pivot is the middle of the 12 point arrow, so like the icons it is centred on the
    // position the game gives it.
    left.layers = {LayerTrack{0, {Pivoted(sheet.Add(Arrow(0)), 0, 0, 6, 6)}}};
    AnimationSpec right = Still("CursorRight", true, 1);
    right.layers = {LayerTrack{0, {Pivoted(sheet.Add(Arrow(1)), 0, 0, 6, 6)}}};
    animations.push_back(left);
    animations.push_back(right);
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/SecretsMenuComponents.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(1);
    actor.defaultAnimation = "CursorLeft";
    actor.animations = animations;
    content.AddActor(std::move(actor));

    Canvas locked(64, 64);
    locked.FillRect(4, 4, 56, 56, Shade(kPaper, 0.85f));
    locked.FillRect(20, 28, 24, 20, kInk);
    locked.FillEllipse(32, 26, 9, 10, kInk);
    // Cuts the opening of the padlock's shackle. It has to use the plate's shade and come after
    // the ink ellipse, or the shackle would be a solid blob.
    locked.FillEllipse(32, 26, 5, 6, Shade(kPaper, 0.85f));
    locked.Outline(kInk);
    content.AddSheet(Lower("gfx/ui/achievement/Achievement_Locked.png"), 64, 64).Add(locked);
}

void AddBestiaryMenu(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/BestiaryMenu.png"), 512, 512);
    const Cell page = sheet.Add(Paper(460, 250, 101u, true));
    const Cell grid = sheet.Add(Tag(170, 170, Shade(kPaper, 0.95f)));
    const Cell left = sheet.Add(Arrow(0));
    const Cell right = sheet.Add(Arrow(1));
    AnimationSpec idle = Still("Idle", true, 1);
    // Layers 2 to 6 have no track here, yet they count towards the 9 entries below because the
    // arrows use layers 7 and 8.
    idle.layers = {LayerTrack{0, {Place(page, 10, 10)}}, LayerTrack{1, {Place(grid, 0, 4)}},
                   LayerTrack{7, {Place(left, 16, 240)}}, LayerTrack{8, {Place(right, 186, 240)}}};
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/BestiaryMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(9);
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    AddMenuActor(content, std::move(actor));
}


// A small head for each daily character, told apart by hair colour and shape.
Canvas DailyFace(int index)
{
    constexpr Rgba kSkin{226, 188, 160, 255};
    constexpr Rgba kHair[] = {{120, 80, 40, 255}, {220, 190, 90, 255}, {60, 50, 50, 255}, {190, 70, 50, 255},
                              {140, 140, 150, 255}, {90, 60, 120, 255}};
    Canvas canvas(32, 32);
    canvas.FillShadedEllipse(16, 18, 12, 12, kSkin);
    // Hair colour, hair height and mouth width follow the index with different periods. Index 7
    // gets the second colour, a hair radius of 8 and a mouth 7 wide. The hair is drawn over the
    // head, so it covers the forehead.
    canvas.FillEllipse(16, 9, 12, 5 + index % 4, kHair[index % 6]);
    canvas.FillEllipse(12, 18, 2, 2.5f, kInk);
    canvas.FillEllipse(20, 18, 2, 2.5f, kInk);
    canvas.FillRect(13, 24, 6 + index % 3, 2, kInk);
    canvas.Outline(kInk);
    return canvas;
}

// A broken link: the board could not be reached.
Canvas ConnectionFailure()
{
    Canvas canvas(140, 96);
    canvas.FillRect(0, 0, 140, 96, Shade(kPaper, 0.97f));
    canvas.FillEllipse(46, 48, 22, 12, kInk);
    canvas.FillEllipse(46, 48, 15, 6, Shade(kPaper, 0.97f));
    canvas.FillEllipse(94, 48, 22, 12, kInk);
    canvas.FillEllipse(94, 48, 15, 6, Shade(kPaper, 0.97f));
    // The links end at x 68 and start at x 72, so this strip from 66 to 74 cuts both open at their
    // inner ends. It uses the background's shade to look like a gap.
    canvas.FillRect(66, 30, 8, 36, Shade(kPaper, 0.97f));
    canvas.FillPolygon({{64, 20}, {70, 30}, {62, 32}}, kMarker, false);
    canvas.FillPolygon({{76, 64}, {84, 76}, {72, 72}}, kMarker, false);
    canvas.Outline(kInk);
    return canvas;
}

void AddDailyRunMenu(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/Menu_DailyRun.png"), 1024, 512);
    const Cell page = sheet.Add(Paper(460, 250, 111u, true));
    const Cell blank = sheet.Add(Canvas(12, 12));
    const Cell notice = sheet.Add(Tag(12, 12, kMarker));
    const Cell notPlayed = sheet.Add(Tick(14, kGreen));
    const Cell played = sheet.Add(Tick(14, kMarker));
    const Cell marker = sheet.Add(Tick(14, kMarker));
    const Cell panel = sheet.Add(Tag(150, 64, Shade(kPaper, 0.92f)));
    const Cell nameLine = sheet.Add(Tag(120, 3, kFaint));
    const Cell scoreLine = sheet.Add(Tag(80, 3, kFaint));
    const Cell spinner = sheet.Add(Ring(20, 20, kInk));
    std::vector<Cell> faces;
    for (int i = 0; i < kDailyCharacters; ++i)
        faces.push_back(sheet.Add(DailyFace(i)));
    // Builds the tracks anew for Idle and Loading, so one can be extended without changing the
    // other. In layers 2 to 4 frame 0 is hidden and frame 1 shows the mark, which lets the frame
    // number act as an on and off switch. Layer 5 has one marker frame per menu entry, 36 points
    // apart.
    const auto layers = [&] {
        return std::vector<LayerTrack>{LayerTrack{0, {Place(page, 10, 10)}},
                                       LayerTrack{2, {Hidden(Place(blank, 440, 20)), Place(notice, 440, 20)}},
                                       LayerTrack{3, {Hidden(Place(blank, 420, 20)), Place(notPlayed, 420, 20)}},
                                       LayerTrack{4, {Hidden(Place(blank, 400, 20)), Place(played, 400, 20)}},
                                       LayerTrack{5, {Place(marker, 228, 72), Place(marker, 228, 108),
                                                      Place(marker, 228, 144)}},
                                       LayerTrack{6, {Place(panel, 30, 150)}},
                                       LayerTrack{7, {Place(nameLine, 45, 178)}},
                                       LayerTrack{8, {Place(scoreLine, 65, 202)}},
                                       LayerTrack{12, EachFrame(faces, 89, 70)}};
    };
    AnimationSpec idle = Still("Idle", true, 1);
    idle.layers = layers();
    // PlayerName and Score lie 2 points above their lines and share their centre: 45 + 120 / 2 and
    // 65 + 80 / 2 both give x 105, which is also the middle of the panel.
    idle.nulls = {NullTrack{0, {At(105, 176, 1)}}, NullTrack{1, {At(105, 200, 1)}}};
    AnimationSpec loading = Still("Loading", true, 8);
    loading.layers = layers();
    // Loading is Idle's picture plus layer 9, where the ring shifts by 2 points between two frames
    // of 4, filling the animation's length of 8.
    loading.layers.push_back(LayerTrack{9, {Place(spinner, 95, 110, 4), Place(spinner, 97, 110, 4)}});
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/Menu_DailyRun.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(13);
    actor.nulls = {"PlayerName", "Score"};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle, loading};
    AddMenuActor(content, std::move(actor));

    const Canvas failure = ConnectionFailure();
    // The sheet takes its size from the canvas, so changing the picture's size needs no second
    // edit.
    content.AddSheet(Lower("gfx/ui/Popup_DailyRunConnectionFailure.png"), failure.Width(), failure.Height())
        .Add(failure);
}

// The score paper and the board's list, both centred on their position.
void AddLeaderboardSprites(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/ScoreMenu.png"), 512, 512);
    const Cell paper = sheet.Add(Paper(260, 220, 121u, true));
    const Cell rank = sheet.Add(Ring(70, 40, kMarker));
    std::vector<AnimationSpec> score;
    for (const char* name : {"Appear", "Loading", "DisplayRankStart", "DisplayRank", "Dissapear"})
    {
        // The names are wrapped in std::string because comparing the char pointers with == would
        // compare addresses instead of text.
        const bool loops = std::string(name) == "Loading" || std::string(name) == "DisplayRank";
        AnimationSpec spec = Still(name, loops, 6);
        spec.layers = {LayerTrack{0, {Place(paper, -130, -110)}}};
        // rfind with position 0 tests for a prefix, so the rank's ring appears in both
        // DisplayRankStart and DisplayRank and in none of the other three.
        if (std::string(name).rfind("DisplayRank", 0) == 0)
            spec.layers.push_back(LayerTrack{1, {Place(rank, 96, 36)}});
        score.push_back(spec);
    }
    ActorSpec scoreActor;
    scoreActor.path = Lower("gfx/ui/ScoreMenu.anm2");
    scoreActor.sheets = {&sheet};
    scoreActor.layers = Layers(2);
    scoreActor.defaultAnimation = "Appear";
    scoreActor.animations = score;
    AddMenuActor(content, std::move(scoreActor));

    Sheet& list = content.AddSheet(Lower("gfx/ui/LeaderboardMenu.png"), 1024, 512);
    const Cell board = list.Add(Paper(330, 240, 131u, true));
    // Placed at (-150, -7), half its size back from the origin, the bar is centred on the row the
    // game draws it for.
    const Cell highlight = list.Add(Tag(300, 14, WithAlpha(kGold, 120)));
    std::vector<Cell> stages;
    for (int mark = 0; mark < 14; ++mark)
    {
        Canvas canvas(20, 20);
        // Marks 0 to 6 are blue and 7 to 13 repeat the same seven stairs in the marker colour.
        canvas.FillRect(2, 2, 16, 16, mark >= 7 ? kMarker : kBlue);
        // Bars grow to the right while their feet stay at y 16. Mark 9 gives 9 % 7 = 2 and so
        // three bars, 2, 4 and 6 high; the seventh bar ends at x 18, the edge of the square.
        for (int step = 0; step <= mark % 7; ++step)
            canvas.FillRect(4 + step * 2, 14 - step * 2, 2, 2 + step * 2, kWhite);
        canvas.Outline(kInk);
        stages.push_back(list.Add(canvas));
    }
    std::vector<Cell> faces;
    // Same drawing and order as in the daily menu, added again because cells belong to the sheet
    // they were added to.
    for (int i = 0; i < kDailyCharacters; ++i)
        faces.push_back(list.Add(DailyFace(i)));
    std::vector<AnimationSpec> browse;
    for (const char* name : {"Appear", "Loading", "Idle", "Dissappear"})
    {
        // Loading and Idle loop, the other two run once. The names are compared as text, so
        // renaming an animation in the list above means changing this test as well.
        AnimationSpec spec = Still(name, std::string(name) != "Appear" && std::string(name) != "Dissappear", 6);
        spec.layers = {LayerTrack{0, {Place(board, -165, -120)}}, LayerTrack{2, EachFrame(faces, -150, -110)},
                       LayerTrack{3, EachFrame(stages, -110, -104)},
                       LayerTrack{10, {Place(highlight, -150, -7)}}};
        browse.push_back(spec);
    }
    ActorSpec browseActor;
    browseActor.path = Lower("gfx/ui/LeaderboardMenu.anm2");
    browseActor.sheets = {&list};
    // The highlight's layer 10 sets the count; layer 1 and layers 4 to 9 stay without a track.
    browseActor.layers = Layers(11);
    browseActor.defaultAnimation = "Idle";
    browseActor.animations = browse;
    AddMenuActor(content, std::move(browseActor));
}

} // namespace

void AddMenu3ScreenSprites(ContentSet& content)
{
    AddCollectionMenu(content);
    AddStatsMenu(content);
    AddSecretsComponents(content);
    AddBestiaryMenu(content);
    AddDailyRunMenu(content);
    AddLeaderboardSprites(content);
}
