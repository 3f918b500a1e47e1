#include "core/LuaCallbacks.h"

namespace LuaCallbacks {

void PostUpdate()
{
}

void PostRender()
{
}

std::optional<bool> PreActionHookB(Entity*, int, int)
{
    return std::nullopt;
}

std::optional<float> PreActionHookF(Entity*, int, int)
{
    return std::nullopt;
}

void PostGameStart(bool)
{
}

void PostGameEnd(bool)
{
}

void PreGameExit(bool)
{
}

void PostLevelLoad()
{
}

void PostRoomLoad()
{
}

void PreEntitySpawn(int32_t&, int32_t&, int32_t&, const Vector&, const Vector&, Entity*, uint32_t&)
{
}

void PostEntityRemove(Entity*)
{
}

void PostEntityKill(Entity*)
{
}

bool PreRoomRewardSpawn(const RNG&, const Vector&)
{
    return false;
}

bool PreRoomEntitySpawn(uint32_t&, uint16_t&, uint16_t&, uint32_t, uint32_t)
{
    return false;
}

void PostNPCInit(Entity_NPC*)
{
}

bool PreNPCUpdate(Entity_NPC*)
{
    return false;
}

void PostNPCUpdate(Entity_NPC*)
{
}

void PostNPCRender(Entity_NPC*, const Vector&)
{
}

void PostNPCDeath(Entity_NPC*)
{
}

void PostFamiliarInit(Entity_Familiar*)
{
}

void PostFamiliarUpdate(Entity_Familiar*)
{
}

void PostFamiliarRender(Entity_Familiar*, const Vector&)
{
}

void PostEffectInit(Entity_Effect*)
{
}

void PostEffectUpdate(Entity_Effect*)
{
}

void PostEffectRender(Entity_Effect*, const Vector&)
{
}

void PostPickupSelection(Entity_Pickup*, int32_t&, int32_t&)
{
}

void PostPickupInit(Entity_Pickup*)
{
}

void PostPickupUpdate(Entity_Pickup*)
{
}

void PostPickupRender(Entity_Pickup*, const Vector&)
{
}

void PostTearInit(Entity_Tear*)
{
}

void PostTearUpdate(Entity_Tear*)
{
}

void PostTearRender(Entity_Tear*, const Vector&)
{
}

void PostProjectileInit(Entity_Projectile*)
{
}

void PostProjectileUpdate(Entity_Projectile*)
{
}

void PostProjectileRender(Entity_Projectile*, const Vector&)
{
}

void PostLaserInit(Entity_Laser*)
{
}

void PostLaserUpdate(Entity_Laser*)
{
}

void PostLaserRender(Entity_Laser*, const Vector&)
{
}

void PostKnifeInit(Entity_Knife*)
{
}

void PostKnifeUpdate(Entity_Knife*)
{
}

void PostKnifeRender(Entity_Knife*, const Vector&)
{
}

void PostBombInit(Entity_Bomb*)
{
}

void PostBombUpdate(Entity_Bomb*)
{
}

void PostBombRender(Entity_Bomb*, const Vector&)
{
}

bool PostUseItem(int32_t, RNG&)
{
    return false;
}

void PostPlayerEffectUpdate(Entity_Player*)
{
}

void PostUseCard(int32_t)
{
}

void PostEvaluateItems(Entity_Player*, int32_t)
{
}

void PostPlayerInit(Entity_Player*)
{
}

void PostUsePillEffect(int32_t)
{
}

bool PreEntityTakeDamage(Entity*, float, uint32_t, const EntityRef&, int32_t)
{
    return true;
}

bool PreUseItem(int32_t, RNG&)
{
    return false;
}

void PostPlayerUpdate(Entity_Player*)
{
}

void PostPlayerRender(Entity_Player*, const Vector&)
{
}

void PostFireTear(Entity_Tear*)
{
}

void GetShaderParams(const char*, ShaderParam*, int32_t)
{
}

bool ExecuteConCommand(const char*, const char*, std::string&)
{
    return false;
}

int32_t PostCurseEval(int32_t curses)
{
    return curses;
}

int32_t PreNPCCollision(Entity_NPC*, Entity*, bool)
{
    return 0;
}

int32_t PreFamiliarCollision(Entity_Familiar*, Entity*, bool)
{
    return 0;
}

int32_t PrePickupCollision(Entity_Pickup*, Entity*, bool)
{
    return 0;
}

int32_t PreTearCollision(Entity_Tear*, Entity*, bool)
{
    return 0;
}

int32_t PreProjectileCollision(Entity_Projectile*, Entity*, bool)
{
    return 0;
}

int32_t PreKnifeCollision(Entity_Knife*, Entity*, bool)
{
    return 0;
}

int32_t PreBombCollision(Entity_Bomb*, Entity*, bool)
{
    return 0;
}

int32_t PrePlayerCollision(Entity_Player*, Entity*, bool)
{
    return 0;
}

int32_t GetCard(RNG&, int32_t card, bool, bool, bool)
{
    return card;
}

int32_t PreGetCollectible(int32_t, bool, uint32_t)
{
    return 0;
}

int32_t PostGetCollectible(int32_t, int32_t, bool, uint32_t)
{
    return 0;
}

int32_t GetPill(uint32_t)
{
    return 0;
}

int32_t GetPillEffect(int32_t, int32_t)
{
    return -1;
}

int32_t GetTrinket(int32_t, const RNG&)
{
    return 0;
}

} // namespace LuaCallbacks
