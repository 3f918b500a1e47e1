#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "entity/EntityList.h"

class Entity;
class Entity_NPC;

// The slot-machine boss: its frame (SlotMachineBoss.cpp) and its attack states
// (SlotMachineBoss_Attacks.cpp) share what the frame reads of the room once per frame.
struct SlotMachineFrame
{
    EntityList::EL Coins;
    EntityList::EL Prizes;
    EntityList::EL Walkers;
    EntityList::EL Hoppers;
    EntityList::EL Turrets;
    // Walkers, half the prizes and the hoppers.
    int32_t Minions = 0;
    // The value of the coins on the floor.
    int32_t CoinValue = 0;
    // The base damage limit in seconds.
    float BaseLimit = 0.0f;
    // Anger in [0, 1], from the coins held and the health lost.
    float Rage = 0.0f;
    bool Stomp1 = false;
    bool Stomp2 = false;
};

namespace SlotMachineBoss {

// The states of the boss.
constexpr int32_t kStateHanging = 2;
constexpr int32_t kStateStanding = 3;
constexpr int32_t kStateWalking = 4;
constexpr int32_t kStateJump = 6;
constexpr int32_t kStateBreakFree = 16;
constexpr int32_t kStateSlotMachine = 100;
constexpr int32_t kStateTantrum = 200;
constexpr int32_t kStateWindUp = 300;
constexpr int32_t kStateDash = 310;
constexpr int32_t kStateGuard = 400;
constexpr int32_t kStateSpinOnce = 500;
constexpr int32_t kStateSpinLong = 510;
constexpr int32_t kStateShoot = 600;
constexpr int32_t kStateSmash = 700;
constexpr int32_t kStateTripleSmash = 710;
constexpr int32_t kStateDying = 9000;
constexpr int32_t kStateGilded = 9001;
// The guard sets this flag while it holds.
constexpr uint64_t kGuardFlag = 0x2000000ull;
// The weighted choices draw from a generator with the shift triple (5, 9, 7).
constexpr uint32_t kPickShiftIdx = 35;
constexpr float kTwoPi = 6.28318531f;

// Anger from the coins held and the health lost, before the dying fade.
float BaseRage(const Entity_NPC& npc);
// The value of a coin; 0 for anything else.
int32_t CoinValueOf(const Entity* entity);
// The distance of a point from the boss in units of its body's ellipse.
float EllipseDistance(const Entity_NPC& npc, const ZIRK::Math::Vector2& point);
// The room's shockwave the boss's slams make.
void Shockwave(const ZIRK::Math::Vector2& position);
// The stomp sound at a champion's pitch.
void PlayStomp(const Entity_NPC& npc);
// A prize of a kind at a free spot of the room, thrown off at random, updated once.
Entity_NPC* ThrowPrize(Entity_NPC& npc, int32_t kind);

// Standing, walking after the best coin or a roaming goal, and dashing; every half second it
// picks its next action by weighted chance (SlotMachineBoss_Walk.cpp).
void Walk(Entity_NPC& npc, const SlotMachineFrame& frame);
// The attack states, each run by the frame when the boss is in it.
void Jump(Entity_NPC& npc);
void SlotMachine(Entity_NPC& npc, const SlotMachineFrame& frame);
void Tantrum(Entity_NPC& npc, const SlotMachineFrame& frame);
void WindUp(Entity_NPC& npc);
void Guard(Entity_NPC& npc, const SlotMachineFrame& frame);
void Spin(Entity_NPC& npc, const SlotMachineFrame& frame);
void Shoot(Entity_NPC& npc);
void Smash(Entity_NPC& npc);

} // namespace SlotMachineBoss

void AI_Type406(Entity_NPC& npc);
// One try at a sparkle on an opaque pixel of the boss.
void AI_Type406_Sparkle(Entity_NPC& npc);
// tries tries at a burst of particles from opaque pixels of the boss.
void AI_Type406_SpriteDebris(Entity_NPC& npc, int32_t tries);
// A slam's impact at a position: debris, shockwave, blast, and the wall turrets it opens.
void AI_Type406_StompImpact(Entity_NPC& npc, const ZIRK::Math::Vector2& position);
