/*
 * Builds the animation lists for a mixed group of monsters from three small helpers and passes
 * each look to AddMonster. Loop and Once make body animations, while Head makes overlay ones that
 * run beside them on their own length. Monsters that move alike share one list and differ in
 * colours and size, so a change to a shared list reaches every look that uses it.
 */
#include "MonsterKit.h"

namespace {

MonsterAnimation Loop(const char* name, int frames = 4, int delay = 3)
{
    return MonsterAnimation{name, frames, delay};
}

// openFrom is a drawing index but tick counts ticks. For 8 drawings of 2 ticks, an openFrom of 3
// opens the mouth at tick 6, and an event at tick 8 fires as drawing 4 begins. Without an event
// name, tick is ignored.
MonsterAnimation Once(const char* name, int frames, int delay, int openFrom, const char* event = nullptr, int tick = 0)
{
    MonsterAnimation animation{name, frames, delay, false};
    animation.openFrom = openFrom;
    if (event != nullptr)
        animation.events = {{event, tick}};
    return animation;
}

MonsterAnimation Head(const char* name, int frames, bool loop)
{
    MonsterAnimation animation{name, frames, 3, loop};
    animation.head = true;
    return animation;
}

} // namespace

// The last walkers, the swinging anchor, the hovering dashers, the fly swarms, the weaving
// shooter and the layered blob.
void AddMonsterLateFamilySprites(ContentSet& content, const Shadows& shadows)
{
    // Swings a claw to either side: the hit lands mid-swing.
    AddMonster(content, shadows,
               {"swinganchor", MonsterShape::Block, {110, 100, 90, 255}, {230, 60, 50, 255}, 14,
                {Loop("Idle", 4, 4), Once("SwingRight", 8, 2, 3, "Hit", 8), Once("SwingLeft", 8, 2, 3, "Hit", 8)}});
    // "Dash" has only two drawings, so the body does not pulse and just the wings beat, one
    // drawing up and one down.
    const std::vector<MonsterAnimation> hover = {Loop("Idle", 4, 2), Loop("Dash", 2, 2)};
    AddMonster(content, shadows, {"hoverdasher", MonsterShape::Fly, {120, 60, 90, 255}, {250, 230, 90, 255}, 10, hover});
    AddMonster(content, shadows,
               {"hoverdasherlarge", MonsterShape::Fly, {80, 40, 70, 255}, {250, 140, 60, 255}, 13, hover});

    // A walker's body cell has no face, so the eyes and mouth appear only while "Head" plays on
    // the overlay.
    const std::vector<MonsterAnimation> puffWalk = {Loop("WalkHori", 4, 4), Loop("WalkVert", 4, 4), Head("Head", 4, true)};
    AddMonster(content, shadows,
               {"puffwalker", MonsterShape::Walker, {160, 150, 110, 255}, {240, 240, 200, 255}, 12, puffWalk});
    AddMonster(content, shadows,
               {"woundedwalker", MonsterShape::Walker, {170, 90, 80, 255}, {120, 20, 20, 255}, 12, puffWalk});
    // The three attacks share one event name, which AddMonster lists once, so their triggers carry
    // the same index.
    const std::vector<MonsterAnimation> axisWalk = {
        Loop("WalkDown", 4, 4), Loop("WalkUp", 4, 4), Loop("WalkHori", 4, 4),
        Once("AttackHori", 8, 2, 3, "Shoot", 8), Once("AttackDown", 8, 2, 3, "Shoot", 8),
        Once("AttackUp", 8, 2, 3, "Shoot", 8)};
    AddMonster(content, shadows,
               {"axisspitter", MonsterShape::Blob, {140, 120, 70, 255}, {250, 250, 220, 255}, 12, axisWalk});
    AddMonster(content, shadows,
               {"axistriplespitter", MonsterShape::Blob, {80, 80, 80, 255}, {250, 120, 40, 255}, 13, axisWalk});

    // Radii of 6 and 7 keep all three on the small shadow.
    const std::vector<MonsterAnimation> fly = {Loop("Fly", 4, 2)};
    AddMonster(content, shadows, {"ringfly", MonsterShape::Fly, {60, 60, 70, 255}, {250, 60, 60, 255}, 6, fly});
    AddMonster(content, shadows, {"homingfly", MonsterShape::Fly, {40, 90, 60, 255}, {250, 250, 120, 255}, 7, fly});
    AddMonster(content, shadows, {"swarmfly", MonsterShape::Fly, {100, 70, 40, 255}, {250, 200, 150, 255}, 6, fly});

    AddMonster(content, shadows,
               {"weavingshooter", MonsterShape::Fly, {90, 120, 150, 255}, {250, 250, 250, 255}, 9,
                {Loop("Idle", 4, 2), Once("Attack", 8, 2, 2, "Shoot", 6)}});

    // "WalkHori" and "WalkVert" move the body layer, while "Walk" and "Transition" drive the head
    // layer above it.
    AddMonster(content, shadows,
               {"layeredblob", MonsterShape::Blob, {180, 70, 80, 255}, {250, 200, 200, 255}, 16,
                {Loop("WalkHori", 4, 4), Loop("WalkVert", 4, 4), Head("Walk", 4, true), Head("Transition", 6, false)}});
    std::vector<MonsterAnimation> idles;
    // The delay is worked out from the size before the push, giving 3, 4, 5, 3, 4, 5 and so
    // lengths of 12, 16 or 20 ticks.
    for (const char* name : {"Idle1", "Idle2", "Idle3", "Idle4", "Idle5", "Idle6"})
        idles.push_back(Loop(name, 4, 3 + static_cast<int>(idles.size() % 3)));
    AddMonster(content, shadows, {"smallblob", MonsterShape::Blob, {200, 90, 100, 255}, {250, 220, 220, 255}, 7, idles});
}
