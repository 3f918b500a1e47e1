#pragma once

#include <cstdint>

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

// The axis mover a dying weaving shooter spits out.
enum eAxisMoverSpat : int32_t
{
    AxisMoverSpat = 22,
    AxisMoverSpatSubType = 1,
};

// Variants of the puffing head walker.
enum ePuffWalkerVariant : int32_t
{
    // Bleeds, darkens and hurts itself.
    PuffWalkerWounded = 2,
};

enum eLayeredBlobVariant : int32_t
{
    LayeredBlobSmall = 1,
};

// How many layers the layered blob has lost; at the last it chases without rest.
enum eLayeredBlobSubType : int32_t
{
    LayeredBlobBare = 3,
};

enum eSlidingSpitterSubType : int32_t
{
    SlidingSpitterSplits = 1,
    SlidingSpitterNoSpit = 2,
};

// Variants the monster routines tell apart, one family at a time.
enum eFlyVariant : int32_t
{
    // The shooting fly's two-shot fan, and the spitting fly's lob.
    FlyVariantSecond = 1,
    // The spitting fly that leaves a lasting burst.
    FlyVariantThird = 2,
};

// Subtypes of the flies a type-102 entity sends out: the near and the far circle.
enum eFlyCircleSubType : int32_t
{
    FlyCircleNear = 1,
    FlyCircleFar = 2,
};

// Subtypes of the eyed block that fires one way: the four directions, left first.
enum eEyedBlockSubType : int32_t
{
    EyedBlockFacingCount = 4,
};

enum eRollerVariant : int32_t
{
    // The quicker roller that leaves splashes instead of blood.
    RollerQuick = 1,
};

enum eRegrowingAnchorVariant : int32_t
{
    RegrowingAnchorLobber = 1,
    RegrowingAnchorThrower = 2,
};

enum eLungingHeadVariant : int32_t
{
    LungingBodyPale = 2,
    LungingHeadPlain = 1,
    LungingHeadPale = 3,
    LungingNeck = 10,
};

enum eEyedBlockVariant : int32_t
{
    // Fire alternating rings; the first also closes its eyes when the room is quiet.
    EyedBlockRingsQuiet = 10,
    EyedBlockRings = 11,
};

enum eShootingHeadVariant : int32_t
{
    // Lobs big green shots high over the rocks.
    ShootingHeadLobber = 1,
};

// Which way the laser head fires: left, up, right, down.
enum eLaserHeadSubType : int32_t
{
    LaserHeadUp = 1,
    LaserHeadFacingCount = 4,
};

enum eTurningEyeVariant : int32_t
{
    // Turns a whole eyeball drawn in frames and fires the heavy beam.
    TurningEyeBall = 1,
};

enum eWandererVariant : int32_t
{
    // The fleeing burster's bomb-dropping and chasing kinds.
    WandererSecond = 1,
    WandererThird = 2,
};

enum eHopperVariant : int32_t
{
    HopperSecond = 1,
    HopperThird = 2,
};

enum eFloaterVariant : int32_t
{
    FloaterSecond = 1,
    // The drifting shooter that brings an orbiter, and the burster that also shoots.
    FloaterThird = 2,
};

enum eHiddenShooterVariant : int32_t
{
    // Fires five-shot fans and is hurt while hidden.
    HiddenShooterFan = 1,
};

enum eChargerVariant : int32_t
{
    ChargerFast = 1,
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
    // Fires two opposite lasers; the fat kind also rains a burst on the player after its ring.
    AxisLaserShooterDouble = 1,
    // Throws a copy of itself out and back instead of firing.
    AxisLaserShooterThrower = 2,
    // Fires four lasers in a cross.
    AxisLaserShooterCross = 3,
    // The thrown copy.
    AxisLaserShooterThrown = 22,
};

// What the thrown copy does: come back to its thrower, or fly straight out of the room.
enum eAxisThrownSubType : int32_t
{
    AxisThrownBoomerang = 0,
    AxisThrownStraight = 1,
};

enum eMirrorWalkerVariant : int32_t
{
    // Lobs a fan, then waits before it shoots again.
    MirrorWalkerFan = 1,
};

enum eSpikeBlockVariant : int32_t
{
    // Keeps its spikes in a cleared room and slides back to its home cell.
    SpikeBlockHoming = 1,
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

// The first bosses: a floor's end, and the parts and sizes they come in.
enum eFirstBossType : int32_t
{
    // Crawls as a chain of segments along the trail of its head.
    NpcSegmentedCrawler = 19,
    // A hopping boss that fires a laser or lobs, and lets flies or hoppers out.
    NpcLaserHopperBoss = 43,
    // Wanders along the grid and attacks by variant.
    NpcWanderingAttackerBoss = 46,
    // Chases the player, leading its steps.
    NpcChaserBoss = 47,
    // Throws and lays bombs down the grid's lanes.
    NpcBomberBoss = 48,
    // Fans shots along an axis or summons a pair.
    NpcLaneShooterBoss = 50,
    // Bounces diagonally and splits for three generations.
    NpcSplittingBlobBoss = 51,
    // Floats, dashes across the room, goes on headless below a third of its health.
    NpcHeadlessFloaterBoss = 63,
    // Walks and summons; loses its head below half its health.
    NpcHeadShedderBoss = 64,
    // Wanders, teleports away from the players, comes as twins.
    NpcTeleportingTwinBoss = 69,
    // One bouncing boss in three sizes, each splitting into the next.
    NpcBouncingSplitterLarge = 71,
    NpcBouncingSplitterMedium = 72,
    NpcBouncingSplitterSmall = 73,
    // Segmented crawlers of other builds: one with its own walk, one with a shared health pool.
    NpcLooseCrawler = 89,
    NpcPooledCrawler = 239,
    // A worm that charges along the grid, leaving a trail, with an attack of its own after each
    // charge; one that shoots both ways along its axis.
    NpcTrailChargerWorm = 237,
    NpcTwoWayShootingWorm = 243,
    // A burrowing boss whose raised body the worms climb.
    NpcClimbableBurrower = 401,
    // Rear up once the player is level with them and dash out of the room sideways: one comes
    // back round from the other side, one runs back to where it started.
    NpcWrappingCharger = 224,
    NpcReturningCharger = 225,
};

// The forms of the first bosses: a second, third or fourth variant or subtype changes what they
// do (the other shots, monsters or moves their routines give them).
enum eFirstBossForm : int32_t
{
    BossFormSecond = 1,
    BossFormThird = 2,
    BossFormFourth = 3,
};

// Variants of the cell hoppers (types 29 and 246): the wider-ranging hopper and the one its
// parent raises again.
enum eCellHopperVariant : int32_t
{
    CellHopperRanging = 1,
    CellHopperRevivable = 1,
};

// The worms' variants: the charging worm's small one that spits when it dies and its long
// slider; the fast worm's bursting ones; the trail charger's bursting and calling kinds.
enum eWormVariant : int32_t
{
    WormVariantSecond = 1,
    WormVariantThird = 2,
};

// The trail charger as a boss: copies placed by the room multiply, and one kind lays bombs.
enum eWormBossSubType : int32_t
{
    WormBossCopies = 1,
    WormBossBomber = 2,
};

// The lobbing wanderer's kinds: the scattering one is 0, the heavy lobber, the walker thrower.
enum eLobbingWandererVariant : int32_t
{
    LobbingWandererHeavy = 1,
    LobbingWandererThrower = 2,
};

// The burrowing walker that shoots as it walks.
enum eBurrowerVariant : int32_t
{
    BurrowerShoots = 1,
};

// The teleporting chaser's kinds: one reappears close to the player; one shoots big shots.
enum eTeleportingChaserVariant : int32_t
{
    ChaserReappearsNear = 1,
    ChaserBigShots = 2,
};

// Any burrowing shooter of this variant rains a barrage of lobbed shots round the player.
enum eBurrowingShooterVariant : int32_t
{
    BurrowingShooterBarrage = 1,
};

// The tethered walker's body and the pieces of its cord.
enum eTetheredVariant : int32_t
{
    TetheredCordPiece = 10,
    // The variant of the freeing boss whose faint walkers start without a cord.
    TetherFreeingBossFrees = 1,
};

// The pit lurker's chain segments; variants up to the one before are the lurker itself.
enum ePitLurkerVariant : int32_t
{
    PitLurkerSegment = 10,
};

// The mouth the mark teleporter opens on a mark: its own type and variant with this subtype.
enum eMarkTeleporterSubType : int32_t
{
    MarkTeleporterMouth = 1,
};

// The bosses built from several linked NPCs of one type.
enum eMultiPartBossType : int32_t
{
    // Parts that look out of the room's four doors and the foot that stomps where the player stands.
    NpcDoorFramedBoss = 45,
    // A heart that wanders on its own, or drops from the tail of a chained boss.
    NpcRoamingHeart = 92,
};

// The door-framed boss: the part that stomps; the part kind that spawns other monsters; the one
// that stomps often, shoots from its eyes and spawns none.
enum eDoorFramedBossForm : int32_t
{
    DoorFramedFoot = 10,
    DoorFramedOtherSpawns = 1,
    DoorFramedStomper = 2,
};

// The chained boss's kinds: the one that shrinks and speeds up as it loses health, the one only
// its tail can hurt; and the first kind's subtypes that drop other monsters.
enum eChainedBossForm : int32_t
{
    ChainedBossShrinking = 1,
    ChainedBossTailHurts = 2,
    ChainedBossDropsAnchors = 1,
    ChainedBossDropsShooters = 2,
};

// The anchored, leaping and splitting bosses.
enum eAnchoredBossType : int32_t
{
    // Wanders, fires four diagonal lasers or scatters bombs.
    NpcCrossLaserBoss = 52,
    // Leaps at its target and breeds minions.
    NpcLeapingSpawnerBoss = 100,
    // Stomps on the player in series and raises stomping limbs; a limb is a copy of it.
    NpcStompingBoss = 101,
};

// The shelled head shooters, the bouncing drifters, the dodging diagonal shooter, the coughing
// bouncer and the bleeding sprayer (types 212, 300 and 303 are named above).
enum eLateShooterType : int32_t
{
    // A walker with a head that shoots: the first hides in a shell, the second fans five shots.
    NpcShelledHeadShooter = 204,
    NpcFanHeadShooter = 247,
    // The drifter that bursts into a ring of shots when it dies.
    NpcBurstingDrifter = 286,
    // Hovers on a diagonal through the player, sidesteps shots and fires along the diagonal.
    NpcDiagonalDodger = 258,
    // Bounces diagonally and coughs up homing flies.
    NpcCoughingBouncer = 288,
    // Wanders bleeding; sprays shots or lays a line of bursts.
    NpcBleedingSprayer = 290,
};

// The bouncing drifter's kinds: the plain one cannot be hurt and goes once the room is clear;
// this one can be hurt and stays.
enum eBouncingDrifterVariant : int32_t
{
    BouncingDrifterLasting = 1,
};

// The chaser the axis hopper spits out, a kind of the teleporting bomber's type.
enum eBombThrowerVariant : int32_t
{
    BombThrowerSpatChaser = 1,
};

// The lane-dashing bosses: the burrowing dasher, the slowing summoner, the leaping laser boss,
// the pair that fights together, the darkening charger and the screaming flyer.
enum eChargingBossType : int32_t
{
    NpcLaneDasherBoss = 65,
    NpcSlowingSummonerBoss = 66,
    NpcLeapingLaserBoss = 81,
    NpcLobbingPartnerBoss = 82,
    NpcChargingPartnerBoss = 83,
    NpcDarkeningChargerBoss = 267,
    NpcScreamingFlyerBoss = 268,
};

// The lane dasher's forms: the base, the one that shares its hurt and sends copies through the
// lanes, and the crying chaser the base becomes below half health.
enum eLaneDasherVariant : int32_t
{
    LaneDasherBase = 0,
    LaneDasherSharing = 1,
    LaneDasherCrying = 10,
};

// The leaping laser boss's forms: the one that charges and splits, and the one that casts more.
enum eLeapingLaserVariant : int32_t
{
    LeapingLaserBase = 0,
    LeapingLaserCaster = 1,
};

// The slowing summoner's parts: the minions it throws, the part that dashes for good after the
// split, and the body that stays.
enum eSlowingSummonerVariant : int32_t
{
    SlowingSummonerMinion = 10,
    SlowingSummonerDasher = 20,
    SlowingSummonerBody = 30,
};

// The phased beam boss's forms: the base that sweeps the room with beams, the second form that
// teleports next to its target, and the last form that hands the fight to the dark boss.
enum ePhasedBeamVariant : int32_t
{
    PhasedBeamBaseForm = 0,
    PhasedBeamSecondForm = 1,
    PhasedBeamLastForm = 2,
};

// The charging bosses' alternative subtype: the lane dasher's ring and bombs, the slowing
// summoner's other minions.
enum eChargingBossSubType : int32_t
{
    ChargingBossAlternate = 1,
};

// The burrowing worm, the heart and the body-and-head boss.
enum eWormHeartAndBodyBossType : int32_t
{
    NpcBurrowingWorm = 62,
    NpcBeatingHeart = 78,
    NpcBodyAndHeadBoss = 79,
    // The burrowing boss a heart may summon.
    NpcBurrowingBoss = 269,
};

// The burrowing worm's kinds: the long one that only its hindmost segment lets be hurt, and the
// one that comes back once with a second skin and stronger attacks.
enum eBurrowingWormVariant : int32_t
{
    BurrowingWormLong = 1,
    BurrowingWormReviving = 2,
    // A reviving worm of this subtype starts in its second life.
    BurrowingWormBornRevived = 1,
    // The short worm of this subtype spits a ring instead of one large shot.
    BurrowingWormSpitsRing = 1,
};

// The heart's second summon list and the picture that mirrors it.
enum eBeatingHeartVariant : int32_t
{
    BeatingHeartSecondList = 1,
    BeatingHeartCompanion = 10,
};

// The body-and-head boss: the body with a hanging neck, the one holding its head on a spring, the
// fast one with a laser head; their heads (body variant + 10) and the neck pieces. Subtype 1 keeps
// its head loose.
enum eBodyAndHeadVariant : int32_t
{
    BodyWithNeck = 0,
    BodyOnSpring = 1,
    BodyFast = 2,
    HeadOfNeckedBody = 10,
    HeadOnSpring = 11,
    HeadWithLaser = 12,
    NeckPiece = 20,
    BodyAndHeadLoose = 1,
};

// The hearts and what is bound to them: the plain body that follows a roaming heart, the masked
// dasher and the beating heart that keeps it invulnerable.
enum eBoundHeartType : int32_t
{
    NpcHeartBody = 93,
    NpcMaskedDasher = 97,
    NpcMaskHeart = 98,
};

// A beating heart of this subtype bursts in a slower homing cross of four shots instead of a star of
// eight.
enum eMaskHeartSubType : int32_t
{
    MaskHeartHomingCross = 1,
};

// The pinned bosses that ring, spit, lase and summon, the gorging boss that sucks, jumps and
// farts, and the boss that sits small, changes into a beam-casting giant and dies into two
// stompers.
enum eGorgingBossType : int32_t
{
    NpcPinnedSpitterBoss = 262,
    NpcGorgingBoss = 264,
    NpcTransformingBoss = 84,
};

// The forms the pinned and gorging bosses take by subtype: patterned rings (and, for the gorging
// boss, dropped heaps and no damage from creep), or spiders and wider summons.
enum eGorgingBossSubType : int32_t
{
    GorgingFormPatterned = 1,
    GorgingFormSpiders = 2,
};

// The transforming boss leaves two stompers of its variant plus this.
enum eTransformingBossVariant : int32_t
{
    TransformingStomperOffset = 10,
};

// The peeling, swarm-splitting and rolling bosses.
enum ePeelingBossType : int32_t
{
    // Guarded in its skin until its guards are gone, then slides along the top wall.
    NpcPeelingBoss = 260,
    // Leaps, rolls, sprays lobbed fans and spits out laser shooters, which wear its linked look.
    NpcRollingBoss = 265,
};

enum ePeelingBossVariant : int32_t
{
    PeelingBossGuard = 10,
};

// How many guards the peeling boss brings and how it attacks once skinless.
enum ePeelingBossSubType : int32_t
{
    PeelingBossSpread = 0,
    PeelingBossSpiders = 1,
    PeelingBossStream = 2,
};

// The rolling boss's kinds: the plain one, one that trails creep, and a pair that never leaps.
enum eRollingBossSubType : int32_t
{
    RollingBossCreep = 1,
    RollingBossPair = 2,
};

// The swarm-splitting boss's body, left behind when its head tears loose.
enum eSplittingSwarmVariant : int32_t
{
    SplittingSwarmBody = 10,
};

// The weaver boss: the subtype of the splitters it sheds and of the worm it turns into, and the
// boomerangs of its ring throw, which come back to it.
enum eWeaverBossSpawn : int32_t
{
    WeaverBossSpawnSubType = 1000,
    AxisThrownByWeaverBoss = 2,
};

// Twins that jump to opposite walls and fire lasers at each other.
enum eLaserTwins : int32_t
{
    NpcLaserTwin = 410,
};

// The charging worm a familiar lets loose.
enum eChargingWormSubType : int32_t
{
    ReleasedWormSubType = 1,
};

// The splitting blob's variant holds its generation in the tens; from this one on it splits no more.
enum eSplittingBlobVariant : int32_t
{
    SplittingBlobFinalGeneration = 30,
};
