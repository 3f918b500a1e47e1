/*
 * Fills one slot per NPC type from two kinds of registration whose order does not matter: a full
 * routine replaces a least form, and a least form only takes an empty slot.
 */
#include "entity/NpcRoutineTable.h"

#include "System/Log.h"

bool NpcRoutineTable::Register(int32_t type, Routine routine)
{
    if (type < kFirstType || type > kLastType || routine == nullptr)
    {
        Log(LOG_ASSERT, "NPC routine for type %d refused\n", type);
        return false;
    }
    if (s_routines[type] != nullptr && !s_leastForms[type])
    {
        Log(LOG_ASSERT, "NPC type %d already has a routine\n", type);
        return false;
    }
    s_routines[type] = routine;
    // Clearing the mark makes a second Register for this type fail.
    s_leastForms[type] = false;
    return true;
}

bool NpcRoutineTable::RegisterLeastForm(int32_t type, Routine routine)
{
    if (type < kFirstType || type > kLastType || routine == nullptr)
    {
        Log(LOG_ASSERT, "NPC least form for type %d refused\n", type);
        return false;
    }
    // An earlier least form blocks a later one too.
    if (s_routines[type] != nullptr)
        return false;
    s_routines[type] = routine;
    s_leastForms[type] = true;
    return true;
}
