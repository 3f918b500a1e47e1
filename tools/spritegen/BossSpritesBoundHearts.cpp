/*
 * Draws two hearts, a body and a mask, and builds one actor for each. The drawing functions return
 * a full cell, the Add functions pack the cells into a sheet and list them as Poses, and Animate
 * turns the Poses into body frames with a shadow of the same total length. A pose holds one cell
 * at a fixed scale and height for its ticks, so movement comes from the steps between poses.
 */
#include <string>
#include <utility>
#include <vector>

#include "BossVersusPictures.h"
#include "CharacterLooks.h"
#include "Sprites.h"

// The hearts and what is bound to them: a roaming heart and the pale hollow-eyed body that
// follows it, the beating heart and the bone mask it keeps alive. Each heart swells before it
// bursts; the body and the mask look the way they move, the mask sad or angry.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
// In Actor the sheets and the layers follow this same order, so the shadow is 0 and the body 1 in
// all three places.
constexpr int kLayerShadow = 0;
constexpr int kLayerBody = 1;
constexpr Rgba kHeartRed{196, 34, 46, 255};
constexpr Rgba kBeatingRed{168, 20, 58, 255};
constexpr Rgba kVein{110, 10, 30, 255};
constexpr Rgba kBodySkin{198, 188, 176, 255};
constexpr Rgba kBone{232, 224, 204, 255};
constexpr Rgba kAngryBone{236, 170, 150, 255};
constexpr Rgba kNameInk{250, 236, 200, 255};

enum class Facing
{
    Left,
    Right,
    Up,
    Down,
};

// Filled by position, as in {full, 4, 1.05f}. A negative y lifts the body.
struct Pose
{
    Cell cell;
    int ticks = 1;
    float scale = 1.0f;
    float y = 0.0f;
};

AnimationSpec Animate(const std::string& name, bool loop, const std::vector<Pose>& poses, const Cell& shadow,
                      float shadowScale)
{
    // The sum gives the root and the shadow the body's length, so the tracks end together: poses
    // of 10, 4 and 6 make 20 ticks.
    int total = 0;
    for (const Pose& pose : poses)
        total += pose.ticks;
    AnimationSpec spec{name, loop, {At(0, 0, total)}};
    LayerTrack body{kLayerBody, {}};
    for (const Pose& pose : poses)
    {
        Frame frame = Show(pose.cell, kCentre, kCentre, pose.ticks);
        frame.y = pose.y;
        frame.xScale = frame.yScale = 100.0f * pose.scale;
        body.frames.push_back(frame);
    }
    // One frame covers the whole animation, so the shadow neither grows nor moves with the poses.
    Frame ground = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, total);
    ground.xScale = ground.yScale = 100.0f * shadowScale;
    spec.layers = {LayerTrack{kLayerShadow, {ground}}, body};
    return spec;
}

// Fills in what these actors have in common; the caller still sets the default animation and the
// animations. The result keeps the sheet's address, so the sheet must stay in place as long as the
// actor is used.
ActorSpec Actor(const std::string& path, const Sheet& sheet, const Shadows& shadows)
{
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {shadows.sheet, &sheet};
    actor.layers = {{"shadow", 0}, {"body", 1}};
    return actor;
}

// A heart seen from the front: two lobes over a point, a vein or two, a highlight. swell grows it.
Canvas Heart(Rgba colour, float swell)
{
    Canvas canvas(kCell, kCell);
    // A swell of 3 takes the radius from 10 to 13. The veins use fixed offsets and do not grow
    // with it.
    const float r = 10.0f + swell;
    canvas.FillShadedEllipse(kCentre - r * 0.7f, kCentre - 4, r, r, colour);
    canvas.FillShadedEllipse(kCentre + r * 0.7f, kCentre - 4, r, r, colour);
    // The top corners lie 1.65 r out, just inside the lobes, which reach 1.7 r: 16.5 against 17
    // pixels for r = 10. A wider triangle would show corners beside the lobes.
    canvas.FillPolygon({{kCentre - r * 1.65f, kCentre - 1}, {kCentre + r * 1.65f, kCentre - 1}, {kCentre, kCentre + r * 1.7f}},
                       Shade(colour, 0.92f), true);
    canvas.DrawLine({kCentre, kCentre - 8}, {kCentre - 3, kCentre + 6}, kVein);
    canvas.DrawLine({kCentre - 3, kCentre + 6}, {kCentre + 2, kCentre + 12}, kVein);
    canvas.FillEllipse(kCentre - r * 0.9f, kCentre - r * 0.6f, 2.5f, 2.0f, {250, 200, 200, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The hollow-eyed body, its face turned the way it moves (no face from behind).
Canvas Body(Facing facing)
{
    Canvas canvas(kCell, kCell);
    canvas.FillShadedEllipse(kCentre, kCentre + 2, 17, 15, kBodySkin);
    // Each facing shifts the face along one axis. Six pixels to the left put the outer eye's edge
    // at x = 16.5, still inside the body's edge at 15.
    float dx = 0.0f;
    float dy = 0.0f;
    switch (facing)
    {
    case Facing::Left: dx = -6.0f; break;
    case Facing::Right: dx = 6.0f; break;
    case Facing::Up: dy = -9.0f; break;
    case Facing::Down: dy = 3.0f; break;
    }
    if (facing != Facing::Up)
    {
        canvas.FillEllipse(kCentre - 6 + dx, kCentre + dy, 3.5f, 4.5f, Palette::kInk);
        canvas.FillEllipse(kCentre + 6 + dx, kCentre + dy, 3.5f, 4.5f, Palette::kInk);
        canvas.FillEllipse(kCentre + dx, kCentre + 8 + dy, 3.0f, 2.0f, Shade(kBodySkin, 0.5f));
    }
    else
    {
        // Seen from behind, a crease takes the place of the face, at y = 32 - 9 + 12 = 35.
        canvas.FillEllipse(kCentre, kCentre + dy + 12, 9.0f, 2.0f, Shade(kBodySkin, 0.8f));
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The mask: a bone oval with eye holes and a mouth, sad (brows up in the middle, mouth turned
// down) or angry (brows down in the middle, a jagged open mouth), turned the way it moves.
Canvas Mask(Facing facing, bool angry)
{
    Canvas canvas(kCell, kCell);
    const Rgba bone = angry ? kAngryBone : kBone;
    canvas.FillShadedEllipse(kCentre, kCentre, 19, 23, bone);
    // Unlike Body, the mask keeps its face when it moves up, shifted by 7 pixels.
    float dx = 0.0f;
    float dy = 0.0f;
    switch (facing)
    {
    case Facing::Left: dx = -6.0f; break;
    case Facing::Right: dx = 6.0f; break;
    case Facing::Up: dy = -7.0f; break;
    case Facing::Down: dy = 4.0f; break;
    }
    const float eyeY = kCentre - 5 + dy;
    for (const float side : {-1.0f, 1.0f})
    {
        const float eyeX = kCentre + side * 8 + dx;
        canvas.FillEllipse(eyeX, eyeY, 4.0f, angry ? 3.0f : 4.5f, Palette::kInk);
        if (angry)
            canvas.FillEllipse(eyeX, eyeY, 1.5f, 1.5f, {230, 40, 30, 255});
        // y grows downwards, so the smaller value is the higher end. Facing down, eyeY is 31: the
        // sad brow goes from 22 at its inner end to 25, the angry one from 27 to 22.
        const float inner = angry ? eyeY - 4 : eyeY - 9;
        const float outer = angry ? eyeY - 9 : eyeY - 6;
        canvas.DrawLine({kCentre + side * 3 + dx, inner}, {kCentre + side * 13 + dx, outer}, Palette::kInk);
    }
    const float mouthY = kCentre + 10 + dy;
    if (angry)
    {
        canvas.FillEllipse(kCentre + dx, mouthY, 8.0f, 5.0f, Palette::kInk);
        // Five teeth, 2 pixels wide and placed every 3, leave gaps of one pixel. They hang from
        // mouthY - 5, the upper edge of the mouth.
        for (int tooth = -2; tooth <= 2; ++tooth)
            canvas.FillRect(static_cast<int>(kCentre + dx) + tooth * 3 - 1, static_cast<int>(mouthY) - 5, 2, 3, bone);
    }
    else
    {
        // The bone ellipse drawn next covers the lower part of this one and leaves an arch about
        // 2.5 pixels thick at its middle.
        canvas.FillEllipse(kCentre + dx, mouthY + 2, 7.0f, 3.5f, Palette::kInk);
        canvas.FillEllipse(kCentre + dx, mouthY + 4, 7.0f, 3.0f, bone);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The swell before a burst and the shrink after it: 24 ticks, longer than either heart waits.
std::vector<Pose> BurstPoses(const Cell& rest, const Cell& full)
{
    // Drawing and scale multiply: at the peak the lobes are 13 / 10 * 1.15, or about 1.5 times,
    // their resting size.
    return {{rest, 4}, {full, 4, 1.05f}, {full, 6, 1.15f}, {rest, 4, 0.9f}, {rest, 6}};
}

void AddHeart(ContentSet& content, const Shadows& shadows, const std::string& path, Rgba colour, bool beating)
{
    Sheet& sheet = content.AddSheet("gfx/" + path + ".png", kCell * 2, kCell);
    const Cell rest = sheet.Add(Heart(colour, 0.0f));
    const Cell full = sheet.Add(Heart(colour, 3.0f));
    ActorSpec actor = Actor("gfx/" + path + ".anm2", sheet, shadows);
    // The beating flag picks the name of the idle loop and nothing else; both hearts use the same
    // poses.
    const char* idle = beating ? "HeartBeat" : "Heart";
    actor.defaultAnimation = idle;
    actor.animations = {
        Animate(idle, true, {{rest, 10}, {full, 4, 1.05f}, {rest, 6}}, shadows.medium, 0.8f),
        Animate("HeartAttack", false, BurstPoses(rest, full), shadows.medium, 0.8f),
        Animate("Appear", false, {{rest, 6, 0.5f}, {rest, 6, 0.8f}, {rest, 4}}, shadows.medium, 0.8f),
    };
    content.AddActor(std::move(actor));
}

void AddBody(ContentSet& content, const Shadows& shadows)
{
    Sheet& sheet = content.AddSheet("gfx/monsters/heartbody.png", kCell * 4, kCell);
    ActorSpec actor = Actor("gfx/monsters/heartbody.anm2", sheet, shadows);
    const std::pair<const char*, Facing> poses[4] = {
        {"Left", Facing::Left}, {"Right", Facing::Right}, {"Up", Facing::Up}, {"Down", Facing::Down}};
    actor.defaultAnimation = "Down";
    Cell down;
    for (const auto& [name, facing] : poses)
    {
        const Cell cell = sheet.Add(Body(facing));
        actor.animations.push_back(Animate(name, true, {{cell, 8}}, shadows.medium, 0.9f));
        // Overwritten on each pass, so after the loop it holds the last facing. Appear needs the
        // Down cell, which means Down must stay last in the table.
        down = cell;
    }
    actor.animations.push_back(Animate("Appear", false, {{down, 6, 0.5f}, {down, 10}}, shadows.medium, 0.9f));
    content.AddActor(std::move(actor));
}

void AddMask(ContentSet& content, const Shadows& shadows)
{
    // Eight cells: four facings for each of the two moods.
    Sheet& sheet = content.AddSheet("gfx/bosses/maskeddasher.png", kCell * 8, kCell);
    ActorSpec actor = Actor("gfx/bosses/maskeddasher.anm2", sheet, shadows);
    const std::pair<const char*, Facing> facings[4] = {
        {"Left", Facing::Left}, {"Right", Facing::Right}, {"Up", Facing::Up}, {"Down", Facing::Down}};
    actor.defaultAnimation = "SadMaskDown";
    Cell sadDown;
    for (const bool angry : {false, true})
    {
        for (const auto& [direction, facing] : facings)
        {
            const Cell cell = sheet.Add(Mask(facing, angry));
            const std::string name = std::string(angry ? "AngryMask" : "SadMask") + direction;
            actor.animations.push_back(Animate(name, true, {{cell, 8}}, shadows.large, 0.8f));
            // Chosen by a test and not by position, so here the facings may be listed in any
            // order.
            if (!angry && facing == Facing::Down)
                sadDown = cell;
        }
    }
    // The mask drops in three steps, from 30 pixels up to 10 and then to the ground, over 18
    // ticks.
    actor.animations.push_back(
        Animate("Appear", false, {{sadDown, 6, 1.0f, -30.0f}, {sadDown, 6, 1.0f, -10.0f}, {sadDown, 6}}, shadows.large, 0.8f));
    content.AddActor(std::move(actor));

    AddBossVersusPictures(content, "maskeddasher", "Masked Dasher", Mask(Facing::Down, false), kNameInk);
}

} // namespace

void AddBoundHeartSprites(ContentSet& content, const Shadows& shadows)
{
    AddHeart(content, shadows, "monsters/roamingheart", kHeartRed, false);
    AddHeart(content, shadows, "bosses/maskheart", kBeatingRed, true);
    AddBody(content, shadows);
    AddMask(content, shadows);
}
