/*
 * Passes requests for pools and history on to the run's ItemPool and ItemHistory. Pool() or
 * History() is asked again on each call and the result is not kept, so a change of run takes
 * effect at the next request. Drawing and taking from a pool share one call and differ in its
 * flag, while the two list versions are the same draw. The seen marks bypass the run and go
 * straight to the callbacks.
 */
#include "items/RunPools.h"

#include <span>

#include "items/ItemHistory.h"
#include "items/ItemPool.h"

int32_t RunPools::TakeCollectibleFromPool(int32_t pool, uint32_t seed)
{
    ItemPool* pools = Pool();
    return pools != nullptr ? pools->GetCollectible(pool, true, seed) : 0;
}

// False covers a missing run as well as a trinket that is out of range, locked or already gone.
bool RunPools::RemoveTrinketFromPool(int32_t id)
{
    ItemPool* pools = Pool();
    return pools != nullptr && pools->RemoveTrinket(id);
}

bool RunPools::RemoveCollectibleFromPool(int32_t id)
{
    ItemPool* pools = Pool();
    return pools != nullptr && pools->RemoveCollectible(id);
}

void RunPools::AddPoolUpgrade(int32_t amount, int32_t poolType)
{
    if (ItemPool* pools = Pool())
        pools->AddBibleUpgrade(amount, poolType);
}

int32_t RunPools::LastItemPoolType() const
{
    const ItemPool* pools = Pool();
    return pools != nullptr ? pools->GetLastPool() : 0;
}

int32_t RunPools::DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const
{
    ItemPool* pools = Pool();
    return pools != nullptr ? pools->GetCard(seed, playing, runes, onlyRunes) : 0;
}

// Takes no seed: each draw advances the pools' own trinket generator, so the order of calls
// matters, unlike with DrawCard.
int32_t RunPools::DrawTrinket()
{
    ItemPool* pools = Pool();
    return pools != nullptr ? pools->GetTrinket() : 0;
}

int32_t RunPools::DrawCollectibleFromPool(int32_t pool, uint32_t seed)
{
    ItemPool* pools = Pool();
    return pools != nullptr ? pools->GetCollectible(pool, false, seed) : 0;
}

// The pools' list draw already keeps its pick out of the room's later draws.
int32_t RunPools::TakeCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback)
{
    return DrawCollectibleFromList(ids, count, seed, fallback);
}

int32_t RunPools::DrawCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback)
{
    ItemPool* pools = Pool();
    // The count is checked before the cast below, where a negative one would become a huge span
    // length.
    if (pools == nullptr || ids == nullptr || count <= 0)
        return 0;
    return pools->GetCollectibleFromList(std::span<const int32_t>(ids, static_cast<size_t>(count)), seed, fallback);
}

// Gives the effect after pair swaps, heart checks and mods, which may differ from the one dealt.
// No run answers -1 because 0 can be a real effect.
int32_t RunPools::PillEffectOfColour(int32_t colour) const
{
    const ItemPool* pools = Pool();
    return pools != nullptr ? pools->GetPillEffect(colour) : -1;
}

void RunPools::IdentifyPill(int32_t colour)
{
    if (ItemPool* pools = Pool())
        pools->IdentifyPill(colour);
}

void RunPools::MarkCollectibleSeen(int32_t id)
{
    if (m_links.MarkSeen != nullptr)
        m_links.MarkSeen(id);
}

bool RunPools::IsCollectibleSeen(int32_t collectible) const
{
    return m_links.IsSeen != nullptr && m_links.IsSeen(collectible);
}

ItemHistory* RunPools::RunItemHistory()
{
    return History();
}

void RunPools::ResetRoomBlacklist()
{
    if (ItemPool* pools = Pool())
        pools->ResetRoomBlacklist();
}

bool RunPools::IsCollectibleTaken(int32_t id)
{
    const ItemPool* pools = Pool();
    return pools != nullptr && pools->IsCollectibleRemoved(id);
}

int32_t RunPools::PoolForRoom(int32_t roomType, uint32_t seed)
{
    const ItemPool* pools = Pool();
    return pools != nullptr ? pools->GetPoolForRoom(roomType, seed) : 0;
}

bool RunPools::IsInItemHistory(int32_t id)
{
    const ItemHistory* history = History();
    return history != nullptr && history->Contains(id);
}
