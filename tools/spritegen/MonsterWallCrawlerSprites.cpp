#include "MonsterKit.h"

// The wall crawlers: flat many-legged bodies drawn facing out of the top wall (the routine turns
// them to the others), their mouths on the wall's open side.
namespace {

// The attack: the mouth opens from frame 4 of ten, two ticks each, so the shots of ticks 10, 13
// and 16 leave from an open mouth.
MonsterAnimation Attack()
{
    MonsterAnimation attack{"Attack", 10, 2, false};
    attack.openFrom = 4;
    return attack;
}

} // namespace

void AddMonsterWallCrawlerSprites(ContentSet& content, const Shadows& shadows)
{
    const std::vector<MonsterAnimation> crawler = {MonsterAnimation{"Walk", 4, 3}, Attack()};
    AddMonster(content, shadows, {"wallcrawler", MonsterShape::Walker, {120, 110, 80, 255}, {230, 60, 40, 255}, 13, crawler});
    AddMonster(content, shadows,
               {"wallcrawlerlaser", MonsterShape::Walker, {90, 90, 120, 255}, {255, 80, 80, 255}, 13, crawler});
    AddMonster(content, shadows,
               {"wallpatroller", MonsterShape::Walker, {110, 130, 90, 255}, {240, 220, 80, 255}, 13, crawler});

    MonsterAnimation start{"Attack", 6, 2, false};
    start.openFrom = 2;
    MonsterAnimation stop{"PutAway", 6, 2, false};
    MonsterAnimation burnWalk{"AttackLoopWalk", 4, 2};
    burnWalk.openFrom = 0;
    MonsterAnimation burnIdle{"AttackLoopIdle", 4, 2};
    burnIdle.openFrom = 0;
    AddMonster(content, shadows,
               {"wallburner", MonsterShape::Walker, {150, 80, 50, 255}, {255, 170, 40, 255}, 13,
                {MonsterAnimation{"Walk", 4, 3}, start, stop, burnWalk, burnIdle}});
}
