#include "core/LuaCallbacks.h"

#include <lua.hpp>

#include "Math/RNG.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "familiars/Entity_Familiar.h"
#include "lua/CallbackWalk.h"
#include "lua/bind/Stack.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace LuaCallbacks {

namespace {

using CallbackWalk::kNoFilter;
using CallbackWalk::Next;

// The callback ids.
enum : int32_t
{
    kPostNPCUpdate = 0,
    kPostUpdate = 1,
    kPostRender = 2,
    kPostUseItem = 3,
    kPostPlayerEffectUpdate = 4,
    kPostUseCard = 5,
    kPostFamiliarUpdate = 6,
    kPostFamiliarInit = 7,
    kPostEvaluateItems = 8,
    kPostPlayerInit = 9,
    kPostUsePillEffect = 10,
    kPreEntityTakeDamage = 11,
    kPostCurseEval = 12,
    kPreActionHook = 13,
    kPostGameStart = 15,
    kPostGameEnd = 16,
    kPreGameExit = 17,
    kPostLevelLoad = 18,
    kPostRoomLoad = 19,
    kGetCard = 20,
    kGetShaderParams = 21,
    kExecuteConCommand = 22,
    kPreUseItem = 23,
    kPreEntitySpawn = 24,
    kPostFamiliarRender = 25,
    kPreFamiliarCollision = 26,
    kPostNPCInit = 27,
    kPostNPCRender = 28,
    kPostNPCDeath = 29,
    kPreNPCCollision = 30,
    kPostPlayerUpdate = 31,
    kPostPlayerRender = 32,
    kPrePlayerCollision = 33,
    kPostPickupInit = 34,
    kPostPickupUpdate = 35,
    kPostPickupRender = 36,
    kPostPickupSelection = 37,
    kPrePickupCollision = 38,
    kPostTearInit = 39,
    kPostTearUpdate = 40,
    kPostTearRender = 41,
    kPreTearCollision = 42,
    kPostProjectileInit = 43,
    kPostProjectileUpdate = 44,
    kPostProjectileRender = 45,
    kPreProjectileCollision = 46,
    kPostLaserInit = 47,
    kPostLaserUpdate = 48,
    kPostLaserRender = 49,
    kPostKnifeInit = 50,
    kPostKnifeUpdate = 51,
    kPostKnifeRender = 52,
    kPreKnifeCollision = 53,
    kPostEffectInit = 54,
    kPostEffectUpdate = 55,
    kPostEffectRender = 56,
    kPostBombInit = 57,
    kPostBombUpdate = 58,
    kPostBombRender = 59,
    kPreBombCollision = 60,
    kPostFireTear = 61,
    kPreGetCollectible = 62,
    kPostGetCollectible = 63,
    kGetPill = 64,
    kGetPillEffect = 65,
    kGetTrinket = 66,
    kPostEntityRemove = 67,
    kPostEntityKill = 68,
    kPreNPCUpdate = 69,
    kPreRoomRewardSpawn = 70,
    kPreRoomEntitySpawn = 71,
};

bool IsEmpty(int32_t id)
{
    return g_ModRegistry.IsEmpty(id);
}

template <class T>
void PushObject(lua_State* L, T* object)
{
    LuaBind::Stack<T*>::Push(L, object);
}

void PushVector(lua_State* L, const Vector& value)
{
    LuaBind::PushCopy<Vector>(L, value);
}

int PushNothing(lua_State*)
{
    return 0;
}

Next Ignore(lua_State*)
{
    return Next::Continue;
}

// Convention "ignored": every entry runs, results are dropped.
template <class Push>
void Notify(int32_t id, const char* name, int32_t key, Push&& push)
{
    if (!IsEmpty(id))
        CallbackWalk::Walk(id, name, key, push, &Ignore);
}

template <class T>
void NotifyObject(int32_t id, const char* name, int32_t key, T* object)
{
    Notify(id, name, key, [object](lua_State* L) {
        PushObject(L, object);
        return 1;
    });
}

template <class T>
void NotifyRender(int32_t id, const char* name, int32_t key, T* object, const Vector& offset)
{
    Notify(id, name, key, [object, &offset](lua_State* L) {
        PushObject(L, object);
        PushVector(L, offset);
        return 2;
    });
}

// Convention "first matching entry decides" of the pre-collision callbacks. Kept out of line:
// the dispatchers run for every touching pair, and their emptiness test then needs no frame.
template <class T>
[[gnu::noinline]] int32_t DecideCollision(int32_t id, const char* name, int32_t key, T* object, Entity* other,
                                          bool first)
{
    int32_t answer = 0;
    if (IsEmpty(id))
        return answer;
    CallbackWalk::Walk(
        id, name, key,
        [object, other, first](lua_State* L) {
            PushObject(L, object);
            PushObject(L, other);
            lua_pushboolean(L, first ? 1 : 0);
            return 3;
        },
        [&answer](lua_State* L) {
            if (!lua_isnil(L, -1))
                answer = lua_toboolean(L, -1) ? 1 : -1;
            return Next::Stop;
        });
    return answer;
}

// Convention "first answer stops": the first non-nil result, by its truth value.
template <class Push>
std::optional<bool> FirstAnswer(int32_t id, const char* name, int32_t key, Push&& push)
{
    std::optional<bool> answer;
    if (IsEmpty(id))
        return answer;
    CallbackWalk::Walk(id, name, key, push, [&answer](lua_State* L) {
        if (lua_isnil(L, -1))
            return Next::Continue;
        answer = lua_toboolean(L, -1) != 0;
        return Next::Stop;
    });
    return answer;
}

// Convention "last answer wins" for integers: each non-nil result replaces the answer.
template <class Push>
int32_t LastInteger(int32_t id, const char* name, int32_t fallback, Push&& push)
{
    int32_t answer = fallback;
    if (IsEmpty(id))
        return answer;
    CallbackWalk::Walk(id, name, kNoFilter, push, [&answer](lua_State* L) {
        if (lua_isnil(L, -1))
            return Next::Continue;
        lua_Integer value = 0;
        if (!CallbackWalk::ReadInteger(L, -1, value))
            return CallbackWalk::Refuse(L, -1, "integer");
        answer = static_cast<int32_t>(value);
        return Next::Continue;
    });
    return answer;
}

// Reads elements 1..count of a table result as integers; nil elements stay unset. Refuses the
// whole answer when one element does not convert.
Next ReadTableIntegers(lua_State* L, lua_Integer* values, bool* present, int count)
{
    if (!lua_istable(L, -1))
        return Next::Continue;
    for (int i = 0; i < count; ++i)
    {
        present[i] = lua_rawgeti(L, -1, i + 1) != LUA_TNIL;
        if (present[i] && !CallbackWalk::ReadInteger(L, -1, values[i]))
            return CallbackWalk::Refuse(L, -1, "integer");
        lua_pop(L, 1);
    }
    return Next::Continue;
}

std::optional<bool> ActionHookB(Entity* entity, int hookKind, int action)
{
    std::optional<bool> answer;
    CallbackWalk::Walk(
        kPreActionHook, "PreActionHookB", hookKind,
        [entity, hookKind, action](lua_State* L) {
            PushObject(L, entity);
            lua_pushinteger(L, hookKind);
            lua_pushinteger(L, static_cast<lua_Integer>(static_cast<uint32_t>(action)));
            return 3;
        },
        [&answer](lua_State* L) {
            if (!lua_isnil(L, -1))
                answer = lua_toboolean(L, -1) != 0;
            return Next::Continue;
        });
    return answer;
}

// The walk of PreNPCUpdate, out of line so that its emptiness test, run for every NPC on every
// step, needs no frame: the first entry that answers decides whether a mod takes over.
[[gnu::noinline]] bool AskPreNPCUpdate(Entity_NPC* npc)
{
    bool takenOver = false;
    CallbackWalk::Walk(
        kPreNPCUpdate, "PreNPCUpdate", npc->Type,
        [npc](lua_State* L) {
            PushObject(L, npc);
            return 1;
        },
        [&takenOver](lua_State* L) {
            takenOver = lua_toboolean(L, -1) != 0;
            return Next::Stop;
        });
    return takenOver;
}

} // namespace

void PostUpdate()
{
    Notify(kPostUpdate, "PostUpdate", kNoFilter, &PushNothing);
}

void PostRender()
{
    Notify(kPostRender, "PostRender", kNoFilter, &PushNothing);
}

int32_t PostCurseEval(int32_t curses)
{
    if (IsEmpty(kPostCurseEval))
        return curses;
    CallbackWalk::Walk(
        kPostCurseEval, "PostCurseEval", kNoFilter,
        [&curses](lua_State* L) {
            lua_pushinteger(L, curses);
            return 1;
        },
        [&curses](lua_State* L) {
            if (lua_isnil(L, -1))
                return Next::Continue;
            lua_Integer value = 0;
            if (!CallbackWalk::ReadInteger(L, -1, value))
                return CallbackWalk::Refuse(L, -1, "integer");
            curses = static_cast<int32_t>(value);
            return Next::Continue;
        });
    return curses;
}

std::optional<bool> PreActionHookB(Entity* entity, int hookKind, int action)
{
    if (IsEmpty(kPreActionHook))
        return std::nullopt;
    return ActionHookB(entity, hookKind, action);
}

std::optional<float> PreActionHookF(Entity* entity, int hookKind, int action)
{
    std::optional<float> answer;
    if (IsEmpty(kPreActionHook))
        return answer;
    CallbackWalk::Walk(
        kPreActionHook, "PreActionHookF", hookKind,
        [entity, hookKind, action](lua_State* L) {
            PushObject(L, entity);
            lua_pushinteger(L, hookKind);
            lua_pushinteger(L, static_cast<lua_Integer>(static_cast<uint32_t>(action)));
            return 3;
        },
        [&answer](lua_State* L) {
            if (lua_isnil(L, -1))
                return Next::Continue;
            int isNumber = 0;
            const lua_Number value = lua_tonumberx(L, -1, &isNumber);
            if (isNumber == 0)
                return CallbackWalk::Refuse(L, -1, "number");
            answer = static_cast<float>(value);
            return Next::Continue;
        });
    return answer;
}

void PostGameStart(bool continued)
{
    Notify(kPostGameStart, "PostGameStart", kNoFilter, [continued](lua_State* L) {
        lua_pushboolean(L, continued ? 1 : 0);
        return 1;
    });
}

void PostGameEnd(bool firstEnding)
{
    Notify(kPostGameEnd, "PostGameEnd", kNoFilter, [firstEnding](lua_State* L) {
        lua_pushboolean(L, firstEnding ? 1 : 0);
        return 1;
    });
}

void PreGameExit(bool save)
{
    Notify(kPreGameExit, "PreGameExit", kNoFilter, [save](lua_State* L) {
        lua_pushboolean(L, save ? 1 : 0);
        return 1;
    });
}

void PostLevelLoad()
{
    Notify(kPostLevelLoad, "PostLevelLoad", kNoFilter, &PushNothing);
}

void PostRoomLoad()
{
    Notify(kPostRoomLoad, "PostRoomLoad", kNoFilter, &PushNothing);
}

void PreEntitySpawn(int32_t& type, int32_t& variant, int32_t& subtype, const Vector& position,
                    const Vector& velocity, Entity* spawner, uint32_t& seed)
{
    if (IsEmpty(kPreEntitySpawn))
        return;
    CallbackWalk::Walk(
        kPreEntitySpawn, "PreEntitySpawn", kNoFilter,
        [&](lua_State* L) {
            lua_pushinteger(L, type);
            lua_pushinteger(L, static_cast<uint32_t>(variant));
            lua_pushinteger(L, static_cast<uint32_t>(subtype));
            PushVector(L, position);
            PushVector(L, velocity);
            PushObject(L, static_cast<const Entity*>(spawner));
            lua_pushinteger(L, seed);
            return 7;
        },
        [&](lua_State* L) {
            lua_Integer values[4] = {};
            bool present[4] = {};
            if (ReadTableIntegers(L, values, present, 4) == Next::Refused)
                return Next::Refused;
            if (present[0])
                type = static_cast<int32_t>(values[0]);
            if (present[1])
                variant = static_cast<int32_t>(values[1]);
            if (present[2])
                subtype = static_cast<int32_t>(values[2]);
            if (present[3])
                seed = static_cast<uint32_t>(values[3]);
            return Next::Continue;
        });
}

void PostEntityRemove(Entity* entity)
{
    if (!IsEmpty(kPostEntityRemove))
        NotifyObject(kPostEntityRemove, "PostEntityRemove", entity->Type, entity);
}

void PostEntityKill(Entity* entity)
{
    if (!IsEmpty(kPostEntityKill))
        NotifyObject(kPostEntityKill, "PostEntityKill", entity->Type, entity);
}

bool PreRoomRewardSpawn(const RNG& rng, const Vector& position)
{
    return FirstAnswer(kPreRoomRewardSpawn, "PreRoomRewardSpawn", kNoFilter, [&rng, &position](lua_State* L) {
               LuaBind::PushCopy<RNG>(L, rng);
               PushVector(L, position);
               return 2;
           }).value_or(false);
}

bool PreRoomEntitySpawn(uint32_t& type, uint16_t& variant, uint16_t& subtype, uint32_t gridIndex, uint32_t seed)
{
    bool replaced = false;
    if (IsEmpty(kPreRoomEntitySpawn))
        return replaced;
    CallbackWalk::Walk(
        kPreRoomEntitySpawn, "PreRoomEntitySpawn", kNoFilter,
        [&](lua_State* L) {
            lua_pushinteger(L, type);
            lua_pushinteger(L, variant);
            lua_pushinteger(L, subtype);
            lua_pushinteger(L, gridIndex);
            lua_pushinteger(L, seed);
            return 5;
        },
        [&](lua_State* L) {
            lua_Integer values[3] = {};
            bool present[3] = {};
            if (ReadTableIntegers(L, values, present, 3) == Next::Refused)
                return Next::Refused;
            if (present[0])
                type = static_cast<uint32_t>(values[0]);
            if (present[1])
                variant = static_cast<uint16_t>(values[1]);
            if (present[2])
                subtype = static_cast<uint16_t>(values[2]);
            replaced = replaced || present[0] || present[1] || present[2];
            return Next::Continue;
        });
    return replaced;
}

void PostNPCInit(Entity_NPC* npc)
{
    if (!IsEmpty(kPostNPCInit))
        NotifyObject(kPostNPCInit, "PostNPCInit", npc->Type, npc);
}

bool PreNPCUpdate(Entity_NPC* npc)
{
    return !IsEmpty(kPreNPCUpdate) && AskPreNPCUpdate(npc);
}

void PostNPCUpdate(Entity_NPC* npc)
{
    if (!IsEmpty(kPostNPCUpdate))
        NotifyObject(kPostNPCUpdate, "PostNPCUpdate", npc->Type, npc);
}

void PostNPCRender(Entity_NPC* npc, const Vector& offset)
{
    if (!IsEmpty(kPostNPCRender))
        NotifyRender(kPostNPCRender, "PostNPCRender", npc->Type, npc, offset);
}

void PostNPCDeath(Entity_NPC* npc)
{
    if (!IsEmpty(kPostNPCDeath))
        NotifyObject(kPostNPCDeath, "PostNPCDeath", npc->Type, npc);
}

int32_t PreNPCCollision(Entity_NPC* npc, Entity* other, bool first)
{
    if (IsEmpty(kPreNPCCollision))
        return 0;
    return DecideCollision(kPreNPCCollision, "PreNPCCollision", npc->Type, npc, other, first);
}

void PostFamiliarInit(Entity_Familiar* familiar)
{
    if (!IsEmpty(kPostFamiliarInit))
        NotifyObject(kPostFamiliarInit, "PostFamiliarInit", familiar->Variant, familiar);
}

void PostFamiliarUpdate(Entity_Familiar* familiar)
{
    if (!IsEmpty(kPostFamiliarUpdate))
        NotifyObject(kPostFamiliarUpdate, "PostFamiliarUpdate", familiar->Variant, familiar);
}

void PostFamiliarRender(Entity_Familiar* familiar, const Vector& offset)
{
    if (!IsEmpty(kPostFamiliarRender))
        NotifyRender(kPostFamiliarRender, "PostFamiliarRender", familiar->Variant, familiar, offset);
}

int32_t PreFamiliarCollision(Entity_Familiar* familiar, Entity* other, bool first)
{
    if (IsEmpty(kPreFamiliarCollision))
        return 0;
    return DecideCollision(kPreFamiliarCollision, "PreFamiliarCollision", familiar->Variant, familiar, other,
                           first);
}

void PostEffectInit(Entity_Effect* effect)
{
    if (!IsEmpty(kPostEffectInit))
        NotifyObject(kPostEffectInit, "PostEffectInit", effect->Variant, effect);
}

void PostEffectUpdate(Entity_Effect* effect)
{
    if (!IsEmpty(kPostEffectUpdate))
        NotifyObject(kPostEffectUpdate, "PostEffectUpdate", effect->Variant, effect);
}

void PostEffectRender(Entity_Effect* effect, const Vector& offset)
{
    if (!IsEmpty(kPostEffectRender))
        NotifyRender(kPostEffectRender, "PostEffectRender", effect->Variant, effect, offset);
}

void PostPickupSelection(Entity_Pickup* pickup, int32_t& variant, int32_t& subtype)
{
    if (IsEmpty(kPostPickupSelection))
        return;
    CallbackWalk::Walk(
        kPostPickupSelection, "PostPickupSelection", kNoFilter,
        [&](lua_State* L) {
            PushObject(L, pickup);
            lua_pushinteger(L, static_cast<uint32_t>(variant));
            lua_pushinteger(L, static_cast<uint32_t>(subtype));
            return 3;
        },
        [&](lua_State* L) {
            lua_Integer values[2] = {};
            bool present[2] = {};
            if (ReadTableIntegers(L, values, present, 2) == Next::Refused)
                return Next::Refused;
            if (present[0])
                variant = static_cast<int32_t>(values[0]);
            if (present[1])
                subtype = static_cast<int32_t>(values[1]);
            return Next::Continue;
        });
}

void PostPickupInit(Entity_Pickup* pickup)
{
    if (!IsEmpty(kPostPickupInit))
        NotifyObject(kPostPickupInit, "PostPickupInit", pickup->Variant, pickup);
}

void PostPickupUpdate(Entity_Pickup* pickup)
{
    if (!IsEmpty(kPostPickupUpdate))
        NotifyObject(kPostPickupUpdate, "PostPickupUpdate", pickup->Variant, pickup);
}

void PostPickupRender(Entity_Pickup* pickup, const Vector& offset)
{
    if (!IsEmpty(kPostPickupRender))
        NotifyRender(kPostPickupRender, "PostPickupRender", pickup->Variant, pickup, offset);
}

int32_t PrePickupCollision(Entity_Pickup* pickup, Entity* other, bool first)
{
    if (IsEmpty(kPrePickupCollision))
        return 0;
    return DecideCollision(kPrePickupCollision, "PrePickupCollision", pickup->Variant, pickup, other, first);
}

void PostTearInit(Entity_Tear* tear)
{
    if (!IsEmpty(kPostTearInit))
        NotifyObject(kPostTearInit, "PostTearInit", tear->Variant, tear);
}

void PostTearUpdate(Entity_Tear* tear)
{
    if (!IsEmpty(kPostTearUpdate))
        NotifyObject(kPostTearUpdate, "PostTearUpdate", tear->Variant, tear);
}

void PostTearRender(Entity_Tear* tear, const Vector& offset)
{
    if (!IsEmpty(kPostTearRender))
        NotifyRender(kPostTearRender, "PostTearRender", tear->Variant, tear, offset);
}

int32_t PreTearCollision(Entity_Tear* tear, Entity* other, bool first)
{
    if (IsEmpty(kPreTearCollision))
        return 0;
    return DecideCollision(kPreTearCollision, "PreTearCollision", tear->Variant, tear, other, first);
}

void PostProjectileInit(Entity_Projectile* projectile)
{
    if (!IsEmpty(kPostProjectileInit))
        NotifyObject(kPostProjectileInit, "PostProjectileInit", projectile->Variant, projectile);
}

void PostProjectileUpdate(Entity_Projectile* projectile)
{
    if (!IsEmpty(kPostProjectileUpdate))
        NotifyObject(kPostProjectileUpdate, "PostProjectileUpdate", projectile->Variant, projectile);
}

void PostProjectileRender(Entity_Projectile* projectile, const Vector& offset)
{
    if (!IsEmpty(kPostProjectileRender))
        NotifyRender(kPostProjectileRender, "PostProjectileRender", projectile->Variant, projectile, offset);
}

int32_t PreProjectileCollision(Entity_Projectile* projectile, Entity* other, bool first)
{
    if (IsEmpty(kPreProjectileCollision))
        return 0;
    return DecideCollision(kPreProjectileCollision, "PreProjectileCollision", projectile->Variant, projectile,
                           other, first);
}

void PostLaserInit(Entity_Laser* laser)
{
    if (!IsEmpty(kPostLaserInit))
        NotifyObject(kPostLaserInit, "PostLaserInit", laser->Variant, laser);
}

void PostLaserUpdate(Entity_Laser* laser)
{
    if (!IsEmpty(kPostLaserUpdate))
        NotifyObject(kPostLaserUpdate, "PostLaserUpdate", laser->Variant, laser);
}

void PostLaserRender(Entity_Laser* laser, const Vector& offset)
{
    if (!IsEmpty(kPostLaserRender))
        NotifyRender(kPostLaserRender, "PostLaserRender", laser->Variant, laser, offset);
}

void PostKnifeInit(Entity_Knife* knife)
{
    if (!IsEmpty(kPostKnifeInit))
        NotifyObject(kPostKnifeInit, "PostKnifeInit", knife->SubType, knife);
}

void PostKnifeUpdate(Entity_Knife* knife)
{
    if (!IsEmpty(kPostKnifeUpdate))
        NotifyObject(kPostKnifeUpdate, "PostKnifeUpdate", knife->SubType, knife);
}

void PostKnifeRender(Entity_Knife* knife, const Vector& offset)
{
    if (!IsEmpty(kPostKnifeRender))
        NotifyRender(kPostKnifeRender, "PostKnifeRender", knife->SubType, knife, offset);
}

int32_t PreKnifeCollision(Entity_Knife* knife, Entity* other, bool first)
{
    if (IsEmpty(kPreKnifeCollision))
        return 0;
    return DecideCollision(kPreKnifeCollision, "PreKnifeCollision", knife->SubType, knife, other, first);
}

void PostBombInit(Entity_Bomb* bomb)
{
    if (!IsEmpty(kPostBombInit))
        NotifyObject(kPostBombInit, "PostBombInit", bomb->Variant, bomb);
}

void PostBombUpdate(Entity_Bomb* bomb)
{
    if (!IsEmpty(kPostBombUpdate))
        NotifyObject(kPostBombUpdate, "PostBombUpdate", bomb->Variant, bomb);
}

void PostBombRender(Entity_Bomb* bomb, const Vector& offset)
{
    if (!IsEmpty(kPostBombRender))
        NotifyRender(kPostBombRender, "PostBombRender", bomb->Variant, bomb, offset);
}

int32_t PreBombCollision(Entity_Bomb* bomb, Entity* other, bool first)
{
    if (IsEmpty(kPreBombCollision))
        return 0;
    return DecideCollision(kPreBombCollision, "PreBombCollision", bomb->Variant, bomb, other, first);
}

bool PostUseItem(int32_t item, RNG& rng)
{
    bool answer = false;
    if (IsEmpty(kPostUseItem))
        return answer;
    CallbackWalk::Walk(
        kPostUseItem, "PostUseItem", item,
        [item, &rng](lua_State* L) {
            lua_pushinteger(L, item);
            PushObject(L, &rng);
            return 2;
        },
        [&answer](lua_State* L) {
            if (!lua_isnil(L, -1))
                answer = lua_toboolean(L, -1) != 0;
            return Next::Continue;
        });
    return answer;
}

void PostPlayerEffectUpdate(Entity_Player* player, int32_t playerType)
{
    if (!IsEmpty(kPostPlayerEffectUpdate))
        NotifyObject(kPostPlayerEffectUpdate, "PostPlayerEffectUpdate", playerType, player);
}

void PostUseCard(int32_t card)
{
    Notify(kPostUseCard, "PostUseCard", card, [card](lua_State* L) {
        lua_pushinteger(L, card);
        return 1;
    });
}

void PostEvaluateItems(Entity_Player* player, int32_t cacheFlag)
{
    Notify(kPostEvaluateItems, "PostEvaluateItems", cacheFlag, [player, cacheFlag](lua_State* L) {
        PushObject(L, player);
        lua_pushinteger(L, cacheFlag);
        return 2;
    });
}

void PostPlayerInit(Entity_Player* player)
{
    if (!IsEmpty(kPostPlayerInit))
        NotifyObject(kPostPlayerInit, "PostPlayerInit", player->Variant, player);
}

void PostUsePillEffect(int32_t pillEffect)
{
    Notify(kPostUsePillEffect, "PostUsePillEffect", pillEffect, [pillEffect](lua_State* L) {
        lua_pushinteger(L, pillEffect);
        return 1;
    });
}

bool PreEntityTakeDamage(Entity* entity, float amount, uint32_t flags, const EntityRef& source, int32_t countdown)
{
    if (IsEmpty(kPreEntityTakeDamage))
        return true;
    // The source lives only for the hit: scripts get a read-only copy that cannot dangle.
    const std::optional<bool> answer =
        FirstAnswer(kPreEntityTakeDamage, "PreEntityTakeDamage", entity->Type, [&](lua_State* L) {
            PushObject(L, entity);
            lua_pushnumber(L, amount);
            lua_pushinteger(L, flags);
            LuaBind::PushCopyAs<EntityRef>(L, true, source);
            lua_pushinteger(L, countdown);
            return 5;
        });
    return answer.value_or(true);
}

bool PreUseItem(int32_t item, RNG& rng)
{
    if (IsEmpty(kPreUseItem))
        return false;
    return FirstAnswer(kPreUseItem, "PreUseItem", item, [item, &rng](lua_State* L) {
               lua_pushinteger(L, item);
               PushObject(L, &rng);
               return 2;
           }).value_or(false);
}

void PostPlayerUpdate(Entity_Player* player)
{
    if (!IsEmpty(kPostPlayerUpdate))
        NotifyObject(kPostPlayerUpdate, "PostPlayerUpdate", player->Variant, player);
}

void PostPlayerRender(Entity_Player* player, const Vector& offset)
{
    if (!IsEmpty(kPostPlayerRender))
        NotifyRender(kPostPlayerRender, "PostPlayerRender", player->Variant, player, offset);
}

int32_t PrePlayerCollision(Entity_Player* player, Entity* other, bool first)
{
    if (IsEmpty(kPrePlayerCollision))
        return 0;
    return DecideCollision(kPrePlayerCollision, "PrePlayerCollision", player->Variant, player, other, first);
}

void PostFireTear(Entity_Tear* tear)
{
    NotifyObject(kPostFireTear, "PostFireTear", kNoFilter, tear);
}

int32_t GetCard(RNG& rng, int32_t card, bool playingCards, bool runes, bool onlyRunes)
{
    return LastInteger(kGetCard, "GetCard", card, [&](lua_State* L) {
        PushObject(L, &rng);
        lua_pushinteger(L, card);
        lua_pushboolean(L, playingCards ? 1 : 0);
        lua_pushboolean(L, runes ? 1 : 0);
        lua_pushboolean(L, onlyRunes ? 1 : 0);
        return 5;
    });
}

int32_t PreGetCollectible(int32_t poolType, bool decrease, uint32_t seed)
{
    return LastInteger(kPreGetCollectible, "PreGetCollectible", 0, [&](lua_State* L) {
        lua_pushinteger(L, poolType);
        lua_pushboolean(L, decrease ? 1 : 0);
        lua_pushinteger(L, seed);
        return 3;
    });
}

int32_t PostGetCollectible(int32_t chosen, int32_t poolType, bool decrease, uint32_t seed)
{
    return LastInteger(kPostGetCollectible, "PostGetCollectible", 0, [&](lua_State* L) {
        lua_pushinteger(L, chosen);
        lua_pushinteger(L, poolType);
        lua_pushboolean(L, decrease ? 1 : 0);
        lua_pushinteger(L, seed);
        return 4;
    });
}

int32_t GetPill(uint32_t seed)
{
    return LastInteger(kGetPill, "GetPill", 0, [seed](lua_State* L) {
        lua_pushinteger(L, seed);
        return 1;
    });
}

int32_t GetPillEffect(int32_t pillEffect, int32_t pillColor)
{
    return LastInteger(kGetPillEffect, "GetPillEffect", -1, [pillEffect, pillColor](lua_State* L) {
        lua_pushinteger(L, pillEffect);
        lua_pushinteger(L, pillColor);
        return 2;
    });
}

int32_t GetTrinket(int32_t trinket, const RNG& rng)
{
    return LastInteger(kGetTrinket, "GetTrinket", 0, [trinket, &rng](lua_State* L) {
        lua_pushinteger(L, trinket);
        LuaBind::PushCopy<RNG>(L, rng);
        return 2;
    });
}

void GetShaderParams(const char* shaderName, ShaderParam* params, int32_t count)
{
    lua_State* L = CallbackWalk::ActiveState();
    if (IsEmpty(kGetShaderParams) || L == nullptr)
        return;
    // The answer so far sits below the walk; every completed call replaces it, nil included.
    lua_pushnil(L);
    const int answer = lua_gettop(L);
    CallbackWalk::Walk(
        kGetShaderParams, "GetShaderParams", kNoFilter,
        [shaderName](lua_State* state) {
            lua_pushstring(state, shaderName);
            return 1;
        },
        [answer](lua_State* state) {
            lua_pushvalue(state, -1);
            lua_replace(state, answer);
            return Next::Continue;
        });
    if (lua_istable(L, answer))
    {
        for (int32_t i = 0; i < count; ++i)
        {
            ShaderParam& param = params[i];
            lua_pushstring(L, param.Name);
            const int type = lua_rawget(L, answer);
            if (param.Components == 1 && type == LUA_TNUMBER)
                param.Values[0] = static_cast<float>(lua_tonumber(L, -1));
            else if (type == LUA_TTABLE && param.Components <= 4 &&
                     lua_rawlen(L, -1) == static_cast<size_t>(param.Components))
            {
                for (int32_t k = 0; k < param.Components; ++k)
                {
                    lua_rawgeti(L, -1, k + 1);
                    param.Values[k] = static_cast<float>(lua_tonumber(L, -1));
                    lua_pop(L, 1);
                }
            }
            lua_pop(L, 1);
        }
    }
    lua_settop(L, answer - 1);
}

bool ExecuteConCommand(const char* command, const char* parameters, std::string& answer)
{
    bool answered = false;
    if (IsEmpty(kExecuteConCommand))
        return answered;
    CallbackWalk::Walk(
        kExecuteConCommand, "ExecuteConCommand", kNoFilter,
        [command, parameters](lua_State* L) {
            lua_pushstring(L, command);
            lua_pushstring(L, parameters);
            return 2;
        },
        [&](lua_State* L) {
            if (lua_type(L, -1) == LUA_TSTRING)
            {
                size_t length = 0;
                const char* text = lua_tolstring(L, -1, &length);
                answer.assign(text, length);
                answered = true;
            }
            return Next::Continue;
        });
    return answered;
}

} // namespace LuaCallbacks
