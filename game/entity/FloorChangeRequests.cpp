#include "entity/FloorChangeRequests.h"

#include <cstddef>

#include "System/Log.h"

using Kind = FloorChangeRequest::Kind;

void FloorChangeRequests::Push(const FloorChangeRequest& request)
{
    if (m_count == kCapacity)
    {
        if (!m_dropLogged)
            Log(LOG_ASSERT, "Floor changes: the ring of %d is full, request %d dropped\n", kCapacity,
                static_cast<int>(request.What));
        m_dropLogged = true;
        return;
    }
    m_ring[static_cast<std::size_t>((m_first + m_count) % kCapacity)] = request;
    ++m_count;
}

void FloorChangeRequests::PushKind(Kind kind)
{
    FloorChangeRequest request;
    request.What = kind;
    Push(request);
}

bool FloorChangeRequests::Pop(FloorChangeRequest& request)
{
    if (m_count == 0)
    {
        m_dropLogged = false;
        return false;
    }
    request = m_ring[static_cast<std::size_t>(m_first)];
    m_first = (m_first + 1) % kCapacity;
    --m_count;
    return true;
}

const FloorChangeRequest& FloorChangeRequests::At(int32_t index) const
{
    return m_ring[static_cast<std::size_t>((m_first + index) % kCapacity)];
}

void FloorChangeRequests::Clear()
{
    m_first = 0;
    m_count = 0;
    m_dropLogged = false;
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
