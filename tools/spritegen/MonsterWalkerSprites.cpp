/*
 * Describes each walker as a list of body walks plus, for many, head animations marked for the
 * overlay track. Walk and Overlay fix the shared timings, so changing either affects the monsters
 * built from it; animations with their own timing are written out.
 */
#include "MonsterKit.h"

namespace {

MonsterAnimation Walk(const char* name)
{
    return MonsterAnimation{name, 4, 4};
}

// Sets the head flag that sends an animation to the overlay. The default of -1 matches no frame,
// so a head without an openFrom stays as it is throughout.
MonsterAnimation Overlay(const char* name, int frames, bool loop, int openFrom = -1)
{
    MonsterAnimation animation{name, frames, 3, loop};
    animation.head = true;
    animation.openFrom = openFrom;
    return animation;
}

} // namespace

// The walkers: bodies on the ground, most with a head on the overlay track.
void AddMonsterWalkerSprites(ContentSet& content, const Shadows& shadows)
{
    MonsterAnimation headAttack = Overlay("Attack", 8, false, 3);
    // Event times count ticks, not frames: at 3 ticks a frame, 12 is the start of frame 4, one
    // after the opening at frame 3.
    headAttack.events = {{"Shoot", 12}};
    AddMonster(content, shadows,
               {"headwalker", MonsterShape::Walker, {150, 110, 90, 255}, {250, 240, 220, 255}, 12,
                {Walk("WalkVert"), Walk("WalkHori"), Overlay("Head", 6, false, 2), headAttack}});

    MonsterAnimation attackHori{"AttackHori", 16, 2, false};
    attackHori.openFrom = 4;
    // At 2 ticks a frame these fall on frames 2, 4 and 13 of 16, so the shot comes on the very
    // frame that opens.
    attackHori.events = {{"Target", 4}, {"Shoot", 8}, {"Stop", 26}};
    // Copied once the opening and events are set, so the vertical attack keeps the same timing and
    // only the name changes.
    MonsterAnimation attackVert = attackHori;
    attackVert.name = "AttackVert";
    AddMonster(content, shadows,
               {"attackwalker", MonsterShape::Blob, {120, 70, 60, 255}, {250, 200, 120, 255}, 14,
                {Walk("WalkVert"), Walk("WalkHori"), attackHori, attackVert}});

    MonsterAnimation ringsOne = Overlay("ShootAndRotate1", 10, false, 4);
    ringsOne.events = {{"Shoot", 15}};
    // The second form is likewise a copy, taken after the event is added; its shot at 15 falls on
    // frame 5.
    MonsterAnimation ringsTwo = ringsOne;
    ringsTwo.name = "ShootAndRotate2";
    AddMonster(content, shadows,
               {"pantingwalker", MonsterShape::Walker, {110, 110, 120, 255}, {250, 250, 250, 255}, 14,
                {Walk("WalkVert"), Walk("WalkHori"), MonsterAnimation{"Pant", 4, 6}, Overlay("HeadIdle", 4, true), ringsOne,
                 ringsTwo}});

    AddMonster(content, shadows,
               {"wanderer", MonsterShape::Walker, {160, 90, 90, 255}, {250, 250, 230, 255}, 12,
                {Walk("WalkVert"), Walk("WalkHori"), Overlay("Blood", 4, true, 2)}});
    // Walk and WalkOpenEye differ in one value: an openFrom of 0 opens the second from its first
    // frame.
    AddMonster(content, shadows,
               {"fleeingburster", MonsterShape::Walker, {180, 140, 110, 255}, {250, 250, 250, 255}, 12,
                {Walk("WalkVert"), Walk("WalkHori"), Overlay("Walk", 4, true), Overlay("WalkOpenEye", 4, true, 0),
                 Overlay("Explode", 12, false, 4)}});
    AddMonster(content, shadows,
               {"releaser", MonsterShape::Walker, {140, 120, 150, 255}, {250, 230, 230, 255}, 15,
                {Walk("WalkVert"), Walk("WalkHori"), Overlay("HeadWalk", 4, true), Overlay("HeadAttack", 8, false, 2)}});
    MonsterAnimation regen{"ReGen", 10, 3, false};
    regen.shrinks = true;
    AddMonster(content, shadows,
               {"regrower", MonsterShape::Blob, {170, 60, 60, 255}, {250, 240, 200, 255}, 12,
                {Walk("WalkVert"), Walk("WalkHori"), regen}});
    AddMonster(content, shadows,
               {"lungingbody", MonsterShape::Walker, {150, 100, 100, 255}, {250, 250, 250, 255}, 14,
                {Walk("MawBodyVert"), Walk("MawBodyHori")}});
    AddMonster(content, shadows,
               {"lunginghead", MonsterShape::Blob, {180, 120, 120, 255}, {250, 250, 250, 255}, 10,
                {MonsterAnimation{"Idle", 4, 3}}});
    // Body and accent are the same colour here, so the accent does not stand out.
    AddMonster(content, shadows,
               {"neckpiece", MonsterShape::Blob, {150, 100, 100, 255}, {150, 100, 100, 255}, 4,
                {MonsterAnimation{"Idle", 1, 4}}});
}
