#pragma once

#include <cstdint>

// The leapers and layers, the ceiling droppers and the pop-ups: their types, variants and sounds.
enum eDropperFamilyType : int32_t
{
    // A walker that leaps where the player is heading and lands in a splash ring.
    NpcLeapingWalker = 209,
    // Pinned in its burrow: pulses, surfaces when the player is away, sprays back when hit.
    NpcBuriedSprayer = 221,
    // Keeps away from the player and lays eggs; its kin walks at the player and lobs arcs.
    NpcEggLayer = 206,
    NpcArcLobber = 207,
    // Drop from above onto the player, lie stunned, leap up; they carry off a player they land on.
    NpcCeilingDropper = 213,
    // The big one also sends out shock waves and throws spiders when it dies.
    NpcBigCeilingDropper = 287,
    // A small blob that darts about leaving splats.
    NpcDartingBlob = 217,
    // A blob that lunges at the player and slides, and splits in two when it dies.
    NpcSlidingBlob = 220,
    // A walking body whose head circles it on a sagging cord.
    NpcCordedWalker = 216,
    // Hide and pop up beside the player to spray arcing shots or fire a laser.
    NpcPopUpSprayer = 219,
    NpcPopUpLaser = 285,
};

enum eEggLayerVariant : int32_t
{
    // Lays a throwing anchor in a puddle instead of spiders.
    EggLayerAnchor = 1,
};

enum eArcLobberVariant : int32_t
{
    // Eight arcs along the axes and diagonals; the others four along the diagonals.
    ArcLobberEight = 0,
};

enum eDartingBlobVariant : int32_t
{
    // Darts twice as fast.
    DartingBlobFast = 1,
    // Orange splats; darts twice as fast only while frightened.
    DartingBlobOrange = 2,
};

enum eSlidingBlobVariant : int32_t
{
    // Black splats and a creep trail; splits into ring hoppers.
    SlidingBlobDark = 1,
};

// The three parts of the corded walker.
enum eCordedWalkerVariant : int32_t
{
    CordedWalkerBody = 0,
    CordedWalkerHead = 1,
    CordedWalkerCord = 10,
};

// Sounds of the leapers, droppers and pop-ups.
enum eDropperSound : int32_t
{
    SoundGroundRumble = 2,
    SoundLeapOff = 38,
    SoundFallingWhistle = 84,
    SoundBlobSquish = 60,
    SoundPopUpSpray = 263,
};
