#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class ANM2;
class Entity_NPC;

// The floor face: its frame, phases and concave form (FloorFace.cpp), its attacks
// (FloorFace_Attacks.cpp) and its bullet programs (FloorFaceVolleys) share these.
namespace FloorFace {

constexpr int32_t kStateAppear = 2;
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateOpenMouth = 13;
constexpr int32_t kStateConcave = 16;
constexpr int32_t kStateFlies = 100;
constexpr int32_t kStateSpit = 200;
constexpr int32_t kStateVanish = 300;
constexpr int32_t kStateLaser = 400;
constexpr int32_t kStatePuffed = 500;
constexpr int32_t kStateWallVolleys = 600;
constexpr int32_t kStateCreep = 700;
constexpr int32_t kStateRoam = 710;
constexpr int32_t kStateChase = 720;
// The shift-triple index of (5, 9, 7), the attacks' own generators.
constexpr uint32_t kShiftIdx = 35;

// 0 above 80 % of its hit points, then one more per 20 % down to 4 at 20 % or less.
int32_t Bracket(float percent);
float HealthPercent(const Entity_NPC& npc);
// The side animations by side (0 left, 1 up, 2 right, 3 down).
const char* AppearOf(int32_t side);
const char* VanishOf(int32_t side);
const char* AttackLoopOf(int32_t side);
// The side facing a point: left or right when it lies more across than along, else up or down.
int32_t SideTowards(const ZIRK::Math::Vector2& from, const ZIRK::Math::Vector2& to);
// Null k of the current frame in sprite units; false when the animation has none now.
bool NullAt(const Entity_NPC& npc, int32_t k, ZIRK::Math::Vector2& position);
// A draw of the global generator in [0, 1) with 32-bit resolution.
float Fraction();
// The programmed volleys of states 600, 700, 710 and 720.
void UpdateVolleys(Entity_NPC& npc);
// The attacks.
void Flies(Entity_NPC& npc);
void Spit(Entity_NPC& npc);
void VanishAndVolley(Entity_NPC& npc);
void Laser(Entity_NPC& npc);
void OpenMouth(Entity_NPC& npc);
void Puffed(Entity_NPC& npc);

} // namespace FloorFace
