/*
 * Hands two requests on to the running game, drawing a collectible from a caller's list and
 * darkening the screen.
 */
#include "app/GameWorld.h"

#include <span>

#include "app/Game.h"

int32_t GameWorld::TakeCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback)
{
    // Returning 0 here leaves the pool untouched and ignores the fallback.
    if (g_Game == nullptr || ids == nullptr || count <= 0)
        return 0;
    ItemPool& pool = g_Game->GetItemPool();
    const int32_t id = pool.GetCollectibleFromList(std::span<const int32_t>(ids, static_cast<size_t>(count)), seed,
                                                   fallback);
    // The id is blacklisted whatever the draw returned.
    pool.AddRoomBlacklist(id);
    return id;
}

void GameWorld::Darken(float darkness, int32_t frames)
{
    if (g_Game != nullptr)
        g_Game->Darken(darkness, frames);
}

