/*
 * Sets the shop's level and brings bought wares back after a wait. A purchase queues its cell and
 * slot and restarts the shared countdown; when that runs out, or the wait is cut short, the queue
 * is worked off front first into fresh placeholder wares. The front entry has to stay queued until
 * its placeholder is spawned. Seeds for the wares come from the descriptor's spawn seed, which is
 * moved on afterwards so that the next restock continues the stream.
 */
#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "room/RoomPartHost.h"
#include "room/RoomShop.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kRestockDelayFrames = 30;
constexpr uint32_t kSpawnStreamShiftIdx = 11;
constexpr int32_t kMaxShopLevel = 5;
// The achievements that raise the shop to levels 2, 3, 4 and 5.
constexpr int32_t kShopUpgradeAchievements[] = {AchievementShopLevelTwo, AchievementShopLevelThree,
                                                AchievementShopLevelFour, AchievementShopLevelFive};
// The wave modes' last floor with a shop.
constexpr int32_t kWaveShopStage = 6;

} // namespace

RoomShop::RoomShop(RoomPartHost& room) : m_room(room) {}

void RoomShop::UpdateShopLevel()
{
    const StepFacts facts = CurrentStepFacts();
    if (!facts.IsWaveMode())
    {
        m_shopLevel = 1;
        // Walks down from level 5, so the highest unlocked upgrade decides even if lower ones are
        // locked. The table starts at level 2: level 5 reads entry 3, level 2 entry 0.
        for (int32_t level = kMaxShopLevel; level > 1; --level)
        {
            if (Run::IsAchievementUnlocked(kShopUpgradeAchievements[level - 2]))
            {
                m_shopLevel = level;
                break;
            }
        }
        return;
    }
    const int32_t stage = facts.Stage;
    if (stage >= 1 && stage < kWaveShopStage)
        m_shopLevel = stage;
    else if (stage == kWaveShopStage)
        m_shopLevel = m_room.GetType() == ROOM_DEFAULT ? kMaxShopLevel : 1;
}

void RoomShop::QueueShopRestock(int32_t gridIndex, int32_t slot)
{
    // Each purchase starts the wait again.
    m_shopRestockTimer = kRestockDelayFrames;
    // The countdown above restarts even when the queue is full, so a purchase that finds no room
    // still delays the entries already waiting.
    if (m_shopRestockCount == RoomGrid::kMaxGridSize)
    {
        Log(LOG_WARN, "Room: the shop restock queue is full; cell %d is not restocked\n", gridIndex);
        return;
    }
    m_shopRestocks[m_shopRestockCount++] = {gridIndex, slot};
}

int32_t RoomShop::GetShopRestockSlot() const
{
    return m_shopRestockCount > 0 ? m_shopRestocks[0].Slot : -1;
}

// Each restocked placeholder takes the kind of the slot that was bought as it starts: its
// initialisation reads the front of the queue, which goes only after the spawn.
void RoomShop::ShopRestockPartial()
{
    if (m_room.GetType() != ROOM_SHOP)
    {
        Log(LOG_WARN, "[warn] restock disabled for room type %d.\n", m_room.GetType());
        return;
    }
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (descriptor == nullptr)
        return;
    RNG rng;
    rng.SetSeed(descriptor->SpawnSeed, kSpawnStreamShiftIdx);
    while (m_shopRestockCount > 0)
    {
        const int32_t index = m_shopRestocks[0].GridIndex;
        const Vector2 position = m_room.GetGrid().GetGridPosition(index);
        if (GridEntity* grid = m_room.GetGridEntity(index))
            grid->Destroy(true);
        if (Entity* ware = ActiveRoom().Spawn(EntPickup, PickupShopItem, position, Vector2(), nullptr, 0, rng.Next()))
            ware->SpawnGridIndex = index;
        // The puff takes its seed from Random(), so the seeded stream moves by one draw per
        // restocked ware.
        ActiveRoom().Spawn(EntEffect, EffectPoof, position, Vector2(), nullptr, 0, Random());
        Log(LOG_INFO, "Spawn shop pickup (restock), Pos(%.2f,%.2f)\n", static_cast<double>(position.X),
            static_cast<double>(position.Y));
        --m_shopRestockCount;
        // The count has already dropped, so the last read is the old last entry, inside the array
        // even if it was full.
        for (int32_t i = 0; i < m_shopRestockCount; ++i)
            m_shopRestocks[i] = m_shopRestocks[i + 1];
    }
    descriptor->SpawnSeed = rng.Next();
}

void RoomShop::UpdateShopRestock()
{
    // With a wait of 30 the first 29 calls count down to 1 and the 30th restocks. An idle timer of
    // -1 falls through to FinishPendingRestock, which returns at once.
    if (m_shopRestockTimer > 1)
    {
        --m_shopRestockTimer;
        return;
    }
    FinishPendingRestock();
}

void RoomShop::FinishPendingRestock()
{
    if (m_shopRestockTimer <= 0)
        return;
    // Switched off before the restock, so a room that refuses it logs the warning once and not
    // again on the following frames.
    m_shopRestockTimer = -1;
    ShopRestockPartial();
}

void RoomShop::ForgetRestocks()
{
    m_shopRestockTimer = -1;
    m_shopRestockCount = 0;
}
