/*
 * Draws the parts of the achievement card and describes the animation that moves them. Drawings go
 * onto sheets first, because the cells returned by Sheet::Add supply the crops for the layer
 * frames. Every animation uses the same four layers at fixed offsets, and the movement lies in the
 * root track alone. One animation file serves all medals: it names the first medal's sheet, while
 * the others are separate sheets of the same size.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "Sprites.h"

namespace {

constexpr Rgba kPaper{238, 226, 196, 255};
constexpr Rgba kPaperEdge{196, 176, 138, 255};
constexpr Rgba kPlusTrim{214, 160, 44, 255};
constexpr Rgba kShade{0, 0, 0, 90};
constexpr Rgba kTape{232, 220, 150, 200};
constexpr Rgba kGold{242, 190, 58, 255};
constexpr int kPaperWidth = 120;
constexpr int kPaperHeight = 100;
constexpr int kPictureSize = 64;

// These ids are positions in actor.layers in AddAchievementSprites, so the two lists must keep the
// same order.
enum Layer { LAYER_SHADOW, LAYER_TAPE, LAYER_PAPER, LAYER_PICTURE };

// A torn-edged sheet of paper; the later set wears a gold trim so the two sets tell apart.
Canvas PaperDrawing(bool plus)
{
    Canvas canvas(kPaperWidth, kPaperHeight);
    Scatter scatter(plus ? 11u : 7u);
    // The outline runs left to right along the top and back along the bottom, so the polygon
    // doesn't cross itself. Steps of 6 give x = 2 to 116 above and 118 to 4 below.
    std::vector<Point> outline;
    for (int x = 2; x <= kPaperWidth - 2; x += 6)
        outline.push_back({static_cast<float>(x), scatter.Next(1, 4)});
    for (int x = kPaperWidth - 2; x >= 2; x -= 6)
        outline.push_back({static_cast<float>(x), kPaperHeight - scatter.Next(1, 4)});
    canvas.FillPolygon(outline, kPaper, false);
    // Ruled lines at y = 14, 23 and so on to 86, which end above the lower trim at y = 92.
    for (int y = 14; y < kPaperHeight - 8; y += 9)
        canvas.DrawLine({10, static_cast<float>(y)}, {kPaperWidth - 10.0f, static_cast<float>(y)}, Shade(kPaper, 0.93f));
    if (plus)
    {
        canvas.FillRect(6, 6, kPaperWidth - 12, 2, kPlusTrim);
        canvas.FillRect(6, kPaperHeight - 8, kPaperWidth - 12, 2, kPlusTrim);
    }
    canvas.Outline(kPaperEdge);
    return canvas;
}

// The rectangle ends at x = 118 and y = 98, inside the canvas; the offset that makes it show
// beside the paper comes from Layers.
Canvas ShadowDrawing()
{
    Canvas canvas(kPaperWidth, kPaperHeight);
    canvas.FillRect(4, 4, kPaperWidth - 6, kPaperHeight - 6, kShade);
    return canvas;
}

Canvas TapeDrawing()
{
    Canvas canvas(34, 12);
    canvas.FillPolygon({{2, 2}, {32, 0}, {33, 10}, {1, 12}}, kTape, false);
    return canvas;
}

// A medal on a ribbon; points is the number of points of the star on its face.
Canvas MedalDrawing(Rgba ribbon, int points)
{
    Canvas canvas(kPictureSize, kPictureSize);
    canvas.FillPolygon({{20, 2}, {30, 2}, {36, 30}, {26, 30}}, ribbon, false);
    canvas.FillPolygon({{44, 2}, {34, 2}, {28, 30}, {38, 30}}, Shade(ribbon, 0.8f), false);
    // The disc's top is at y = 25 and the ribbon ends at y = 30, so drawing the disc afterwards
    // hides the strap ends.
    canvas.FillShadedEllipse(32, 42, 17, 17, kGold);
    std::vector<Point> star;
    // Vertices alternate between radius 11 and 5, starting straight up because y grows downwards.
    // With 5 points there are 10 vertices 36 degrees apart: the first at (32, 31), the second near
    // (34.9, 38).
    for (int i = 0; i < points * 2; ++i)
    {
        const float angle = i * std::numbers::pi_v<float> / points - std::numbers::pi_v<float> / 2;
        const float radius = (i % 2 == 0) ? 11.0f : 5.0f;
        star.push_back({32 + radius * std::cos(angle), 42 + radius * std::sin(angle)});
    }
    canvas.FillPolygon(star, Shade(kGold, 0.75f), false);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The id becomes the number in the picture's file name, so it must not repeat in the table.
struct Medal
{
    int id;
    Rgba ribbon;
    int points;
};

// The achievements the bundled game can earn; the rest show the paper without a picture.
constexpr Medal kMedals[] = {
    {81, {200, 60, 60, 255}, 3},   {150, {200, 60, 60, 255}, 4},  {8, {200, 60, 60, 255}, 5},
    {139, {200, 60, 60, 255}, 6},  {33, {200, 60, 60, 255}, 7},   {140, {200, 60, 60, 255}, 8},
    {141, {200, 60, 60, 255}, 9},  {10, {200, 60, 60, 255}, 10},  {11, {200, 60, 60, 255}, 11},
    {32, {200, 60, 60, 255}, 12},  {234, {120, 60, 200, 255}, 5}, {28, {120, 120, 120, 255}, 4},
    {12, {120, 120, 120, 255}, 5}, {85, {120, 120, 120, 255}, 6}, {350, {120, 120, 120, 255}, 8},
    {387, {60, 160, 90, 255}, 5},
};

// The pivot is the cell's centre, so x and y place centres and cells of different sizes line up.
Frame Placed(const Cell& cell, float x, float y, int delay)
{
    Frame frame = Show(cell, cell.width * 0.5f, cell.height * 0.5f, delay);
    frame.x = x;
    frame.y = y;
    return frame;
}

// All four layers at a root offset: the root carries the drop and the lift.
std::vector<LayerTrack> Layers(const Cell& shadow, const Cell& tape, const Cell& paper, const Cell& picture, int delay)
{
    // The paper reaches 50 pixels above its centre; the tape, 12 high and centred at -48, spans
    // -54 to -42 and so straddles the top edge.
    return {LayerTrack{LAYER_SHADOW, {Placed(shadow, 3, 4, delay)}}, LayerTrack{LAYER_TAPE, {Placed(tape, 0, -48, delay)}},
            LayerTrack{LAYER_PAPER, {Placed(paper, 0, 0, delay)}}, LayerTrack{LAYER_PICTURE, {Placed(picture, 0, 4, delay)}}};
}

// The first root frame slides towards the second over length frames, and the second holds the end
// position for one more. The total is length + 1, which is the delay the layers need to last as
// long.
AnimationSpec Moving(const char* name, float fromY, float toY, int length)
{
    Frame from = At(0, fromY, length);
    from.interpolated = true;
    return AnimationSpec{name, false, {from, At(0, toY, 1)}};
}

} // namespace

void AddAchievementSprites(ContentSet& content)
{
    // The width takes the shadow and the tape side by side: 120 + 34 = 154.
    Sheet& shadowSheet = content.AddSheet("gfx/ui/achievement/shadow.png", 160, 120);
    const Cell shadow = shadowSheet.Add(ShadowDrawing());
    const Cell tape = shadowSheet.Add(TapeDrawing());
    Sheet& paperSheet = content.AddSheet("gfx/ui/achievement/paper.png", kPaperWidth, kPaperHeight);
    const Cell paper = paperSheet.Add(PaperDrawing(false));
    // Same size as paper.png and also a single drawing, so the paper's crop fits it too. The actor
    // below doesn't list this sheet.
    content.AddSheet("gfx/ui/achievement/paper_plus.png", kPaperWidth, kPaperHeight).Add(PaperDrawing(true));
    Sheet* pictureSheet = nullptr;
    Cell picture;
    for (const Medal& medal : kMedals)
    {
        Sheet& sheet = content.AddSheet("gfx/ui/achievements/achievement_" + std::to_string(medal.id) + ".png", kPictureSize,
                                        kPictureSize);
        // After the loop, picture is the last medal's cell but pictureSheet is the first medal's
        // sheet. They match only because every medal sheet has one size and holds one drawing; a
        // medal of another size would break that.
        picture = sheet.Add(MedalDrawing(medal.ribbon, medal.points));
        if (pictureSheet == nullptr)
            pictureSheet = &sheet;
    }

    // The paper drops from above the screen, rests, and is lifted away.
    constexpr int drop = 10;
    constexpr int rest = 30;
    AnimationSpec appear = Moving("Appear", -220, 0, drop);
    // With a drop of 10, root and layers both last 11 frames.
    appear.layers = Layers(shadow, tape, paper, picture, drop + 1);
    AnimationSpec idle{"Idle", true, {At(0, 0, rest)}};
    idle.layers = Layers(shadow, tape, paper, picture, rest);
    AnimationSpec disappear = Moving("Dissapear", 0, -220, drop);
    disappear.layers = Layers(shadow, tape, paper, picture, drop + 1);

    ActorSpec actor;
    actor.path = "gfx/ui/achievement/achievements.anm2";
    // The numbers in actor.layers index this list: shadow and tape share sheet 0, paper uses 1,
    // picture uses 2.
    actor.sheets = {&shadowSheet, &paperSheet, pictureSheet};
    actor.layers = {{"shadow", 0}, {"tape", 0}, {"paper", 1}, {"picture", 2}};
    actor.defaultAnimation = "Idle";
    // The stats screen's card turns to either side with the second pair.
    AnimationSpec appear2 = Moving("Appear2", -220, 0, drop);
    appear2.layers = Layers(shadow, tape, paper, picture, drop + 1);
    AnimationSpec disappear2 = Moving("Dissapear2", 0, -220, drop);
    disappear2.layers = Layers(shadow, tape, paper, picture, drop + 1);
    actor.animations = {appear, idle, disappear, appear2, disappear2};
    // The actor carries plain pointers to the sheets, so content must keep them at the same
    // address, also while further sheets are added.
    content.AddActor(std::move(actor));
}
