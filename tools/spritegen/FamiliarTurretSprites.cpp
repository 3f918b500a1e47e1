/*
 * Builds a look for each familiar from a shape, two colours, a radius and a list of animations,
 * and hands it to AddMonster together with the shared shadows. FamilyLook assembles the look, Once
 * makes the animations that open halfway, and one function per familiar supplies the list. The
 * locust keeper and the spewer are added under a plain name first and then five more times with
 * the same list, so a change to a list reaches the base sheet and its variants together.
 */
#include <string>

#include "MonsterKit.h"

// The familiars with routines of their own: the turret with its eight aims, the locust keeper
// and its five kinds, the seeded shooter's head poses, the hatching egg and the spewer with its
// five forms. The kinds and forms are sheets of the same layout, swapped on the sprite.
namespace {

const char* const kAimNames[] = {"Top", "Top Right", "Right", "Bottom Right", "Down", "Bottom Left", "Left", "Top Left"};

MonsterLook FamilyLook(const std::string& name, const char* folder, MonsterShape shape, Rgba body, Rgba accent,
                       float radius, std::vector<MonsterAnimation> animations)
{
    MonsterLook look{name, shape, body, accent, radius, std::move(animations)};
    // The folder is set after the braces, which fill only the leading fields. Base sheets go to
    // gfx/familiars/ and the swapped ones to gfx/familiar/, two different folders.
    look.folder = folder;
    return look;
}

MonsterAnimation Once(const char* name, int frames, int delay)
{
    MonsterAnimation animation{name, frames, delay, false};
    // Integer division: 10 frames open from 5, 4 from 2 and 3 from 1. Animations written with
    // plain braces keep the default.
    animation.openFrom = frames / 2;
    return animation;
}

std::vector<MonsterAnimation> TurretAnimations()
{
    std::vector<MonsterAnimation> list;
    // The kit gives every sprite its plain "Appear"; the item looks have their own.
    for (const char* prefix : {"", "Collectible55 ", "Collectible87 "})
    {
        // A non-empty prefix gives nine animations, its own Appear and then the eight aims. The
        // temporary string outlives the call to Once, so its c_str() stays valid there.
        if (*prefix != '\0')
            list.push_back(Once((std::string(prefix) + "Appear").c_str(), 8, 2));
        for (const char* aim : kAimNames)
            list.push_back(Once((std::string(prefix) + aim).c_str(), 4, 2));
    }
    return list;
}

std::vector<MonsterAnimation> LocustKeeperAnimations()
{
    return {{"FloatDown", 4, 3}, Once("PreSpawn", 8, 2)};
}

std::vector<MonsterAnimation> SeededShooterAnimations()
{
    std::vector<MonsterAnimation> list{{"FloatDown", 4, 3}};
    for (const char* head : {"Left", "Up", "Right", "Down"})
        list.push_back(Once(head, 3, 2));
    return list;
}

std::vector<MonsterAnimation> EggAnimations()
{
    MonsterAnimation crack = Once("Crack", 10, 2);
    // The event can only be added once Once has returned, hence the named copy.
    crack.events.push_back({"Spawn", 7});
    return {{"Idle", 4, 4}, crack};
}

std::vector<MonsterAnimation> SpewerAnimations()
{
    std::vector<MonsterAnimation> list;
    for (const char* side : {"Side", "Up", "Down"})
    {
        // The floating animation skips Once and so has no halfway opening, unlike the charge and
        // the shot of the same side.
        list.push_back({std::string("Float") + side, 4, 3});
        list.push_back(Once((std::string("Charge") + side).c_str(), 10, 3));
        list.push_back(Once((std::string("FloatShoot") + side).c_str(), 6, 2));
    }
    return list;
}

} // namespace

void AddFamiliarFamilySprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               FamilyLook("turret", "gfx/familiars/", MonsterShape::Block, {120, 120, 130, 255}, {230, 80, 60, 255}, 9,
                          TurretAnimations()));
    const Rgba locustColours[] = {
        {150, 110, 60, 255}, {110, 150, 60, 255}, {80, 80, 80, 255}, {170, 60, 60, 255}, {200, 190, 120, 255}};
    AddMonster(content, shadows,
               FamilyLook("locustkeeper", "gfx/familiars/", MonsterShape::Fly, locustColours[0], {40, 30, 20, 255}, 8,
                          LocustKeeperAnimations()));
    // The bound must match the length of locustColours. Kind 0 repeats the colour of the plain
    // locustkeeper.
    for (int kind = 0; kind < 5; ++kind)
        AddMonster(content, shadows,
                   FamilyLook("familiar_122_mini" + std::to_string(kind), "gfx/familiar/", MonsterShape::Fly,
                              locustColours[kind], {40, 30, 20, 255}, 8, LocustKeeperAnimations()));
    AddMonster(content, shadows,
               FamilyLook("seededshooter", "gfx/familiars/", MonsterShape::Blob, {230, 200, 180, 255},
                          {70, 50, 50, 255}, 8, SeededShooterAnimations()));
    AddMonster(content, shadows,
               FamilyLook("egg", "gfx/familiars/", MonsterShape::Blob, {240, 235, 220, 255}, {160, 140, 110, 255}, 8,
                          EggAnimations()));
    const char* const forms[] = {"", "_white", "_red", "_black", "_yellow"};
    const Rgba formColours[] = {
        {120, 170, 90, 255}, {235, 235, 235, 255}, {190, 50, 50, 255}, {50, 45, 50, 255}, {220, 200, 70, 255}};
    AddMonster(content, shadows,
               FamilyLook("spewer", "gfx/familiars/", MonsterShape::Blob, formColours[0], {60, 40, 40, 255}, 9,
                          SpewerAnimations()));
    // The index picks both the name suffix and the colour, so forms and formColours must keep the
    // same order and length.
    for (int form = 0; form < 5; ++form)
        AddMonster(content, shadows,
                   FamilyLook(std::string("familiar_125_spewer") + forms[form], "gfx/familiar/", MonsterShape::Blob,
                              formColours[form], {60, 40, 40, 255}, 9, SpewerAnimations()));
}
