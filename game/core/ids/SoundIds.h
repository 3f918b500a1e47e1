#pragma once

#include <cstdint>

// Sound effects the code names.
enum eSound : int32_t
{
    SoundWormCharge = 224,
    SoundFastWormCharge = 221,
    SoundTrailWormCharge = 57,
    SoundWormShot = 319,
    // The wall crawlers' shot and the burner's flame catching.
    SoundWallCrawlerShot = 317,
    SoundFlameStart = 13,
    SoundInsectBuzz = 4,
    SoundSealedDoorUnlock = 14,
    SoundLargeDeath = 28,
    SoundGibs = 30,
    SoundSecretReveal = 33,
    SoundDoorClose = 35,
    SoundDoorShake = 52,
    SoundBloodSpurt = 72,
    // The teleporting chaser's hollow shot.
    SoundChaserShot = 44,
    // A monster's spat shot: a burrower's shot out of the ground, the weaver's spit.
    SoundSpitShot = 318,
    // The heavy burrower's shock as it surfaces.
    SoundGroundShock = 52,
    SoundRockBreakSoft = 77,
    SoundRockBreak = 137,
    SoundAltRockFirst = 138,
    SoundAltRockSecond = 139,
    SoundBossLargeDeath = 141,
    SoundUnlock = 156,
    SoundChampionShot = 178,
    SoundHeavyDeath = 207,
    SoundPoopBurst = 237,
    SoundFireOut = 261,
    SoundFireCrackle = 269,
    SoundRainbowPoop = 270,
    SoundHintCue = 460,

    // Grid entities.
    SoundBurn = 43,
    SoundTeleportUp = 215,
    SoundLockBreak = 229,
    SoundRewardAmbush = 267,
    SoundRewardItems = 268,
    SoundPlatePress = 469,

    // Weapons.
    SoundBombDrop = 40,
    SoundShotPop = 150,
    SoundShotSplat = 258,
};

// Sounds the rooms name.
enum eRoomSound : int32_t
{
    // Announces the reward a transition hands over.
    SoundRewardChime = 1,
    SoundRedirected = 22,
    SoundRoomClear = 36,
    SoundBossRoomEnter = 190,
    SoundTeleportDown = 214,
    // The HUD's fortune paper sliding in and out.
    SoundPaperSlide = 252,
};

// Sounds of the monsters' own routines.
enum eMonsterSound : int32_t
{
    SoundMonsterMoan = 3,
    SoundFlameRoar = 37,
    // A hopper coming down.
    SoundHopLand = 69,
    SoundSummonCall = 48,
    SoundAngryGrunt = 116,
    SoundScaredWhimper = 143,
    SoundSpit = 146,
    SoundHeadRelease = 158,
    SoundHeadReleaseLarge = 159,
    SoundWalkerGrowl = 165,
    SoundHiddenShot = 166,
    SoundWindUp = 167,
    SoundChip = 181,
    SoundThud = 205,
    SoundFlameBreath = 212,
    SoundHeavyShot = 213,
    SoundLunge = 226,
    SoundRingShot = 262,
    // A monster rising out of the spawner's spot.
    SoundSpawnerBringsOut = 28,
    // The mark teleporter sinking into a mark and rising out of one.
    SoundSinkIntoMark = 72,
    // A lobbed shot out of the mark teleporter's mouth.
    SoundMouthSpew = 185,
};

// Music tracks the code names.
enum eMusic : int32_t
{
    MusicBoss = 9,
    MusicBossAlternate = 26,
    MusicVersus = 81,
    MusicSecretJingle = 85,
    // The ninth floor's own track.
    MusicFloorNine = 18,
    // A cleared boss, miniboss or challenge room.
    MusicCleared = 37,
    // The first of the four jingles of a treasure room's first visit.
    MusicTreasureJingle = 87,
    MusicChallengeJingle = 91,
    // While this track plays, a new choice is only queued behind it.
    MusicQueueOnly = 95,
};

// Sounds of tears: the shot, the splashes and the knocks.
enum eTearSound : int32_t
{
    SoundTearFire = 153,
    SoundTearCrack = 138,
    SoundTearKnock = 458,
};

// Sounds the effects name.
enum eEffectSound : int32_t
{
    SoundEffectFart = 37,
    SoundEffectBlast = 182,
    SoundEffectDropletSplash = 397,
    SoundEffectWaterSplash = 398,
    // The book's rest that restores hearts.
    SoundEffectHeartsRestored = 128,
};

// Sounds the beams name.
enum eBeamSound : int32_t
{
    SoundBeamFire = 5,
    SoundBeamFireSoft = 7,
    SoundLightBeamFire = 133,
    SoundWideBeamFire = 239,
};

// Sounds of the first bosses.
enum eBossSound : int32_t
{
    SoundBossLeap = 14,
    // The sliding spitter's wet last breath.
    SoundSlidingSpitterDeath = 117,
    SoundBossBurst = 16,
    SoundBossVolley = 25,
    SoundBossLand = 48,
    SoundBossSpit = 104,
    SoundBossRoar = 106,
    SoundBossGurgle = 108,
    SoundBossFling = 112,
    SoundBossCry = 114,
    SoundCrawlerDash = 115,
    SoundBossDash = 119,
    SoundMonsterSummon = 265,
    // The drifter's last call in a cleared room and the axis hopper's spit.
    SoundDevilCollect = 316,
    SoundChaserSpit = 414,
};

// Sounds of the multi-part bosses.
enum eMultiPartBossSound : int32_t
{
    SoundBossDeathRoar = 82,
    SoundStompWarning = 93,
    SoundDoorBossPain = 97,
    SoundDoorBossGroan = 101,
    SoundChainedSwallow = 142,
};

// The fan splashes of sprays (a familiar's, the sprayers', the cross laser wanderer's), the
// rooted spawner's call and the scattered bombs.
enum eAnchoredBossSound : int32_t
{
    SoundSpawnerCall = 9,
    SoundFanSplashA = 11,
    SoundFanSplashB = 12,
    SoundBombScatter = 308,
};

// Sounds of the charging bosses.
enum eChargingBossSound : int32_t
{
    // The first of the four burrowing growls (this id and the three after it).
    SoundBurrowGrowlFirst = 115,
    SoundChargeBellow = 122,
    SoundLobShot = 213,
    SoundSkinPull = 314,
    SoundDarkRingShot = 115,
    SoundWingLift = 112,
    SoundScreechStart = 116,
    SoundBeamAttackCall = 118,
    // The phased beam boss's evolving.
    SoundEvolve = 266,
    // The music the last phased form hands over to.
    MusicDarkBoss = 27,
};

// Sounds of the burrowing worm, the heart and the body-and-head boss.
enum eWormHeartAndBodySound : int32_t
{
    SoundWormLeap = 64,
    SoundWormLand = 66,
    SoundWormRevive = 28,
    SoundWormSpit = 25,
    SoundWormBeamCharge = 424,
    SoundWormBeamFire = 117,
    SoundWormBurst = 13,
    SoundHeartDeath = 85,
    SoundHeartPain = 87,
    SoundHeartThump = 72,
    SoundHeartbeatSlow = 321,
    SoundHeartbeatMiddle = 322,
    SoundHeartbeatFast = 323,
    SoundHeartRetract = 212,
    SoundHeartComeDown = 213,
    SoundHeartRumble = 90,
    SoundHeartSummon = 265,
    SoundBodyRage = 122,
    SoundHeadSpit = 318,
    SoundHeadShot = 178,
    SoundHeadRage = 25,
};

// Sounds of the pinned, gorging and transforming bosses.
enum eGorgingBossSound : int32_t
{
    SoundGorgerLand = 48,
    SoundStomperStomp = 52,
    SoundSpitCall = 310,
    SoundSpitVolley = 114,
    SoundRingVolley = 304,
    SoundPinnedLaser = 305,
    SoundSummonTell = 312,
    SoundSummonCroak = 112,
    SoundGorgerFart = 302,
    SoundGorgerJump = 303,
    SoundGorgerPuke = 311,
    SoundSmallFormGiggle = 238,
    SoundSmallFormCall = 239,
    SoundSmallFormSummon = 265,
    SoundGiantBeamCharge = 240,
    SoundGiantDeathThud = 241,
    SoundGiantDeathCry = 242,
    SoundGiantChange = 243,
    SoundGiantLob = 245,
    SoundStomperRise = 246,
    // The music of the small form's summons (or its alternate in the rooms that ask for it), and of
    // the giant.
    MusicSmallFormSummons = 9,
    MusicSmallFormSummonsAlternate = 26,
    MusicTransformedBoss = 23,
};

// Sounds of the peeling, swarm-splitting and rolling bosses.
enum ePeelingBossSound : int32_t
{
    SoundPeelingRise = 300,
    SoundPeelingLaser = 305,
    SoundPeelingSpit = 306,
    SoundHeavyRoll = 303,
    SoundLobbedSpray = 311,
};
