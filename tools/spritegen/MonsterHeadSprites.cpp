/*
 * Describes the fixed heads and the eyes as animation lists and hands each one to AddMonster,
 * which draws the sheet and builds the actor. A look that needs a named point is built as a
 * variable first, because the MonsterLook constructor has no parameter for pointNull. The first
 * animation of each list becomes the actor's default, so the order of the entries matters.
 */
#include "MonsterKit.h"

#include <string>

namespace {

// openFrom counts drawings while eventAt counts ticks of the 8 * 2 = 16 tick length; an openFrom
// of 2 opens the mouth at tick 4.
MonsterAnimation Firing(const std::string& name, int openFrom, int eventAt)
{
    MonsterAnimation animation{name, 8, 2, false};
    animation.openFrom = openFrom;
    animation.events = {{"Shoot", eventAt}};
    return animation;
}

} // namespace

// The stone heads fixed to one cell (the spitting head, the laser head and the suction head) and
// the turning eyes.
void AddMonsterHeadSprites(ContentSet& content, const Shadows& shadows)
{
    MonsterAnimation spit{"Shoot", 8, 2, false};
    spit.openFrom = 2;
    AddMonster(content, shadows,
               {"shootinghead", MonsterShape::Block, {120, 100, 95, 255}, {240, 60, 50, 255}, 15,
                {MonsterAnimation{"Idle", 2, 8}, spit, MonsterAnimation{"CloseEyes", 4, 3, false}}});

    MonsterLook laser{"laserhead", MonsterShape::Block, {110, 90, 100, 255}, {255, 40, 40, 255}, 15, {}};
    laser.pointNull = "LaserPos";
    // "IdleLeft" is pushed before the rest and so becomes the default animation.
    for (const char* side : {"Left", "Up", "Right", "Down"})
    {
        laser.animations.push_back(MonsterAnimation{std::string("Idle") + side, 2, 8});
        laser.animations.push_back(Firing(std::string("Shoot") + side, 2, 3));
    }
    laser.animations.push_back(MonsterAnimation{"Shoot", 8, 2, false});
    laser.animations.push_back(MonsterAnimation{"Idle", 2, 8});
    laser.animations.push_back(MonsterAnimation{"CloseEyes", 4, 3, false});
    AddMonster(content, shadows, laser);

    MonsterAnimation sucking{"Sucking", 4, 2};
    // On the head layer it brings no body or shadow, so it can play over a body animation.
    sucking.head = true;
    sucking.openFrom = 0;
    MonsterAnimation turnOn{"TurnOn", 6, 2, false};
    turnOn.openFrom = 3;
    AddMonster(content, shadows,
               {"suctionhead", MonsterShape::Block, {90, 100, 120, 255}, {200, 230, 255, 255}, 15,
                {MonsterAnimation{"Effect", 4, 2}, turnOn, MonsterAnimation{"TurnOff", 6, 2, false}, sucking}});

    MonsterAnimation opened{"Eye Opened", 2, 8};
    opened.head = true;
    AddMonster(content, shadows,
               {"turningeye", MonsterShape::Blob, {230, 225, 215, 255}, {200, 40, 40, 255}, 13,
                {MonsterAnimation{"Eye Open", 6, 2, false}, opened}});

    MonsterLook ball{"turningeyeball", MonsterShape::Blob, {235, 230, 220, 255}, {180, 30, 30, 255}, 14, {}};
    ball.pointNull = "PupilPos";
    ball.animations.push_back(MonsterAnimation{"Rotate", 12, 1});
    AddMonster(content, shadows, ball);
}
