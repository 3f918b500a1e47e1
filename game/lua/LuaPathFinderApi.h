#pragma once

namespace LuaBind {
class Namespace;
}

// An NPC's grid path finder as scripts see it: the class "PathFinder", whose values are copies
// that still move the NPC they came from, and the NPC's property that hands them out.
namespace LuaPathFinderApi {

void RegisterPathFinder(LuaBind::Namespace& global);
// The property "Pathfinder" of EntityNPC.
void RegisterNpcPathfinder(LuaBind::Namespace& global);

} // namespace LuaPathFinderApi
