#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Math/Vector2.h"

class Entity;
class Entity_Bomb;
class Entity_Effect;
class Entity_Familiar;
class Entity_Knife;
class Entity_Laser;
class Entity_NPC;
class Entity_Pickup;
class Entity_Player;
class Entity_Projectile;
class Entity_Tear;
class RNG;
struct EntityRef;

// The dispatchers of the mods' callback lists, one per kind of event, fired from every floor
// of the game; the scripting side implements them. With no function registered for a kind
// a dispatcher returns its default at the cost of one emptiness test.
//
// The pre-collision dispatchers answer 1 (the pair is handled: skip the own handling and the
// push-apart), -1 (skip the own handling only) or 0 (no answer).
namespace LuaCallbacks {

using Vector = ZIRK::Math::Vector2;

inline constexpr int kHookActionPressed = 0;
inline constexpr int kHookActionTriggered = 1;
inline constexpr int kHookActionValue = 2;

// A parameter of a mod shader that the mods may set: Components floats of Values.
struct ShaderParam
{
    const char* Name = nullptr;
    int32_t Components = 0;
    float Values[4] = {};
};

// The run and the world.
void PostUpdate();
void PostRender();
// The floor's curse bits as the mods leave them.
int32_t PostCurseEval(int32_t curses);
// A mod's answer to whether the action counts, if any mod gives one.
std::optional<bool> PreActionHookB(Entity* entity, int hookKind, int action);
// A mod's answer to how far the action is pushed, if any mod gives one.
std::optional<float> PreActionHookF(Entity* entity, int hookKind, int action);
void PostGameStart(bool continued);
void PostGameEnd(bool firstEnding);
void PreGameExit(bool save);
void PostLevelLoad();
void PostRoomLoad();
// Lets the mods rewrite a spawn request before it is served: each value a callback
// replaces is written back, and later callbacks see it.
void PreEntitySpawn(int32_t& type, int32_t& variant, int32_t& subtype, const Vector& position,
                    const Vector& velocity, Entity* spawner, uint32_t& seed);
void PostEntityRemove(Entity* entity);
void PostEntityKill(Entity* entity);
// True when a mod cancels the cleared room's reward.
bool PreRoomRewardSpawn(const RNG& rng, const Vector& position);
// True when a mod replaced any value of the layout's spawn entry.
bool PreRoomEntitySpawn(uint32_t& type, uint16_t& variant, uint16_t& subtype, uint32_t gridIndex,
                        uint32_t seed);

// NPCs.
void PostNPCInit(Entity_NPC* npc);
// True when a mod takes over the NPC's AI step.
bool PreNPCUpdate(Entity_NPC* npc);
void PostNPCUpdate(Entity_NPC* npc);
void PostNPCRender(Entity_NPC* npc, const Vector& offset);
void PostNPCDeath(Entity_NPC* npc);
int32_t PreNPCCollision(Entity_NPC* npc, Entity* other, bool first);

// Familiars.
void PostFamiliarInit(Entity_Familiar* familiar);
void PostFamiliarUpdate(Entity_Familiar* familiar);
void PostFamiliarRender(Entity_Familiar* familiar, const Vector& offset);
int32_t PreFamiliarCollision(Entity_Familiar* familiar, Entity* other, bool first);

// Effects.
void PostEffectInit(Entity_Effect* effect);
void PostEffectUpdate(Entity_Effect* effect);
void PostEffectRender(Entity_Effect* effect, const Vector& offset);

// Pickups.
void PostPickupSelection(Entity_Pickup* pickup, int32_t& variant, int32_t& subtype);
void PostPickupInit(Entity_Pickup* pickup);
void PostPickupUpdate(Entity_Pickup* pickup);
void PostPickupRender(Entity_Pickup* pickup, const Vector& offset);
int32_t PrePickupCollision(Entity_Pickup* pickup, Entity* other, bool first);

// Tears, projectiles, lasers, knives and bombs.
void PostTearInit(Entity_Tear* tear);
void PostTearUpdate(Entity_Tear* tear);
void PostTearRender(Entity_Tear* tear, const Vector& offset);
int32_t PreTearCollision(Entity_Tear* tear, Entity* other, bool first);
void PostProjectileInit(Entity_Projectile* projectile);
void PostProjectileUpdate(Entity_Projectile* projectile);
void PostProjectileRender(Entity_Projectile* projectile, const Vector& offset);
int32_t PreProjectileCollision(Entity_Projectile* projectile, Entity* other, bool first);
void PostLaserInit(Entity_Laser* laser);
void PostLaserUpdate(Entity_Laser* laser);
void PostLaserRender(Entity_Laser* laser, const Vector& offset);
void PostKnifeInit(Entity_Knife* knife);
void PostKnifeUpdate(Entity_Knife* knife);
void PostKnifeRender(Entity_Knife* knife, const Vector& offset);
int32_t PreKnifeCollision(Entity_Knife* knife, Entity* other, bool first);
void PostBombInit(Entity_Bomb* bomb);
void PostBombUpdate(Entity_Bomb* bomb);
void PostBombRender(Entity_Bomb* bomb, const Vector& offset);
int32_t PreBombCollision(Entity_Bomb* bomb, Entity* other, bool first);

// Players and item use.
// True when a mod asks the player to hold the item up.
bool PostUseItem(int32_t item, RNG& rng);
// Filtered by the player type, which the caller knows.
void PostPlayerEffectUpdate(Entity_Player* player, int32_t playerType);
void PostUseCard(int32_t card);
void PostEvaluateItems(Entity_Player* player, int32_t cacheFlag);
void PostPlayerInit(Entity_Player* player);
void PostUsePillEffect(int32_t pillEffect);
// False when a mod vetoes the hit.
bool PreEntityTakeDamage(Entity* entity, float amount, uint32_t flags, const EntityRef& source,
                         int32_t countdown);
// True when a mod cancels the use.
bool PreUseItem(int32_t item, RNG& rng);
void PostPlayerUpdate(Entity_Player* player);
void PostPlayerRender(Entity_Player* player, const Vector& offset);
int32_t PrePlayerCollision(Entity_Player* player, Entity* other, bool first);
void PostFireTear(Entity_Tear* tear);

// Item-pool picks; each returns the value the pick goes on with.
int32_t GetCard(RNG& rng, int32_t card, bool playingCards, bool runes, bool onlyRunes);
// A collectible that replaces the pick, or 0.
int32_t PreGetCollectible(int32_t poolType, bool decrease, uint32_t seed);
// A collectible that replaces the chosen one, or 0.
int32_t PostGetCollectible(int32_t chosen, int32_t poolType, bool decrease, uint32_t seed);
// A pill colour that replaces the computed one, or 0.
int32_t GetPill(uint32_t seed);
// A pill effect that replaces the looked-up one, or -1.
int32_t GetPillEffect(int32_t pillEffect, int32_t pillColor);
// A trinket that replaces the taken one, or 0.
int32_t GetTrinket(int32_t trinket, const RNG& rng);

// Mod shaders: fills the parameters that the mods' answer names; the others keep their values.
void GetShaderParams(const char* shaderName, ShaderParam* params, int32_t count);
// Console: true when a mod answered a command that nothing built in claimed.
bool ExecuteConCommand(const char* command, const char* parameters, std::string& answer);

} // namespace LuaCallbacks
