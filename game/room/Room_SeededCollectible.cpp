/*
 * Chooses a collectible for the room from a seed: the room type selects a pool, special cases
 * replace it, and the pool service picks the item.
 */
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/ids/RoomIds.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

constexpr int32_t kPoolWaveTreasure = 2;

} // namespace

int32_t Room::GetSeededCollectible(uint32_t seed) const
{
    const StepFacts facts = CurrentStepFacts();
    // The boss room with this id draws as a devil room, whatever its own type.
    const int32_t roomType = BossID == BossDevilPool ? ROOM_DEVIL : Type;
    int32_t pool = Pools().PoolForRoom(roomType, seed);
    const bool wave = IsWaveDifficulty(facts.Difficulty);
    if (wave && Type == ROOM_TREASURE && m_descriptor != nullptr &&
        m_descriptor->GridIndex != Floor().WaveTreasureRoomIndex())
        pool = kPoolWaveTreasure;
    // No pool for the room falls back to pool 0.
    if (pool == -1)
        pool = 0;
    return Pools().TakeCollectibleFromPool(pool, seed);
}
