#pragma once

namespace LuaBind {
class Namespace;
}

// The run's root object as scripts see it: the class "Game", its methods and properties.
namespace LuaGameApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaGameApi
