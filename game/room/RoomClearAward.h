#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "room/RoomAward.h"

class Entity;
class RNG;
class RoomPartHost;

// The reward of a room just cleared, drawn from the descriptor's award seed: the ordinary
// pickups, the wave rooms' prizes and a boss room's item, way on and the last floors' wins.
class RoomClearAward
{
public:
    explicit RoomClearAward(RoomPartHost& room);
    RoomClearAward(const RoomClearAward&) = delete;
    RoomClearAward& operator=(const RoomClearAward&) = delete;

    // Spawns the award; counts the calls.
    void SpawnClearAward();
    int32_t GetClearAwardCount() const { return m_clearAwardCount; }
    // Clears the cell under the position and moves the position off a blocked cell.
    void PrepareAwardPosition(ZIRK::Math::Vector2& position);
    // The same for a cell; -1 when the free place found lies off the grid.
    void PrepareAwardGridIndex(int32_t& index);
    // The trap door on, or the trophy when the run ends here.
    void SpawnFloorExit(const RoomAwardPlaces& places, bool continues);
    void SpawnTrophy(const ZIRK::Math::Vector2& at);
    // Taking one of the two removes the other.
    static void MarkAsChoice(Entity* first, Entity* second);

private:
    RoomAwardPlaces GetAwardPlaces() const;
    RoomBossAwardContext GetBossAwardContext() const;
    void SpawnOrdinaryAward(RNG& rng, const ZIRK::Math::Vector2& centre);
    void SpawnWaveRoomAward(RNG& rng, const RoomAwardPlaces& places);
    void SpawnBossAward(RNG& rng, const RoomAwardPlaces& places);
    int32_t ChooseBossPrize(RNG& rng) const;
    void SpawnBossCollectible(RNG& rng, const RoomAwardPlaces& places);
    void BookBeatenFloor(int32_t stage, bool last);
    void BookBossRushWin();
    void SpawnFinalFloorAward(RNG& rng, const RoomAwardPlaces& places, const RoomBossAwardContext& context);

    RoomPartHost& m_room;
    int32_t m_clearAwardCount = 0;
};
