#pragma once

namespace LuaBind {
class Namespace;
}

// The player's holdings as scripts see them: the hearts, consumables, collectibles, trinkets
// and costumes of "EntityPlayer", and the methods of "TemporaryEffects".
namespace LuaPlayerHoldingsApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaPlayerHoldingsApi
