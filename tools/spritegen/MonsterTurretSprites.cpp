/*
 * Builds the looks for monsters that mostly hold their place and passes them to AddMonster one
 * after another. Short lists are written in place, while the eyed block's is filled by loops
 * first.
 */
#include "MonsterKit.h"

namespace {

// Shared base of the eyed block's shots. The event time counts ticks, at 2 a frame: 6 falls on
// frame 3 and 8 on frame 4, both after the opening at frame 2.
MonsterAnimation Shot(const char* name, int shootAt)
{
    MonsterAnimation animation{name, 8, 2, false};
    animation.openFrom = 2;
    animation.events = {{"Shoot", shootAt}};
    return animation;
}

} // namespace

// The monsters that keep to one spot: turrets, blocks, shooters, anchors and the rollers.
void AddMonsterTurretSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               {"sweepingturret", MonsterShape::Block, {90, 90, 100, 255}, {250, 90, 60, 255}, 15,
                {MonsterAnimation{"Rotate", 12, 2}}});

    // Starts with no animations; the loops below must fill the list before the look is handed
    // over.
    MonsterLook block{"eyedblock", MonsterShape::Block, {100, 95, 90, 255}, {250, 250, 250, 255}, 17, {}};
    block.muzzle = true;
    for (const char* side : {"Left", "Up", "Right", "Down"})
    {
        block.animations.push_back(MonsterAnimation{std::string("Idle") + side, 2, 6});
        // The joined name is a temporary that lives until the end of this statement, so the
        // pointer stays valid throughout the call to Shot.
        block.animations.push_back(Shot((std::string("Shoot") + side).c_str(), 6));
    }
    // Each form has its own idle, turning shot, closing and closed animations.
    for (const char* form : {"1", "2"})
    {
        block.animations.push_back(MonsterAnimation{std::string("Idle") + form, 2, 6});
        block.animations.push_back(Shot((std::string("ShootAndRotate") + form).c_str(), 8));
        block.animations.push_back(MonsterAnimation{std::string("CloseEyes") + form, 4, 3, false});
        block.animations.push_back(MonsterAnimation{std::string("ClosedEyes") + form, 1, 6});
    }
    // The plain names come on top of the numbered ones, which brings the list to 18: eight by
    // side, eight by form and these two.
    block.animations.push_back(MonsterAnimation{"CloseEyes", 4, 3, false});
    block.animations.push_back(MonsterAnimation{"ClosedEyes", 1, 6});
    AddMonster(content, shadows, block);

    MonsterAnimation spit{"Attack", 6, 2, false};
    spit.openFrom = 1;
    AddMonster(content, shadows,
               {"spitter", MonsterShape::Blob, {130, 110, 140, 255}, {250, 240, 250, 255}, 13,
                {MonsterAnimation{"Shake", 4, 2}, spit}});

    MonsterAnimation open{"Shoot", 16, 4, false};
    open.openFrom = 3;
    AddMonster(content, shadows,
               {"hidingshooter", MonsterShape::Block, {120, 115, 110, 255}, {250, 80, 60, 255}, 14,
                {MonsterAnimation{"Idle", 1, 6}, open, MonsterAnimation{"Bombed", 2, 4, false}}});

    MonsterAnimation shrink{"Shrink", 14, 1, false};
    // This one shrinks the body; Shake and Shoot, listed after it, leave its size alone.
    shrink.shrinks = true;
    MonsterAnimation lob{"Shoot", 8, 3, false};
    lob.openFrom = 3;
    AddMonster(content, shadows,
               {"regrowinganchor", MonsterShape::Blob, {140, 80, 100, 255}, {250, 250, 200, 255}, 13,
                {shrink, MonsterAnimation{"Shake", 6, 2, false}, lob}});

    AddMonster(content, shadows,
               {"wallroller", MonsterShape::Blob, {120, 100, 80, 255}, {250, 250, 250, 255}, 13,
                {MonsterAnimation{"Roll", 4, 2}}});
    AddMonster(content, shadows,
               {"spikedroller", MonsterShape::Block, {90, 90, 90, 255}, {230, 230, 240, 255}, 13,
                {MonsterAnimation{"No-Spikes", 1, 6}, MonsterAnimation{"Spikes", 2, 3}}});
}
