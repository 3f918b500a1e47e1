#include "MonsterKit.h"

#include <string>

// The shelled and fanning head shooters, the bouncing drifters, the diagonal dodger, the coughing
// bouncer, the guarded shooter, the bleeding sprayer, the axis hopper and its spat chaser, and the
// winged laser floaters with their dark sheets.
namespace {

MonsterAnimation Once(const std::string& name, int frames, int delay, int openFrom = -1)
{
    MonsterAnimation animation{name, frames, delay, false};
    animation.openFrom = openFrom;
    return animation;
}

MonsterAnimation WithEvents(MonsterAnimation animation, std::vector<MonsterEvent> events)
{
    animation.events = std::move(events);
    return animation;
}

MonsterAnimation OnHead(MonsterAnimation animation)
{
    animation.head = true;
    return animation;
}

// The body walks on the main track; the head idles, aims (open to hits between its two marks,
// puffing after the volley) and rattles on the overlay track.
MonsterLook HeadShooter(const std::string& name, Rgba body, Rgba accent)
{
    MonsterLook look{name, MonsterShape::Walker, body, accent, 13,
                     {MonsterAnimation{"WalkHori", 6, 2}, MonsterAnimation{"WalkVert", 6, 2},
                      OnHead(MonsterAnimation{"Idle", 2, 8}),
                      OnHead(WithEvents(Once("Shoot", 10, 3, 6), {{"Destructible", 6}, {"Invincible", 24}, {"Poof", 26}})),
                      OnHead(Once("Bombed", 6, 2))}};
    look.pointNull = "PoofPos";
    return look;
}

std::vector<MonsterAnimation> FloaterSet()
{
    return {MonsterAnimation{"Float", 4, 3},
            Once("Shield", 6, 2),
            WithEvents(Once("SpreadShot", 8, 3, 3), {{"Shoot", 9}}),
            MonsterAnimation{"Charging", 4, 2},
            MonsterAnimation{"Charging2", 4, 2},
            WithEvents(Once("LaserShot", 10, 3, 2), {{"Shoot", 6}}),
            Once("Pray", 12, 3)};
}

void AddFloater(ContentSet& content, const Shadows& shadows, const std::string& name, Rgba body, Rgba accent)
{
    MonsterLook look{name, MonsterShape::Fly, body, accent, 20, FloaterSet()};
    // The records name this folder "Angel", which the routine looks for in the sheets' paths to
    // darken them; on disk it is lower case, as every resource path is opened.
    look.folder = "gfx/bosses/angel/";
    AddMonster(content, shadows, look);
}

} // namespace

void AddMonsterLateShooterSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows, HeadShooter("shelledheadshooter", {120, 110, 90, 255}, {230, 200, 120, 255}));
    AddMonster(content, shadows, HeadShooter("fanheadshooter", {140, 90, 90, 255}, {250, 140, 110, 255}));

    AddMonster(content, shadows,
               {"bouncingdrifter", MonsterShape::Blob, {90, 30, 35, 255}, {240, 230, 220, 255}, 13,
                {MonsterAnimation{"Idle", 4, 3}}});
    AddMonster(content, shadows,
               {"burstingdrifter", MonsterShape::Blob, {170, 70, 40, 255}, {255, 220, 120, 255}, 13,
                {MonsterAnimation{"Idle", 4, 2}}});

    AddMonster(content, shadows,
               {"diagonaldodger", MonsterShape::Fly, {70, 80, 60, 255}, {220, 240, 140, 255}, 11,
                {MonsterAnimation{"Idle", 2, 3}, WithEvents(Once("Shooting", 6, 2, 3), {{"Shoot", 7}})}});
    AddMonster(content, shadows,
               {"coughingbouncer", MonsterShape::Blob, {110, 120, 70, 255}, {60, 40, 30, 255}, 14,
                {MonsterAnimation{"Idle", 4, 3}, WithEvents(Once("Cough", 8, 3, 3), {{"Shoot", 10}})}});
    AddMonster(content, shadows,
               {"guardedshooter", MonsterShape::Block, {100, 95, 110, 255}, {240, 80, 80, 255}, 14,
                {Once("Hide", 6, 2), MonsterAnimation{"Blocking", 2, 8},
                 WithEvents(Once("Reveal", 8, 2, 2), {{"Shoot", 6}}), MonsterAnimation{"Revealed", 2, 6, true}}});

    AddMonster(content, shadows,
               {"bleedingsprayer", MonsterShape::Walker, {150, 40, 40, 255}, {250, 210, 200, 255}, 13,
                {MonsterAnimation{"Idle", 4, 3}, Once("Charge", 8, 2),
                 WithEvents(Once("Shoot1", 10, 3, 1), {{"Shoot", 3}, {"Stop", 24}}),
                 WithEvents(Once("Shoot2", 10, 3, 1), {{"Shoot", 3}, {"Stop", 18}})}});
    AddMonster(content, shadows,
               {"axishopper", MonsterShape::Blob, {80, 110, 140, 255}, {220, 240, 255, 255}, 12,
                {MonsterAnimation{"Idle", 4, 4}, Once("Hop", 10, 2), WithEvents(Once("Attack", 8, 3, 3), {{"Shot", 12}})}});
    AddMonster(content, shadows,
               {"spatchaser", MonsterShape::Bead, {60, 50, 60, 255}, {200, 60, 60, 255}, 9, {MonsterAnimation{"Idle", 4, 2}}});

    AddFloater(content, shadows, "floater", {235, 230, 210, 255}, {250, 220, 120, 255});
    AddFloater(content, shadows, "floaterblack", {50, 45, 55, 255}, {200, 40, 40, 255});
    AddFloater(content, shadows, "warden", {220, 230, 240, 255}, {140, 200, 255, 255});
    AddFloater(content, shadows, "wardenblack", {45, 45, 60, 255}, {160, 60, 200, 255});
}
