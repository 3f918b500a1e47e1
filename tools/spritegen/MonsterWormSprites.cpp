/*
 * Builds the animation lists of the worms and of two heavier chargers and hands them to AddMonster
 * together with each one's looks. Three small helpers do the assembling: one makes the crawling
 * cycles, one the poses with an opening mouth, and one joins the lists. A monster starts from its
 * walking cycles and appends what else it can do. The lists are separate copies, so a change to
 * one monster leaves the others alone. The animation names differ between monsters, so a name that
 * fits one may not exist in another.
 */
#include "MonsterKit.h"

// The worms: long pale bodies that crawl along the grid, rear up to charge or spit.
namespace {

// The frame count is shared by all the names given, and a frame lasts three ticks, so the default
// four frames make a cycle of 12 ticks and two frames one of 6.
std::vector<MonsterAnimation> Moves(const std::vector<std::string>& names, int frames = 4)
{
    std::vector<MonsterAnimation> list;
    for (const std::string& name : names)
        list.emplace_back(name, frames, 3);
    return list;
}

void AddAll(std::vector<MonsterAnimation>& list, const std::vector<MonsterAnimation>& more)
{
    list.insert(list.end(), more.begin(), more.end());
}

// A pose played once, its mouth open from the given frame.
std::vector<MonsterAnimation> Poses(const std::vector<std::string>& names, int frames, int openFrom)
{
    std::vector<MonsterAnimation> list;
    for (const std::string& name : names)
    {
        MonsterAnimation pose{name, frames, 3, false};
        pose.openFrom = openFrom;
        list.push_back(pose);
    }
    return list;
}

} // namespace

void AddMonsterWormSprites(ContentSet& content, const Shadows& shadows)
{
    const std::vector<std::string> moves = {"Move Hori", "Move Up", "Move Down"};
    const std::vector<std::string> attacks = {"Attack Hori", "Attack Up", "Attack Down"};
    AddMonster(content, shadows, {"worm", MonsterShape::Walker, {220, 170, 160, 255}, {120, 60, 60, 255}, 10, Moves(moves)});

    std::vector<MonsterAnimation> charging = Moves(moves);
    AddAll(charging, Moves(attacks, 2));
    AddAll(charging, Poses({"Alert Hori", "Alert Up", "Alert Down"}, 4, 1));
    AddAll(charging, Poses({"Recover Hori", "Recover Up", "Recover Down"}, 4, -1));
    AddMonster(content, shadows,
               {"chargingworm", MonsterShape::Walker, {200, 120, 110, 255}, {90, 30, 30, 255}, 10, charging});

    std::vector<MonsterAnimation> shooting = Moves(moves);
    // Eight frames of three ticks last 24 ticks, and the mouth opens at frame 3, which starts at
    // tick 9.
    AddAll(shooting, Poses(attacks, 8, 3));
    AddMonster(content, shadows,
               {"shootingworm", MonsterShape::Walker, {190, 190, 120, 255}, {80, 80, 30, 255}, 10, shooting});

    AddMonster(content, shadows,
               {"fastworm", MonsterShape::Walker, {230, 120, 70, 255}, {110, 40, 20, 255}, 10, Moves({"Hori", "Up", "Down"}, 2)});

    std::vector<MonsterAnimation> trail = Moves({"WalkVert", "WalkLeft", "WalkRight"});
    AddAll(trail, Moves({"ChargeUp", "ChargeDown", "ChargeLeft", "ChargeRight"}, 2));
    AddAll(trail, Poses({"Stop"}, 7, 3));
    AddMonster(content, shadows,
               {"trailworm", MonsterShape::Walker, {150, 110, 90, 255}, {60, 30, 20, 255}, 13, trail});

    std::vector<MonsterAnimation> twoWay = Moves({"Move Hori", "Move Vert"});
    AddAll(twoWay, Poses({"Attack Hori", "Attack Down"}, 8, 3));
    AddMonster(content, shadows,
               {"twowayworm", MonsterShape::Walker, {170, 200, 150, 255}, {60, 90, 40, 255}, 10, twoWay});

    // The horizontal chargers: heavy bodies that rear up and dash sideways.
    std::vector<MonsterAnimation> charger = Moves({"Walk"});
    AddAll(charger, Poses({"Charge"}, 8, 4));
    charger.emplace_back("Charge Shake", 2, 2);
    AddAll(charger, Poses({"Spawn"}, 10, 6));
    AddMonster(content, shadows,
               {"wrappingcharger", MonsterShape::Blob, {130, 70, 70, 255}, {240, 220, 200, 255}, 15, charger});
    std::vector<MonsterAnimation> returning = Moves({"Walk"});
    AddAll(returning, Poses({"Charge"}, 8, 4));
    returning.emplace_back("Charge Shake", 2, 2);
    MonsterAnimation summon{"Summon", 8, 3, false};
    summon.openFrom = 3;
    // The event is counted in ticks, not frames: tick 12 starts frame 4, one frame after the mouth
    // opened at tick 9, and lies well inside the 24 ticks of the pose.
    summon.events = {{"Summon", 12}};
    returning.push_back(summon);
    AddMonster(content, shadows,
               {"returningcharger", MonsterShape::Blob, {60, 40, 40, 255}, {230, 120, 60, 255}, 15, returning});
}
