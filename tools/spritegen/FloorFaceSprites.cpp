/*
 * Draws a large face in four poses, animates it by scaling and shifting those drawings, and adds
 * the smaller monsters that go with it. FaceAnimations describes each animation as plain data, and
 * Build turns a description into layers, null points and triggers by looking up the pose's cell
 * and the event's index. AddFace therefore has to add the cells and gather the event names before
 * it calls Build. The brood takes the other route, through looks passed to AddMonster.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "MonsterKit.h"
#include "Sprites.h"

// The floor face: a huge fleshy face lying on the floor with two eyes and a wide mouth, its
// sunken (concave) pose, its open mouth and its puffed cheeks; and its brood: the weaving flies
// in three colourings, the walking head and the anchored blob.
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 128;
constexpr float kCx = 80.0f;
constexpr float kCy = 64.0f;
constexpr Rgba kSkin{176, 128, 116, 255};
constexpr Rgba kBone{236, 226, 200, 255};
constexpr Rgba kGums{150, 36, 48, 255};
constexpr Rgba kNameInk{250, 236, 200, 255};

// The values serve as indices into the cells in Build, so their order must match the order in
// which AddFace adds the drawings.
enum class Pose
{
    Plain,
    Open,
    Sunken,
    Puffed,
};

enum class Motion
{
    Still,
    Rise,
    Sink,
    Shiver,
};

struct FaceAnimation
{
    std::string name;
    int ticks = 16;
    bool loop = true;
    Pose pose = Pose::Plain;
    Motion motion = Motion::Still;
    // Pairs of an event name and the tick it fires on; Build replaces the name with its index in
    // the actor's event list.
    std::vector<std::pair<std::string, int>> events{};
    // Where the face shows itself along a wall side: its offset from the spot, in sprite units.
    float shiftX = 0.0f;
    float shiftY = 0.0f;
};

// Paints from the socket inwards, each ellipse covering the middle of the last. A shut eye stops
// at a thin dark slit, without white or pupil.
void Eye(Canvas& canvas, float x, float y, bool shut)
{
    canvas.FillEllipse(x, y, 15.0f, 11.0f, Shade(kSkin, 0.6f));
    if (shut)
    {
        canvas.FillEllipse(x, y, 13.0f, 3.0f, Shade(kSkin, 0.45f));
        return;
    }
    canvas.FillEllipse(x, y, 13.0f, 9.5f, kBone);
    canvas.FillEllipse(x, y + 1.5f, 5.5f, 6.0f, Palette::kInk);
}

Canvas Face(Pose pose)
{
    Canvas canvas(kWidth, kHeight);
    // Only the outline and the cheeks grow with the swell. The eyes and the nose keep their size,
    // and the mouth has a puffed size of its own.
    const float swell = pose == Pose::Puffed ? 1.12f : 1.0f;
    canvas.FillShadedEllipse(kCx, kCy, 74.0f * swell, 58.0f * swell, pose == Pose::Sunken ? Shade(kSkin, 0.55f) : kSkin);
    if (pose == Pose::Sunken)
    {
        // The sunken face is finished here: a darker hollow and two shut eyes, drawn two pixels
        // lower than the open ones, with no cheeks, nose or mouth.
        canvas.FillEllipse(kCx, kCy + 2.0f, 58.0f, 42.0f, Shade(kSkin, 0.35f));
        Eye(canvas, kCx - 26.0f, kCy - 14.0f, true);
        Eye(canvas, kCx + 26.0f, kCy - 14.0f, true);
        return canvas;
    }
    for (const float side : {-1.0f, 1.0f})
        canvas.FillEllipse(kCx + side * 44.0f * swell, kCy + 14.0f, 14.0f * swell, 10.0f * swell, Shade(kSkin, 1.15f));
    Eye(canvas, kCx - 26.0f, kCy - 16.0f, false);
    Eye(canvas, kCx + 26.0f, kCy - 16.0f, false);
    canvas.FillEllipse(kCx, kCy + 4.0f, 6.0f, 4.0f, Shade(kSkin, 0.7f));
    if (pose == Pose::Open)
    {
        canvas.FillEllipse(kCx, kCy + 26.0f, 30.0f, 17.0f, kGums);
        canvas.FillEllipse(kCx, kCy + 27.0f, 25.0f, 13.0f, Palette::kInk);
        // Five teeth start at x 60, 69, 78, 87 and 96, along the upper edge of the mouth. They
        // come after the gums and the dark opening, which would otherwise cover them.
        for (int tooth = 0; tooth < 5; ++tooth)
            canvas.FillRect(static_cast<int>(kCx) - 20 + 9 * tooth, static_cast<int>(kCy) + 13, 5, 5, kBone);
    }
    else
    {
        // A puffed face purses its mouth to a small oval; the others that get here have a wide,
        // thin line.
        canvas.FillEllipse(kCx, kCy + 26.0f, pose == Pose::Puffed ? 8.0f : 26.0f, pose == Pose::Puffed ? 6.0f : 4.0f,
                           kGums);
    }
    return canvas;
}

// Rise and Sink overwrite the vertical scale, while Shiver adds to x and so keeps the shift along
// the wall. The frame must already hold its pulse and its shift.
void Move(Motion motion, float t, Frame& frame)
{
    switch (motion)
    {
    case Motion::Rise:
        // The floor of 0.05 keeps the face from being flattened to nothing: a rise starts at 5
        // percent height instead of 0.
        frame.yScale = 100.0f * std::max(t, 0.05f);
        break;
    case Motion::Sink:
        frame.yScale = 100.0f * std::max(1.0f - t, 0.05f);
        break;
    case Motion::Shiver:
        frame.x += 2.0f * std::sin(25.0f * t);
        break;
    case Motion::Still:
        break;
    }
}

// Samples the animation every two ticks and repeats the one drawing of its pose with a different
// scale and position each time. The events list must hold every event name the animation uses.
AnimationSpec Build(const FaceAnimation& animation, const std::vector<Cell>& cells, const std::vector<std::string>& events)
{
    constexpr int kTicksPerDrawing = 2;
    AnimationSpec spec{animation.name, animation.loop, {At(0, 0, animation.ticks)}};
    LayerTrack body{0, {}};
    for (int tick = 0; tick < animation.ticks; tick += kTicksPerDrawing)
    {
        // The last drawing takes only the ticks that remain, so the delays add up to the
        // animation's length. With 5 ticks they would be 2, 2 and 1.
        Frame frame = Show(cells[static_cast<size_t>(animation.pose)], kCx, kCy,
                           std::min(kTicksPerDrawing, animation.ticks - tick));
        // Runs from 0 towards 1. At 30 ticks the last drawing starts on tick 28, so t ends at
        // 28/29, about 0.97. The max avoids a division by zero for a single tick.
        const float t = static_cast<float>(tick) / static_cast<float>(std::max(animation.ticks - 1, 1));
        // One whole sine wave per animation, so a loop closes without a jump. At tick 4 of 16 the
        // pulse is 1.02, which makes the face 102 percent wide and 98 percent high.
        const float pulse = 1.0f + 0.02f * std::sin(6.2831853f * static_cast<float>(tick) / static_cast<float>(animation.ticks));
        frame.x = animation.shiftX;
        frame.y = animation.shiftY;
        frame.xScale = 100.0f * pulse;
        frame.yScale = 100.0f * (2.0f - pulse);
        Move(animation.motion, t, frame);
        body.frames.push_back(frame);
    }
    spec.layers = {body};
    // The two eyes and the mouth: where beams, blobs and volleys leave.
    const float eyeY = -16.0f + animation.shiftY;
    // The offsets are those of the open eyes and the mouth in Face, measured from its centre. They
    // follow the wall shift but not the pulse, the shiver or the rise, so the points hold still
    // for the whole animation.
    spec.nulls = {NullTrack{0, {At(-26.0f + animation.shiftX, eyeY, animation.ticks)}},
                  NullTrack{1, {At(26.0f + animation.shiftX, eyeY, animation.ticks)}},
                  NullTrack{2, {At(animation.shiftX, 26.0f + animation.shiftY, animation.ticks)}}};
    for (const auto& [event, tick] : animation.events)
    {
        // The position in the list is the trigger's event number. A name that is not listed would
        // give the number one past the end.
        const auto found = std::find(events.begin(), events.end(), event);
        spec.triggers.push_back(Trigger{static_cast<int>(found - events.begin()), tick});
    }
    return spec;
}

FaceAnimation Loop(const char* name, Pose pose = Pose::Plain, int ticks = 16)
{
    return FaceAnimation{name, ticks, true, pose};
}

FaceAnimation Once(const char* name, int ticks, Pose pose = Pose::Plain, Motion motion = Motion::Still)
{
    FaceAnimation animation{name, ticks, false, pose};
    animation.motion = motion;
    return animation;
}

// Takes the animation by value, so it can wrap a Loop or Once call directly within the list.
FaceAnimation With(FaceAnimation animation, std::vector<std::pair<std::string, int>> events)
{
    animation.events = std::move(events);
    return animation;
}

std::vector<FaceAnimation> FaceAnimations()
{
    std::vector<FaceAnimation> list = {
        Once("Appear", 30, Pose::Plain, Motion::Rise),
        Once("Idle", 20),
        Loop("Wiggle", Pose::Plain, 24),
        Loop("Moving"),
        Once("TurnConcave", 20, Pose::Sunken, Motion::Sink),
        With(Once("BecomeConvex", 20, Pose::Plain, Motion::Rise), {{"PopOut", 14}}),
        Loop("MovingConcave", Pose::Sunken),
        Loop("MovingConcaveEyesOpen", Pose::Sunken),
        Once("Tell1", 20, Pose::Plain, Motion::Shiver),
        Once("SpawnFlies", 40, Pose::Open),
        Once("Spit", 30, Pose::Open),
        Once("LaserStart", 20, Pose::Plain, Motion::Shiver),
        Loop("LaserLoop", Pose::Open),
        Once("LaserEnd", 16),
        With(Once("OpenMouth", 24, Pose::Open), {{"SkinPull", 10}}),
        Loop("OpenMouthLoop", Pose::Open),
        Once("CloseMouth", 16),
        Once("Puffed", 30, Pose::Puffed, Motion::Shiver),
    };
    // Sides and shifts are parallel arrays. Up is a negative y, so its face moves 40 units up, and
    // with it the mouth point goes from 26 to -14.
    const char* const sides[] = {"Left", "Up", "Right", "Down"};
    const float shifts[4][2] = {{-40.0f, 0.0f}, {0.0f, -40.0f}, {40.0f, 0.0f}, {0.0f, 40.0f}};
    for (int side = 0; side < 4; ++side)
    {
        // The name is copied into the animation's own string before the temporary behind c_str()
        // is gone.
        FaceAnimation appear = Once(("FaceAppear" + std::string(sides[side])).c_str(), 16, Pose::Plain, Motion::Rise);
        FaceAnimation vanish = Once(("FaceVanishFrom" + std::string(sides[side])).c_str(), 16, Pose::Plain, Motion::Sink);
        FaceAnimation attack = Loop(("AttackLoop" + std::string(sides[side])).c_str(), Pose::Open);
        for (FaceAnimation* animation : {&appear, &vanish, &attack})
        {
            animation->shiftX = shifts[side][0];
            animation->shiftY = shifts[side][1];
            list.push_back(*animation);
        }
    }
    return list;
}

void AddFace(ContentSet& content)
{
    AddBossVersusPictures(content, "floorface", "Floor Face", Face(Pose::Open), kNameInk);
    Sheet& sheet = content.AddSheet("gfx/bosses/floorface.png", kWidth * 4, kHeight);
    std::vector<Cell> cells;
    // Same order as the Pose values. The sheet is four face widths across, one for each pose, so a
    // new pose needs a wider sheet as well.
    for (const Pose pose : {Pose::Plain, Pose::Open, Pose::Sunken, Pose::Puffed})
        cells.push_back(sheet.Add(Face(pose)));
    const std::vector<FaceAnimation> animations = FaceAnimations();
    ActorSpec actor;
    actor.path = "gfx/bosses/floorface.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"face", 0}};
    actor.nulls = {"LeftEye", "RightEye", "Mouth"};
    // Gathers each event name once, in order of first use: PopOut becomes 0 and SkinPull 1. This
    // has to finish before the loop that calls Build.
    for (const FaceAnimation& animation : animations)
        for (const auto& event : animation.events)
            if (std::find(actor.events.begin(), actor.events.end(), event.first) == actor.events.end())
                actor.events.push_back(event.first);
    actor.defaultAnimation = "Idle";
    for (const FaceAnimation& animation : animations)
        actor.animations.push_back(Build(animation, cells, actor.events));
    content.AddActor(std::move(actor));
}

MonsterAnimation Walk(const char* name)
{
    return MonsterAnimation{name, 4, 4};
}

// Marks the animation as a head on its own; grows is set for HeadAppear and left off for the still
// Head.
MonsterAnimation Head(const char* name, int frames, bool grows)
{
    MonsterAnimation animation{name, frames, 3, false};
    animation.head = true;
    animation.grows = grows;
    return animation;
}

void AddBrood(ContentSet& content, const Shadows& shadows)
{
    // The weaving fly: its own sheet and the three colourings a fly of the swarm takes at random,
    // drawn on the same layout so that any of them replaces the first.
    const MonsterAnimation fly{"Fly", 2, 2};
    AddMonster(content, shadows, {"weavingfly", MonsterShape::Fly, {60, 52, 58, 255}, {200, 60, 60, 255}, 6, {fly}});
    const Rgba colourings[3][2] = {{{70, 44, 40, 255}, {220, 90, 60, 255}},
                                   {{44, 58, 70, 255}, {120, 180, 220, 255}},
                                   {{62, 66, 40, 255}, {210, 200, 90, 255}}};
    for (int i = 0; i < 3; ++i)
    {
        // The suffix counts from 1 while the colourings count from 0. Shape, radius and animation
        // stay those of weavingfly, which the shared layout relies on.
        MonsterLook look{"monster_010_fly_stage9boss_" + std::to_string(i + 1), MonsterShape::Fly, colourings[i][0],
                         colourings[i][1], 6, {fly}};
        look.folder = "gfx/monsters/harrowdeep/";
        AddMonster(content, shadows, look);
    }
    MonsterAnimation rise{"WalkVertAppear", 10, 3, false};
    rise.grows = true;
    AddMonster(content, shadows,
               {"walkinghead", MonsterShape::Walker, {150, 104, 96, 255}, {240, 226, 200, 255}, 12,
                {Walk("WalkVert"), Walk("WalkHori"), rise, Head("Head", 1, false), Head("HeadAppear", 10, true)}});
    MonsterAnimation shrink{"Shrink", 14, 1, false};
    shrink.shrinks = true;
    MonsterAnimation shoot{"Shoot", 20, 1, false};
    // Set by hand at 8 of the 20 frames, not at the halfway point.
    shoot.openFrom = 8;
    const MonsterAnimation shake{"Shake", 12, 2, false};
    AddMonster(content, shadows,
               {"anchoredblob", MonsterShape::Blob, {132, 60, 70, 255}, {230, 150, 150, 255}, 14, {shrink, shoot, shake}});
}

} // namespace

// Only the brood receives the shadows; the face is an actor with a single layer and has none.
void AddFloorFaceSprites(ContentSet& content, const Shadows& shadows)
{
    AddFace(content);
    AddBrood(content, shadows);
}
