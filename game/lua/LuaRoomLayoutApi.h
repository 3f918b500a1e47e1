#pragma once

namespace LuaBind {
class Namespace;
}

// The room layouts as scripts see them, always read-only: the classes "Entry", "Spawn" and
// "Room" of namespace "RoomConfig".
namespace LuaRoomLayoutApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaRoomLayoutApi
