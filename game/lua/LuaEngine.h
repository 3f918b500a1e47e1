#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lua/CallbackErrorLog.h"
#include "lua/LuaGcPacer.h"

struct lua_State;
struct RegisteredMod;

// The process's one Lua state: the permitted libraries, the game's API, the start-up scripts,
// the mods' scripts, console lines and the per-frame collection step. Normal mode loads source
// text only and keeps scripts inside their folders; debug mode ("--luadebug") opens everything.
class LuaEngine
{
public:
    static constexpr uint32_t kOutputColor = 0xFFD3D3D3;
    static constexpr uint32_t kErrorColor = 0xFFF08080;
    static constexpr int32_t kOutputLifetime = 150;

    // One entry into Lua (a callback, a console line, a script file) may run this many VM
    // instructions; a state may grow to this many bytes while a script runs.
    static constexpr int64_t kDefaultInstructionBudget = 100'000'000;
    static constexpr size_t kDefaultMemoryLimit = size_t{256} << 20;

    // Why the running entry was stopped; an ordinary error is None.
    enum class Stop
    {
        None,
        Budget,
        Memory,
    };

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
    // Calls the function below nargs arguments in protected mode within the entry's limits and
    // answers Lua's status; an entry that was stopped fails even when the script caught the error.
    int CallProtected(int nargs, int nresults);
    // After a failed callback: a stopped mod is reported once and its callbacks are taken out;
    // an ordinary error is logged once per kind with its count.
    void ReportCallbackFailure(const RegisteredMod& owner, const char* callback, const char* message);
    // Limits for the entries that follow.
    void SetLimits(int64_t instructionBudget, size_t memoryLimit);
    Stop GetStop() const { return m_stop; }
    size_t GetBytesInUse() const { return m_bytesInUse; }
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
    // Appends ";" and pattern to the search path of native modules when native is set, else
    // to the one of Lua modules.
    static void LuaAddSearchPath(lua_State* L, const char* pattern, bool native);
    // The search path of Lua modules; empty when the package library is not open.
    static std::string LuaGetModulePath(lua_State* L);

private:
    void OpenLibraries();
    void RegisterApi();
    void InstallNormalModeGlobals();
    void InstallDebugSearchPaths();
    void InstallLimits();
    void TakeOutScript(const char* path);
    static void CountInstructions(lua_State* L, struct lua_Debug* debug);
    static void* Allocate(void* engine, void* block, size_t oldSize, size_t newSize);
    bool MayGrow(size_t held, size_t newSize);
    void StopForMemory();

    lua_State* m_state = nullptr;
    bool m_debugMode = false;
    uint64_t m_pointerHashKey = 0;
    uint32_t m_stateSerial = 0;
    LuaGcPacer m_gcPacer;
    OutputSink m_outputSink = nullptr;
    int64_t m_instructionBudget = kDefaultInstructionBudget;
    int64_t m_instructionsLeft = 0;
    size_t m_memoryLimit = kDefaultMemoryLimit;
    size_t m_bytesInUse = 0;
    int32_t m_entryDepth = 0;
    // The size of a refused allocation that Lua may still ask again for; 0 for none.
    size_t m_refusedSize = 0;
    Stop m_stop = Stop::None;
    CallbackErrorLog m_callbackErrors;
};

extern LuaEngine* g_LuaEngine;
