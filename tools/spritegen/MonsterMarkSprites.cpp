#include "MonsterKit.h"

// The monster spawner, the mark teleporter and the creep spreader: dark creatures of black creep.
// The spawner is a dark pool on the floor that monsters climb out of; the teleporter sinks into
// its marks (shrinking) and rises out of another (growing), and its mouth gapes on a mark; the
// spreader sits and spews creep.
void AddMonsterMarkSprites(ContentSet& content, const Shadows& shadows)
{
    AddMonster(content, shadows,
               {"monsterspawner", MonsterShape::Bead, {58, 38, 72, 255}, {156, 110, 187, 255}, 14,
                {MonsterAnimation{"Idle", 4, 4}}});

    MonsterAnimation attack{"Attack", 6, 2, false};
    attack.openFrom = 2;
    attack.events = {{"Shoot", 6}};
    // The mouth spews one shot a frame between "Shoot" and "ShootEnd".
    MonsterAnimation spew{"Attack2", 12, 3, false};
    spew.openFrom = 2;
    spew.events = {{"Shoot", 6}, {"ShootEnd", 27}};
    MonsterAnimation sink{"Teleport", 8, 2, false};
    sink.shrinks = true;
    sink.events = {{"Shoot", 8}};
    MonsterAnimation rise{"TeleportEnd", 6, 2, false};
    rise.grows = true;
    rise.events = {{"Shoot", 4}};
    // Outlasts the spew of "Attack2", so the mouth is there for every shot.
    MonsterAnimation mouth{"Mouth", 12, 3, false};
    mouth.openFrom = 0;
    mouth.grows = true;
    AddMonster(content, shadows,
               {"markteleporter", MonsterShape::Blob, {72, 70, 84, 255}, {215, 215, 225, 255}, 13,
                {MonsterAnimation{"Idle", 4, 3}, attack, spew, sink, rise, mouth}});

    MonsterAnimation spewCreep{"Spew", 6, 3};
    spewCreep.openFrom = 3;
    AddMonster(content, shadows,
               {"creepspreader", MonsterShape::Blob, {44, 40, 50, 255}, {235, 235, 240, 255}, 15, {spewCreep}});
}
