#pragma once

#include <cstdint>

// Monster and boss NPC types that the rooms name: their looks by floor, what a cleared room
// still brings out, and what gives light.
enum eMonsterType : int32_t
{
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
    NpcTeleportingChaser = 38,
    // Fires lasers along the grid's axes, or throws itself out and back.
    NpcAxisLaserShooter = 39,
    // Rolls along the walls and obstacles.
    NpcWallRoller = 40,
    NpcShieldedCharger = 41,
    // An invulnerable head fixed to its cell that shoots volleys.
    NpcShootingHead = 42,
    NpcSlidingSpikeBlock = 44,
    NpcGlowingHopper = 54,
    NpcFastChargingWorm = 55,
    // Wanders and shoots, and splits in two when it dies.
    NpcSplittingWanderer = 57,
    NpcBurrowingWalker = 58,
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
};

// Variants of the walkers with heads (types 10, 208 and 226).
enum eHeadWalkerVariant : int32_t
{
    // Comes back as another monster when killed.
    HeadWalkerReviving = 1,
    // Burns, and leaves a fire when it dies.
    HeadWalkerFiery = 2,
};

// Variants of the axis laser shooter.
enum eAxisLaserShooterVariant : int32_t
{
    // Throws a copy of itself out and back instead of firing.
    AxisLaserShooterThrower = 2,
};

// Variants of the invulnerable walker.
enum eInvulnerableWalkerVariant : int32_t
{
    // Fires alternating rings.
    InvulnerableWalkerRings = 10,
};

// Variants of the horned boss: its two lesser forms die without counting as the boss.
enum eHornedBossVariant : int32_t
{
    HornedBossLesserA = 1,
    HornedBossLesserB = 2,
};

// Variants of the splitting swarm boss.
enum eSwarmBossVariant : int32_t
{
    // The body left behind when it splits.
    SwarmBossBody = 10,
};
