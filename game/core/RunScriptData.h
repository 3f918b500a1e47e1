#pragma once

#include <cstdint>

// The scripts' tables of the entities live in the scripting engine's state; an entity holds
// only a reference to its table. The app implements these over the engine.
namespace Run {

// A table of the engine's state: the registry reference and the opening of the state it was
// made in, so that a reference of a closed state is forgotten instead of freed in the next one.
struct ScriptData
{
    int32_t Reference = -1;
    uint32_t State = 0;
};

// A new empty table; Reference stays -1 while no state is open.
ScriptData NewScriptData();
// Whether the table is one of the state that is open now.
bool IsScriptDataLive(const ScriptData& data);
// Frees a live table's reference; a stale one is only forgotten. Leaves data empty.
void ReleaseScriptData(ScriptData& data);

} // namespace Run
