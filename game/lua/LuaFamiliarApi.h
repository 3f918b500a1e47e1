#pragma once

namespace LuaBind {
class Namespace;
}

// Familiars as scripts see them: the members of "EntityFamiliar".
namespace LuaFamiliarApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaFamiliarApi
