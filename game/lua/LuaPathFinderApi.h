#pragma once

class Entity_NPC;

namespace LuaBind {
class Namespace;
template <class T>
class ClassBuilder;
}

// An NPC's grid path finder as scripts see it: the class "PathFinder", whose values are copies
// that still move the NPC they came from, and the NPC's property that hands them out.
namespace LuaPathFinderApi {

void RegisterPathFinder(LuaBind::Namespace& global);
// The property "Pathfinder" of EntityNPC.
void AddNpcPathfinder(LuaBind::ClassBuilder<Entity_NPC>& npc);

} // namespace LuaPathFinderApi
