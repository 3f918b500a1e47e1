#pragma once

class TemporaryEffects;

namespace LuaBind {
class Namespace;
template <class T>
class ClassBuilder;
}

// The small records through which player data reaches scripts: the shot parameters, the
// queued item, the temporary effects and their list, and the position-velocity and active
// item records of the namespace "PlayerTypes"; and the player's members that hand them out.
namespace LuaPlayerRecordsApi {

// The shot parameters and the queued item record.
void RegisterShotRecords(LuaBind::Namespace& global);
// One temporary effect and the list view of a player's effects.
void RegisterEffectRecords(LuaBind::Namespace& global);
// The records of the namespace "PlayerTypes".
void RegisterPlayerTypes(LuaBind::Namespace& global);
// The members of EntityPlayer and TemporaryEffects that hand these records out.
void RegisterRecordMembers(LuaBind::Namespace& global);
// The lookups of one temporary effect by id, which hand out read-only views of the list's entries.
void AddEffectLookups(LuaBind::ClassBuilder<TemporaryEffects>& effects);

} // namespace LuaPlayerRecordsApi
