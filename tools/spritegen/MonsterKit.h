#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Sprites.h"

// The monsters' common look: a shaded body seen from above with eyes, an optional head that
// rides on the overlay track, optional wings. Each animation pulses the body and opens the
// mouth on its attack frames; the events fire on the frames given.
struct MonsterEvent
{
    std::string name;
    int frame = 0;
};

struct MonsterAnimation
{
    MonsterAnimation(std::string animationName, int frameCount, int frameDelay, bool loops = true)
        : name(std::move(animationName)), frames(frameCount), delay(frameDelay), loop(loops)
    {
    }

    std::string name;
    int frames = 4;
    int delay = 3;
    bool loop = true;
    // Drawn on the head layer (an overlay animation) instead of the body layer.
    bool head = false;
    // The frames from which the mouth shows open; -1 never.
    int openFrom = -1;
    std::vector<MonsterEvent> events;
    // Shrinks the body frame by frame (a shrinking or regrowing pose).
    bool shrinks = false;
    // Grows frame by frame from small (rising out of the ground).
    bool grows = false;
    // Drawn this far above its spot at the first frame, coming down to it by the last (a drop
    // from the ceiling); a negative height rises from the spot to that height instead.
    float dropFrom = 0.0f;
};

enum class MonsterShape
{
    Blob,
    Walker,
    Fly,
    Block,
    // A plain shaded ball without a face (a piece of a cord or a chain).
    Bead,
};

struct MonsterLook
{
    MonsterLook(std::string fileName, MonsterShape kind, Rgba bodyColour, Rgba accentColour, float size,
                std::vector<MonsterAnimation> list)
        : name(std::move(fileName)), shape(kind), body(bodyColour), accent(accentColour), radius(size),
          animations(std::move(list))
    {
    }

    std::string name;
    MonsterShape shape = MonsterShape::Blob;
    Rgba body{120, 90, 80, 255};
    Rgba accent{220, 200, 180, 255};
    float radius = 10.0f;
    std::vector<MonsterAnimation> animations;
    // Nulls by id: 0 the status overlay point, 1 "Bullet" (the muzzle), 2 "Head".
    bool muzzle = false;
    // The name of null 1, where a family's routine reads its muzzle under another name.
    std::string muzzleName = "Bullet";
    // Null 3 at the muzzle point under this name (where a beam leaves); none when empty.
    std::string pointNull;
    // The folder of the sheet and the animation file; the familiars keep theirs apart.
    std::string folder = "gfx/monsters/";
};

void AddMonster(ContentSet& content, const Shadows& shadows, const MonsterLook& look);
// A sheet in the look's colours with the cells every monster's sheet has, to swap in for one.
void AddMonsterSheet(ContentSet& content, const std::string& path, const MonsterLook& look);

// The families.
void AddMonsterFlySprites(ContentSet& content, const Shadows& shadows);
void AddMonsterWalkerSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterHopperSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterTurretSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterCellHopperSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterJumperSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterLobberSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterBouncerSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterSplitterSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterWormSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterHeadSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterLateFamilySprites(ContentSet& content, const Shadows& shadows);
void AddMonsterAxisLaserSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterMirrorBlockSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterBurrowerSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterTeleporterSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterBurrowingShooterSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterWallCrawlerSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterLateShooterSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterTetheredSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterPitLurkerSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterLeaperSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterDropperSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterPopUpSprites(ContentSet& content, const Shadows& shadows);
void AddMonsterMarkSprites(ContentSet& content, const Shadows& shadows);
void AddSlotMachineSprites(ContentSet& content, const Shadows& shadows);
