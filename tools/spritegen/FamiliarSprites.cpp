#include "MonsterKit.h"

namespace {

// The poses every familiar shares: floating toward a side, shooting toward it, and charging
// toward it over as many frames as a charge shows.
std::vector<MonsterAnimation> FamiliarAnimations(bool charges)
{
    std::vector<MonsterAnimation> list{{"FloatDown", 4, 3}, {"FloatUp", 4, 3}, {"FloatSide", 4, 3},
                                       {"Float", 4, 3},     {"Idle", 4, 3}};
    for (const char* name : {"FloatShootDown", "FloatShootUp", "FloatShootSide"})
    {
        MonsterAnimation shoot{name, 4, 2, false};
        shoot.openFrom = 0;
        list.push_back(shoot);
    }
    if (charges)
    {
        for (const char* name : {"FloatChargeDown", "FloatChargeUp", "FloatChargeSide"})
        {
            MonsterAnimation charge{name, 10, 3, false};
            charge.openFrom = 7;
            list.push_back(charge);
        }
    }
    MonsterAnimation spawn{"Spawn", 6, 2, false};
    spawn.openFrom = 2;
    list.push_back(spawn);
    return list;
}

MonsterLook FamiliarLook(const char* name, MonsterShape shape, Rgba body, Rgba accent, float radius, bool charges)
{
    MonsterLook look{name, shape, body, accent, radius, FamiliarAnimations(charges)};
    look.folder = "gfx/familiars/";
    return look;
}

} // namespace

// The companions of the player: a small round follower that shoots and charges, and the flies
// that circle the player.
void AddFamiliarSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               FamiliarLook("tagalong", MonsterShape::Blob, {236, 196, 170, 255}, {60, 40, 40, 255}, 8, true));
    AddMonster(content, shadows,
               FamiliarLook("orbitfly", MonsterShape::Fly, {90, 130, 200, 255}, {250, 250, 250, 255}, 6, false));
    AddMonster(content, shadows,
               FamiliarLook("guardfly", MonsterShape::Fly, {70, 70, 80, 255}, {240, 200, 90, 255}, 7, false));
}
