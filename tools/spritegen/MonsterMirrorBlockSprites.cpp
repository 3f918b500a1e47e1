#include "MonsterKit.h"

#include <string>

// The mirror walker, a pale walker whose head shows the way it shoots, and the grey spike block.
namespace {

MonsterAnimation Head(const char* name)
{
    // Frame 0 looks, frame 2 spits: the routine holds the frame it needs.
    MonsterAnimation head{name, 3, 1, false};
    head.head = true;
    head.openFrom = 2;
    return head;
}

MonsterLook Walker(const char* name, Rgba body, Rgba accent, std::vector<std::string> walks)
{
    std::vector<MonsterAnimation> list;
    for (const std::string& walk : walks)
        list.emplace_back(walk, 4, 4);
    for (const char* head : {"HeadDown", "HeadUp", "HeadHori"})
        list.push_back(Head(head));
    return {name, MonsterShape::Walker, body, accent, 11, list};
}

} // namespace

void AddMonsterMirrorBlockSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows, Walker("mirrorwalker", {215, 215, 225, 255}, {60, 60, 90, 255}, {"WalkHori", "WalkVert"}));
    AddMonster(content, shadows,
               Walker("mirrorwalkerfan", {200, 180, 220, 255}, {90, 40, 110, 255}, {"WalkHori", "WalkUp", "WalkDown"}));

    const std::vector<MonsterAnimation> block = {MonsterAnimation{"Spikes", 2, 8}, MonsterAnimation{"No-Spikes", 1, 8}};
    AddMonster(content, shadows, {"spikeblock", MonsterShape::Block, {125, 125, 130, 255}, {235, 235, 240, 255}, 16, block});
    AddMonster(content, shadows,
               {"spikeblockhoming", MonsterShape::Block, {110, 100, 95, 255}, {240, 200, 120, 255}, 16, block});
}
