#pragma once

namespace LuaBind {
class Namespace;
}

// The base of every entity as scripts see it ("Entity", with its casts), the damage-source
// record "EntityRef" and the tracked pointer "EntityPtr". An entity value a script keeps is
// refused once its entity object is destroyed or its pool slot starts another life.
namespace LuaEntityApi {

void RegisterEntityPtr(LuaBind::Namespace& global);
void RegisterEntityRef(LuaBind::Namespace& global);
void RegisterEntity(LuaBind::Namespace& global);

} // namespace LuaEntityApi
