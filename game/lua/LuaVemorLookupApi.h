#pragma once

namespace LuaBind {
class Namespace;
}

// The "Vemor" lookups of content ids by name: entity types and variants, characters,
// challenges, costumes, curses, music tracks and sounds.
namespace LuaVemorLookupApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaVemorLookupApi
