#pragma once

namespace LuaBind {
class Namespace;
}

// The free functions of the namespaces "Vemor" (spawning, entity queries, console access,
// distances on screen) and "Input" (buttons and actions of a device, -1 for any).
namespace LuaVemorApi {

void RegisterVemor(LuaBind::Namespace& global);
void RegisterInput(LuaBind::Namespace& global);

} // namespace LuaVemorApi
