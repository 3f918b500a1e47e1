/*
 * Builds six Blob monsters that differ in colours, size and extra moves. HopperSet puts together
 * each animation list, with Once making the hop and the extras, and the finished look goes to
 * AddMonster. Two looks are held in a variable first because their muzzle flag has to be set
 * before that call.
 */
#include "MonsterKit.h"

// The cell hoppers: squat round bodies that crouch, spring and land from cell to cell.
namespace {

// A caller that names no opening frame passes on -1: "BigJumpUp" gets -1, while "BigJumpDown" gets
// 4.
MonsterAnimation Once(const char* name, int frames, int delay, int openFrom = -1)
{
    MonsterAnimation animation{name, frames, delay, false};
    animation.openFrom = openFrom;
    return animation;
}

// Idle and hop under the names a kind uses, plus what it adds.
std::vector<MonsterAnimation> HopperSet(const char* idle, const char* hop, std::vector<MonsterAnimation> extra)
{
    std::vector<MonsterAnimation> set{MonsterAnimation{idle, 4, 4}, Once(hop, 9, 3)};
    // The list was taken by value, so its elements can be moved out without touching the caller's.
    // They land behind idle and hop in the order given.
    for (MonsterAnimation& animation : extra)
        set.push_back(std::move(animation));
    return set;
}

} // namespace

void AddMonsterCellHopperSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               {"cellhopper", MonsterShape::Blob, {150, 110, 90, 255}, {240, 220, 200, 255}, 11,
                HopperSet("Idle", "Hop", {})});
    AddMonster(content, shadows,
               {"glowinghopper", MonsterShape::Blob, {200, 190, 90, 255}, {255, 255, 210, 255}, 11,
                HopperSet("Idle", "Hop", {})});
    AddMonster(content, shadows,
               {"leapinghopper", MonsterShape::Blob, {120, 70, 70, 255}, {250, 210, 190, 255}, 14,
                HopperSet("Idle", "Hop", {Once("BigJumpUp", 6, 3), Once("BigJumpDown", 8, 3, 4)})});
    MonsterLook shooter{"shootinghopper", MonsterShape::Blob, {110, 60, 55, 255}, {250, 200, 190, 255}, 12,
                        HopperSet("Down", "JumpDown", {Once("ShootDown", 7, 3, 2)})};
    shooter.muzzle = true;
    AddMonster(content, shadows, shooter);
    AddMonster(content, shadows,
               {"shadehopper", MonsterShape::Blob, {150, 140, 170, 200}, {240, 230, 255, 255}, 12,
                HopperSet("Idle", "Hop", {Once("Appear", 6, 2, 2), Once("Regen", 8, 3), Once("Die", 6, 3)})});
    MonsterLook burst{"bursthopper", MonsterShape::Blob, {90, 100, 140, 255}, {220, 230, 255, 255}, 13,
                      HopperSet("Idle", "Hop", {Once("Attack", 8, 3, 3)})};
    burst.muzzle = true;
    AddMonster(content, shadows, burst);
}
