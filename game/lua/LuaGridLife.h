#pragma once

// Makes a script's views of grid objects, and of their casts, keep the count of destroyed grid
// objects of their moment: once it moved the view is refused ("<class> no longer exists"),
// since the object may be freed.
namespace LuaGridLife {

void Install();

} // namespace LuaGridLife
