#pragma once

#include <cstdint>

#include "entity/EntityList.h"

class Entity_NPC;

// The form-changing boss: its fight (Mirage.cpp) and its death (Mirage_Dying.cpp) share its
// phases and a few helpers.
namespace Mirage {

constexpr uint8_t kPhaseStart = 0;
constexpr uint8_t kPhaseInForm = 8;
constexpr uint8_t kPhaseChangeForm = 16;
constexpr uint8_t kPhaseFlashes = 17;
constexpr uint8_t kPhaseScream = 18;
constexpr int32_t kFramesPerSecond = 30;

void StartDying(Entity_NPC& npc);
void UpdateFlashes(Entity_NPC& npc);
void UpdateScream(Entity_NPC& npc);
EntityList::EL UpdateList();
Entity_NPC* CompanionOf(const Entity_NPC& npc);
// A re-Init keeps the boss where it stood, inside the room; it is no newcomer to the room, so
// it skips the appear sequence.
void ReInit(Entity_NPC& npc, int32_t type, int32_t variant);

} // namespace Mirage
