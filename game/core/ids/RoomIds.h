#pragma once

#include <cstdint>

// Room types.
enum eRoomType : int32_t
{
    RoomTypeBoss = 5,
    // Keeps its offsets short and its pickups slow.
    RoomTypeCramped = 11,
    // Players are not clamped into its walkable area.
    RoomTypeWithoutClamp = 16,
};

// Off-grid room indices with rules of their own.
enum eRoomIndex : int32_t
{
    RoomIndexSealedVault = -7,
    RoomIndexHollow = -8,
    // The ninth floor's dark antechamber.
    RoomIndexDarkAntechamber = -9,

    // The boss challenge room behind its own door.
    RoomIndexBossChallenge = -5,
};

// Bosses of a room layout.
enum eBossId : int32_t
{
    // Its room lights type 85.
    BossEmber = 51,
    // Its room's walls do not stop bullets.
    BossWithoutWalls = 55,
};

// Stages (floors) with rules of their own.
enum eStage : int32_t
{
    // Its boss door is the sealed one, and its last boss darkens the room.
    StageNine = 9,
    StageTen = 10,
    StageEleven = 11,
    StageTwelve = 12,
};

// Stage types.
enum eStageType : int32_t
{
    // The other two looks of a floor; the third brings its own monster looks, hazards and darkness.
    StageTypeSecondLook = 1,
    StageTypeThirdLook = 2,
    StageTypeAlternative = 3,
};

// Backdrops.
enum eBackdrop : int32_t
{
    BackdropCave = 4,
    BackdropBone = 5,
    BackdropDrowned = 6,
    BackdropClay = 7,
    BackdropFlesh = 8,
    BackdropRot = 9,
    BackdropSinew = 10,
    BackdropVeins = 11,
    BackdropBlood = 12,
    BackdropMarble = 13,
    BackdropAsh = 14,
    // The backdrop a hallucination never replaces.
    BackdropKeptByHallucination = 18,
    BackdropHollow = 23,
    // Asks for a random backdrop.
    BackdropRandom = 30,
};

// Layout variants of the rooms with two bosses.
enum eDoubleBossLayout : int32_t
{
    DoubleBossLayoutFirst = 3700,
    DoubleBossLayoutLast = 3849,
};

// Treasure room layout subtypes that a richer layout, one subtype above, may replace.
enum eTreasureLayout : int32_t
{
    TreasureLayoutPlain = 0,
    TreasureLayoutAlternate = 2,
};
