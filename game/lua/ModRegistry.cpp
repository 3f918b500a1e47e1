/*
 * Keeps the mods that scripts register and the callbacks they add to numbered lists, telling mods
 * and functions apart by comparing Lua values. SetCurrentScript must come before RegisterMod,
 * which copies the current path into the record so that UnregisterScript can find it. Removal has
 * two halves: an entry's Function is emptied at once, while the entry and any retired mod go when
 * m_walkDepth is zero.
 */
#include "lua/ModRegistry.h"

#include <algorithm>

#include <lua.hpp>

#include "Filesys/SaveDataManager.h"
#include "System/Log.h"
#include "lua/LuaCallbacks.h"
#include "lua/LuaEngine.h"

ModRegistry g_ModRegistry;

namespace {

bool InstallDispatch()
{
    LuaCallbacks::InstallWalks();
    return true;
}

// The constant exists for its initializer, which installs the walks during static initialization;
// g_ModRegistry, defined above, is constructed first.
[[maybe_unused]] const bool s_dispatchInstalled = InstallDispatch();

struct FunctionMatch
{
    lua_State* State;
    int Index;
};

bool MatchesFunction(const ModCallbackEntry& entry, const void* what)
{
    const auto* match = static_cast<const FunctionMatch*>(what);
    return entry.Function->Equals(match->State, match->Index);
}

bool MatchesOwner(const ModCallbackEntry& entry, const void* what)
{
    return entry.Owner == what;
}

bool IsValidId(int32_t id)
{
    // Guards the array index m_lists[id]: 71 passes, 72 is refused.
    if (id >= 0 && id < ModRegistry::kCallbackCount)
        return true;
    Log(LOG_ERROR, "Callback id %d is not between 0 and %d; ignored\n", id, ModRegistry::kCallbackCount - 1);
    return false;
}

} // namespace

void ModRegistry::RegisterMod(lua_State* L, int modIndex, const char* name, int32_t apiVersion)
{
    auto mod = std::make_unique<RegisteredMod>();
    mod->ScriptPath = m_currentScriptPath;
    mod->Name = name;
    lua_pushvalue(L, modIndex);
    mod->ModTable = std::make_unique<LuaRef>(LuaRef::FromTop(L));
    mod->ApiVersion = apiVersion;
    // A table registered twice gets two records, and FindMod keeps returning the older one.
    m_mods.push_back(std::move(mod));
    m_currentModApiVersion = apiVersion;
}

RegisteredMod* ModRegistry::FindMod(lua_State* L, int modIndex) const
{
    for (const auto& mod : m_mods)
        if (mod->ModTable != nullptr && mod->ModTable->Equals(L, modIndex))
            return mod.get();
    return nullptr;
}

void ModRegistry::AddCallback(lua_State* L, int modIndex, int32_t id, int functionIndex, int32_t filter)
{
    if (!IsValidId(id))
        return;
    RegisteredMod* owner = FindMod(L, modIndex);
    if (owner == nullptr)
        return;
    // Refused here, not raised: an error out of the main script would mark the whole mod folder
    // for an update at the next start.
    if (owner->ApiVersion != kApiVersion)
    {
        Log(LOG_ERROR, "[%s] callback %d refused: the mod was registered for API version %d, the game runs %d\n",
            owner->Name.c_str(), id, owner->ApiVersion, kApiVersion);
        return;
    }
    if (lua_type(L, functionIndex) != LUA_TFUNCTION)
    {
        Log(LOG_ERROR, "[%s] callback %d refused: a %s value is not a function\n", owner->Name.c_str(), id,
            luaL_typename(L, functionIndex));
        return;
    }
    ModCallbackEntry entry;
    entry.Owner = owner;
    lua_pushvalue(L, functionIndex);
    entry.Function = std::make_unique<LuaRef>(LuaRef::FromTop(L));
    entry.Filter = filter;
    // Appending keeps the indexes of a running walk valid but may move the entries, so a reference
    // from GetEntry must not be held across a callback that can add to the same list.
    m_lists[id].push_back(std::move(entry));
}

void ModRegistry::RemoveCallback(lua_State* L, int modIndex, int32_t id, int functionIndex)
{
    if (!IsValidId(id) || FindMod(L, modIndex) == nullptr)
        return;
    const FunctionMatch match{L, lua_absindex(L, functionIndex)};
    // A function added twice to the list loses both entries.
    RemoveEntries(m_lists[id], &MatchesFunction, &match);
}

void ModRegistry::RemoveEntries(std::vector<ModCallbackEntry>& list,
                                bool (*match)(const ModCallbackEntry&, const void*), const void* what)
{
    for (ModCallbackEntry& entry : list)
    {
        // The null test comes first because MatchesFunction dereferences Function. If B of A, B, C
        // is removed during a walk, C stays at index 2 and is not skipped.
        if (entry.Function != nullptr && match(entry, what))
        {
            entry.Function.reset();
            m_needsCompaction = true;
        }
    }
    if (m_walkDepth == 0)
        Compact();
}

void ModRegistry::UnregisterMod(RegisteredMod& mod)
{
    mod.ModTable.reset();
    for (std::vector<ModCallbackEntry>& list : m_lists)
        RemoveEntries(list, &MatchesOwner, &mod);
    mod.ScriptPath.clear();
}

void ModRegistry::UnregisterScript(const std::string& path)
{
    for (size_t i = 0; i < m_mods.size();)
    {
        if (m_mods[i]->ScriptPath == path)
        {
            UnregisterMod(*m_mods[i]);
            m_retiredMods.push_back(std::move(m_mods[i]));
            // The next record slides into place i, so i does not advance.
            m_mods.erase(m_mods.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            ++i;
        }
    }
    // Outside a walk RemoveEntries has already compacted the lists, so no entry's Owner points at
    // these records.
    if (m_walkDepth == 0)
        m_retiredMods.clear();
}

void ModRegistry::UnregisterAll()
{
    for (auto& mod : m_mods)
    {
        UnregisterMod(*mod);
        m_retiredMods.push_back(std::move(mod));
    }
    // The moves left null pointers behind, which FindMod would dereference.
    m_mods.clear();
    if (m_walkDepth == 0)
        m_retiredMods.clear();
}

void ModRegistry::EndWalk()
{
    // Walks nest: going from 2 to 1 returns here, from 1 to 0 cleans up. A BeginWalk without its
    // EndWalk would put off the cleanup for good.
    if (--m_walkDepth > 0)
        return;
    if (m_needsCompaction)
        Compact();
    // Comes after Compact, since emptied entries still point at their retired owners.
    m_retiredMods.clear();
}

void ModRegistry::Compact()
{
    for (std::vector<ModCallbackEntry>& list : m_lists)
        std::erase_if(list, [](const ModCallbackEntry& entry) { return entry.Function == nullptr; });
    m_needsCompaction = false;
}

void ModRegistry::ReportModScriptError(int32_t apiVersion, const std::string& scriptPath)
{
    // SetCurrentScript leaves -1 until the script registers a mod, so a failure before that writes
    // no marker.
    if (apiVersion == 1 || apiVersion == -1)
        return;
    Log(LOG_INFO, "The error might be from compatibility issue, please update the mod!\n");
    const std::string marker = LuaEngine::PathDirectory(scriptPath) + "/update.it";
    ZIRK::Filesys::MakeParentDirectories(marker.c_str());
    if (!ZIRK::Filesys::g_SaveDataManager.WriteFileAtomically(marker.c_str(), "", 0))
        Log(LOG_ERROR, "Could not write %s\n", marker.c_str());
}
