#pragma once

#include <cstdint>

#include "core/ids/EntityTypeIds.h"

class Entity_NPC;

// The behaviour routine of each NPC type. Every monster and boss family registers its
// routines from its own file (one line per type it owns), so a new family adds a file and
// never a branch here. Types without a routine still get the mods' callbacks around nothing.
class NpcRoutineTable
{
public:
    using Routine = void (*)(Entity_NPC& npc);

    static constexpr int32_t kFirstType = EntNpcFirst;
    static constexpr int32_t kLastType = EntNpcLast;

    // False, with a message, for a type outside 10..999, a null routine, or a type that
    // already has one (two families claiming one type is a build mistake).
    static bool Register(int32_t type, Routine routine);
    // A least form for a type whose family has not landed yet: it takes the type only while no
    // family's routine holds it, and a family's Register replaces it without a message. False
    // when a family's routine already holds the type.
    static bool RegisterLeastForm(int32_t type, Routine routine);
    // Whether the type's routine is a least form.
    static bool IsLeastForm(int32_t type) { return type >= kFirstType && type <= kLastType && s_leastForms[type]; }
    // Null for a type without a routine or outside 10..999. Asked for every NPC on every step,
    // so it is read in place.
    static Routine Find(int32_t type)
    {
        return type < kFirstType || type > kLastType ? nullptr : s_routines[type];
    }

private:
    // Filled by the families' registrations while the program starts, read-only afterwards.
    // Constant-initialised, so registrations from any file find it ready.
    static inline Routine s_routines[kLastType + 1] = {};
    static inline bool s_leastForms[kLastType + 1] = {};
};
