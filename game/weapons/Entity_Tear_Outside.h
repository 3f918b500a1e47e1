#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "animation/ColorMod.h"

class Entity;
class Entity_Tear;

// The operations of players, lasers and the room that the tears call, in their least form
// until their owners build them: each says what it does meanwhile.
namespace TearOutside {

// The shot parameters a guided tear refreshes from.
struct TearParams
{
    int32_t TearVariant = 0;
    ColorMod TearColor;
    uint64_t TearFlags = 0;
    float TearDamage = 3.5f;
};

// Not built yet: the player's shot parameters by weapon kind; the player's base tear
// (variant 0) with its tear colour, tear flags and damage.
TearParams GetTearHitParams(const Entity& player);
// Not built yet: the player's fire routine; a plain tear from the player with its damage,
// flags and colour, or null when the room refuses it.
Entity_Tear* FireTear(Entity& player, const ZIRK::Math::Vector2& position,
                      const ZIRK::Math::Vector2& velocity);
// Not built yet: lasers are not fired; null.
Entity* ShootAngle(int32_t variant, const ZIRK::Math::Vector2& position, float angle, int32_t timeout,
                   const ZIRK::Math::Vector2& offset, Entity* source);
// Not built yet: the player's laser, ring, beam and bomb shots; none is fired, null.
Entity* FireTechLaser(Entity& player, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& direction);
Entity* FireDelayedBloodBeam(Entity& player, float angle);
Entity* FireCircleLaser(Entity& player, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity,
                        float radius);
Entity* FireBomb(Entity& player, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity);
// Not built yet: the focus charge of a hit streak and the miss that ends it; nothing changes.
void AddDeadEyeCharge(Entity& player);
void ClearDeadEyeCharge(Entity& player);
void TearMissed(Entity& player);
// Not built yet: player forms; a player has none.
bool HasPlayerForm(const Entity& player, int32_t form);
// Not built yet: the bomb kinds the player's items choose; 0, the plain bomb.
int32_t GetBombVariant(const Entity& player);
// Not built yet: the pull of entities toward a point; nothing is pulled.
void UpdateStrangeAttractor(const ZIRK::Math::Vector2& position);
// Not built yet: the tear-flag effects of a blast (fires, clouds, pickups); none happens.
void BombTearflagEffects(const ZIRK::Math::Vector2& position, float radius, uint64_t flags, Entity* source);
// Not built yet: the weapon-kind flag the tear-chain item sets; holding the item stands in for it.
bool HasTearChainWeapon(const Entity& player);

// Not built yet: the challenge records' slow-shot attribute; no challenge sets it.
bool ChallengeHasMinShotSpeed();

// Not built yet: the reaction of the mimicking monster to a razor tear; it does not react.
void SaturateStateField(Entity& npc);

} // namespace TearOutside
