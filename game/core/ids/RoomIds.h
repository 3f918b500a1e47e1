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
    // Its room loses every door.
    BossDoorless = 6,
    // Its room draws from the devil room's pool.
    BossDevilPool = 23,
    // In its room the splitting chargers drain faster and die at once.
    BossSplittingChargers = 24,
    // Its room lights type 85.
    BossEmber = 51,
    // The boss of an open arena: its room's walls do not stop bullets, it loses its doors outside
    // the boss room start challenge, and it has no ambience nor a spot on the versus screen.
    BossWithoutWalls = 55,
    // In its room the tethered walkers' cords never snap from stretching.
    BossKeepsCords = 53,
    // Its room loses every door, and turns gold once cleared in the hard wave mode.
    BossGoldRoom = 62,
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
    StageTypeFirstLook = 0,
    // The other two looks of a floor; the third brings its own monster looks, hazards and darkness.
    StageTypeSecondLook = 1,
    StageTypeThirdLook = 2,
    StageTypeAlternative = 3,
};

// Backdrops, by their pictures.
enum eBackdrop : int32_t
{
    // Its boss rooms take the wall set after its variants.
    BackdropCellar = 1,
    BackdropFlooded = 3,
    BackdropCave = 4,
    BackdropDrowned = 6,
    BackdropRot = 9,
    BackdropBlood = 12,
    // Its floor is tiled in squares.
    BackdropGold = 15,
    // Its floor pieces lie where they always do.
    BackdropBricks = 16,
    // A boss room's animated backdrop that paints its first frames into the floor; a hallucination
    // never replaces it.
    BackdropMoss = 18,
    BackdropShop = 20,
    // Animated and tiled, drawn live.
    BackdropStatic = 26,
    BackdropFrost = 27,
    // Its floor is blended over the picture.
    BackdropTar = 28,
    BackdropBone = 5,
    BackdropClay = 7,
    BackdropFlesh = 8,
    BackdropSinew = 10,
    BackdropVeins = 11,
    BackdropMarble = 13,
    BackdropAsh = 14,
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

// Layout variants of the devil and angel rooms: the plain ones up to the last, and the special one.
enum eDealRoomLayout : int32_t
{
    DealRoomLayoutLastPlain = 99,
    DealRoomLayoutSpecial = 100,
};

// The super-secret layout subtype whose slot is always the fortune slot.
enum eSuperSecretLayoutSubType : int32_t
{
    SuperSecretLayoutFortune = 3,
};

// Layout variants of the miniboss rooms: the first of the two ranges the run alternates between,
// and the devil's miniboss.
enum eMinibossLayout : int32_t
{
    MinibossLayoutFirstRange = 2040,
    MinibossLayoutSecondRange = 2140,
    MinibossLayoutDevil = 2300,
};

// Treasure room layout subtypes that a richer layout, one subtype above, may replace.
enum eTreasureLayout : int32_t
{
    TreasureLayoutPlain = 0,
    TreasureLayoutAlternate = 2,
};

// Room types the effects ask about.
enum eEffectRoomType : int32_t
{
    RoomTypeBarren = 19,
};
