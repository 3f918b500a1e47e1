/*
 * Puts the item pools within reach of Lua scripts by binding one script class to C++ functions. A
 * call made on the script object goes through the builder to the function listed beside its name.
 * Nothing here keeps state of its own, so the pool object holds whatever a call changes.
 */
#include "lua/LuaItemPoolApi.h"

#include "items/ItemPool.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"

namespace LuaItemPoolApi {

namespace {

// The colour pick needs no pool, but scripts call it on one.
int32_t GetPill(const ItemPool&, uint32_t seed)
{
    return ItemPool::GetPill(seed);
}

} // namespace

void Register(LuaBind::Namespace& global)
{
    // The local GetPill is listed because AddFunction binds functions that work on an object,
    // which the static ItemPool::GetPill does not take.
    global.BeginClass<ItemPool>("ItemPool")
        .AddFunction<&ItemPool::GetCollectible>("GetCollectible")
        .AddFunction<&ItemPool::RemoveCollectible>("RemoveCollectible")
        .AddFunction<&ItemPool::RemoveTrinket>("RemoveTrinket")
        .AddFunction<&ItemPool::ResetTrinkets>("ResetTrinkets")
        .AddFunction<&ItemPool::GetTrinket>("GetTrinket")
        .AddFunction<&ItemPool::GetCard>("GetCard")
        .AddFunction<&GetPill>("GetPill")
        .AddFunction<&ItemPool::GetPillEffect>("GetPillEffect")
        .AddFunction<&ItemPool::IdentifyPill>("IdentifyPill")
        .AddFunction<&ItemPool::IsPillIdentified>("IsPillIdentified")
        .AddFunction<&ItemPool::ForceAddPillEffect>("ForceAddPillEffect")
        .AddFunction<&ItemPool::GetLastPool>("GetLastPool")
        .AddFunction<&ItemPool::GetPoolForRoom>("GetPoolForRoom")
        .AddFunction<&ItemPool::ResetRoomBlacklist>("ResetRoomBlacklist")
        .AddFunction<&ItemPool::AddRoomBlacklist>("AddRoomBlacklist")
        .AddFunction<&ItemPool::AddBibleUpgrade>("AddBibleUpgrade");
}

} // namespace LuaItemPoolApi
