#pragma once

#include <cstdint>

// The stomps, critters, exits and item effects named by what each does.
enum eEffectStrikeVariant : int32_t
{
    EffectStomp = 28,
    EffectWallBlast = 36,
    EffectHook = 60,
    EffectWorm = 63,
    EffectCaptureBall = 81,
    EffectSwordSwing = 83,
    EffectDecoy = 84,
    EffectGrabStomp = 91,
    EffectVortex = 107,
    EffectLeash = 114,
};

// The items the floor buttons use and the item carrier holds up.
enum eEffectItemUse : int32_t
{
    ButtonItemRerollItems = 105,
    ButtonItemRerollPickups = 166,
    ButtonItemRerollRoom = 284,
    CarrierHeldItem = 527,
};

// The firework pieces by subtype.
enum FireworkPiece : int32_t
{
    FireworkLauncher = 0,
    FireworkRocket = 1,
    FireworkBurst = 2,
    FireworkSpark = 3,
    FireworkTrail = 4,
};

// Floor button subtypes.
enum eFloorButtonSubType : int32_t
{
    FloorButtonRoomReroll = 0,
    FloorButtonPickupReroll = 1,
    FloorButtonFloorPickupReroll = 2,
    FloorButtonItemReroll = 3,
    FloorButtonRestart = 4,
    FloorButtonAll = 5,
};


// The sounds of the stomps, exits and the item carrier.
enum eEffectFamilySound : int32_t
{
    SoundStompRise = 2,
    SoundStompLand = 48,
    SoundHandGrab = 52,
    SoundCarrierRefused = 187,
    SoundDigUp = 464,
};

// Where a target marker stands relative to its parent and the player.
enum eTargetMarkerSubType : int32_t
{
    MarkerMirrored = 1,
    MarkerTurnedLeft = 2,
    MarkerTurnedRight = 3,
    MarkerCircling = 4,
};

// The two ways of the fly that walks and flies.
enum eWalkingFlySubType : int32_t
{
    WalkingFlyOnFoot = 0,
    WalkingFlyInFlight = 1,
};

// The decoy and eye-shot subtype that shoots knives instead of tears.
enum eDecoySubType : int32_t
{
    DecoyShootsKnives = 10,
};
