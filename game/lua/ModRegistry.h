#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaRef.h"

struct lua_State;

// One mod as a script registered it.
struct RegisteredMod
{
    std::string ScriptPath;
    std::string Name;
    std::unique_ptr<LuaRef> ModTable;
    int32_t ApiVersion = -1;
};

// One function of a callback list; Function is null once the entry was removed.
struct ModCallbackEntry
{
    RegisteredMod* Owner = nullptr;
    std::unique_ptr<LuaRef> Function;
    int32_t Filter = -1;
};

// The registered mods and the 72 callback lists. Scripts may add and remove entries, and even
// unregister mods, while a list is walked: removals only mark entries until the outermost
// walk ends, and records stay alive until then, so a walk never reaches freed memory.
class ModRegistry
{
public:
    static constexpr int32_t kCallbackCount = 72;
    // The one API version whose callbacks the game takes.
    static constexpr int32_t kApiVersion = 1;

    bool IsEmpty(int32_t id) const { return m_lists[id].empty(); }
    size_t GetEntryCount(int32_t id) const { return m_lists[id].size(); }
    // The entry at index while a walk holds the list; its Function is null once removed.
    const ModCallbackEntry& GetEntry(int32_t id, size_t index) const { return m_lists[id][index]; }

    // The script-facing operations; the mod value is at modIndex, the function at functionIndex.
    void RegisterMod(lua_State* L, int modIndex, const char* name, int32_t apiVersion);
    void AddCallback(lua_State* L, int modIndex, int32_t id, int functionIndex, int32_t filter);
    void RemoveCallback(lua_State* L, int modIndex, int32_t id, int functionIndex);

    // Drops every registration of the mods that the script at path registered.
    void UnregisterScript(const std::string& path);
    // Drops every mod and callback; the state is about to close.
    void UnregisterAll();

    // After a failed script or callback: a mod of an API version other than 1 gets the
    // "update.it" marker beside its script.
    static void ReportModScriptError(int32_t apiVersion, const std::string& scriptPath);

    void BeginWalk() { ++m_walkDepth; }
    void EndWalk();

    const std::string& GetCurrentScriptPath() const { return m_currentScriptPath; }
    void SetCurrentScript(const std::string& path) { m_currentScriptPath = path; m_currentModApiVersion = -1; }
    int32_t GetCurrentModApiVersion() const { return m_currentModApiVersion; }
    size_t GetModCount() const { return m_mods.size(); }
    // The first mod whose table equals the value at modIndex; null when none does.
    RegisteredMod* FindMod(lua_State* L, int modIndex) const;

private:
    void UnregisterMod(RegisteredMod& mod);
    void RemoveEntries(std::vector<ModCallbackEntry>& list, bool (*match)(const ModCallbackEntry&, const void*),
                       const void* what);
    void Compact();

    std::vector<std::unique_ptr<RegisteredMod>> m_mods;
    std::vector<std::unique_ptr<RegisteredMod>> m_retiredMods;
    std::vector<ModCallbackEntry> m_lists[kCallbackCount];
    int32_t m_walkDepth = 0;
    bool m_needsCompaction = false;
    std::string m_currentScriptPath;
    int32_t m_currentModApiVersion = -1;
};

extern ModRegistry g_ModRegistry;
