#pragma once

#include <cstdint>

class Entity;

// What the player hands to the effects it makes, which it may not include. The effects' own
// file (pickups/Entity_Effect_PlayerCalls.cpp) defines these.
namespace PlayerEffectCalls {

// The tear flags an orb carries into its hits; an entity that is no such orb takes none.
void CarryOrbTearFlags(Entity& effect, uint64_t flags);
// A thrown bomb takes off at its next step once its state is above 0; the state also raises
// its arc. An entity that is no such bomb is left alone.
void LaunchThrownBomb(Entity& effect, int32_t state);
// The inner and outer radius of an effect that acts on a ring; other entities are left alone.
void SetEffectRadii(Entity& effect, float minimum, float maximum);

} // namespace PlayerEffectCalls
