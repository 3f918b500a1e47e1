#pragma once

namespace LuaBind {
class Namespace;
}

// The run's item pools as scripts see them: the class "ItemPool" and its methods.
namespace LuaItemPoolApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaItemPoolApi
