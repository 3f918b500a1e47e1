#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "animation/ColorMod.h"

class Entity;
class Entity_Tear;

// The operations of the player and the room that the tears call. The tears may not include the
// player, so the player's own file (player/Entity_Player_TearCalls.cpp) defines the ones that
// forward to it; each answers its neutral value for an entity that is not a player.
namespace TearOutside {

// The shot parameters a guided tear refreshes from.
struct TearParams
{
    int32_t TearVariant = 0;
    ColorMod TearColor;
    uint64_t TearFlags = 0;
    float TearDamage = 3.5f;
    float TearScale = 1.0f;
};

// The player's shot parameters for a weapon kind and damage scale, from a random eye.
TearParams GetTearHitParams(Entity& player, int32_t weaponType, float damageScale);
// A tear of the player's own kind that is no eye shot, rides no beam and ends no streak; null when
// the room refuses it.
Entity_Tear* FireTear(Entity& player, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity);
// The player's shots that tears set off; null when the room refuses them.
Entity* FireTechLaser(Entity& player, const ZIRK::Math::Vector2& position, int32_t offsetId,
                      const ZIRK::Math::Vector2& direction, bool leftEye);
Entity* FireDelayedBloodBeam(Entity& player, float angle);
Entity* FireCircleLaser(Entity& player, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity,
                        float radius);
Entity* FireBomb(Entity& player, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity);
// The focus charge of a hit streak and the miss that ends it.
void AddDeadEyeCharge(Entity& player);
void ClearDeadEyeCharge(Entity& player);
void TearMissed(Entity& player);
bool HasPlayerForm(const Entity& player, int32_t form);
// The kind of bomb the player's items and bomb flags choose.
int32_t GetBombVariant(const Entity& player);
// The pull of the room's enemies and pickups toward a point.
void UpdateStrangeAttractor(const ZIRK::Math::Vector2& position);
// The tear-flag effects of a blast (fires, creep, bursts, drops).
void BombTearflagEffects(const ZIRK::Math::Vector2& position, float radius, uint64_t flags, Entity* source);
// The weapon kind the tear-chain item sets.
bool HasTearChainWeapon(const Entity& player);

// The form-changing boss's answer to a razor tear: it enrages instead of dying.
void EnrageMirage(Entity& npc);

} // namespace TearOutside
