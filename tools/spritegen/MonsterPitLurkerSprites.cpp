#include "MonsterKit.h"

// The pit lurker: a dark head that rises out of a pit (growing) and sinks back (shrinking), and
// the beads of its neck. "Shoot" marks the frame it breaks the surface either way.
void AddMonsterPitLurkerSprites(ContentSet& content, const Shadows& shadows)
{
    MonsterAnimation digOut{"DigOut", 6, 2, false};
    digOut.grows = true;
    digOut.events = {{"Shoot", 4}};
    MonsterAnimation digIn{"DigIn", 6, 2, false};
    digIn.shrinks = true;
    digIn.events = {{"Shoot", 8}};
    MonsterLook lurker{"pitlurker", MonsterShape::Blob, {70, 60, 80, 255}, {240, 230, 120, 255}, 14,
                       {MonsterAnimation{"Idle", 4, 3}, digOut, digIn}};
    lurker.muzzle = true;
    AddMonster(content, shadows, lurker);
    AddMonster(content, shadows,
               {"pitlurkersegment", MonsterShape::Bead, {85, 70, 95, 255}, {240, 230, 120, 255}, 6,
                {MonsterAnimation{"Idle", 2, 8}}});
}
