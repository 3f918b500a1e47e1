#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity_NPC;

// The phased beam boss: its phases (PhasedBeamBoss.cpp) and its attacks
// (PhasedBeamBoss_Attacks.cpp) share its states and the fields it keeps in I2.
namespace PhasedBeamBoss {

constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateTeleport = 6;
constexpr int32_t kStateAttack = 8;
constexpr int32_t kStateSweep = 9;
constexpr int32_t kStatePhaseChange = 16;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr uint64_t kShotBig = 0x1;

void Attack(Entity_NPC& npc);
void Sweep(Entity_NPC& npc);
void TeleportNearTarget(Entity_NPC& npc);
void HandOverTheFight(Entity_NPC& npc);
// The three bytes of I2: the fight phase, the sweep offset and the attack timer.
int32_t Byte(const Entity_NPC& npc, int index);
void SetByte(Entity_NPC& npc, int index, int32_t value);
int32_t Phase(const Entity_NPC& npc);
int32_t AttackTimer(const Entity_NPC& npc);
void SetAttackTimer(Entity_NPC& npc, int32_t frames);
bool IsSecondForm(const Entity_NPC& npc);
void PlayGlobal(const Entity_NPC& npc, int32_t sound, int32_t delay = 2);
// The frame of the main animation while it plays that animation.
bool AtFrame(const Entity_NPC& npc, const char* animation, int32_t frame);
ZIRK::Math::Vector2 Direction(float radians);

} // namespace PhasedBeamBoss
