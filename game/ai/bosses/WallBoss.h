#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity_NPC;

// What the wall boss's files share: the meaning of its fields, what one update of the body found
// (its hands and the other enemies), its attacks and its volley patterns.
namespace WallBoss {

constexpr int32_t kStateSetUp = 0;
constexpr int32_t kStateAppear = 2;
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateHeadSmash = 7;
constexpr int32_t kStateBeam = 8;
constexpr int32_t kStateVolleys = 9;
constexpr int32_t kStateHide = 13;
constexpr int32_t kStateSummon = 14;
constexpr int32_t kStateDeath = 16;

// Attack codes beyond the states they set: one hand smashing, both hands quaking.
constexpr int32_t kCodeNone = -1;
constexpr int32_t kCodeOneHand = 4097;
constexpr int32_t kCodeBothHands = 4096;

// The arena's rest row and its centre.
inline ZIRK::Math::Vector2 RestPosition() { return {320.0f, 260.0f}; }
inline ZIRK::Math::Vector2 CentrePosition() { return {320.0f, 210.0f}; }

// Bytes of I1: 0 phase, 1 step, 2 and 3 the hands' regrowth counts.
int32_t Byte(const Entity_NPC& npc, int32_t index);
void SetByte(Entity_NPC& npc, int32_t index, int32_t value);
inline int32_t Phase(const Entity_NPC& npc) { return Byte(npc, 0); }
inline int32_t Step(const Entity_NPC& npc) { return Byte(npc, 1); }
inline void SetStep(Entity_NPC& npc, int32_t value) { SetByte(npc, 1, value); }
// The attack before the last one, kept in the first word of V2.
int32_t AttackBefore(const Entity_NPC& npc);
void SetAttackBefore(Entity_NPC& npc, int32_t code);

// What the body found at the start of its update.
struct Found
{
    Entity_NPC* Left = nullptr;
    Entity_NPC* Right = nullptr;
    int32_t OtherEnemies = 0;
    int32_t SummonWeight = 0;
};

// The six attack weights, in the order their ranges are laid out.
struct Weights
{
    int32_t Beam = 0;
    int32_t Volleys = 0;
    int32_t OneHand = 0;
    int32_t HeadSmash = 0;
    int32_t Summon = 0;
    int32_t BothHands = 0;
    int32_t Total() const { return Beam + Volleys + OneHand + HeadSmash + Summon + BothHands; }
};
// dx is the player's horizontal distance, distance the whole one.
Weights AttackWeights(const Entity_NPC& npc, const Found& found, float distance, float dx);

// State 3's choice, and the attack states.
void ChooseAttack(Entity_NPC& npc, const Found& found);
void ChargeBeam(Entity_NPC& npc);
void HeadSmash(Entity_NPC& npc);
void Hide(Entity_NPC& npc, const Found& found);
void Summon(Entity_NPC& npc);
void Volleys(Entity_NPC& npc);

// One volley pattern: its numbers for the form asking.
struct Pattern
{
    int32_t Period = 10;
    int32_t Count = 6;
    float Speed = 6.0f;
    int32_t Streams = 1;
    int32_t Offsets[3] = {0, 0, 0};
    float Steps[3] = {0.0f, 0.0f, 0.0f};
    float Curves[3] = {0.0f, 0.0f, 0.0f};
    int32_t Wave = 60;
    int32_t Duration = 150;
};
constexpr int32_t kFirstPattern = 2;
constexpr int32_t kLastPattern = 27;
// The row of a pattern 2..27 for the form (u is the pattern's progress 0..1, used by the rows
// that change as they run); the default row for any other number.
Pattern PatternOf(int32_t pattern, bool secondForm, float u);
// Whether stream i fires on the frame.
bool StreamFires(const Pattern& row, int32_t stream, int32_t frame);
// The circle angle of stream i's ring on the frame; false for the patterns that keep a random one.
bool RingAngle(int32_t pattern, const Pattern& row, int32_t stream, int32_t frame, float& angle);
// The projectile flags of stream i's ring, beyond the downward-arc bit every ring has.
uint64_t RingFlags(int32_t pattern, int32_t stream);

} // namespace WallBoss
