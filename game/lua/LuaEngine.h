#pragma once

// Not built yet: the scripting engine; no Lua state.
class LuaEngine
{
public:
    void Open(bool) {}
    void Close() {}
    void GcStep() {}
};

extern LuaEngine* g_LuaEngine;
