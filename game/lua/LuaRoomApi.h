#pragma once

namespace LuaBind {
class Namespace;
}

// The room being played as scripts see it ("Room", methods only) and the shockwave record
// "ShockwaveParams". A room value a script keeps is refused once that room is destroyed.
namespace LuaRoomApi {

void RegisterShockwaveParams(LuaBind::Namespace& global);
void RegisterRoom(LuaBind::Namespace& global);

} // namespace LuaRoomApi
