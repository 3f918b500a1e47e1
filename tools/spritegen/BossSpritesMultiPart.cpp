#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CharacterLooks.h"
#include "Sprites.h"

// The bosses built from several parts: the door-framed boss's watchers (a fleshy face filling a
// doorway that opens an eye, reaches out an arm or swells its belly) and the huge foot that
// comes down from above; the chained boss's head, middle and tail segments with a wide mouth.
namespace {

constexpr int kCell = 64;
constexpr float kCentre = 32.0f;
constexpr int kLayerShadow = 0;
constexpr int kLayerBody = 1;
constexpr Rgba kBlood{150, 20, 24, 255};
constexpr Rgba kBone{236, 226, 200, 255};

// One held picture of an animation: the cell, its height above the ground, its scale.
struct Pose
{
    Cell cell;
    int ticks = 1;
    float y = 0.0f;
    float scale = 1.0f;
    bool visible = true;
};

struct ShadowPose
{
    int ticks = 1;
    float scale = 1.0f;
    bool visible = true;
};

AnimationSpec Animate(const std::string& name, bool loop, const std::vector<Pose>& poses,
                      const std::vector<ShadowPose>& shadowPoses, const Cell& shadow)
{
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
        frame.visible = pose.visible;
        body.frames.push_back(frame);
    }
    LayerTrack ground{kLayerShadow, {}};
    for (const ShadowPose& pose : shadowPoses)
    {
        // A single shadow pose holds for the whole animation.
        const int ticks = shadowPoses.size() == 1 ? total : pose.ticks;
        Frame frame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, ticks);
        frame.xScale = frame.yScale = 100.0f * pose.scale;
        frame.visible = pose.visible;
        ground.frames.push_back(frame);
    }
    spec.layers = {ground, body};
    return spec;
}

ActorSpec Actor(const std::string& path, const Sheet& sheet, const Shadows& shadows)
{
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {shadows.sheet, &sheet};
    actor.layers = {{"shadow", 0}, {"body", 1}};
    return actor;
}

// --- The door-framed boss -------------------------------------------------------------------

constexpr Rgba kWatcherSkin{176, 98, 96, 255};
constexpr Rgba kDoorFrame{92, 64, 52, 255};

// A doorway's frame with flesh bulging through it, facing down; what shows in the opening varies.
enum class Opening
{
    Shut,
    Eye,
    Arm,
    Belly,
    BellyWide,
};

Canvas Watcher(Opening opening)
{
    Canvas canvas(kCell, kCell);
    canvas.FillRect(6, 2, 52, 14, kDoorFrame);
    canvas.FillRect(6, 2, 8, 40, kDoorFrame);
    canvas.FillRect(50, 2, 8, 40, kDoorFrame);
    const float swell = opening == Opening::Belly ? 4.0f : opening == Opening::BellyWide ? 7.0f : 0.0f;
    canvas.FillShadedEllipse(kCentre, 26, 18 + swell, 16 + swell, kWatcherSkin);
    switch (opening)
    {
    case Opening::Shut:
        canvas.FillEllipse(kCentre, 26, 9, 2, Shade(kWatcherSkin, 0.55f));
        break;
    case Opening::Eye:
        canvas.FillEllipse(kCentre, 26, 11, 9, kBone);
        canvas.FillEllipse(kCentre, 28, 5, 5, {170, 40, 30, 255});
        canvas.FillEllipse(kCentre, 28, 2.5f, 2.5f, Palette::kInk);
        break;
    case Opening::Arm:
        canvas.FillRect(26, 26, 12, 30, Shade(kWatcherSkin, 0.9f));
        for (int finger = 0; finger < 4; ++finger)
            canvas.FillRect(24 + finger * 5, 54, 3, 8, Shade(kWatcherSkin, 0.8f));
        break;
    case Opening::Belly:
    case Opening::BellyWide:
        canvas.FillEllipse(kCentre, 30, 6 + swell, 4 + swell * 0.5f, Palette::kInk);
        canvas.FillEllipse(kCentre, 32, 4 + swell * 0.5f, 2, kBlood);
        break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The foot seen from above: a broad sole with five toes, toes toward the bottom.
Canvas Foot()
{
    Canvas canvas(kCell, kCell);
    const Rgba skin{206, 160, 140, 255};
    canvas.FillShadedEllipse(kCentre, 24, 22, 26, skin);
    const float toes[5][3] = {{13, 47, 5}, {21, 52, 5.5f}, {30, 54, 6}, {39, 53, 5.5f}, {48, 49, 5}};
    for (const auto& toe : toes)
    {
        canvas.FillShadedEllipse(toe[0], toe[1], toe[2], toe[2] + 1, skin);
        canvas.FillEllipse(toe[0], toe[1] + 2, toe[2] * 0.5f, toe[2] * 0.4f, {240, 220, 210, 255});
    }
    canvas.FillEllipse(kCentre, 6, 14, 6, Shade(skin, 0.7f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddDoorFramedBoss(ContentSet& content, const Shadows& shadows)
{
    Sheet& watcher = content.AddSheet("gfx/bosses/doorwatcher.png", kCell * 5, kCell);
    const Cell shut = watcher.Add(Watcher(Opening::Shut));
    const Cell eye = watcher.Add(Watcher(Opening::Eye));
    const Cell arm = watcher.Add(Watcher(Opening::Arm));
    const Cell belly = watcher.Add(Watcher(Opening::Belly));
    const Cell wide = watcher.Add(Watcher(Opening::BellyWide));
    const std::vector<ShadowPose> noShadow = {{1, 1.0f, false}};
    ActorSpec parts = Actor("gfx/bosses/doorwatcher.anm2", watcher, shadows);
    parts.defaultAnimation = "Idle";
    parts.animations = {
        Animate("Idle", true, {{shut, 16}}, noShadow, shadows.large),
        Animate("Appear", false, {{shut, 12, 0.0f, 0.6f}, {shut, 8}}, noShadow, shadows.large),
        Animate("Eye", false, {{shut, 3}, {eye, 34}, {shut, 3}}, noShadow, shadows.large),
        Animate("ArmOpen", false, {{shut, 2}, {arm, 3, 0.0f, 0.8f}, {arm, 20}, {shut, 5}}, noShadow, shadows.large),
        Animate("Fat01", false, {{belly, 5}, {wide, 6}, {belly, 13}}, noShadow, shadows.large),
        Animate("Fat02", false, {{wide, 5}, {belly, 4}, {wide, 6}, {shut, 9}}, noShadow, shadows.large),
    };
    parts.animations[0].layers[0].visible = false;
    content.AddActor(std::move(parts));

    Sheet& foot = content.AddSheet("gfx/bosses/stompingfoot.png", kCell, kCell);
    const Cell sole = foot.Add(Foot());
    ActorSpec stomper = Actor("gfx/bosses/stompingfoot.anm2", foot, shadows);
    stomper.defaultAnimation = "Idle";
    // The foot falls from far above over the first 27 frames, stands from 27 to 61 and lifts.
    std::vector<Pose> fall;
    std::vector<ShadowPose> shade;
    for (int tick = 0; tick < 27; tick += 3)
    {
        const float t = static_cast<float>(tick) / 27.0f;
        fall.push_back({sole, 3, -300.0f * (1.0f - t * t), 1.8f});
        shade.push_back({3, 0.8f + 1.2f * t});
    }
    fall.push_back({sole, 35, 0.0f, 1.8f});
    shade.push_back({35, 2.0f});
    for (int tick = 0; tick < 14; tick += 2)
    {
        fall.push_back({sole, 2, -24.0f * static_cast<float>(tick), 1.8f});
        shade.push_back({2, 2.0f - 0.1f * static_cast<float>(tick)});
    }
    stomper.animations = {
        // Between stomps the foot waits high above the room: only a faint shadow shows where it is.
        Animate("Idle", true, {{sole, 8, -300.0f, 1.8f, false}}, {{8, 0.3f}}, shadows.large),
        Animate("Appear", false, {{sole, 4, -300.0f, 1.8f, false}}, {{4, 0.3f}}, shadows.large),
        Animate("Stomp", false, fall, shade, shadows.large),
    };
    content.AddActor(std::move(stomper));

    Sheet& portrait = content.AddSheet("gfx/ui/boss/portrait_doorwatcher.png", kBossPortraitWidth, kBossPortraitHeight);
    portrait.Add(BossPortraitOf(Watcher(Opening::Eye)));
}

// --- The chained boss ------------------------------------------------------------------------

enum class Mouth
{
    Shut,
    Open,
    Sad,
    Full,
};

// The head seen from above, looking down: a round lump with a wide mouth.
Canvas GluttonHead(Rgba skin, Mouth mouth)
{
    Canvas canvas(kCell, kCell);
    const float cheeks = mouth == Mouth::Full ? 4.0f : 0.0f;
    canvas.FillShadedEllipse(kCentre, kCentre, 22 + cheeks, 20 + cheeks * 0.5f, skin);
    for (const float x : {kCentre - 9.0f, kCentre + 9.0f})
    {
        canvas.FillEllipse(x, kCentre - 8, 4, mouth == Mouth::Sad ? 2.5f : 4.0f, kBone);
        canvas.FillEllipse(x, kCentre - 7, 2, 2, Palette::kInk);
    }
    switch (mouth)
    {
    case Mouth::Shut:
        canvas.FillEllipse(kCentre, kCentre + 8, 12, 2.5f, Palette::kInk);
        break;
    case Mouth::Open:
        canvas.FillEllipse(kCentre, kCentre + 8, 15, 9, Palette::kInk);
        for (int tooth = 0; tooth < 5; ++tooth)
            canvas.FillRect(static_cast<int>(kCentre) - 12 + tooth * 5, static_cast<int>(kCentre) + 1, 3, 4, kBone);
        canvas.FillEllipse(kCentre, kCentre + 12, 8, 3, kBlood);
        break;
    case Mouth::Sad:
        canvas.FillEllipse(kCentre, kCentre + 11, 9, 3, Palette::kInk);
        canvas.FillEllipse(kCentre, kCentre + 9, 9, 2, skin);
        break;
    case Mouth::Full:
        canvas.FillEllipse(kCentre, kCentre + 9, 6, 4, Palette::kInk);
        break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A body segment: a ridged lump; the tail's end opens when it drops something.
Canvas GluttonSegment(Rgba skin, float radius, bool tail, bool open)
{
    Canvas canvas(kCell, kCell);
    canvas.FillShadedEllipse(kCentre, kCentre, radius, radius * 0.9f, skin);
    for (int ridge = -1; ridge <= 1; ++ridge)
        canvas.FillEllipse(kCentre + ridge * radius * 0.45f, kCentre, radius * 0.08f, radius * 0.6f, Shade(skin, 0.75f));
    if (tail)
        canvas.FillEllipse(kCentre, kCentre + radius * 0.6f, open ? 7.0f : 3.0f, open ? 5.0f : 2.0f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddGlutton(ContentSet& content, const Shadows& shadows, const std::string& name, Rgba skin)
{
    Sheet& sheet = content.AddSheet("gfx/bosses/" + name + ".png", kCell * 8, kCell);
    const Cell shut = sheet.Add(GluttonHead(skin, Mouth::Shut));
    const Cell open = sheet.Add(GluttonHead(skin, Mouth::Open));
    const Cell sad = sheet.Add(GluttonHead(skin, Mouth::Sad));
    const Cell full = sheet.Add(GluttonHead(skin, Mouth::Full));
    const Cell middle = sheet.Add(GluttonSegment(Shade(skin, 0.92f), 18, false, false));
    const Cell tail = sheet.Add(GluttonSegment(Shade(skin, 0.85f), 15, true, false));
    const Cell tailOpen = sheet.Add(GluttonSegment(Shade(skin, 0.85f), 15, true, true));
    auto loop = [&](const std::string& animation, const Cell& a, const Cell& b) {
        return Animate(animation, true, {{a, 8}, {b, 8, 0.0f, 0.96f}}, {{16, 1.0f}}, shadows.large);
    };
    ActorSpec actor = Actor("gfx/bosses/" + name + ".anm2", sheet, shadows);
    actor.events = {"Shoot"};
    actor.defaultAnimation = "WalkNormalDown";
    for (const char* walk : {"WalkNormalHori", "WalkNormalDown", "WalkNormalUp", "WalkType28Hori", "WalkType28Down"})
        actor.animations.push_back(loop(walk, shut, shut));
    for (const char* walk : {"WalkAttack01Hori", "WalkAttack01Down", "WalkAttackUp", "WalkAttack02Hori", "WalkAttack02Down"})
        actor.animations.push_back(loop(walk, open, open));
    for (const char* walk : {"WalkSadHori", "WalkSadDown"})
        actor.animations.push_back(loop(walk, sad, full));
    for (const char* spit : {"SpitHori", "SpitDown", "SpitUp"})
    {
        AnimationSpec animation = Animate(spit, false, {{full, 10}, {open, 14}}, {{24, 1.0f}}, shadows.large);
        animation.triggers = {{0, 11}};
        actor.animations.push_back(animation);
    }
    actor.animations.push_back(Animate("AppearHead", false, {{shut, 6, -20.0f, 0.7f}, {shut, 10}}, {{16, 1.0f}}, shadows.large));
    actor.animations.push_back(Animate("Appear", false, {{shut, 6, -20.0f, 0.7f}, {shut, 10}}, {{16, 1.0f}}, shadows.large));
    actor.animations.push_back(
        Animate("AppearBody01", false, {{middle, 6, -20.0f, 0.7f}, {middle, 10}}, {{16, 0.8f}}, shadows.large));
    actor.animations.push_back(
        Animate("AppearBody02", false, {{tail, 6, -20.0f, 0.7f}, {tail, 10}}, {{16, 0.7f}}, shadows.large));
    actor.animations.push_back(loop("WalkBody01", middle, middle));
    actor.animations.push_back(Animate("WalkBody02", true, {{tail, 8}, {tail, 8, 0.0f, 0.96f}}, {{16, 0.7f}}, shadows.large));
    for (const char* drop : {"PoopSide", "PoopUp", "PoopDown"})
        actor.animations.push_back(
            Animate(drop, false, {{tail, 3}, {tailOpen, 8, 0.0f, 1.1f}, {tail, 9}}, {{20, 0.7f}}, shadows.large));
    content.AddActor(std::move(actor));

    Sheet& portrait = content.AddSheet("gfx/ui/boss/portrait_" + name + ".png", kBossPortraitWidth, kBossPortraitHeight);
    portrait.Add(BossPortraitOf(GluttonHead(skin, Mouth::Open)));
}

} // namespace

void AddMultiPartBossSprites(ContentSet& content, const Shadows& shadows)
{
    AddDoorFramedBoss(content, shadows);
    AddGlutton(content, shadows, "chainedglutton", {178, 120, 150, 255});
    AddGlutton(content, shadows, "shrinkingglutton", {120, 130, 170, 255});
    AddGlutton(content, shadows, "tailboundglutton", {150, 150, 110, 255});
}
