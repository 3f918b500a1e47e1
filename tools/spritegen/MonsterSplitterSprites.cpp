/*
 * Sets up each group's animations as local values, then passes them by name to AddMonster; the two
 * splitting wanderers share one pair and differ in name, colours and the number after them.
 */
#include "MonsterKit.h"

// The slow shooters that leave offspring: a wiggling wanderer, a crawling head in four looks and
// a heavy spitter that slides.
void AddMonsterSplitterSprites(ContentSet& content, const Shadows& shadows)
{
    MonsterAnimation wiggle{"Wiggle", 4, 4};
    MonsterAnimation attack{"Attack", 10, 3, false};
    attack.openFrom = 6;
    AddMonster(content, shadows,
               {"splittingwanderer", MonsterShape::Blob, {150, 120, 90, 255}, {230, 80, 70, 255}, 13, {wiggle, attack}});
    AddMonster(content, shadows,
               {"darksplittingwanderer", MonsterShape::Blob, {70, 55, 50, 255}, {200, 150, 60, 255}, 14, {wiggle, attack}});

    std::vector<MonsterAnimation> heads;
    // Each look adds a looping-style head and its attack side by side, giving eight animations:
    // Head01, AttackHead01, Head02 and so on.
    for (const char* look : {"01", "02", "03", "04"})
    {
        heads.emplace_back(std::string("Head") + look, 4, 4);
        MonsterAnimation spit{std::string("AttackHead") + look, 6, 2, false};
        spit.openFrom = 2;
        heads.push_back(spit);
    }
    AddMonster(content, shadows,
               {"tailedwanderer", MonsterShape::Blob, {170, 100, 110, 255}, {250, 230, 220, 255}, 10, heads});

    MonsterAnimation idle{"Idle", 8, 3, false};
    // The two attacks open at different points: frame 5 of 9 here, frame 8 of 11 for the next.
    MonsterAnimation gnat{"Attack01", 9, 2, false};
    gnat.openFrom = 5;
    MonsterAnimation spit{"Attack02", 11, 2, false};
    spit.openFrom = 8;
    // The sliding attack is split into start, slide and end, so the middle part can be played
    // apart from the other two.
    MonsterAnimation start{"Attack03Start", 4, 2, false};
    MonsterAnimation slide{"Slide", 4, 2, false};
    MonsterAnimation end{"Attack03End", 4, 2, false};
    AddMonster(content, shadows,
               {"slidingspitter", MonsterShape::Blob, {110, 130, 90, 255}, {240, 210, 120, 255}, 17,
                {idle, gnat, spit, start, slide, end}});
}
