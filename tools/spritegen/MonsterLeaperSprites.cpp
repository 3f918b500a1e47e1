/*
 * Sets up five monsters from looping walks and one-shot actions, then passes each to AddMonster.
 * Vertical movement and shrinking are flags on the animation that Build turns into frame offsets
 * and scales, so no extra cells are drawn for them.
 */
#include "MonsterKit.h"

// The leapers and layers: a heavy walker that leaps and lands in a splash, a burrowed mound that
// pulses and rises out to spray, and two walkers that stop to lay eggs or lob shots.
namespace {

MonsterAnimation Once(const char* name, int frames, int delay, int openFrom, std::vector<MonsterEvent> events = {})
{
    MonsterAnimation animation{name, frames, delay, false};
    animation.openFrom = openFrom;
    animation.events = std::move(events);
    return animation;
}

std::vector<MonsterAnimation> LayerSet()
{
    // "Lay" at tick 12 falls at the start of drawing 4, since 4 * 3 = 12, which matches the
    // openFrom index.
    return {MonsterAnimation{"Walk", 4, 3}, Once("Lay Egg", 8, 3, 4, {{"Lay", 12}})};
}

} // namespace

void AddMonsterLeaperSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               {"egglayer", MonsterShape::Walker, {200, 190, 150, 255}, {120, 60, 40, 255}, 13, LayerSet()});
    AddMonster(content, shadows,
               {"anchorlayer", MonsterShape::Walker, {120, 110, 130, 255}, {230, 200, 90, 255}, 13, LayerSet()});
    AddMonster(content, shadows,
               {"arclobber", MonsterShape::Walker, {150, 90, 60, 255}, {255, 210, 120, 255}, 13,
                {MonsterAnimation{"Walk", 4, 3}, Once("Attack", 8, 3, 3, {{"Shoot", 12}})}});
    // The negative height climbs from the floor to 40 above it, and "Land" starts at 40 and comes
    // back down, so the two join without a jump if played in turn. Change both heights together.
    MonsterAnimation jump = Once("Jump", 10, 2, 0);
    jump.dropFrom = -40.0f;
    MonsterAnimation land = Once("Land", 10, 2, 2, {{"Splash", 4}, {"Hit", 8}});
    land.dropFrom = 40.0f;
    AddMonster(content, shadows,
               {"leapingwalker", MonsterShape::Walker, {90, 120, 150, 255}, {250, 240, 200, 255}, 14,
                {MonsterAnimation{"WalkHori", 4, 3}, MonsterAnimation{"WalkVert", 4, 3}, jump, land}});
    MonsterAnimation digOut = Once("DigOut", 8, 2, -1, {{"Dig", 2}});
    digOut.dropFrom = -8.0f;
    MonsterAnimation digIn = Once("DigIn", 8, 2, -1, {{"Dig", 2}});
    digIn.shrinks = true;
    // Four shrinking drawings go through about 100, 77, 53 and 30 percent, then the loop starts
    // again at full size. As the first entry of the list, this is the default animation.
    MonsterAnimation pulse{"Pulse", 4, 4};
    pulse.shrinks = true;
    AddMonster(content, shadows,
               {"buriedsprayer", MonsterShape::Blob, {130, 100, 70, 255}, {240, 120, 90, 255}, 14,
                {pulse, digOut, MonsterAnimation{"PulseOut", 4, 3}, digIn, Once("Attack", 8, 2, 3, {{"Shoot", 8}})}});
}
