/*
 * Gives scripts the members of NPCs and a record of projectile settings they can create
 * themselves. Members bind straight to Entity_NPC where its method or field fits as it is. The
 * three queries work on the Lua stack instead: each reads the NPC and its arguments, runs the
 * query and at once moves the shared result list into a new table. The Pathfinder property is
 * added by LuaPathFinderApi through the same class builder, as assigning it needs an ownership
 * check.
 */
#include "lua/LuaNpcApi.h"

#include <cstdint>

#include <lua.hpp>

#include "entity/Entity_NPC.h"
#include "lua/LuaContainerApi.h"
#include "lua/LuaPathFinderApi.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"

namespace LuaNpcApi {

namespace {

using Params = Entity_NPC::ProjectileParams;

// The virtual answer: a friendly NPC never shuts the doors, whatever its flag says.
bool CanShutDoors(const Entity_NPC& npc)
{
    // Reading asks this method, while writing goes to SetCanShutDoors, so the two can differ:
    // after a script writes true on a friendly NPC, the property still reads false.
    return npc.CanShutDoors();
}

// The queries answer in the room's shared result list, which the next query overwrites; scripts
// get a table of their own.
int QueryNPCsType(lua_State* L)
{
    LuaBind::CallError error;
    const Entity_NPC* npc = nullptr;
    int32_t type = 0;
    int32_t variant = 0;
    // The reads are joined by ||, so the first one that fails leaves its reason in error and stops
    // the rest, and the query has not run by then. Slot 1 holds the NPC, so the script's arguments
    // start at slot 2.
    if (!LuaBind::ReadSelf(L, npc, error) || !LuaBind::Stack<int32_t>::Get(L, 2, type, error) ||
        !LuaBind::Stack<int32_t>::Get(L, 3, variant, error))
        return LuaBind::RaiseCallError(L, error);
    LuaContainerApi::PushEntityTable(L, npc->QueryNPCsType(type, variant));
    return 1;
}

int QueryNPCsSpawnerType(lua_State* L)
{
    LuaBind::CallError error;
    const Entity_NPC* npc = nullptr;
    int32_t spawnerType = 0;
    int32_t type = 0;
    if (!LuaBind::ReadSelf(L, npc, error) || !LuaBind::Stack<int32_t>::Get(L, 2, spawnerType, error) ||
        !LuaBind::Stack<int32_t>::Get(L, 3, type, error))
        return LuaBind::RaiseCallError(L, error);
    // This argument may be left out: lua_toboolean gives 0 for a missing value, nil and false.
    // Anything else counts as true, the number 0 included, so a script that passes 0 gets living
    // enemies only.
    const bool onlyLivingEnemies = lua_toboolean(L, 4) != 0;
    LuaContainerApi::PushEntityTable(L, npc->QueryNPCsSpawnerType(spawnerType, type, onlyLivingEnemies));
    return 1;
}

int QueryNPCsGroup(lua_State* L)
{
    LuaBind::CallError error;
    // The NPC is read as changeable here, while the two queries above read it as const. The
    // registration differs in the same way: it passes nullptr where those two pass their function
    // a second time.
    Entity_NPC* npc = nullptr;
    int32_t group = 0;
    if (!LuaBind::ReadSelf(L, npc, error) || !LuaBind::Stack<int32_t>::Get(L, 2, group, error))
        return LuaBind::RaiseCallError(L, error);
    LuaContainerApi::PushEntityTable(L, npc->QueryNPCsGroup(group));
    return 1;
}

} // namespace

void RegisterProjectileParams(LuaBind::Namespace& global)
{
    // The constructor without arguments lets a script make its own record and set just the fields
    // it cares about; the others keep what the C++ default construction gives them.
    global.BeginClass<Params>("ProjectileParams")
        .AddConstructor<>()
        .AddData<&Params::GridCollision>("GridCollision", true)
        .AddData<&Params::HeightModifier>("HeightModifier", true)
        .AddData<&Params::FallingSpeedModifier>("FallingSpeedModifier", true)
        .AddData<&Params::FallingAccelModifier>("FallingAccelModifier", true)
        .AddData<&Params::VelocityMulti>("VelocityMulti", true)
        .AddData<&Params::Scale>("Scale", true)
        .AddData<&Params::CircleAngle>("CircleAngle", true)
        .AddData<&Params::HomingStrength>("HomingStrength", true)
        .AddData<&Params::CurvingStrength>("CurvingStrength", true)
        .AddData<&Params::Acceleration>("Acceleration", true)
        .AddData<&Params::Spread>("Spread", true)
        .AddData<&Params::Color>("Color", true)
        .AddData<&Params::BulletFlags>("BulletFlags", true)
        .AddData<&Params::PositionOffset>("PositionOffset", true)
        .AddData<&Params::TargetPosition>("TargetPosition", true)
        .AddData<&Params::FireDirectionLimit>("FireDirectionLimit", true)
        .AddData<&Params::DotProductLimit>("DotProductLimit", true)
        .AddData<&Params::WiggleFrameOffset>("WiggleFrameOffset", true)
        .AddData<&Params::ChangeFlags>("ChangeFlags", true)
        .AddData<&Params::ChangeVelocity>("ChangeVelocity", true)
        .AddData<&Params::ChangeTimeout>("ChangeTimeout", true)
        .AddData<&Params::DepthOffset>("DepthOffset", true)
        .AddData<&Params::Variant>("Variant", true);
}

void RegisterNpcMembers(LuaBind::Namespace& global)
{
    using N = Entity_NPC;
    LuaBind::ClassBuilder<Entity_NPC> npc = global.BeginClass<Entity_NPC>("EntityNPC");
    // ThrowSpider is the one static entry: it is called without an NPC as its object, so it must
    // not be moved to AddFunction.
    npc.AddFunction<&N::IsBoss>("IsBoss")
        .AddFunction<&N::GetBossColorIdx>("GetBossColorIdx")
        .AddFunction<&N::GetChampionColorIdx>("GetChampionColorIdx")
        .AddFunction<&N::CanBeDamagedFromVelocity>("CanBeDamagedFromVelocity")
        .AddFunction<&N::CanReroll>("CanReroll")
        .AddFunction<&N::IsChampion>("IsChampion")
        .AddFunction<&N::GetAliveEnemyCount>("GetAliveEnemyCount")
        .AddCFunction("QueryNPCsType", &QueryNPCsType, &QueryNPCsType)
        .AddCFunction("QueryNPCsSpawnerType", &QueryNPCsSpawnerType, &QueryNPCsSpawnerType)
        .AddFunction<&N::Morph>("Morph")
        .AddFunction<&N::KillUnique>("KillUnique")
        .AddFunction<&N::GetPlayerTarget>("GetPlayerTarget")
        .AddFunction<&N::CalcTargetPosition>("CalcTargetPosition")
        .AddFunction<&N::ResetPathFinderTarget>("ResetPathFinderTarget")
        .AddFunction<&N::MakeChampion>("MakeChampion")
        .AddFunction<&N::PlaySound>("PlaySound")
        .AddFunction<&N::MakeSplat>("MakeSplat")
        .AddFunction<&N::FireProjectiles>("FireProjectiles")
        .AddFunction<&N::FireBossProjectiles>("FireBossProjectiles")
        .AddFunction<&N::AnimWalkFrame>("AnimWalkFrame")
        .AddCFunction("QueryNPCsGroup", &QueryNPCsGroup, nullptr)
        .AddStaticFunction<&N::ThrowSpider>("ThrowSpider")
        .AddProperty<&CanShutDoors, &N::SetCanShutDoors>("CanShutDoors")
        .AddProperty<&N::GetScale, &N::SetScale>("Scale")
        .AddProperty<&N::GetEntityRef, &N::SetEntityRef>("EntityRef")
        .AddData<&N::StateFrame>("StateFrame", true);
    // The builder is held in a variable so that the chain can pause here, take the property from
    // LuaPathFinderApi and go on with the same class.
    LuaPathFinderApi::AddNpcPathfinder(npc);
    // ParentNPC and ChildNPC are given a getter and no setter, so scripts can follow these links
    // but not assign them.
    npc.AddData<&N::State>("State", true)
        .AddData<&N::ProjectileCooldown>("ProjectileCooldown", true)
        .AddData<&N::ProjectileDelay>("ProjectileDelay", true)
        .AddData<&N::V1>("V1", true)
        .AddData<&N::V2>("V2", true)
        .AddData<&N::I1>("I1", true)
        .AddData<&N::I2>("I2", true)
        .AddData<&N::GroupIdx>("GroupIdx", true)
        .AddProperty<&N::GetParentNPC>("ParentNPC")
        .AddProperty<&N::GetChildNPC>("ChildNPC");
}

} // namespace LuaNpcApi
