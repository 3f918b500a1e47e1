/*
 * Paints a knife and two sizes of club onto one shared sheet and describes an animated actor for
 * each. Every drawing is added to the sheet first, and the cell that comes back is what the frames
 * show. Frames hang a cell from the middle of its top edge, so the drawings put the grip, or the
 * centre of the arc, there. Track numbers follow the order of the actor's layer list, so the two
 * must change together.
 */
#include <cmath>

#include "Sprites.h"

namespace {

constexpr Rgba kSteel{200, 206, 214, 255};
constexpr Rgba kEdge{250, 252, 255, 255};
constexpr Rgba kGrip{92, 58, 34, 255};
constexpr Rgba kBone{226, 214, 184, 255};
constexpr Rgba kOutline{30, 24, 22, 255};
constexpr Rgba kSweep{255, 255, 255, 150};

// A blade pointing down from its grip at the top: the knife hangs from its pivot the way the
// game turns it, towards where it flies.
Canvas KnifeDrawing()
{
    Canvas canvas(12, 28);
    canvas.FillRect(4, 0, 4, 8, kGrip);
    canvas.FillRect(2, 8, 8, 2, kOutline);
    canvas.FillPolygon({{3, 10}, {9, 10}, {6, 27}}, kSteel, true);
    canvas.DrawLine({6, 11}, {6, 24}, kEdge);
    canvas.Outline(kOutline);
    return canvas;
}

// A bone club, thick end down; heavy clubs are wider and longer.
Canvas ClubDrawing(int width, int length)
{
    Canvas canvas(width, length);
    const float mid = static_cast<float>(width) * 0.5f;
    // The shaft ends at half the length, inside the head: at length 30 it covers rows 0 to 14,
    // while the ellipse starts near 12.6. The grip is painted later, over the shaft's top four
    // rows.
    canvas.FillRect(static_cast<int>(mid) - 2, 0, 4, length / 2, kBone);
    canvas.FillShadedEllipse(mid, static_cast<float>(length) * 0.7f, mid - 1.0f, static_cast<float>(length) * 0.28f,
                             kBone);
    canvas.FillRect(static_cast<int>(mid) - 2, 0, 4, 4, kGrip);
    canvas.Outline(kOutline);
    return canvas;
}

// The pale arc a swing leaves in the air, opening downwards from its pivot at the top.
Canvas SweepDrawing(int radius)
{
    const int size = radius * 2 + 2;
    Canvas canvas(size, radius + 2);
    // The arc's centre is half the canvas width, the same point Turned uses as pivot, so the arc
    // turns about the hand. With radius 30 the canvas is 62 wide, c is 31, and the ring lies
    // between 16.5 and 30 pixels out.
    const float c = static_cast<float>(radius) + 1.0f;
    for (int y = 0; y < radius + 2; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f);
            if (d < static_cast<float>(radius) && d > static_cast<float>(radius) * 0.55f)
                canvas.Blend(x, y, kSweep);
        }
    return canvas;
}

// Keeps a pointer to the sheet, so the sheet must outlive the actor. The caller still has to add
// an animation named Idle, the default set here.
ActorSpec WeaponActor(const char* path, Sheet& sheet)
{
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"weapon", 0}, {"sweep", 0}};
    actor.nulls = {"tip"};
    actor.defaultAnimation = "Idle";
    return actor;
}

Frame Turned(const Cell& cell, float degrees, int delay)
{
    Frame frame = Show(cell, cell.width * 0.5f, 0.0f, delay);
    frame.rotation = degrees;
    return frame;
}

// Idle holds the weapon still; Spin turns it a full circle; the two swings sweep it across
// and back, with the arc showing on the second layer for the frames that hit.
void AddClub(ContentSet& content, Sheet& sheet, const char* path, int width, int length)
{
    const Cell club = sheet.Add(ClubDrawing(width, length));
    const Cell sweep = sheet.Add(SweepDrawing(length));
    ActorSpec actor = WeaponActor(path, sheet);
    const float tip = static_cast<float>(length);

    AnimationSpec idle{"Idle", true, {At(0, 0, 1)}};
    idle.layers = {LayerTrack{0, {Turned(club, 0, 1)}}, LayerTrack{1, {Turned(sweep, 0, 1)}}};
    idle.nulls = {NullTrack{0, {At(0, tip, 1)}}};
    actor.animations.push_back(idle);

    AnimationSpec spin{"Spin", true, {At(0, 0, 8)}};
    std::vector<Frame> spinFrames;
    // Eight steps of 45 degrees end at 315, since 360 would repeat the first frame.
    for (int i = 0; i < 8; ++i)
        spinFrames.push_back(Turned(club, static_cast<float>(i) * 45.0f, 1));
    spin.layers = {LayerTrack{0, spinFrames}, LayerTrack{1, {Turned(sweep, 0, 8)}}};
    spin.nulls = {NullTrack{0, {At(0, tip, 8)}}};
    actor.animations.push_back(spin);

    constexpr int kSwingFrames = 10;
    for (const auto& [name, from, to] : {std::tuple{"Swing", -80.0f, 80.0f}, std::tuple{"Swing2", 80.0f, -80.0f}})
    {
        AnimationSpec swing{name, false, {At(0, 0, kSwingFrames)}};
        std::vector<Frame> clubFrames;
        std::vector<Frame> sweepFrames;
        for (int i = 0; i < kSwingFrames; ++i)
        {
            // Dividing by one less than the frame count makes the last frame land exactly on the
            // end angle: Swing runs from -80 at frame 0 to 80 at frame 9.
            const float angle = from + (to - from) * static_cast<float>(i) / (kSwingFrames - 1);
            clubFrames.push_back(Turned(club, angle, 1));
            // The arc turns half as far as the club: at frame 2 of Swing the club is at about -44
            // degrees and the arc at -22.
            Frame arc = Turned(sweep, angle * 0.5f, 1);
            arc.visible = i >= 2 && i <= 7;
            sweepFrames.push_back(arc);
        }
        swing.layers = {LayerTrack{0, clubFrames}, LayerTrack{1, sweepFrames}};
        swing.nulls = {NullTrack{0, {At(0, tip, kSwingFrames)}}};
        actor.animations.push_back(swing);
    }
    content.AddActor(std::move(actor));
}

void AddKnife(ContentSet& content, Sheet& sheet)
{
    const Cell blade = sheet.Add(KnifeDrawing());
    ActorSpec actor = WeaponActor("gfx/weapons/boomerangblade.anm2", sheet);
    // Replaces the two shared layers, as the knife has no arc.
    actor.layers = {{"blade", 0}};
    AnimationSpec idle{"Idle", true, {At(0, 0, 1)}};
    idle.layers = {LayerTrack{0, {Turned(blade, 0, 1)}}};
    // 27 is the row of the blade's point in KnifeDrawing; change both together.
    idle.nulls = {NullTrack{0, {At(0, 27, 1)}}};
    actor.animations.push_back(idle);
    content.AddActor(std::move(actor));
}

} // namespace

void AddWeaponBlades(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/weapons/blades.png", 256, 64);
    AddKnife(content, sheet);
    AddClub(content, sheet, "gfx/weapons/club.anm2", 12, 30);
    AddClub(content, sheet, "gfx/weapons/heavyclub.anm2", 16, 40);
}
