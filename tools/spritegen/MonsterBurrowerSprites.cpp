#include "MonsterKit.h"

// The burrowers: earth-brown bodies that sink into the ground (shrinking) and rise out of it
// (growing). A walker, a head that leaps and lobs, and a spitter in its hole.
void AddMonsterBurrowerSprites(ContentSet& content, const Shadows& shadows)
{
    MonsterAnimation digIn{"DigIn", 6, 2, false};
    digIn.shrinks = true;
    MonsterAnimation digOut{"DigOut", 4, 2, false};
    digOut.grows = true;
    AddMonster(content, shadows,
               {"burrowingwalker", MonsterShape::Blob, {140, 100, 70, 255}, {230, 200, 150, 255}, 13,
                {MonsterAnimation{"Idle", 2, 8}, MonsterAnimation{"Walk", 4, 3}, digIn, digOut}});

    MonsterAnimation rise{"Appear", 5, 2, false};
    rise.grows = true;
    MonsterAnimation digUp{"DigUp", 5, 2, false};
    digUp.grows = true;
    MonsterAnimation lob{"Attack", 6, 2, false};
    lob.openFrom = 3;
    MonsterLook head{"leapingburrower", MonsterShape::Blob, {120, 85, 60, 255}, {250, 120, 80, 255}, 14,
                     {rise, lob, digUp}};
    for (const char* way : {"JumpDownHead", "JumpUpHead"})
    {
        MonsterAnimation leap{way, 16, 2, false};
        leap.shrinks = true;
        head.animations.push_back(leap);
    }
    AddMonster(content, shadows, head);

    MonsterAnimation spit{"Spit", 6, 2, false};
    spit.openFrom = 2;
    MonsterAnimation hide{"Hide", 4, 2, false};
    hide.shrinks = true;
    MonsterAnimation appear{"Appear", 4, 2, false};
    appear.grows = true;
    AddMonster(content, shadows,
               {"spittingburrower", MonsterShape::Blob, {155, 110, 80, 255}, {240, 90, 70, 255}, 12,
                {MonsterAnimation{"Shake", 2, 4}, spit, hide, appear}});
}
