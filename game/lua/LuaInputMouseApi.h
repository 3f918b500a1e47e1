#pragma once

namespace LuaBind {
class Namespace;
}

// The mouse in the "Input" namespace: its buttons as the window reports them and the cursor,
// in window points or in room coordinates.
namespace LuaInputMouseApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaInputMouseApi
