#pragma once

namespace LuaBind {
class Namespace;
}

// The sound effects and the music as scripts see them: the classes "SFXManager" and
// "MusicManager", handed out by the global functions of those names.
namespace LuaSoundApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaSoundApi
