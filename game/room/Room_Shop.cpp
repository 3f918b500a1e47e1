/*
 * Puts new wares where shop items were bought. A purchase adds its cell and slot to a queue and
 * restarts a countdown, and when UpdateShopRestock runs that down, ShopRestockPartial empties the
 * whole queue in order of purchase.
 */
#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kRestockDelayFrames = 30;
constexpr uint32_t kSpawnStreamShiftIdx = 11;

} // namespace

void Room::QueueShopRestock(int32_t gridIndex, int32_t slot)
{
    // Each purchase starts the wait again.
    m_shopRestockTimer = kRestockDelayFrames;
    // The bound is tested before the write. A purchase that finds the queue full has still
    // restarted the wait.
    if (m_shopRestockCount == kMaxGridSize)
    {
        Log(LOG_WARN, "Room: the shop restock queue is full; cell %d is not restocked\n", gridIndex);
        return;
    }
    m_shopRestocks[m_shopRestockCount++] = {gridIndex, slot};
}

int32_t Room::GetShopRestockSlot() const
{
    // The slot at the front, or -1 when nothing waits.
    return m_shopRestockCount > 0 ? m_shopRestocks[0].Slot : -1;
}

// Each restocked placeholder takes the kind of the slot that was bought as it starts: its
// initialisation reads the front of the queue, which goes only after the spawn.
void Room::ShopRestockPartial()
{
    if (Type != ROOM_SHOP)
    {
        Log(LOG_WARN, "[warn] restock disabled for room type %d.\n", Type);
        return;
    }
    if (m_descriptor == nullptr)
        return;
    RNG rng;
    rng.SetSeed(m_descriptor->SpawnSeed, kSpawnStreamShiftIdx);
    while (m_shopRestockCount > 0)
    {
        const int32_t index = m_shopRestocks[0].GridIndex;
        const Vector2 position = GetGridPosition(index);
        // Whatever grid entity stands in the cell is destroyed before the ware is spawned there.
        if (GridEntity* grid = GetGridEntity(index))
            grid->Destroy(true);
        if (Entity* ware = ActiveRoom().Spawn(EntPickup, PickupShopItem, position, Vector2(), nullptr, 0, rng.Next()))
            ware->SpawnGridIndex = index;
        ActiveRoom().Spawn(EntEffect, EffectPoof, position, Vector2(), nullptr, 0, Random());
        Log(LOG_INFO, "Spawn shop pickup (restock), Pos(%.2f,%.2f)\n", static_cast<double>(position.X),
            static_cast<double>(position.Y));
        // Removing the front moves the others down by one, which keeps their order.
        --m_shopRestockCount;
        for (int32_t i = 0; i < m_shopRestockCount; ++i)
            m_shopRestocks[i] = m_shopRestocks[i + 1];
    }
    // Storing the advanced seed makes the next restock draw a new sequence instead of repeating
    // this one.
    m_descriptor->SpawnSeed = rng.Next();
}

void Room::UpdateShopRestock()
{
    if (m_shopRestockTimer <= 0)
        return;
    // Set to 30, the timer fires on the thirtieth call. A second purchase after ten calls sets it
    // back to 30, and both cells are then restocked together.
    if (--m_shopRestockTimer <= 0)
    {
        m_shopRestockTimer = -1;
        ShopRestockPartial();
    }
}
