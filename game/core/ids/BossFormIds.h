#pragma once

#include <cstdint>

// The bosses' types, forms and parts, one family at a time.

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
