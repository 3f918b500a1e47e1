/*
 * Draws the player's pictures in code and assembles them into two animated actors: one with
 * separate body and head sheets, and a layered figure whose pictures share a single sheet. Drawing
 * functions fill a Canvas, a Sheet packs it and returns a Cell, and the cells gathered in a
 * FigureCells are picked by direction and walk phase to build frames, tracks and animations. Cells
 * therefore have to be packed before the animations are built. Positions are pixels from the feet
 * with y growing downwards, and the enums double as indexes into the name lists given to each
 * actor.
 */
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "FigureSheet.h"

namespace {

using Direction = FigureDirection;
// Indexed by the direction value, so the order has to follow FigureDirection. The names become
// part of animation names such as WalkDown; a direction added without a name here would leave a
// null pointer for std::string to read.
const char* const kDirectionNames[DIRECTION_COUNT] = {"Down", "Up", "Left", "Right"};

constexpr int kWalkFrames = kFigureWalkFrames;
// How long a walk phase stays up. A walk lasts kWalkFrames * kWalkDelay: 4 phases of 4 give 16,
// with the footsteps at 0 and 8.
constexpr int kWalkDelay = 4;
// The drawings put the middle of the body at x 12 and of the head at x 16. Facing mirrors with
// cellSize - x, which keeps those middles in place only for cells 24 and 32 pixels wide.
constexpr int kBodySize = kFigureBodySize;
constexpr int kHeadSize = kFigureHeadSize;
// Feet point of the body cell and bottom centre of the head cell: the pivots.
constexpr float kBodyPivotX = 12, kBodyPivotY = 21;
constexpr float kHeadPivotX = 16, kHeadPivotY = 28;
// Where the head sits above the feet; one pixel higher on the raised walk frames.
constexpr float kHeadHeight = kFigureHeadHeight;

constexpr Rgba kRobe{58, 146, 132, 255};
constexpr Rgba kBoot{70, 48, 40, 255};
constexpr Rgba kHand{214, 190, 160, 255};
constexpr Rgba kHood{112, 72, 164, 255};
constexpr Rgba kFace{32, 22, 44, 255};
constexpr Rgba kEye{255, 204, 84, 255};

// These values are positions in the layers, events and nulls lists of the actor built in
// AddPlayer. Reordering one side alone would attach tracks and triggers to the wrong entry.
enum Layer { LAYER_SHADOW, LAYER_BODY, LAYER_HEAD };
enum Event { EVENT_FOOTSTEP, EVENT_SHOOT };
enum Null { NULL_HEAD_ANCHOR };

bool IsRaised(int phase)
{
    return phase % 2 == 1;
}

// x mirrored about the centre of a cell when facing right.
float Facing(Direction direction, float x, int cellSize)
{
    return direction == RIGHT ? cellSize - x : x;
}

// The phase acts only through lift and stride, so phases 1 and 3 give the same picture: raised,
// with the feet level. The robe and hands take the lift while the boots stay on the ground.
Canvas BodyDrawing(Direction direction, int phase)
{
    Canvas canvas(kBodySize, kBodySize);
    const float lift = IsRaised(phase) ? -1.0f : 0.0f;
    // Stride: -1, 0, +1, 0 over the four frames.
    const float stride = phase == 0 ? -1.0f : (phase == 2 ? 1.0f : 0.0f);
    const bool sideways = direction == LEFT || direction == RIGHT;
    auto fx = [direction](float x) { return Facing(direction, x, kBodySize); };

    if (sideways)
    {
        // Sideways, the stride moves the boots apart along x: facing left at phase 0 they sit at
        // 14 and 10, and at stride 0 they coincide. From the front or back it shows as height
        // instead, 19.5 against 21.5.
        canvas.FillShadedEllipse(fx(12 - 2 * stride), 20.5f, 2.5f, 1.8f, kBoot);
        canvas.FillShadedEllipse(fx(12 + 2 * stride), 20.5f, 2.5f, 1.8f, kBoot);
    }
    else
    {
        canvas.FillShadedEllipse(9, 20.5f + stride, 2.2f, 1.8f, kBoot);
        canvas.FillShadedEllipse(15, 20.5f - stride, 2.2f, 1.8f, kBoot);
    }
    const float robeHalf = sideways ? 5.0f : 6.5f;
    canvas.FillPolygon({{12 - robeHalf + 1, 9 + lift}, {12 + robeHalf - 1, 9 + lift}, {12 + robeHalf, 20 + lift},
                        {12 - robeHalf, 20 + lift}},
                       kRobe, true);
    canvas.FillShadedEllipse(12, 11.5f + lift, robeHalf, 4.0f, kRobe);
    if (direction == UP)
        canvas.FillRect(11, static_cast<int>(10 + lift), 2, 9, Shade(kRobe, 0.7f));
    if (sideways)
        canvas.FillShadedEllipse(fx(12 + 2 * stride), 14 + lift, 1.8f, 1.8f, kHand);
    else
    {
        // Each hand swings against the boot on its side: at stride 1 the left boot moves down and
        // the left hand up.
        canvas.FillShadedEllipse(12 - robeHalf, 14 + lift - stride, 1.8f, 1.8f, kHand);
        canvas.FillShadedEllipse(12 + robeHalf, 14 + lift + stride, 1.8f, 1.8f, kHand);
    }
    // The outline has to follow the last fill, or parts painted later would lie over it without an
    // edge of their own.
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Sideways parts are laid out facing left: the face is centred at x 11 and the hood's point at 21,
// which become 21 and 11 when facing right. The two stay on opposite sides of the middle.
Canvas HeadDrawing(Direction direction, bool shooting)
{
    Canvas canvas(kHeadSize, kHeadSize);
    auto fx = [direction](float x) { return Facing(direction, x, kHeadSize); };
    const bool sideways = direction == LEFT || direction == RIGHT;
    // The hood's point leans back when the head faces sideways.
    const float tipX = sideways ? fx(21) : 16;
    canvas.FillPolygon({{tipX, 3}, {fx(9), 13}, {fx(23), 13}}, kHood, true);
    canvas.FillShadedEllipse(16, 18, 11, 10, kHood);
    // Squinting flattens and widens the eyes together: facing down, the radii go from 1.5 by 2.2
    // to 2.1 by 0.88.
    const float squint = shooting ? 0.4f : 1.0f;
    if (direction == DOWN)
    {
        canvas.FillEllipse(16, 19.5f, 7, 6, kFace);
        canvas.FillEllipse(13, 19.5f, 1.5f + (1 - squint), 2.2f * squint, kEye);
        canvas.FillEllipse(19, 19.5f, 1.5f + (1 - squint), 2.2f * squint, kEye);
    }
    else if (sideways)
    {
        canvas.FillEllipse(fx(11), 19.5f, 5, 5.5f, kFace);
        canvas.FillEllipse(fx(9), 19.5f, 1.3f + (1 - squint), 2.2f * squint, kEye);
        canvas.FillEllipse(fx(12.5f), 19.5f, 1.3f + (1 - squint), 2.2f * squint, kEye);
    }
    else
    {
        canvas.DrawLine({16, 9}, {16, 26}, Shade(kHood, 0.7f));
        if (shooting)
            canvas.FillEllipse(16, 26, 6, 1.5f, Shade(kHood, 0.75f));
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A soft ring of light under the figure, for the glow slot.
Canvas GlowDrawing()
{
    Canvas canvas(kHeadSize, kBodySize / 2);
    canvas.FillEllipse(16, 6, 15, 5.5f, Rgba{255, 236, 170, 70});
    canvas.FillEllipse(16, 6, 10, 3.5f, Rgba{255, 244, 200, 110});
    return canvas;
}

// The head facing down on a cell reaching down to the feet, so that its pivot, rather than
// its position, lifts it: a root scale then shrinks it towards the feet in the bundle as in
// the file.
Canvas StandingHeadDrawing()
{
    // The head height is negative, so subtracting it adds that many rows below the head. They stay
    // empty after the copy and only make the cell reach lower.
    Canvas canvas(kHeadSize, kHeadSize - static_cast<int>(kHeadHeight));
    HeadDrawing(DOWN, false).CopyInto(canvas, 0, 0);
    return canvas;
}


// A bead on the hood's point, for the top slot: drawn over the head, so a costume's hat can
// replace it. Its cell is the standing head's, so it is placed and scaled as the head is.
constexpr float kHoodTipY = 3;
constexpr Rgba kBead{236, 196, 64, 255};

// HeadDrawing puts the hood's point at x 21, mirrored for the right, or at 16 from front and back,
// always at height 3. The bead has to use the same spot or it comes off the hood. UP and DOWN give
// the same picture, which lets the packing code use one cell for both.
Canvas BeadDrawing(Direction direction)
{
    Canvas canvas(kHeadSize, kHeadSize - static_cast<int>(kHeadHeight));
    const bool sideways = direction == LEFT || direction == RIGHT;
    const float tipX = sideways ? Facing(direction, 21, kHeadSize) : kHeadPivotX;
    canvas.FillShadedEllipse(tipX, kHoodTipY, 2.5f, 2.5f, kBead);
    canvas.Outline(Palette::kInk);
    return canvas;
}

FigureArt WandererArt()
{
    return FigureArt{BodyDrawing, HeadDrawing, GlowDrawing, BeadDrawing};
}

using PlayerCells = FigureCells;

Frame Body(const PlayerCells& cells, Direction direction, int phase, int delay)
{
    return Show(cells.body[direction][phase], kBodyPivotX, kBodyPivotY, delay);
}

// Sets the bottom centre of the head y pixels from the feet, so a scale on this frame squashes the
// head onto its own base. StandingHead reaches the same place through the pivot alone.
Frame Head(const Cell& cell, float y, int delay)
{
    Frame frame = Show(cell, kHeadPivotX, kHeadPivotY, delay);
    frame.y = y;
    return frame;
}

LayerTrack ShadowTrack(const PlayerCells& cells, int length)
{
    return LayerTrack{LAYER_SHADOW, {Show(cells.shadow, cells.shadow.width * 0.5f, cells.shadow.height * 0.5f, length)}};
}

// Builds a looping walk without a head. The HeadAnchor null carries the head's height for each
// phase, with the same delays as the body frames so that both rise together; HeadTurn or Shoot
// supplies the head itself.
AnimationSpec Walk(const PlayerCells& cells, Direction direction)
{
    constexpr int length = kWalkFrames * kWalkDelay;
    AnimationSpec walk{"Walk" + std::string(kDirectionNames[direction]), true, {At(0, 0, length)}};
    LayerTrack body{LAYER_BODY, {}};
    NullTrack anchor{NULL_HEAD_ANCHOR, {}};
    for (int phase = 0; phase < kWalkFrames; ++phase)
    {
        body.frames.push_back(Body(cells, direction, phase, kWalkDelay));
        anchor.frames.push_back(At(0, kHeadHeight + (IsRaised(phase) ? -1.0f : 0.0f), kWalkDelay));
    }
    walk.layers = {ShadowTrack(cells, length), body};
    walk.nulls = {anchor};
    // A foot lands on the first and third frames.
    walk.triggers = {{EVENT_FOOTSTEP, 0}, {EVENT_FOOTSTEP, 2 * kWalkDelay}};
    return walk;
}

// Head-only animations, meant for the overlay track over a walk.
AnimationSpec HeadTurn(const PlayerCells& cells, Direction direction)
{
    AnimationSpec head{"Head" + std::string(kDirectionNames[direction]), false, {At(0, 0, 1)}};
    head.layers = {LayerTrack{LAYER_HEAD, {Head(cells.head[direction], kHeadHeight, 1)}}};
    return head;
}

AnimationSpec Shoot(const PlayerCells& cells, Direction direction)
{
    AnimationSpec shoot{"Shoot" + std::string(kDirectionNames[direction]), false, {At(0, 0, 7)}};
    // The squashed head springs back while it blinks.
    Frame squashed = Head(cells.shootingHead[direction], kHeadHeight, 3);
    // Interpolation carries the scale from 112 by 88 towards the next frame's normal size over the
    // first 3 units. The picture switches to open eyes only when the second frame starts, and 3
    // plus 4 fill the root's 7.
    squashed.xScale = 112;
    squashed.yScale = 88;
    squashed.interpolated = true;
    shoot.layers = {LayerTrack{LAYER_HEAD, {squashed, Head(cells.head[direction], kHeadHeight, 4)}}};
    shoot.triggers = {{EVENT_SHOOT, 0}};
    return shoot;
}

AnimationSpec Idle(const PlayerCells& cells)
{
    constexpr int length = 40;
    AnimationSpec idle{"Idle", true, {At(0, 0, length)}};
    Frame headLow = Head(cells.head[DOWN], kHeadHeight, length / 2);
    headLow.interpolated = true;
    Frame headHigh = Head(cells.head[DOWN], kHeadHeight - 1, length / 2);
    headHigh.interpolated = true;
    idle.layers = {ShadowTrack(cells, length), LayerTrack{LAYER_BODY, {Body(cells, DOWN, 0, length)}},
                   LayerTrack{LAYER_HEAD, {headLow, headHigh}}};
    idle.nulls = {NullTrack{NULL_HEAD_ANCHOR, {At(0, kHeadHeight, length)}}};
    return idle;
}

// A red flash that fades out, over the whole figure through the root track.
AnimationSpec Hurt(const PlayerCells& cells)
{
    constexpr int length = 13;
    // The flash takes 12 of the 13 units and a plain key the last one. Interpolating towards that
    // key is what fades the red; without it the flash would have nothing to fade to.
    Frame flash = At(0, 0, length - 1);
    flash.offset[0] = 180;
    flash.tint[1] = flash.tint[2] = 160;
    flash.interpolated = true;
    AnimationSpec hurt{"Hurt", false, {flash, At(0, 0, 1)}};
    hurt.layers = {ShadowTrack(cells, length), LayerTrack{LAYER_BODY, {Body(cells, DOWN, 0, length)}},
                   LayerTrack{LAYER_HEAD, {Head(cells.shootingHead[DOWN], kHeadHeight, length)}}};
    return hurt;
}


// The playable figure: thirteen layer slots (0 glow, 1 to 3 body, 4 to 10 head, 11 top,
// 12 spare), its shadow, the walks and head turns, and the full-figure animations a player
// plays on its own (pickups, hits, deaths, falls, teleports, moods).
enum FigureLayer
{
    FIGURE_GLOW = 0,
    FIGURE_BODY = 1,
    FIGURE_HEAD = 4,
    FIGURE_TOP = 11,
    FIGURE_SHADOW = 13,
};
// Indexes into kFigureNullNames, so both lists have to keep the same order and length. The words
// need not agree: FIGURE_BACK_OF_HEAD is 6 and is written out as Collectible55.
enum FigureNull
{
    FIGURE_HELD_ITEM,
    FIGURE_ITEM_WALK,
    FIGURE_LEFT_EYE,
    FIGURE_RIGHT_EYE,
    FIGURE_FOREHEAD,
    FIGURE_MOUTH,
    FIGURE_BACK_OF_HEAD,
    FIGURE_TRACTOR,
};
constexpr const char* kFigureNullNames[] = {"HeldItem", "ItemWalk", "LeftEye",       "RightEye",
                                            "Forehead", "Mouth",    "Collectible55", "Tractor"};

// The spots on the head that beams leave from, in pixels from the feet, for the head turned each
// way: the eyes and the forehead, the mouth (also where a pulling beam comes from) and the back
// of the head.
struct HeadSpots
{
    // Left and right are the figure's own: facing down, its left eye lies at positive x, on the
    // viewer's right.
    Point leftEye, rightEye, forehead, mouth, back;
};
constexpr float kEyeY = -19.5f;
constexpr float kForeheadY = -26.0f;
constexpr float kMouthY = -13.0f;

// Facing right mirrors facing left, but the eyes swap as well: the foremost one, 6.5 from the
// middle, is the right eye when facing left and the left eye when facing right. The default case
// serves DOWN and gives any other value a result.
HeadSpots SpotsFacing(Direction direction)
{
    switch (direction)
    {
    case UP:
        return {{-3.25f, kEyeY}, {3.25f, kEyeY}, {0, kForeheadY}, {0, kMouthY}, {0, kEyeY}};
    case LEFT:
        return {{-3.25f, kEyeY}, {-6.5f, kEyeY}, {-3.25f, kForeheadY}, {-6.5f, kMouthY}, {6.5f, kEyeY}};
    case RIGHT:
        return {{6.5f, kEyeY}, {3.25f, kEyeY}, {3.25f, kForeheadY}, {6.5f, kMouthY}, {-6.5f, kEyeY}};
    default:
        return {{3.25f, kEyeY}, {-3.25f, kEyeY}, {0, kForeheadY}, {0, kMouthY}, {0, kEyeY}};
    }
}

// The head's spots over an animation of that length, the head lowered by drop pixels.
std::vector<NullTrack> HeadSpotTracks(Direction direction, float drop, int length)
{
    // A positive drop moves the spots down: an eye at -19.5 with a drop of 3 lands at -16.5.
    const HeadSpots spots = SpotsFacing(direction);
    auto track = [drop, length](int id, Point at) { return NullTrack{id, {At(at.x, at.y + drop, length)}}; };
    return {track(FIGURE_LEFT_EYE, spots.leftEye), track(FIGURE_RIGHT_EYE, spots.rightEye),
            track(FIGURE_FOREHEAD, spots.forehead), track(FIGURE_MOUTH, spots.mouth),
            track(FIGURE_BACK_OF_HEAD, spots.back),  track(FIGURE_TRACTOR, spots.mouth)};
}

// Appends to the nulls already there, so it has to run after the animation's own nulls list is
// assigned; a later assignment would discard the spots.
void AddHeadSpots(AnimationSpec& animation, Direction direction, float drop, int length)
{
    for (NullTrack& track : HeadSpotTracks(direction, drop, length))
        animation.nulls.push_back(std::move(track));
}
constexpr const char* kFigureLayerNames[] = {"glow",  "body",  "body0", "body1", "head",  "head0", "head1",
                                             "head2", "head3", "head4", "head5", "top",   "extra", "shadow"};
// An alpha that shows nothing.
constexpr float kHidden = 0;
// Where a held item floats: above the head, one head's height up.
constexpr float kHeldItemY = -38;

// One pose of the root; the defaults leave the figure as drawn. Keys are written as brace lists in
// field order, so FigureKey{24, 4, 2, 100, 100, 90} lasts 24 units, moved by 4 and 2 and turned by
// 90 degrees. Moving a field would silently change what those lists mean.
struct FigureKey
{
    int delay = 1;
    float x = 0, y = 0;
    float xScale = 100, yScale = 100;
    float rotation = 0;
    float alpha = 255;
    float offset[3] = {0, 0, 0};
    float tint[3] = {255, 255, 255};
    bool interpolated = true;
};

Frame RootKey(const FigureKey& key)
{
    Frame frame = At(key.x, key.y, key.delay);
    frame.xScale = key.xScale;
    frame.yScale = key.yScale;
    frame.rotation = key.rotation;
    frame.tint[0] = key.tint[0];
    frame.tint[1] = key.tint[1];
    frame.tint[2] = key.tint[2];
    frame.tint[3] = key.alpha;
    for (int i = 0; i < 3; ++i)
        frame.offset[i] = key.offset[i];
    frame.interpolated = key.interpolated;
    return frame;
}

// Posed gives this sum to its layers and nulls so that they last as long as the root. No keys give
// 0.
int Length(const std::vector<FigureKey>& keys)
{
    int length = 0;
    for (const FigureKey& key : keys)
        length += key.delay;
    return length;
}

LayerTrack FigureShadow(const PlayerCells& cells, int length)
{
    return LayerTrack{FIGURE_SHADOW,
                      {Show(cells.shadow, cells.shadow.width * 0.5f, cells.shadow.height * 0.5f, length)}};
}

LayerTrack FigureGlow(const PlayerCells& cells, int length)
{
    return LayerTrack{FIGURE_GLOW, {Show(cells.glow, cells.glow.width * 0.5f, cells.glow.height * 0.5f, length)}};
}

// The standing head; drop lowers it by pixels.
Frame StandingHead(const PlayerCells& cells, float drop, int delay)
{
    // A smaller pivot y moves the picture down. With a head height of -10 the pivot would be 38,
    // so row 28 of the cell lands at -10, where Head puts it; a drop of 3 gives 35 and -7.
    return Show(cells.standingHead, kHeadPivotX, kHeadPivotY - kHeadHeight - drop, delay);
}

// The bead on the hood's point of a head facing that way; drop lowers it with the head.
LayerTrack FigureBead(const PlayerCells& cells, Direction direction, float drop, int delay)
{
    return LayerTrack{FIGURE_TOP, {Show(cells.bead[direction], kHeadPivotX, kHeadPivotY - kHeadHeight - drop, delay)}};
}

// The whole figure standing still, facing down, moved by the root keys.
AnimationSpec Posed(const PlayerCells& cells, const std::string& name, bool loops, const std::vector<FigureKey>& keys,
                    float headDrop = 0)
{
    const int length = Length(keys);
    std::vector<Frame> root;
    for (const FigureKey& key : keys)
        root.push_back(RootKey(key));
    AnimationSpec pose{name, loops, root};
    pose.layers = {FigureShadow(cells, length), FigureGlow(cells, length),
                   LayerTrack{FIGURE_BODY, {Body(cells, DOWN, 0, length)}},
                   LayerTrack{FIGURE_HEAD, {StandingHead(cells, headDrop, length)}},
                   FigureBead(cells, DOWN, headDrop, length)};
    // No item is held: the null rests, hidden, at the feet.
    pose.nulls = {NullTrack{FIGURE_HELD_ITEM, {At(0, 0, length)}}, NullTrack{FIGURE_ITEM_WALK, {At(0, 0, length)}}};
    pose.nulls[0].frames[0].visible = false;
    // A null has no pivot: under a scaling root its place would be read one way from the
    // sprite file and another from the packed bundle, so only unscaled poses carry the spots.
    const bool scales = std::any_of(keys.begin(), keys.end(),
                                    [](const FigureKey& key) { return key.xScale != 100 || key.yScale != 100; });
    // One scaled key leaves the spots out of the whole animation: Sad goes without them, while
    // Death, which only moves, turns and fades, carries them.
    if (!scales)
        AddHeadSpots(pose, DOWN, headDrop, length);
    return pose;
}

// A pose with an item held over the head, the arms raised by a lifted body.
AnimationSpec Holding(const PlayerCells& cells, const std::string& name, bool loops, int length, bool shown)
{
    // The second key takes length - length / 2 so that an odd length loses nothing: 15 splits into
    // 7 and 8.
    AnimationSpec hold = Posed(cells, name, loops, {FigureKey{length / 2}, FigureKey{length - length / 2, 0, -1}});
    // Relies on the order of the lists built by Posed, not on slot numbers: entry 2 of the layers
    // is the body and entry 0 of the nulls is the held item. Phase 1 is a raised drawing.
    hold.layers[2] = LayerTrack{FIGURE_BODY, {Body(cells, DOWN, 1, length)}};
    hold.nulls[0].frames[0].y = kHeldItemY;
    hold.nulls[0].frames[0].visible = shown;
    return hold;
}

// Builds both kinds of walk. The plain one has no head, which FigureHead supplies; the holding one
// brings its own, facing down whatever the walking direction, along with the bead, the head spots
// and a visible held item.
AnimationSpec FigureWalk(const PlayerCells& cells, Direction direction, bool holding)
{
    constexpr int length = kWalkFrames * kWalkDelay;
    AnimationSpec walk{std::string(holding ? "PickupWalk" : "Walk") + kDirectionNames[direction], true,
                       {At(0, 0, length)}};
    LayerTrack body{FIGURE_BODY, {}};
    for (int phase = 0; phase < kWalkFrames; ++phase)
        body.frames.push_back(Body(cells, direction, phase, kWalkDelay));
    walk.layers = {FigureShadow(cells, length), FigureGlow(cells, length), body};
    walk.nulls = {NullTrack{FIGURE_HELD_ITEM, {At(0, kHeldItemY, length)}},
                  NullTrack{FIGURE_ITEM_WALK, {At(0, 0, length)}}};
    walk.nulls[0].frames[0].visible = holding;
    if (holding)
    {
        walk.layers.push_back(LayerTrack{FIGURE_HEAD, {Head(cells.head[DOWN], kHeadHeight, length)}});
        walk.layers.push_back(FigureBead(cells, DOWN, 0, length));
        AddHeadSpots(walk, DOWN, 0, length);
    }
    walk.triggers = {{EVENT_FOOTSTEP, 0}, {EVENT_FOOTSTEP, 2 * kWalkDelay}};
    return walk;
}

// Has no body, glow or shadow, so it can lie over a plain walk without covering it. Bead and spots
// turn with the head.
AnimationSpec FigureHead(const PlayerCells& cells, Direction direction)
{
    AnimationSpec head{"Head" + std::string(kDirectionNames[direction]), false, {At(0, 0, 1)}};
    head.layers = {LayerTrack{FIGURE_HEAD, {Head(cells.head[direction], kHeadHeight, 1)}},
                   FigureBead(cells, direction, 0, 1)};
    AddHeadSpots(head, direction, 0, 1);
    return head;
}

// Builds the figure's one-off animations from root keys. Keys interpolate towards the next one, so
// a list names the poses to pass through, and a closing key of 1 unit gives the last movement
// somewhere to arrive, such as back at rest or tiny and hidden.
std::vector<AnimationSpec> FigureMoments(const PlayerCells& cells)
{
    FigureKey flash{4};
    // Offset and tint come after alpha in FigureKey, so they are set by name once the brace list
    // has filled the earlier fields.
    flash.offset[0] = 200;
    flash.tint[1] = flash.tint[2] = 120;
    FigureKey white{3};
    white.offset[0] = white.offset[1] = white.offset[2] = 255;
    white.alpha = kHidden;
    FigureKey lying{24, 4, 2, 100, 100, 90};
    FigureKey gone{8, 4, 2, 100, 100, 90, kHidden};
    FigureKey tiny{1, 0, 10, 1, 1, 0, kHidden};
    FigureKey sinking{16, 0, 10, 10, 10, 0, kHidden};
    // Narrow, stretched and bleached, on the way to the hidden key called away. TeleportUp passes
    // through tall and then away; TeleportDown takes them in reverse and settles at rest.
    FigureKey tall{6, 0, -20, 40, 250, 0, 120};
    tall.offset[0] = tall.offset[1] = tall.offset[2] = 180;
    FigureKey away{4, 0, -80, 10, 400, 0, kHidden};
    FigureKey glitchA{2, 2};
    glitchA.offset[1] = 200;
    FigureKey glitchB{2, -2};
    glitchB.offset[2] = 200;
    glitchB.tint[0] = 60;
    FigureKey bright{10, 0, -60, 100, 100, 0, kHidden};
    bright.offset[0] = bright.offset[1] = bright.offset[2] = 255;

    std::vector<AnimationSpec> moments = {
        Holding(cells, "Pickup", false, 30, true),
        Holding(cells, "LiftItem", false, 12, true),
        Holding(cells, "HideItem", false, 10, false),
        Holding(cells, "UseItem", false, 18, true),
        Posed(cells, "Hit", false, {flash, FigureKey{8}}),
        Posed(cells, "Death", false, {FigureKey{4, 0, -6}, lying, gone}),
        Posed(cells, "LostDeath", false, {FigureKey{6}, FigureKey{20, 0, -40, 100, 100, 0, kHidden}, FigureKey{1, 0, -40, 100, 100, 0, kHidden}}),
        Posed(cells, "HoleDeath", false, {FigureKey{4}, sinking, tiny}),
        Posed(cells, "FallIn", false, {FigureKey{4, 0, -4}, FigureKey{12, 0, 8, 20, 20}, tiny}),
        Posed(cells, "JumpOut", false, {tiny, FigureKey{8, 0, -30, 110, 110}, FigureKey{8, 0, -4}, FigureKey{1}}),
        Posed(cells, "TeleportUp", false, {FigureKey{4}, tall, away}),
        Posed(cells, "TeleportDown", false, {away, tall, FigureKey{6}, FigureKey{1}}),
        Posed(cells, "Appear", false, {white, FigureKey{10, 0, 0, 100, 100, 0, 128}, FigureKey{1}}),
        Posed(cells, "Glitch", false, {glitchA, glitchB, glitchA, glitchB, FigureKey{1}}),
        Posed(cells, "Happy", false, {FigureKey{5}, FigureKey{5, 0, -10}, FigureKey{5}, FigureKey{5, 0, -10}, FigureKey{6}}),
        Posed(cells, "Sad", false, {FigureKey{10, 0, 0, 104, 94}, FigureKey{20, 0, 2, 106, 92}}, 3),
        Posed(cells, "Jump", false, {FigureKey{6, 0, -24, 95, 108}, FigureKey{6}, FigureKey{1}}),
        Posed(cells, "Trapdoor", false, {FigureKey{6, 0, -16}, FigureKey{14, 0, 12, 30, 30}, tiny}),
        Posed(cells, "LightTravel", false, {FigureKey{6}, bright, FigureKey{1, 0, -60, 100, 100, 0, kHidden}}),
    };
    return moments;
}

// All of the figure's layers draw from one sheet, so that a skin sheet dresses it whole.
void AddPlayerFigure(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/characters/player_figure.png", kFigureSheetWidth, kFigureSheetHeight);
    const FigureCells cells = AddFigureCells(sheet, WandererArt());
    ActorSpec actor;
    actor.path = "gfx/characters/wanderer.anm2";
    actor.sheets = {&sheet};
    // The position in this list is the slot number FigureLayer uses, and 0 is the index of the
    // only sheet. Slots without tracks have to be declared too, otherwise the shadow would not sit
    // at 13.
    for (int i = 0; i < static_cast<int>(std::size(kFigureLayerNames)); ++i)
        actor.layers.push_back({kFigureLayerNames[i], 0});
    actor.nulls.assign(std::begin(kFigureNullNames), std::end(kFigureNullNames));
    actor.events = {"Footstep", "Shoot"};
    actor.defaultAnimation = "WalkDown";
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        for (bool holding : {false, true})
            actor.animations.push_back(FigureWalk(cells, static_cast<Direction>(d), holding));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        actor.animations.push_back(FigureHead(cells, static_cast<Direction>(d)));
    for (AnimationSpec& moment : FigureMoments(cells))
        actor.animations.push_back(std::move(moment));
    content.AddActor(std::move(actor));
}

} // namespace

// Packs the pictures for player.anm2 into a body sheet and a head sheet, then adds the
// single-sheet figure as a second actor. The shadow cell is borrowed from the shared shadow sheet,
// so that sheet has to be in the actor's list as well.
void AddPlayer(ContentSet& content, const Shadows& shadows)
{
    // Both references are used after the second AddSheet call and their addresses go into the
    // actor, so the content set has to keep its sheets in a fixed place.
    Sheet& bodySheet = content.AddSheet("gfx/characters/player_body.png", 128, 128);
    Sheet& headSheet = content.AddSheet("gfx/characters/player_head.png", 128, 128);
    PlayerCells cells;
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        for (int phase = 0; phase < kWalkFrames; ++phase)
            cells.body[d][phase] = bodySheet.Add(BodyDrawing(static_cast<Direction>(d), phase));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        cells.head[d] = headSheet.Add(HeadDrawing(static_cast<Direction>(d), false));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        cells.shootingHead[d] = headSheet.Add(HeadDrawing(static_cast<Direction>(d), true));
    cells.shadow = shadows.medium;
    cells.glow = bodySheet.Add(GlowDrawing());
    cells.standingHead = headSheet.Add(StandingHeadDrawing());
    for (Direction d : {DOWN, LEFT, RIGHT})
        cells.bead[d] = headSheet.Add(BeadDrawing(d));
    cells.bead[UP] = cells.bead[DOWN];

    ActorSpec actor;
    actor.path = "gfx/characters/player.anm2";
    actor.sheets = {&bodySheet, &headSheet, shadows.sheet};
    // The numbers index the sheets list above: shadow from 2, body from 0, head from 1. The
    // entries themselves follow the Layer enum.
    actor.layers = {{"shadow", 2}, {"body", 0}, {"head", 1}};
    actor.nulls = {"HeadAnchor"};
    actor.events = {"Footstep", "Shoot"};
    actor.defaultAnimation = "Idle";
    actor.animations = {Idle(cells), Hurt(cells)};
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        actor.animations.push_back(Walk(cells, static_cast<Direction>(d)));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        actor.animations.push_back(HeadTurn(cells, static_cast<Direction>(d)));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        actor.animations.push_back(Shoot(cells, static_cast<Direction>(d)));
    content.AddActor(std::move(actor));
    AddPlayerFigure(content);
}

Canvas StandingHeadOf(const FigureArt& art)
{
    Canvas canvas(kHeadSize, kHeadSize - static_cast<int>(kHeadHeight));
    art.head(DOWN, false).CopyInto(canvas, 0, 0);
    return canvas;
}

// Packs a whole set of art into one sheet in a fixed order. A sheet swapped in for another has to
// hold the same picture in the same place, so changing the order of these Add calls would shift
// the cells that skins depend on.
FigureCells AddFigureCells(Sheet& sheet, const FigureArt& art)
{
    FigureCells cells;
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        for (int phase = 0; phase < kWalkFrames; ++phase)
            cells.body[d][phase] = sheet.Add(art.body(static_cast<Direction>(d), phase));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        cells.head[d] = sheet.Add(art.head(static_cast<Direction>(d), false));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        cells.shootingHead[d] = sheet.Add(art.head(static_cast<Direction>(d), true));
    Canvas shadow(22, 10);
    shadow.FillEllipse(11, 5, 10.5f, 4.5f, Rgba{0, 0, 0, 110});
    cells.shadow = sheet.Add(shadow);
    cells.glow = sheet.Add(art.glow());
    cells.standingHead = sheet.Add(StandingHeadOf(art));
    // The art's top is drawn for DOWN, LEFT and RIGHT only. The back view shares the front's cell,
    // and that copy has to follow the loop that fills it.
    for (Direction d : {DOWN, LEFT, RIGHT})
        cells.bead[d] = sheet.Add(art.top(d));
    cells.bead[UP] = cells.bead[DOWN];
    return cells;
}
