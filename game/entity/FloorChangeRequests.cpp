/*
 * Turns each call into a FloorChangeRequest and pushes it on the ring, from which Pop later takes
 * it. The floor itself is untouched when a call returns, so the caller can't read the change back
 * at once. Kinds without arguments go through PushKind; the others fill just the fields they need.
 */
#include "entity/FloorChangeRequests.h"

using Kind = FloorChangeRequest::Kind;

// Fields other than What keep their defaults, so this suits only kinds that carry no argument.
void FloorChangeRequests::PushKind(Kind kind)
{
    FloorChangeRequest request;
    request.What = kind;
    Push(request);
}

void FloorChangeRequests::ForgetStageSeed(int32_t stage)
{
    FloorChangeRequest request;
    request.What = Kind::ForgetStageSeed;
    request.First = stage;
    Push(request);
}

void FloorChangeRequests::ShowLevelMap()
{
    PushKind(Kind::ShowLevelMap);
}

void FloorChangeRequests::ApplyBlueMapEffect()
{
    PushKind(Kind::ApplyBlueMapEffect);
}

void FloorChangeRequests::ApplyMapEffect()
{
    PushKind(Kind::ApplyMapEffect);
}

void FloorChangeRequests::ApplyCompassEffect(bool permanent)
{
    FloorChangeRequest request;
    request.What = Kind::ApplyCompassEffect;
    // Flag means permanent here but forceAngel in InitializeDevilAngelRoom, so a reader must look
    // at What first.
    request.Flag = permanent;
    Push(request);
}

void FloorChangeRequests::RemoveCompassEffect()
{
    PushKind(Kind::RemoveCompassEffect);
}

void FloorChangeRequests::RevealFloor()
{
    PushKind(Kind::RevealFloor);
}

void FloorChangeRequests::PrepareDevilAngelRoom()
{
    PushKind(Kind::PrepareDevilAngelRoom);
}

void FloorChangeRequests::InitializeDevilAngelRoom(bool forceAngel, bool forceDevil)
{
    FloorChangeRequest request;
    request.What = Kind::InitializeDevilAngelRoom;
    // Both flags are stored as given; when both are set, nothing here chooses between them.
    request.Flag = forceAngel;
    request.OtherFlag = forceDevil;
    Push(request);
}

void FloorChangeRequests::ForceHorsemanBoss(uint32_t seed)
{
    FloorChangeRequest request;
    request.What = Kind::ForceHorsemanBoss;
    request.Bits = seed;
    Push(request);
}

void FloorChangeRequests::ResetWaveModeWave()
{
    PushKind(Kind::ResetWaveModeWave);
}

void FloorChangeRequests::RerollLevelPickups(uint32_t seed)
{
    FloorChangeRequest request;
    request.What = Kind::RerollLevelPickups;
    // Bits carries the seed because it is unsigned like the argument, while First is signed.
    request.Bits = seed;
    Push(request);
}

void FloorChangeRequests::RerollLevelCollectibles()
{
    PushKind(Kind::RerollLevelCollectibles);
}

void FloorChangeRequests::AddAngelRoomChance(float chance)
{
    FloorChangeRequest request;
    request.What = Kind::AddAngelRoomChance;
    request.Chance = chance;
    Push(request);
}

void FloorChangeRequests::TurnRoomGold()
{
    PushKind(Kind::TurnRoomGold);
}
