/*
 * Passes item draws, removals and pill questions on to the item pool of the running game, and
 * keeps the record of seen collectibles in the manager's persistent data. Nothing is stored here:
 * the globals are read again on each call, so the answers follow whichever run is current.
 * Collectibles can be taken or merely drawn. From a pool the two differ by one flag, from a list
 * by an entry in the room blacklist.
 */
#include "app/GamePools.h"

#include "app/Game.h"
#include "app/Manager.h"
#include <span>
#include <algorithm>
#include <cmath>
#include <lua.hpp>

// The true handed to the pool is all that sets this apart from DrawCollectibleFromPool, which
// passes false with the same pool and seed.
int32_t GamePools::TakeCollectibleFromPool(int32_t pool, uint32_t seed)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCollectible(pool, true, seed) : 0;
}

bool GamePools::RemoveTrinketFromPool(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().RemoveTrinket(id);
}

bool GamePools::RemoveCollectibleFromPool(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().RemoveCollectible(id);
}

void GamePools::AddPoolUpgrade(int32_t amount, int32_t poolType)
{
    if (g_Game != nullptr)
        g_Game->GetItemPool().AddBibleUpgrade(amount, poolType);
}

int32_t GamePools::LastItemPoolType() const
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetLastPool() : 0;
}

int32_t GamePools::DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCard(seed, playing, runes, onlyRunes) : 0;
}

int32_t GamePools::DrawTrinket()
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetTrinket() : 0;
}

int32_t GamePools::DrawCollectibleFromPool(int32_t pool, uint32_t seed)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCollectible(pool, false, seed) : 0;
}

int32_t GamePools::TakeCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback)
{
    // The draw is shared with DrawCollectibleFromList, so both forms pick alike from the same list
    // and seed.
    const int32_t id = DrawCollectibleFromList(ids, count, seed, fallback);
    // These are the draw's own conditions again. Without them the 0 returned for a missing game or
    // an empty list would be blacklisted as if it were an item.
    if (g_Game != nullptr && ids != nullptr && count > 0)
        g_Game->GetItemPool().AddRoomBlacklist(id);
    return id;
}

int32_t GamePools::DrawCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback)
{
    // With a null or empty list the answer is 0 and not the fallback, which is only handed on with
    // a list that has entries.
    if (g_Game == nullptr || ids == nullptr || count <= 0)
        return 0;
    // The count is positive by now, so the cast cannot turn a negative number into a huge length.
    // The span only borrows the caller's array.
    return g_Game->GetItemPool().GetCollectibleFromList(std::span<const int32_t>(ids, static_cast<size_t>(count)), seed,
                                                        fallback);
}

int32_t GamePools::PillEffectOfColour(int32_t colour) const
{
    // Without a game this gives -1, where the draws give 0.
    return g_Game != nullptr ? g_Game->GetItemPool().GetPillEffect(colour) : -1;
}

void GamePools::IdentifyPill(int32_t colour)
{
    if (g_Game != nullptr)
        g_Game->GetItemPool().IdentifyPill(colour);
}

void GamePools::MarkCollectibleSeen(int32_t id)
{
    // A modified run leaves the lasting record as it is.
    if (g_Manager != nullptr && g_Game != nullptr && !g_Game->IsModifiedRun())
        g_Manager->GetPersistentGameData().AddCollectibleSeen(id);
}

bool GamePools::IsCollectibleSeen(int32_t collectible) const
{
    // The record is indexed directly below, so the id must lie between 1 and kCollectibleCount -
    // 1. No game is needed, so this also works outside a run.
    if (g_Manager == nullptr || collectible <= 0 || collectible >= PersistentGameData::kCollectibleCount)
        return false;
    return g_Manager->GetPersistentGameData().GetRecord().Collectibles[collectible] != 0;
}

ItemHistory* GamePools::RunItemHistory()
{
    // Points at the history the game owns, so ask again instead of keeping it from one run to the
    // next.
    return g_Game != nullptr ? &g_Game->GetItemHistory() : nullptr;
}

void GamePools::ResetRoomBlacklist()
{
    if (g_Game != nullptr)
        g_Game->GetItemPool().ResetRoomBlacklist();
}

bool GamePools::IsCollectibleTaken(int32_t id)
{
    // Taken means removed from the pool; whether a player holds the item is not looked at.
    return g_Game != nullptr && g_Game->GetItemPool().IsCollectibleRemoved(id);
}

int32_t GamePools::PoolForRoom(int32_t roomType, uint32_t seed)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetPoolForRoom(roomType, seed) : 0;
}

bool GamePools::IsInItemHistory(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemHistory().Contains(id);
}
