#pragma once

#include <cstdint>
#include <string>

#include "lua/LuaGcPacer.h"

struct lua_State;

// The process's one Lua state: the permitted libraries, the game's API, the start-up scripts,
// the mods' scripts, console lines and the per-frame collection step. Normal mode loads source
// text only and keeps scripts inside their folders; debug mode ("--luadebug") opens everything.
class LuaEngine
{
public:
    static constexpr uint32_t kOutputColor = 0xFFD3D3D3;
    static constexpr uint32_t kErrorColor = 0xFFF08080;
    static constexpr int32_t kOutputLifetime = 150;

    // Where print and error lines go: the console, once it exists.
    using OutputSink = void (*)(const char* text, uint32_t color, int32_t lifetime);

    LuaEngine() = default;
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    void Open(bool debugMode);
    void Close();
    bool RunScript(const char* path);
    // Runs one console line; its result or error as text.
    std::string ExecuteString(const char* text);
    void GcStep();
    // Reports the error value on top of the stack and empties the stack; always false.
    bool PrintError();

    lua_State* GetState() const { return m_state; }
    bool IsDebugMode() const { return m_debugMode; }
    uint64_t GetPointerHashKey() const { return m_pointerHashKey; }
    // Counts the openings of the state: references made in an earlier one are stale.
    uint32_t GetStateSerial() const { return m_stateSerial; }
    int32_t GetGcStepSize() const { return m_gcPacer.GetStepSize(); }
    void SetOutputSink(OutputSink sink) { m_outputSink = sink; }
    // Shows a line on the console while a game exists; text is never a format.
    void Output(const char* text, uint32_t color) const;

    // The folder part of a path: everything before its last '/' or '\'.
    static std::string PathDirectory(const std::string& path);

private:
    void OpenLibraries();
    void RegisterApi();
    void InstallNormalModeGlobals();
    void InstallDebugSearchPaths();

    lua_State* m_state = nullptr;
    bool m_debugMode = false;
    uint64_t m_pointerHashKey = 0;
    uint32_t m_stateSerial = 0;
    LuaGcPacer m_gcPacer;
    OutputSink m_outputSink = nullptr;
};

extern LuaEngine* g_LuaEngine;
