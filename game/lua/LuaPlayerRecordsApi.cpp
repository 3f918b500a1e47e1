/*
 * Gives scripts the record types the player works with, such as tear parameters, queued items and
 * temporary effects, and the calls that return them. Effects reach a script in three ways: as a
 * list view tied to the TemporaryEffects it came from, as a copy of one element taken by index, or
 * as a view of one effect found by id. The record classes are registered apart from the members
 * that hand them out, so a caller has to run both kinds of registration.
 */
#include "lua/LuaPlayerRecordsApi.h"

#include <cstdint>

#include <lua.hpp>

#include "Math/Vector2.h"
#include "System/Log.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/PlayerWeaponsCall.h"
#include "player/Entity_Player.h"
#include "player/TemporaryEffects.h"

namespace LuaPlayerRecordsApi {

namespace {

using TearParams = PlayerWeapons::TearParams;
using QueueItemData = Entity_Player::QueueItemData;
using ActiveItemDesc = Entity_Player::ActiveItemDesc;
using PosVel = PlayerWeapons::PosVel;

// A view of one player's effect list; it lives as long as the list it was taken from.
struct EffectListView
{
    // Points to a list owned elsewhere. The functions below follow it directly, so whoever makes a
    // view must set it, as GetEffectsList does from a self it has read successfully.
    const TemporaryEffects* Effects = nullptr;
};

uint32_t EffectListSize(const EffectListView& view)
{
    // Counts afresh on each call, so the length follows the list as effects come and go. It serves
    // both the # operator, through __len, and the Size property.
    return static_cast<uint32_t>(view.Effects->GetEffectCount());
}

// The element as a read-only copy, as the other list views give theirs: an effect removed
// later leaves the script's value as it was instead of showing another effect.
int EffectListGet(lua_State* L)
{
    LuaBind::CallError error;
    const EffectListView* view = nullptr;
    uint32_t index = 0;
    if (!LuaBind::ReadSelf(L, view, error) || !LuaBind::Stack<uint32_t>::Get(L, 2, index, error))
        return LuaBind::RaiseCallError(L, error);
    // Indexes start at 0, unlike those of Lua's own sequences: with 3 effects, 0 to 2 are valid
    // and 3 gives nil, and an empty list gives nil for any index. The index is unsigned, so no
    // lower test is needed.
    if (index >= view->Effects->GetEffectCount())
    {
        Log(LOG_ASSERT, "Bad Index!\n");
        lua_pushnil(L);
        return 1;
    }
    LuaBind::PushCopyAs<TemporaryEffect>(L, true, view->Effects->GetEffect(index));
    return 1;
}

int GetEffectsList(lua_State* L)
{
    LuaBind::CallError error;
    const TemporaryEffects* effects = nullptr;
    if (!LuaBind::ReadSelf(L, effects, error))
        return LuaBind::RaiseCallError(L, error);
    LuaBind::PushCopyAs<EffectListView>(L, true, EffectListView{effects});
    // The view just pushed holds a bare pointer, so it is tied to the effects object at stack
    // index 1. This has to follow the push, since before it there is no view to tie.
    LuaBind::TieToOwner(L, 1);
    return 1;
}

// The effect of that kind and id as a read-only view into the list, nil without one.
template <const TemporaryEffect* (TemporaryEffects::*Find)(int32_t) const>
int FindEffect(lua_State* L)
{
    LuaBind::CallError error;
    const TemporaryEffects* effects = nullptr;
    int32_t id = 0;
    if (!LuaBind::ReadSelf(L, effects, error) || !LuaBind::Stack<int32_t>::Get(L, 2, id, error))
        return LuaBind::RaiseCallError(L, error);
    // Find is a template argument, so one body serves the collectible, trinket and null lookups. A
    // null result is passed on to PushPart as well, and the script then gets nil.
    const TemporaryEffect* effect = (effects->*Find)(id);
    LuaBind::PushPart(L, const_cast<TemporaryEffect*>(effect), &LuaBind::InfoOf<TemporaryEffect>(), true, 1);
    return 1;
}

// Returned by value, so a script that reads the item and changes its Charge alters only its own
// copy. The player changes when the whole record is assigned back through the setter below.
ActiveItemDesc SecondaryActiveItem(const Entity_Player& player)
{
    return player.Actives.SecondaryActiveItem;
}

void SetSecondaryActiveItem(Entity_Player& player, const ActiveItemDesc& desc)
{
    player.Actives.SecondaryActiveItem = desc;
}

// The multi-shot record has no Lua class, so no script value reaches the last argument and
// every call is refused before it runs.
PosVel MultiShotPositionVelocity(const Entity_Player&, int32_t loopIndex, int32_t weaponType,
                                 const ZIRK::Math::Vector2& direction, float shotSpeed,
                                 const MultiShotParams& params)
{
    // The calculation is a static function that works from the arguments alone. The unnamed player
    // is there so that the function can be bound as a method of the player.
    return PlayerWeapons::GetMultiShotPositionVelocity(loopIndex, weaponType, direction, shotSpeed, params);
}

} // namespace

void RegisterShotRecords(LuaBind::Namespace& global)
{
    global.BeginClass<TearParams>("TearParams")
        .AddData<&TearParams::TearVariant>("TearVariant", true)
        .AddData<&TearParams::BombVariant>("BombVariant", true)
        .AddData<&TearParams::TearColor>("TearColor", true)
        .AddData<&TearParams::TearFlags>("TearFlags", true)
        .AddData<&TearParams::TearDamage>("TearDamage", true)
        .AddData<&TearParams::TearScale>("TearScale", true)
        .AddData<&TearParams::TearHeight>("TearHeight", true);
    global.BeginClass<QueueItemData>("QueueItemData")
        .AddData<&QueueItemData::Item>("Item", true)
        .AddData<&QueueItemData::Charge>("Charge", true)
        .AddData<&QueueItemData::Touched>("Touched", true);
}

void RegisterEffectRecords(LuaBind::Namespace& global)
{
    global.BeginClass<TemporaryEffect>("TemporaryEffect")
        .AddData<&TemporaryEffect::Item>("Item", true)
        .AddData<&TemporaryEffect::Count>("Count", true)
        .AddData<&TemporaryEffect::Cooldown>("Cooldown", true);
    // The calls nest, so the class sits under CppContainer and then Vector. It offers only
    // reading: no entry here changes the list.
    global.Begin("CppContainer")
        .Begin("Vector")
        .BeginClass<EffectListView>("EffectList")
        .AddFunction<&EffectListSize>("__len")
        .AddProperty<&EffectListSize>("Size")
        .AddCFunction("Get", &EffectListGet, &EffectListGet);
}

void RegisterPlayerTypes(LuaBind::Namespace& global)
{
    // The namespace is kept in a variable so that both classes land in PlayerTypes; the chain that
    // follows BeginClass adds to the class and not to the namespace.
    LuaBind::Namespace types = global.Begin("PlayerTypes");
    types.BeginClass<PosVel>("PosVel")
        .AddData<&PosVel::Position>("Position", true)
        .AddData<&PosVel::Velocity>("Velocity", true);
    types.BeginClass<ActiveItemDesc>("ActiveItemDesc")
        .AddData<&ActiveItemDesc::Item>("Item", true)
        .AddData<&ActiveItemDesc::Charge>("Charge", true)
        .AddData<&ActiveItemDesc::BatteryCharge>("BatteryCharge", true)
        .AddData<&ActiveItemDesc::Lock>("Lock", true);
}

// Takes an open builder by reference so that LuaPlayerHoldingsApi can call it in the middle of its
// own TemporaryEffects chain.
void AddEffectLookups(LuaBind::ClassBuilder<TemporaryEffects>& effects)
{
    effects.AddCFunction("GetCollectibleEffect", &FindEffect<&TemporaryEffects::GetCollectibleEffect>, nullptr)
        .AddCFunction("GetTrinketEffect", &FindEffect<&TemporaryEffects::GetTrinketEffect>, nullptr)
        .AddCFunction("GetNullEffect", &FindEffect<&TemporaryEffects::GetNullEffect>, nullptr);
}

// Adds to classes that LuaPlayerHoldingsApi opens too. The name strings must match the ones used
// there, or these members would end up under another name.
void RegisterRecordMembers(LuaBind::Namespace& global)
{
    global.BeginClass<TemporaryEffects>("TemporaryEffects").AddCFunction("GetEffectsList", &GetEffectsList, nullptr);
    global.BeginClass<Entity_Player>("EntityPlayer")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::GetTearHitParams>::Call>("GetTearHitParams")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::GetMultiShotParams>::Call>("GetMultiShotParams")
        .AddFunction<&MultiShotPositionVelocity>("GetMultiShotPositionVelocity")
        .AddData<&Entity_Player::QueuedItem>("QueuedItem", true)
        .AddProperty<&SecondaryActiveItem, &SetSecondaryActiveItem>("SecondaryActiveItem");
}

} // namespace LuaPlayerRecordsApi
