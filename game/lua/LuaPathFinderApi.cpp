/*
 * Lets scripts use an NPC's path finder without holding the one inside the NPC. Reading the
 * property gives a copy tied to its NPC; a script calls the finder's methods on that copy, and
 * assigning it back overwrites the finder of the same NPC. The owner recorded on reading is what
 * the assignment checks, so the two functions must agree on how a copy is tied.
 */
#include "lua/LuaPathFinderApi.h"

#include <lua.hpp>

#include "System/Log.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "entity/NPCAI_Pathfinder.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"

namespace LuaPathFinderApi {

namespace {

// A copy of the NPC's finder, living as long as the NPC: the copy still steers that NPC.
int GetPathfinder(lua_State* L)
{
    LuaBind::CallError error;
    Entity_NPC* npc = nullptr;
    if (!LuaBind::ReadSelf(L, npc, error))
        return LuaBind::RaiseCallError(L, error);
    LuaBind::PushCopy<NPCAI_Pathfinder>(L, npc->Pathfinder);
    // Ties the copy just pushed to the NPC in slot 1, so it has to come after PushCopy.
    // SetPathfinder relies on this owner to accept the copy later.
    LuaBind::TieToOwner(L, 1);
    return 1;
}

// A finder goes back only into the NPC it was copied from: another NPC's copy would steer
// that other NPC from then on.
int SetPathfinder(lua_State* L)
{
    LuaBind::CallError error;
    Entity_NPC* npc = nullptr;
    const NPCAI_Pathfinder* finder = nullptr;
    if (!LuaBind::ReadSelf(L, npc, error) || !LuaBind::GetObject<const NPCAI_Pathfinder>(L, 2, finder, false, error))
        return LuaBind::RaiseCallError(L, error);
    const LuaBind::ObjectHeader* header = LuaBind::GetHeader(L, 2);
    // Compares addresses of the Entity base, so it asks for the very same NPC and not for one of
    // the same kind. A mismatch is logged and the assignment dropped, but no Lua error is raised
    // and the script runs on.
    if (header->Owner != static_cast<const Entity*>(npc))
    {
        Log(LOG_ERROR, "A path finder can only be assigned back to the NPC it was read from.\n");
        return 0;
    }
    npc->Pathfinder = *finder;
    return 0;
}

} // namespace

void RegisterPathFinder(LuaBind::Namespace& global)
{
    global.BeginClass<NPCAI_Pathfinder>("PathFinder")
        .AddFunction<&NPCAI_Pathfinder::Reset>("Reset")
        .AddFunction<&NPCAI_Pathfinder::MoveRandomly>("MoveRandomly")
        .AddFunction<&NPCAI_Pathfinder::MoveRandomlyBoss>("MoveRandomlyBoss")
        .AddFunction<&NPCAI_Pathfinder::MoveRandomlyAxisAligned>("MoveRandomlyAxisAligned")
        .AddFunction<&NPCAI_Pathfinder::FindGridPath>("FindGridPath")
        .AddFunction<&NPCAI_Pathfinder::HasDirectPath>("HasDirectPath")
        .AddFunction<&NPCAI_Pathfinder::HasPathToPos>("HasPathToPos")
        .AddFunction<&NPCAI_Pathfinder::EvadeTarget>("EvadeTarget")
        .AddFunction<&NPCAI_Pathfinder::GetEvadeMovementCountdown>("GetEvadeMovementCountdown")
        .AddFunction<&NPCAI_Pathfinder::ResetMovementTarget>("ResetMovementTarget")
        .AddFunction<&NPCAI_Pathfinder::GetGridIndex>("GetGridIndex")
        .AddFunction<&NPCAI_Pathfinder::UpdateGridIndex>("UpdateGridIndex")
        .AddFunction<&NPCAI_Pathfinder::SetCanCrushRocks>("SetCanCrushRocks");
}

void AddNpcPathfinder(LuaBind::ClassBuilder<Entity_NPC>& npc)
{
    npc.AddCProperty("Pathfinder", &GetPathfinder, &SetPathfinder);
}

} // namespace LuaPathFinderApi
