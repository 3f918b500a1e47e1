#pragma once

#include <cstdint>

#include "core/ids/MonsterIds.h"

// The later bosses: the sliding summoner, the burrowing boss (and its ring-casting kin, type
// NpcClimbableBurrower), and the moody blob with the pulse mines it leaves.
enum eLaterBossType : int32_t
{
    NpcSlidingSummonerBoss = 261,
    NpcPulseMine = 295,
    NpcMoodyBlobBoss = 402,
};

// The sliding summoner's forms: the gassy variant, which the moody blob becomes; what it
// whistles up by subtype (blobs, grid poops, spiders).
enum eSlidingSummonerKind : int32_t
{
    SlidingSummonerGassy = 1,
    SlidingSummonerPoops = 1,
    SlidingSummonerSpiders = 2,
};

// The burrowing boss's subtypes: the special ring-casting kin and the burrowing boss's twin.
enum eBurrowingBossSubType : int32_t
{
    BurrowingBossSpecial = 1,
    BurrowingBossTwin = 2,
};

// The moody blob's dark subtype: smaller minions, and two sliding blobs when it dies.
enum eMoodyBlobSubType : int32_t
{
    MoodyBlobDark = 1,
};

// Sounds of the later bosses: sliding, whistling, burrowing and spinning.
enum eLaterBossSound : int32_t
{
    SoundBurrowUp = 64,
    SoundBurrowDown = 66,
    SoundSlideLunge = 301,
    SoundSlideSpit = 303,
    SoundSurfaceRumble = 313,
    SoundWhistle = 315,
    SoundGassyWhistle = 413,
    SoundRingCall = 419,
    SoundBlobSpin = 420,
};

// Ids of the later walking and wall bosses: their types, parts, flavours and sounds.

// The head thrower with the head it rolls at the player, the
// teleporting bomber's holes, the face on the top wall with its two hands.
enum eLaterWallBossType : int32_t
{
    NpcHeadThrower = 405,
    NpcSwallowingHole = 291,
    // Rises from a hole that turns into a sucking one.
    NpcHoleRiser = 297,
    NpcWallFace = 266,
    // Raises fallen bodies too; the heads it meets keep their hits.
    NpcOrbitBouncer = 409,
};

// The head thrower's parts and flavours: the head it throws; the one that throws from the start
// and never shoots; the one whose heads turn into spiders.
enum eHeadThrowerKind : int32_t
{
    HeadThrowerBody = 0,
    HeadThrowerHead = 1,
    HeadThrowerEager = 1,
    HeadThrowerSpiders = 2,
};

// The teleporting bomber's chaser, and its flavours: thrown burning bombs instead of chasers;
// no bombs on teleports and no holes.
enum eBombThrowerKind : int32_t
{
    BombThrowerChaser = 1,
    BombThrowerThrows = 1,
    BombThrowerNoBombs = 2,
};

// The swallowing holes: the plain one, the one that sucks players and shots in, the one that
// carries its player off, and the one a riser comes out of before it starts sucking.
enum eSwallowingHoleVariant : int32_t
{
    HolePlain = 0,
    HoleSucking = 1,
    HoleCarrying = 2,
    HoleRiser = 3,
};

// The face on the top wall and its two hands.
enum eWallFaceVariant : int32_t
{
    WallFaceFace = 0,
    WallFaceLeftHand = 1,
    WallFaceRightHand = 2,
};

// Sounds of the later walking and wall bosses.
enum eLaterWallBossSound : int32_t
{
    SoundHeadThrowCall = 394,
    SoundShortVolleyCall = 392,
    SoundMiddleVolleyCall = 395,
    SoundLongVolleyCall = 393,
    SoundWarpAway = 415,
    SoundWarpPop = 416,
    SoundDebrisRumble = 307,
};

// The orbit bouncer's orbiters and its revival pillars.
enum eOrbitBouncerVariant : int32_t
{
    OrbitBouncerBoss = 0,
    OrbitBouncerOrbiter = 1,
    OrbitBouncerPillar = 2,
};

// The orbit bouncer's flavour that drifts slower.
enum eOrbitBouncerSubType : int32_t
{
    OrbitBouncerSlow = 2,
};

// The fading summoner: calls up spitters, fades out and glides back to the middle, then fires
// four turning lasers. Its second form calls triple spitters and a pair of bouncing drifters.
enum eFadingSummonerType : int32_t
{
    NpcFadingSummoner = 403,
};

enum eFadingSummonerSubType : int32_t
{
    FadingSummonerSecondForm = 1,
};

// The fading summoner's call and the hum before its lasers.
enum eFadingSummonerSound : int32_t
{
    SoundFadingSummonerCall = 417,
    SoundFadingSummonerHum = 418,
};
