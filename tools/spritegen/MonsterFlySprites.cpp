/*
 * Registers nine monsters of the Fly shape, which differ in colours, size and the animations they
 * carry. The four animations are set up once at the top and copied into each look that uses them,
 * so changing one there changes it for all of those monsters.
 */
#include "MonsterKit.h"

// The flies and the floating monsters: wings over a small round body.
void AddMonsterFlySprites(ContentSet& content, const Shadows& shadows)
{
    const MonsterAnimation fly{"Fly", 4, 2};
    const MonsterAnimation idle{"Idle", 4, 2};
    MonsterAnimation attack{"Attack", 6, 2, false};
    attack.openFrom = 2;
    // Same timing and opening frame as "Attack"; only the name differs, as it does between "Fly"
    // and "Idle", so a monster's list decides which names it answers to.
    MonsterAnimation shoot{"Shoot", 6, 2, false};
    shoot.openFrom = 2;

    AddMonster(content, shadows, {"driftfly", MonsterShape::Fly, {70, 60, 80, 255}, {230, 40, 50, 255}, 7, {fly}});
    AddMonster(content, shadows,
               {"spittinggnat", MonsterShape::Fly, {150, 60, 50, 255}, {250, 220, 90, 255}, 7, {fly, attack}});
    AddMonster(content, shadows, {"guardfly", MonsterShape::Fly, {50, 50, 60, 255}, {240, 240, 240, 255}, 6, {fly}});
    AddMonster(content, shadows, {"spittingfly", MonsterShape::Fly, {110, 140, 60, 255}, {250, 250, 200, 255}, 8, {fly}});
    AddMonster(content, shadows, {"fatfly", MonsterShape::Fly, {90, 70, 60, 255}, {240, 90, 60, 255}, 11, {fly}});
    AddMonster(content, shadows, {"slantfly", MonsterShape::Fly, {60, 90, 130, 255}, {250, 250, 250, 255}, 7, {idle}});
    AddMonster(content, shadows, {"orbitingfly", MonsterShape::Fly, {200, 180, 90, 255}, {60, 40, 30, 255}, 6, {fly}});
    AddMonster(content, shadows,
               {"driftingshooter", MonsterShape::Fly, {170, 120, 130, 255}, {250, 250, 250, 255}, 11, {idle, shoot}});
    AddMonster(content, shadows, {"bouncingburster", MonsterShape::Fly, {200, 90, 60, 255}, {255, 230, 120, 255}, 11, {fly}});
}
