#pragma once

#include <cstdint>

#include "core/ids/LaterBossIds.h"

// The floor face (type NpcDarkBoss) and the brood it spawns and reads back: the swarm flies it
// gives a formation, the walking heads it throws out of its mouth (NpcHoleRiser, which also rises
// from a hole), and the anchored blobs it leaves behind while it moves concave.
enum eFloorFaceType : int32_t
{
    NpcWeavingFly = 296,
    NpcAnchoredBlob = 298,
};

// The walking head's variant thrown from the face's open mouth; the anchored blob's variant that
// shoots only while few enemies are left.
enum eFloorFaceBroodKind : int32_t
{
    HoleRiserFromMouth = 3,
    AnchoredBlobShy = 2,
};

// Sounds of the floor face: its rise, its roar, its groan and its laser's charge.
enum eFloorFaceSound : int32_t
{
    SoundFaceRise = 423,
    SoundFaceRoar = 421,
    SoundFaceGroan = 422,
    SoundFaceLaserCharge = 425,
};
