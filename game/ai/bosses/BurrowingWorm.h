#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity_NPC;

// The burrowing worm: its movement (BurrowingWorm.cpp) and its attacks
// (BurrowingWorm_Attacks.cpp) share its states and a few helpers.
namespace BurrowingWorm {

constexpr int32_t kStateDecide = 3;
constexpr int32_t kStateTravel = 4;
constexpr int32_t kStateSpit = 8;
constexpr int32_t kStateVolley = 9;
constexpr int32_t kStateBeam = 10;

ZIRK::Math::Vector2 TargetOf(Entity_NPC& npc);
void SpitOrVolley(Entity_NPC& head, Entity_NPC& tail);
void BeamAttack(Entity_NPC& head, Entity_NPC& tail);
void StartAttack(Entity_NPC& head);
void MakeCurrentIfNew(Entity_NPC& npc, const char* name);
bool Revived(const Entity_NPC& npc);
void Submerge(Entity_NPC& head);

} // namespace BurrowingWorm
