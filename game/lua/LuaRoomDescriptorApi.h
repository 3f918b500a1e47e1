#pragma once

namespace LuaBind {
class Namespace;
}

// A room's record in the floor as scripts see it: the class "RoomDescriptor" and its fields.
// The floor hands out the current and last room's records as read-only views.
namespace LuaRoomDescriptorApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaRoomDescriptorApi
