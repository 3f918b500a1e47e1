#pragma once

#include <cstdint>

// Familiar variants (entity type 3) steered by the fire inputs, the shot splitters and the
// stationary head.
enum eSteeredFamiliarKind : int32_t
{
    FamiliarSteeredLaser = 53,
    FamiliarSteeredPusher = 77,
    FamiliarStationaryHead = 78,
    FamiliarTearDoubler = 101,
    FamiliarPrism = 123,
};

// The player's shooting actions the steered familiars read one by one.
enum eSteeringAction : int32_t
{
    SteerActionLeft = 4,
    SteerActionRight = 5,
    SteerActionUp = 6,
    SteerActionDown = 7,
};

// Tear variants the tear doubler leaves as they are, and the one it makes of the others.
enum eDoublerTearVariant : int32_t
{
    DoublerSkippedTear = 9,
    DoublerKeptTearA = 35,
    DoublerKeptTearB = 37,
    DoublerKeptTearC = 38,
    DoublerTearResult = 21,
};


// The phases of the familiars that rest and walk about the room (their SubType).
enum eRoomWalkPhase : int32_t
{
    RoomWalkResting = 0,
    RoomWalkWalking = 1,
};
