#pragma once

namespace LuaBind {
class Namespace;
}

// The current floor as scripts see it: the class "Level", its methods and properties.
namespace LuaLevelApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaLevelApi
