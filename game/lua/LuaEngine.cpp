#include "lua/LuaEngine.h"

LuaEngine* g_LuaEngine = nullptr;
