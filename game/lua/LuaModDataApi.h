#pragma once

namespace LuaBind {
class Namespace;
}

// Each mod's own save data: one file per mod and save slot in the mod's folder, holding the
// data string byte for byte. A mod reaches only its own file.
namespace LuaModDataApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaModDataApi
