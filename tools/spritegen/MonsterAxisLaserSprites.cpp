#include "MonsterKit.h"

#include <cstdio>
#include <string>

// The axis laser shooters: squat walkers with a bright eye that glares along the grid, the fat
// kind with a swollen belly, and the thrower's spinning copy.
namespace {

std::vector<MonsterAnimation> Walks()
{
    return {MonsterAnimation{"WalkHori", 4, 4}, MonsterAnimation{"WalkVert", 4, 4}};
}

// The three poses of one attack number: the mouth opens just before the beam leaves.
void AddAttackPoses(std::vector<MonsterAnimation>& list, int number)
{
    char name[32];
    for (const char* side : {"Up", "Down", "Horiz"})
    {
        std::snprintf(name, sizeof(name), "Attack%02d%s", number, side);
        MonsterAnimation pose{name, 12, 3, false};
        pose.openFrom = 8;
        list.push_back(pose);
    }
}

MonsterLook Shooter(const char* name, Rgba body, Rgba eye, float radius, std::initializer_list<int> attacks)
{
    std::vector<MonsterAnimation> list = Walks();
    for (int number : attacks)
        AddAttackPoses(list, number);
    return {name, MonsterShape::Walker, body, eye, radius, list};
}

} // namespace

void AddMonsterAxisLaserSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows, Shooter("axislaser", {150, 150, 165, 255}, {255, 60, 60, 255}, 12, {1}));
    AddMonster(content, shadows, Shooter("axislaserdouble", {120, 130, 160, 255}, {255, 120, 60, 255}, 12, {2}));
    AddMonster(content, shadows, Shooter("boomerangthrower", {170, 140, 110, 255}, {250, 230, 120, 255}, 12, {3}));
    AddMonster(content, shadows, Shooter("axislasercross", {140, 110, 160, 255}, {255, 60, 200, 255}, 12, {4}));

    MonsterLook belly = Shooter("bellylaser", {190, 150, 140, 255}, {255, 70, 70, 255}, 15, {1});
    MonsterAnimation blast{"FatAttack", 15, 3, false};
    blast.openFrom = 4;
    belly.animations.push_back(blast);
    AddMonster(content, shadows, belly);
    MonsterLook bellyDouble = Shooter("bellylaserdouble", {170, 130, 150, 255}, {255, 140, 60, 255}, 15, {2});
    bellyDouble.animations.push_back(blast);
    AddMonster(content, shadows, bellyDouble);

    // The linked boss's shooters wear its pale green look.
    AddMonsterSheet(content, "gfx/monsters/classic/monster_176_type265link.png",
                    Shooter("link", {150, 176, 150, 255}, {120, 255, 120, 255}, 12, {}));

    AddMonster(content, shadows,
               {"thrownboomerang", MonsterShape::Blob, {170, 140, 110, 255}, {250, 230, 120, 255}, 9,
                {MonsterAnimation{"Up", 4, 2}, MonsterAnimation{"Down", 4, 2}, MonsterAnimation{"Side", 4, 2}}});
}
