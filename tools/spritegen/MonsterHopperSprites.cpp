/*
 * Lists the animations of four ground monsters and passes each to AddMonster; the squash of the
 * bodies comes from the pulse that Build applies, not from separate drawings.
 */
#include "MonsterKit.h"

// The hoppers and the chargers: round bodies that squash as they hop or run.
void AddMonsterHopperSprites(ContentSet& content, const Shadows& shadows)
{
    MonsterAnimation attack{"Attack", 12, 4, false};
    attack.openFrom = 4;
    AddMonster(content, shadows,
               {"ringhopper", MonsterShape::Blob, {90, 130, 90, 255}, {250, 250, 200, 255}, 13,
                {MonsterAnimation{"Hop", 6, 3}, attack}});
    MonsterAnimation sad{"Walk Sad", 8, 3};
    // Event times are ticks, not drawings: 12 is halfway through the 8 * 3 = 24 ticks, where
    // drawing 4 begins, counting from 0.
    sad.events = {{"Landed", 12}};
    AddMonster(content, shadows, {"sadhopper", MonsterShape::Blob, {120, 120, 150, 255}, {200, 220, 250, 255}, 12, {sad}});
    AddMonster(content, shadows,
               {"linecharger", MonsterShape::Blob, {150, 130, 70, 255}, {250, 250, 250, 255}, 12,
                {MonsterAnimation{"Walk", 4, 3}}});
    AddMonster(content, shadows,
               {"shieldedcharger", MonsterShape::Walker, {110, 100, 90, 255}, {250, 250, 250, 255}, 13,
                {MonsterAnimation{"Down", 4, 3}, MonsterAnimation{"Hori", 4, 3}, MonsterAnimation{"Up", 4, 3}}});
}
