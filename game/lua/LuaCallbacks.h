#pragma once

#include "core/LuaCallbacks.h"

namespace LuaCallbacks {

// Routes every dispatcher to its walk over the registry's lists; the registry installs them
// as it is made, so any program that can register a function dispatches to it.
void InstallWalks();

} // namespace LuaCallbacks
