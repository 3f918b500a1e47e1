#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity;

// The numbers of the run's area effects and post effects, as pure functions so that each
// rule can be checked on its own.
namespace GameEffectMath {

// One of the ordinary backdrops (1 to 17 without 13) for a draw of the global generator.
int32_t HallucinationBackdrop(uint32_t draw);
// Type 10 to 999, colliding with more than the players, not invincible, not dead, targetable.
bool IsActiveEnemy(const Entity& entity);
// A projectile turned away from the centre without gaining speed; k = distance / reach kept
// within 0..0.8 is the part of its speed it loses.
ZIRK::Math::Vector2 TurnedAwayVelocity(const ZIRK::Math::Vector2& velocity, const ZIRK::Math::Vector2& offset,
                                       float distance, float reach);
// The push of the bean cloud by the target's mass: heavy targets hardly move.
float ButterBeanPush(float reach, float distance, float mass);
// A pickup variant drawn with the global generator: hearts, coins, keys, bombs and the rarer kinds.
int32_t DrawPickupVariant();

// The blast radius of a damage, before its multiplier.
float ExplosionRadius(float damage);

// Post-effect parameters. Bloom swells and fades once over its duration.
float BloomStrength(int32_t countdown, int32_t duration, float strength);
// Hallucination strength h: 0 to 1 over the first 10 frames, 1 while it holds, back to 0
// over the last 10.
float HallucinationStrength(int32_t countdown, int32_t duration);
// The pixelation ratio of a countdown: 0 to 0.02 over the first 15 frames and back over the last 15.
float PixelationRamp(int32_t countdown, int32_t start);
// The value the pixelation program is given for a ratio.
float PixelationParameter(float ratio);
// The alpha of the snapshot flash at the start of a hallucination; negative while none shows.
float HallucinationFlashAlpha(int32_t countdown, int32_t duration);

} // namespace GameEffectMath
