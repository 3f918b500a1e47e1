#pragma once

#include <cstdint>

class ItemHistory;

// The run's item pools and what the run took of them.
// The app installs one at start; every answer here is the neutral one given while none is
// (null, 0, false, nothing done).
class PoolServices
{
public:
    virtual ~PoolServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(PoolServices* services);

    // A collectible drawn from the pool by the seed and taken out of the pools.
    virtual int32_t TakeCollectibleFromPool(int32_t, uint32_t) { return 0; }

    // The trinket or collectible taken out of the run's pools; false when none was left.
    virtual bool RemoveTrinketFromPool(int32_t) { return false; }
    virtual bool RemoveCollectibleFromPool(int32_t) { return false; }

    // Raises one pool's share of draws that turn into the book (a negative amount lowers it).
    virtual void AddPoolUpgrade(int32_t, int32_t) {}

    // The pool the last collectible was drawn from.
    virtual int32_t LastItemPoolType() const { return 0; }

    // What pickups and slots draw from the run's pools and read of the save slot.
    virtual int32_t DrawCard(uint32_t, bool, bool, bool) const { return 0; }
    virtual int32_t DrawTrinket() { return 0; }

    // A collectible drawn from the pool by the seed, left in the pools; 0 without a run.
    virtual int32_t DrawCollectibleFromPool(int32_t, uint32_t) { return 0; }

    // A collectible of the ids drawn by the seed (the fallback when the pools hold none of them),
    // kept out of the room's later draws; 0 without a run or without ids. Both draw alike.
    virtual int32_t TakeCollectibleFromList(const int32_t*, int32_t, uint32_t, int32_t) { return 0; }
    virtual int32_t DrawCollectibleFromList(const int32_t*, int32_t, uint32_t, int32_t) { return 0; }

    // The effect the run dealt to a pill colour; -1 without a run.
    virtual int32_t PillEffectOfColour(int32_t) const { return -1; }

    // What pills change of the run: the pool's colours, the floor, the screen and the HUD.
    virtual void IdentifyPill(int32_t) {}
    virtual void MarkCollectibleSeen(int32_t) {}

    // Whether the persistent collection has the collectible marked seen.
    virtual bool IsCollectibleSeen(int32_t) const { return false; }

    // The collectibles taken in the run; null without a game.
    virtual ItemHistory* RunItemHistory() { return nullptr; }

    // The item pools' per-room blacklist starts empty in every room.
    virtual void ResetRoomBlacklist() {}

    // Whether the collectible was taken out of the item pools.
    virtual bool IsCollectibleTaken(int32_t) { return false; }

    // The item pool a room of that type draws from for the seed; -1 for none, 0 without a game.
    virtual int32_t PoolForRoom(int32_t, uint32_t) { return 0; }

    // Whether the collectible was taken at any time on this run.
    virtual bool IsInItemHistory(int32_t) { return false; }
};

// The installed services; a neutral one while none is.
PoolServices& Pools();
