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

// The ground walkers' poses; the chain walker turns toward its way and bares its teeth at an
// enemy, and the shooting walkers add the shooters' poses to their walk.
std::vector<MonsterAnimation> WalkerAnimations(bool shoots)
{
    std::vector<MonsterAnimation> list{{"Idle", 4, 4}, {"WalkHori", 4, 2}, {"WalkVert", 4, 2}};
    if (shoots)
        for (const MonsterAnimation& pose : FamiliarAnimations(false))
            if (pose.name != "Idle")
                list.push_back(pose);
    return list;
}

std::vector<MonsterAnimation> ChainWalkerAnimations()
{
    std::vector<MonsterAnimation> list{{"Idle", 4, 4}};
    for (const char* name : {"Move Hori", "Move Down", "Move Up", "Attack Hori", "Attack Down", "Attack Up"})
        list.push_back({name, 4, 2});
    return list;
}

// The thrown familiars float and shoot like the others (every look comes with "Appear", which
// they show after a knock), and the collector spins while it flies.
std::vector<MonsterAnimation> ThrownAnimations()
{
    std::vector<MonsterAnimation> list = FamiliarAnimations(false);
    list.push_back({"Throw", 4, 1});
    return list;
}

// The blue spider hops ("Walk") between rests; the breeder walks and lays a spider at the
// "Spawn" event of its laying pose.
std::vector<MonsterAnimation> SpiderAnimations(bool breeds)
{
    std::vector<MonsterAnimation> list{{"Idle", 4, 4}};
    if (!breeds)
    {
        list.push_back({"Walk", 4, 1});
        return list;
    }
    list.push_back({"Walking", 4, 2});
    MonsterAnimation lay{"Spawn", 8, 2, false};
    lay.openFrom = 4;
    lay.events.push_back({"Spawn", 4});
    list.push_back(lay);
    return list;
}

// The collectors float like the others and show a payout coming ("PreSpawn") before they
// pay it ("Spawn").
std::vector<MonsterAnimation> CollectorAnimations()
{
    std::vector<MonsterAnimation> list = FamiliarAnimations(false);
    MonsterAnimation ready{"PreSpawn", 6, 2, false};
    ready.openFrom = 0;
    list.push_back(ready);
    return list;
}

MonsterLook PosedLook(const char* name, MonsterShape shape, Rgba body, Rgba accent, float radius,
                      std::vector<MonsterAnimation> poses)
{
    MonsterLook look{name, shape, body, accent, radius, std::move(poses)};
    look.folder = "gfx/familiars/";
    return look;
}

} // namespace

// The companions of the player: a small round follower that shoots and charges, the flies
// that circle the player, the walkers that path after it, the familiars it throws, the
// spiders, the collectors, the rager and the key bearer.
void AddFamiliarSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               FamiliarLook("tagalong", MonsterShape::Blob, {236, 196, 170, 255}, {60, 40, 40, 255}, 8, true));
    AddMonster(content, shadows,
               FamiliarLook("orbitfly", MonsterShape::Fly, {90, 130, 200, 255}, {250, 250, 250, 255}, 6, false));
    AddMonster(content, shadows,
               FamiliarLook("guardfly", MonsterShape::Fly, {70, 70, 80, 255}, {240, 200, 90, 255}, 7, false));
    AddMonster(content, shadows, PosedLook("walker", MonsterShape::Walker, {120, 170, 90, 255}, {40, 60, 30, 255}, 8,
                                           WalkerAnimations(false)));
    AddMonster(content, shadows, PosedLook("walkingshooter", MonsterShape::Walker, {200, 120, 90, 255},
                                           {70, 30, 20, 255}, 8, WalkerAnimations(true)));
    AddMonster(content, shadows, PosedLook("chainwalker", MonsterShape::Walker, {150, 150, 160, 255},
                                           {200, 40, 40, 255}, 7, ChainWalkerAnimations()));
    AddMonster(content, shadows, PosedLook("thrownblocker", MonsterShape::Blob, {230, 230, 240, 255},
                                           {60, 60, 90, 255}, 8, ThrownAnimations()));
    AddMonster(content, shadows, PosedLook("explodingthrower", MonsterShape::Blob, {90, 90, 90, 255},
                                           {240, 120, 40, 255}, 8, ThrownAnimations()));
    AddMonster(content, shadows, PosedLook("thrownflyer", MonsterShape::Fly, {200, 60, 160, 255},
                                           {250, 240, 250, 255}, 7, ThrownAnimations()));
    AddMonster(content, shadows, PosedLook("throwncollector", MonsterShape::Blob, {140, 200, 230, 255},
                                           {40, 70, 90, 255}, 8, ThrownAnimations()));
    AddMonster(content, shadows, PosedLook("bluespider", MonsterShape::Walker, {90, 140, 230, 255},
                                           {20, 30, 70, 255}, 5, SpiderAnimations(false)));
    AddMonster(content, shadows, PosedLook("spiderbreeder", MonsterShape::Walker, {60, 60, 70, 255},
                                           {200, 60, 60, 255}, 8, SpiderAnimations(true)));
    AddMonster(content, shadows, PosedLook("coincollector", MonsterShape::Blob, {230, 200, 80, 255},
                                           {110, 80, 20, 255}, 8, CollectorAnimations()));
    AddMonster(content, shadows, PosedLook("heartcollector", MonsterShape::Blob, {220, 90, 110, 255},
                                           {100, 20, 40, 255}, 8, CollectorAnimations()));
    AddMonster(content, shadows, PosedLook("keycollector", MonsterShape::Blob, {190, 190, 200, 255},
                                           {70, 70, 90, 255}, 8, CollectorAnimations()));
    AddMonster(content, shadows, PosedLook("allcollector", MonsterShape::Blob, {170, 130, 200, 255},
                                           {60, 30, 80, 255}, 9, CollectorAnimations()));
    AddFamiliarRagerSprite(content, shadows);
    AddMonster(content, shadows, PosedLook("keybearer", MonsterShape::Block, {230, 200, 90, 255}, {90, 70, 20, 255},
                                           7, FamiliarAnimations(false)));
    AddFamiliarSteeredSprites(content, shadows);
}
