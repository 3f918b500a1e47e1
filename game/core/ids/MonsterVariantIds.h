#pragma once

#include <cstdint>

// Variants and subtypes of the monsters that their routines tell apart.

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
