#pragma once

#include <cstdint>
#include <string_view>

#include "entity/EntityList.h"

class ANM2;
class Entity;
class Entity_NPC;

// The hole-dwelling boss: its body (HoleDweller.cpp) and its holes (HoleDweller_Holes.cpp)
// share its states and a few helpers.
namespace HoleDweller {

constexpr int32_t kStateSetUp = 0;
constexpr int32_t kStateAbove = 3;
constexpr int32_t kStateUnder = 4;
constexpr int32_t kStateSlap = 8;
constexpr int32_t kStateBigBomb = 9;
constexpr int32_t kStateFan = 10;
constexpr int32_t kStateAttack = 13;
constexpr int32_t kStateDizzy = 16;

// A hole without its parent goes; otherwise both keep the lower of their hit points, and a dead
// hole takes its parent with it. False when the hole was removed.
bool ShareWithParent(Entity_NPC& hole);
void UpdateSmallHole(Entity_NPC& hole, bool falling);
void UpdateBigHole(Entity_NPC& hole, bool falling);
bool CurrentIs(const ANM2& sprite, std::string_view name);
void PlayNpcSound(const Entity_NPC& npc, int32_t id, float volume, int32_t delay, float pitch);
EntityList::EL QueryAll(int32_t type, int32_t variant);
// Any of the run's players in a shuffled order; the radius it is drawn within reaches the whole
// room, so the first of the shuffle wins.
Entity* RandomPlayer();

} // namespace HoleDweller
