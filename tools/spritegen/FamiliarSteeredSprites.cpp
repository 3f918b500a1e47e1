/*
 * Adds five looks through AddMonster, each with a shape, two colours, a radius and its poses.
 * AddFamiliarSprites calls it last, after its own companions. The steered laser gets its pose list
 * from a helper, while the others write one or two poses in place.
 */
#include <utility>
#include <vector>

#include "MonsterKit.h"

// The looks of the familiars steered by the fire inputs, the shot splitters and the fleeing
// walker.
namespace {

MonsterAnimation Once(const char* name, int frames, int delay)
{
    // Unlike the Once in FamiliarSpecialSprites.cpp, this one takes no openFrom and sets it to 0,
    // so the pose is open from its first frame.
    MonsterAnimation animation{name, frames, delay, false};
    animation.openFrom = 0;
    return animation;
}

// The steered laser faces each of four ways and shows its left side on poses of its own.
std::vector<MonsterAnimation> SteeredLaserAnimations()
{
    std::vector<MonsterAnimation> list;
    for (const char* name : {"FloatDown", "FloatUp", "FloatSide", "FloatSide2"})
        list.push_back({name, 4, 3});
    // These names run parallel to the floating ones above; a new direction needs an entry in both
    // lists.
    for (const char* name : {"FloatShootDown", "FloatShootUp", "FloatShootSide", "FloatShootSide2"})
        list.push_back(Once(name, 4, 2));
    return list;
}

MonsterLook Look(const char* name, MonsterShape shape, Rgba body, Rgba accent, float radius,
                 std::vector<MonsterAnimation> animations)
{
    MonsterLook look{name, shape, body, accent, radius, std::move(animations)};
    look.folder = "gfx/familiars/";
    return look;
}

} // namespace

void AddFamiliarSteeredSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows, Look("steeredlaser", MonsterShape::Fly, {210, 60, 60, 255}, {250, 230, 120, 255}, 7,
                                      SteeredLaserAnimations()));
    AddMonster(content, shadows, Look("steeredpusher", MonsterShape::Block, {120, 110, 100, 255},
                                      {40, 35, 30, 255}, 9, {{"Idle", 4, 4}}));
    AddMonster(content, shadows, Look("decoy", MonsterShape::Walker, {230, 190, 160, 255}, {90, 50, 40, 255}, 8,
                                      {{"Idle", 4, 4}, {"Walk", 4, 2}}));
    // The body's alpha of 200, like the prism's 190 below, makes it translucent; the other bodies
    // here are opaque.
    AddMonster(content, shadows, Look("teardoubler", MonsterShape::Blob, {150, 120, 220, 200}, {40, 20, 80, 255}, 8,
                                      {{"Idle", 4, 3}}));
    AddMonster(content, shadows, Look("prism", MonsterShape::Block, {200, 240, 250, 190}, {90, 160, 200, 255}, 7,
                                      {{"Idle", 4, 3}}));
}
