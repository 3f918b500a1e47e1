#pragma once

namespace LuaBind {
class Namespace;
}

// Pickups and effects as scripts see them: the members of "EntityPickup" and "EntityEffect".
namespace LuaPickupApi {

void RegisterPickup(LuaBind::Namespace& global);
void RegisterEffect(LuaBind::Namespace& global);

} // namespace LuaPickupApi
