#include "MonsterKit.h"

// The walkers that jump: small long-legged walkers. The jump leaves the ground on "Jump" and
// comes down on "Land"; a thrown walker shows "InAir" while it flies.
namespace {

std::vector<MonsterAnimation> JumperSet()
{
    MonsterAnimation jump{"Jump", 16, 2, false};
    jump.openFrom = 2;
    jump.events = {{"Jump", 4}, {"Land", 26}};
    return {MonsterAnimation{"Idle", 4, 5}, MonsterAnimation{"Walk", 4, 2}, jump, MonsterAnimation{"InAir", 2, 3}};
}

} // namespace

void AddMonsterJumperSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows, {"spider", MonsterShape::Walker, {60, 50, 55, 255}, {230, 60, 50, 255}, 9, JumperSet()});
    // The same walker, calm, for a player who keeps them as friends.
    AddMonster(content, shadows,
               {"spider_inert", MonsterShape::Walker, {120, 115, 125, 255}, {200, 200, 220, 255}, 9, JumperSet()});
    AddMonster(content, shadows,
               {"bigspider", MonsterShape::Walker, {70, 45, 50, 255}, {240, 80, 60, 255}, 13, JumperSet()});
    AddMonster(content, shadows,
               {"jumpingspider", MonsterShape::Walker, {90, 70, 40, 255}, {250, 220, 90, 255}, 10, JumperSet()});
    AddMonster(content, shadows,
               {"explodingjumper", MonsterShape::Walker, {150, 60, 40, 255}, {255, 200, 60, 255}, 11, JumperSet()});
}
