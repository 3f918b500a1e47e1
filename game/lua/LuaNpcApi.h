#pragma once

namespace LuaBind {
class Namespace;
}

// NPCs as scripts see them: the members of "EntityNPC" and the volley record "ProjectileParams".
namespace LuaNpcApi {

void RegisterProjectileParams(LuaBind::Namespace& global);
void RegisterNpcMembers(LuaBind::Namespace& global);

} // namespace LuaNpcApi
