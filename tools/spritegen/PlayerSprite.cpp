#include <string>

#include "Sprites.h"

namespace {

enum Direction { DOWN, UP, LEFT, RIGHT, DIRECTION_COUNT };
const char* const kDirectionNames[DIRECTION_COUNT] = {"Down", "Up", "Left", "Right"};

constexpr int kWalkFrames = 4;
constexpr int kWalkDelay = 4;
constexpr int kBodySize = 24;
constexpr int kHeadSize = 32;
// Feet point of the body cell and bottom centre of the head cell: the pivots.
constexpr float kBodyPivotX = 12, kBodyPivotY = 21;
constexpr float kHeadPivotX = 16, kHeadPivotY = 28;
// Where the head sits above the feet; one pixel higher on the raised walk frames.
constexpr float kHeadHeight = -11;

constexpr Rgba kRobe{58, 146, 132, 255};
constexpr Rgba kBoot{70, 48, 40, 255};
constexpr Rgba kHand{214, 190, 160, 255};
constexpr Rgba kHood{112, 72, 164, 255};
constexpr Rgba kFace{32, 22, 44, 255};
constexpr Rgba kEye{255, 204, 84, 255};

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
        canvas.FillShadedEllipse(12 - robeHalf, 14 + lift - stride, 1.8f, 1.8f, kHand);
        canvas.FillShadedEllipse(12 + robeHalf, 14 + lift + stride, 1.8f, 1.8f, kHand);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas HeadDrawing(Direction direction, bool shooting)
{
    Canvas canvas(kHeadSize, kHeadSize);
    auto fx = [direction](float x) { return Facing(direction, x, kHeadSize); };
    const bool sideways = direction == LEFT || direction == RIGHT;
    // The hood's point leans back when the head faces sideways.
    const float tipX = sideways ? fx(21) : 16;
    canvas.FillPolygon({{tipX, 3}, {fx(9), 13}, {fx(23), 13}}, kHood, true);
    canvas.FillShadedEllipse(16, 18, 11, 10, kHood);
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

struct PlayerCells
{
    Cell body[DIRECTION_COUNT][kWalkFrames];
    Cell head[DIRECTION_COUNT];
    Cell shootingHead[DIRECTION_COUNT];
    Cell shadow;
};

Frame Body(const PlayerCells& cells, Direction direction, int phase, int delay)
{
    return Show(cells.body[direction][phase], kBodyPivotX, kBodyPivotY, delay);
}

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
    Frame flash = At(0, 0, length - 1);
    flash.offset[0] = 180;
    flash.tint[1] = flash.tint[2] = 160;
    flash.interpolated = true;
    AnimationSpec hurt{"Hurt", false, {flash, At(0, 0, 1)}};
    hurt.layers = {ShadowTrack(cells, length), LayerTrack{LAYER_BODY, {Body(cells, DOWN, 0, length)}},
                   LayerTrack{LAYER_HEAD, {Head(cells.shootingHead[DOWN], kHeadHeight, length)}}};
    return hurt;
}

} // namespace

void AddPlayer(ContentSet& content, const Shadows& shadows)
{
    Sheet& bodySheet = content.AddSheet("gfx/characters/player_body.png", 128, 128);
    Sheet& headSheet = content.AddSheet("gfx/characters/player_head.png", 128, 64);
    PlayerCells cells;
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        for (int phase = 0; phase < kWalkFrames; ++phase)
            cells.body[d][phase] = bodySheet.Add(BodyDrawing(static_cast<Direction>(d), phase));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        cells.head[d] = headSheet.Add(HeadDrawing(static_cast<Direction>(d), false));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        cells.shootingHead[d] = headSheet.Add(HeadDrawing(static_cast<Direction>(d), true));
    cells.shadow = shadows.medium;

    ActorSpec actor;
    actor.path = "gfx/characters/player.anm2";
    actor.sheets = {&bodySheet, &headSheet, shadows.sheet};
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
}
