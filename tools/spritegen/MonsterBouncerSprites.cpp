/*
 * Describes four monsters of the Fly shape and hands each to AddMonster. The three floaters share
 * one animation list and one muzzle setup: the first is filled in completely, and the other two
 * are copies of it with a new name and new colours.
 */
#include "MonsterKit.h"

// The bouncing floaters: a swollen shedder that pulses when hurt, and three floaters that
// shoot up or down on the "Shoot" cue.
void AddMonsterBouncerSprites(ContentSet& content, const Shadows& shadows)
{
    const MonsterAnimation idle{"Idle", 4, 2};
    MonsterAnimation attack{"Attack", 6, 2, false};
    attack.openFrom = 1;
    AddMonster(content, shadows,
               {"shrinkingbouncer", MonsterShape::Fly, {120, 160, 150, 255}, {240, 120, 120, 255}, 14, {idle, attack}});

    const MonsterAnimation floatUp{"FloatUp", 4, 3};
    const MonsterAnimation floatDown{"FloatDown", 4, 3};
    MonsterAnimation shootUp{"ShootUp", 6, 2, false};
    shootUp.openFrom = 2;
    shootUp.events = {{"Shoot", 3}};
    // Copied once openFrom and events are set, so the downward shot keeps the same mouth timing
    // and "Shoot" cue.
    MonsterAnimation shootDown = shootUp;
    shootDown.name = "ShootDown";
    const std::vector<MonsterAnimation> floater{floatDown, floatUp, shootUp, shootDown};
    MonsterLook volley{"volleyfloater", MonsterShape::Fly, {150, 110, 80, 255}, {250, 240, 200, 255}, 11, floater};
    volley.muzzle = true;
    volley.muzzleName = "ShootPos";
    AddMonster(content, shadows, volley);
    // Taken after the muzzle fields are set; anything changed on volley below this point would not
    // reach the copy.
    MonsterLook beam = volley;
    beam.name = "beamfloater";
    beam.body = {120, 40, 40, 255};
    beam.accent = {255, 250, 180, 255};
    AddMonster(content, shadows, beam);
    MonsterLook homing = volley;
    homing.name = "homingfloater";
    homing.body = {170, 170, 210, 200};
    homing.accent = {90, 60, 140, 255};
    AddMonster(content, shadows, homing);
}
