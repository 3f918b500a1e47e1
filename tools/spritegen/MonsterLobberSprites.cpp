/*
 * Gives two walkers their walk loops and a one-shot throw, then passes them to AddMonster; neither
 * throw carries an event, so the animations fire no triggers.
 */
#include "MonsterKit.h"

// The lobbing walkers: heavy walkers that rear back and lob a shot over their heads.
namespace {

MonsterAnimation Once(const char* name, int frames, int delay, int openFrom)
{
    MonsterAnimation animation{name, frames, delay, false};
    animation.openFrom = openFrom;
    return animation;
}

} // namespace

void AddMonsterLobberSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               {"lobbingchaser", MonsterShape::Walker, {110, 130, 90, 255}, {200, 255, 150, 255}, 13,
                {MonsterAnimation{"WalkVert", 4, 4}, MonsterAnimation{"WalkHori", 4, 4}, MonsterAnimation{"Idle", 4, 5},
                 Once("Attack", 10, 2, 2)}});
    MonsterLook wanderer{"lobbingwanderer", MonsterShape::Walker, {150, 120, 100, 255}, {250, 230, 200, 255}, 13,
                         {MonsterAnimation{"WalkVert", 4, 4}, MonsterAnimation{"WalkHori", 4, 4}, Once("Shoot", 8, 3, 3)}};
    // Makes Build add the "Bullet" null, 13 * 0.5 = 6.5 below the origin, to each animation; it
    // must be set before AddMonster reads the look.
    wanderer.muzzle = true;
    AddMonster(content, shadows, wanderer);
}
