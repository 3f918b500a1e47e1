/*
 * Serves room setup with visit counts, item pool queries, HUD text and a Lua memory clean-up,
 * doing nothing or answering false or 0 when the game or script state it needs is unset.
 */
#include "core/RunRoomInit.h"

#include <lua.hpp>

#include "System/Log.h"
#include "app/ConfigSwitches.h"
#include "app/Game.h"
#include "lua/LuaEngine.h"

namespace RunRoomInit {

bool WaterSurfaceEnabled()
{
    return IsWaterSurfaceEnabled();
}

int32_t AddShopVisit()
{
    if (g_Game == nullptr)
        return 0;
    // Counted before the count is read, so the result includes this visit.
    g_Game->AddShopVisit();
    return g_Game->GetShopVisitCount();
}

void AddTreasureRoomVisit()
{
    if (g_Game != nullptr)
        g_Game->AddTreasureRoomsVisited();
}

void ResetRoomBlacklist()
{
    if (g_Game != nullptr)
        g_Game->GetItemPool().ResetRoomBlacklist();
}

bool IsCollectibleTaken(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().IsCollectibleRemoved(id);
}

void ShowItemText(const std::string& title, const std::string& subtitle)
{
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowItemText(title, subtitle);
}

int32_t PoolForRoom(int32_t roomType, uint32_t seed)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetPoolForRoom(roomType, seed) : 0;
}

void CollectScriptGarbage()
{
    lua_State* state = g_LuaEngine != nullptr ? g_LuaEngine->GetState() : nullptr;
    if (state == nullptr)
        return;
    // A full collection runs first, so the log shows what is still in use afterwards. The two
    // numbers add up: 12 KB and 100 bytes are 12 * 1024 + 100 = 12388 bytes.
    lua_gc(state, LUA_GCCOLLECT, 0);
    Log(LOG_INFO, "Lua mem usage: %d KB and %d bytes\n", lua_gc(state, LUA_GCCOUNT, 0), lua_gc(state, LUA_GCCOUNTB, 0));
}

} // namespace RunRoomInit
