#include "entity/NpcRoutineTable.h"

#include "System/Log.h"

namespace {

// Filled by the families' registrations while the program starts, read-only afterwards.
// Constant-initialised, so registrations from any file find it ready.
NpcRoutineTable::Routine s_routines[NpcRoutineTable::kLastType + 1] = {};

} // namespace

bool NpcRoutineTable::Register(int32_t type, Routine routine)
{
    if (type < kFirstType || type > kLastType || routine == nullptr)
    {
        Log(LOG_ASSERT, "NPC routine for type %d refused\n", type);
        return false;
    }
    if (s_routines[type] != nullptr)
    {
        Log(LOG_ASSERT, "NPC type %d already has a routine\n", type);
        return false;
    }
    s_routines[type] = routine;
    return true;
}

NpcRoutineTable::Routine NpcRoutineTable::Find(int32_t type)
{
    if (type < kFirstType || type > kLastType)
        return nullptr;
    return s_routines[type];
}
