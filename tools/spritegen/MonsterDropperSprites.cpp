#include "MonsterKit.h"

// The ceiling droppers: heavy blobs that come down out of the dark above the player, lie
// stunned and leap back up; the darting blobs are small and quick.
namespace {

std::vector<MonsterAnimation> DropperSet()
{
    MonsterAnimation down{"JumpDown", 12, 2, false};
    down.dropFrom = 320.0f;
    down.openFrom = 8;
    down.events = {{"Land", 22}};
    MonsterAnimation up{"JumpUp", 10, 2, false};
    up.dropFrom = -320.0f;
    up.events = {{"Jump", 4}};
    MonsterAnimation grab{"Grab", 10, 3, false};
    grab.openFrom = 2;
    return {down, MonsterAnimation{"Stunned", 4, 5}, up, grab};
}

} // namespace

void AddMonsterDropperSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               {"ceilingdropper", MonsterShape::Blob, {70, 60, 80, 255}, {230, 230, 120, 255}, 15, DropperSet()});
    AddMonster(content, shadows,
               {"bigceilingdropper", MonsterShape::Blob, {90, 40, 50, 255}, {255, 170, 80, 255}, 18, DropperSet()});
    const std::vector<MonsterAnimation> dart = {MonsterAnimation{"Idle", 4, 4}, MonsterAnimation{"Move", 4, 2}};
    AddMonster(content, shadows, {"dartingblob", MonsterShape::Blob, {110, 80, 60, 255}, {240, 220, 200, 255}, 8, dart});
    AddMonster(content, shadows, {"orangeblob", MonsterShape::Blob, {220, 140, 50, 255}, {255, 240, 200, 255}, 8, dart});
}
