#pragma once

#include <cstdint>

#include "core/ids/BossFormIds.h"
#include "core/ids/MonsterVariantIds.h"

// Monster and boss NPC types that the rooms name: their looks by floor, what a cleared room
// still brings out, and what gives light.
enum eMonsterType : int32_t
{
    // Wanders, bleeding or spitting as it goes.
    NpcBleedingWanderer = 11,
    // Stays put, shakes and spits.
    NpcShakingSpitter = 12,
    // The plain fly: drifts toward the player.
    NpcDriftFly = 13,
    // Hops without aim and lands with a thud.
    NpcSadHopper = 77,
    // A fat fly that lets two small ones out when it dies.
    NpcSplittingFly = 80,
    // A wandering shooter that trails an orbiter.
    NpcTailedWanderer = 90,
    // The small flies it sends out circle it.
    NpcFlyHost = 102,
    // A boss that keeps a swarm of flies about it, outside the flies' usual band.
    NpcSwarmKeeperBoss = 67,
    // Turns on the spot sweeping a laser round itself.
    NpcSweepingTurret = 201,
    // Runs from the player and lets spiders out of its head.
    NpcSpiderReleaser = 205,
    // Comes back once as a creeping wanderer.
    NpcRevivingSpitter = 210,
    NpcCreepWanderer = 211,
    // Flies that approach the player on a slant, one each way.
    NpcSlantFlyLeft = 214,
    NpcSlantFlyRight = 249,
    // Wanders, spitting green lobs; explosions of others leave it unhurt.
    NpcGreenWanderer = 238,
    NpcBrightSpitter = 248,
    // Roams in straight runs and bounces back from walls.
    NpcBouncingCharger = 254,
    // Stops now and then to breathe a line of fire.
    NpcFireBreather = 257,
    // Walks after the player and throws a spider for every few hits.
    NpcSpiderThrowingWalker = 278,
    // Walks after the player leaving a trail.
    NpcTrailWalker = 279,
    // Wanders and throws spiders while the room is quiet.
    NpcSpiderWanderer = 280,
    // Hops and calls up help.
    NpcCallingHopper = 282,
    // Charges along the grid and stops once past the player.
    NpcPassingCharger = 283,
    // A walker that attacks with its head and leaves puffs.
    NpcPuffingHeadWalker = 284,
    // Walks after the player with a head of its own; comes back as another monster.
    NpcHeadWalker = 10,
    NpcAttackingFly = 14,
    // Hops about and fires rings of shots.
    NpcRingHopper = 15,
    // Runs from the player and may burst.
    NpcFleeingBurster = 16,
    NpcHoppingBoss = 20,
    // The worms wander along the grid's axes; some charge or shoot.
    NpcWorm = 21,
    // Runs from the player and lets small monsters out of its head.
    NpcFleeingSpawner = 22,
    NpcChargingWorm = 23,
    // Gets up again after being knocked down.
    NpcRegrowingWalker = 24,
    // Bounces diagonally and bursts when it dies.
    NpcBouncingBurster = 25,
    NpcDriftingShooter = 26,
    NpcHopper = 29,
    // Pinned where it appeared; shrinks when hurt and grows back.
    NpcRegrowingAnchor = 30,
    NpcShootingWorm = 31,
    // Charges along a row or column once the player is in line.
    NpcLineCharger = 32,
    // A walking body whose head lunges at the player.
    NpcLungingHead = 35,
    // Drifts at the player, shoots, and vanishes to reappear on another free cell.
    NpcTeleportingChaser = 38,
    // Its kin that fires bursts and sidesteps the player's tears.
    NpcDodgingTeleporter = 259,
    // Fires lasers along the grid's axes, or throws itself out and back.
    NpcAxisLaserShooter = 39,
    // The fat axis laser shooter that also blasts a ring of shots at a player close by.
    NpcBellyLaserShooter = 49,
    // Rolls along the walls and obstacles.
    NpcWallRoller = 40,
    NpcShieldedCharger = 41,
    // An invulnerable head fixed to its cell that shoots volleys.
    NpcShootingHead = 42,
    NpcSlidingSpikeBlock = 44,
    // Stands mirrored from the player through the room's centre and shoots when they shoot.
    NpcMirrorWalker = 53,
    NpcGlowingHopper = 54,
    // Hops from cell to cell and now and then leaps onto the player.
    NpcLeapingHopper = 34,
    // A pale hopper that may fire a pair of shots; one kind lies down and waits to be raised.
    NpcShadeHopper = 246,
    NpcFastChargingWorm = 55,
    // Wanders and shoots, and splits in two when it dies.
    NpcSplittingWanderer = 57,
    // Walks after the player and now and then digs in to come up elsewhere.
    NpcBurrowingWalker = 58,
    // Sits in its burrow and spits; hides to pop up at another spot.
    NpcSpittingBurrower = 56,
    // A head in the ground that lobs, or leaps, burrows with a ring of shots and rises far away.
    NpcLeapingBurrower = 59,
    // Burrowers that travel unseen and surface away from the player to attack once: an aimed
    // shot, four shots along the axes, a heavy lob with a shock ring, or a fly called up.
    NpcBurrowingShooter = 244,
    NpcBurrowingCrossShooter = 255,
    NpcBurrowingLobber = 276,
    NpcBurrowingFlyCaller = 289,
    // A walker tied by a cord to a wall or a rock, chasing as far as the cord lets it until the
    // cord snaps; the faint kind fades once free. The routine of a boss sets one free at once.
    NpcTetheredWalker = 228,
    NpcFaintTetheredWalker = 251,
    // Lives in the room's pits: surfaces near the player, lunges out on a chain and moves on.
    NpcPitLurker = 311,
    // A spot on the floor that brings out up to five monsters of the floor, one at a time, and
    // keeps no more than three of them about.
    NpcMonsterSpawner = 306,
    // Rooted to its spot, it leaves black marks, sinks away to rise on a mark near the player,
    // fires grey volleys or opens a mouth of its own kind on a mark that spews lobbed shots.
    NpcMarkTeleporter = 307,
    // Sits still and grows a carpet of black creep outward from itself.
    NpcCreepSpreader = 309,
    // Fixed to its cell; turns toward the player and fires a laser.
    NpcTurningEye = 60,
    NpcSpittingFly = 61,
    NpcShootingHopper = 86,
    // Wanders and lobs shots in high arcs.
    NpcLobbingWanderer = 88,
    // An invulnerable block with eyes that shoots one way or in rings.
    NpcEyedBlock = 202,
    // An invulnerable head that fires a laser one way.
    NpcLaserHead = 203,
    // A walker with a head that stops to attack.
    NpcAttackingHeadWalker = 208,
    // Bounces diagonally about the room.
    NpcBouncingDrifter = 212,
    // Rolls along the walls until the pressure plates stop it.
    NpcSpikedRoller = 218,
    // A walker with a head that leaves puffs behind.
    NpcPuffWalker = 226,
    // Fixed where it appeared; swings at a player beside it.
    NpcSwingingAnchor = 231,
    // Invulnerable heads that pull players and shots in, always or in bursts.
    NpcSuctionHead = 235,
    NpcPulsingSuctionHead = 236,
    // Crawl along a wall and attack out of it: three shots, a laser, a fan of shots while patrolling.
    NpcWallCrawlerShots = 240,
    NpcWallCrawlerLaser = 241,
    NpcWallPatroller = 242,
    NpcExplodingJumper = 250,
    // A small walker that sometimes jumps to where it goes.
    NpcJumpingWalker = 215,
    // Chases the player lobbing heavy shots; may rise again as the green wanderer.
    NpcLobbingChaser = 87,
    // A boss pinned to its spot that fires lasers.
    NpcPinnedLaserBoss = 263,
    // A boss that splits into a swarm and a body left behind.
    NpcSplittingSwarmBoss = 273,
    // Fixed where it appeared; hides behind a guard between volleys.
    NpcGuardedShooter = 300,
    NpcDiagonalCharger = 301,
    NpcInvulnerableWalker = 302,
    // Hops along one axis and spits out a chaser.
    NpcAxisHopper = 303,
    // Crawls along a wall and burns a line out of it.
    NpcWallCrawlerFlame = 304,
    // Hops and fires a burst of five shots.
    NpcBurstHopper = 305,
    // A boss with two lesser forms; its variants 1 and 2 are its hands and holes, not bosses of
    // their own.
    NpcHornedBoss = 411,
    // Bounce diagonally about the room: one sheds gnats as it is hurt and leaves a burster
    // behind, the others float and shoot up or down (a volley, a short beam, a homing volley).
    NpcShrinkingBouncer = 91,
    NpcBouncingVolleyFloater = 229,
    NpcBouncingBeamFloater = 230,
    NpcBouncingHomingFloater = 253,
    // Idles, spits, lets a gnat out and slides at the player; one kind splits in two at once.
    NpcSlidingSpitter = 99,
    // The dark splitting wanderer: throws out helpers of type 217, bursts into two of type 220.
    NpcDarkSplittingWanderer = 223,
    // Hover round a point ahead of the player and dash at it on a slant.
    NpcHoveringDasher = 232,
    NpcHoveringDasherLarge = 234,
    // Walkers that wander the grid's axes and shoot once the player lines up; the second
    // shoots three times and explodes.
    NpcAxisSpitter = 227,
    NpcAxisTripleSpitter = 277,
    // Flies in a ring round a drifting centre, a lone homing fly, and a swarm of five.
    NpcRingFly = 222,
    NpcHomingFly = 256,
    NpcSwarmFly = 281,
    // A small flier that weaves at its target and spits.
    NpcWeavingShooter = 308,
    // A blob that sheds its layers as it is hurt, throwing off small blobs.
    NpcLayeredBlob = 310,
    // A boss that keeps weaving shooters as its child and orbiters.
    NpcWeaverBoss = 413,
};
