/*
 * Stores one string per mod and save slot on disk and gives it back to the mod's scripts. Each of
 * the four script functions takes the mod's table in slot 1 and turns it into a file path with
 * DataPathOf; an empty path means an unknown mod and ends the work without touching a file.
 * Reading and writing hold a file lock, which FileCloser releases when the handle goes out of
 * scope, on whichever path the function returns.
 */
#include "lua/LuaModDataApi.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <lua.hpp>

#include "Filesys/File.h"
#include "Filesys/FileManager.h"
#include "Filesys/Path.h"
#include "Filesys/SaveDataManager.h"
#include "System/Log.h"
#include "app/Manager.h"
#include "lua/LuaEngine.h"
#include "lua/ModRegistry.h"
#include "lua/bind/Namespace.h"

namespace LuaModDataApi {

namespace {

using ZIRK::Filesys::File;

constexpr int kLockShared = 1;
constexpr int kLockExclusive = 2;

struct FileCloser
{
    // The lock is released while the descriptor is still open, then the file is closed and freed.
    // A unique_ptr does not call its deleter for null, so a failed open needs no check here.
    void operator()(File* file) const
    {
        file->Unlock();
        file->Close();
        delete file;
    }
};
using OpenFile = std::unique_ptr<File, FileCloser>;

// The mod's file for the current save slot; no slot chosen yet counts as slot 1. Empty when
// the value is no registered mod's table.
std::string DataPathOf(lua_State* L, int modIndex)
{
    const RegisteredMod* mod = g_ModRegistry.FindMod(L, modIndex);
    if (mod == nullptr)
        return std::string();
    const int slot = g_Manager != nullptr ? g_Manager->GetCurrentSaveSlot() : 0;
    char name[32];
    // Slots 0 and 1 both give "/save1.dat", slot 2 gives "/save2.dat". Even the longest int, 11
    // characters, makes only 21 bytes with the fixed text and the final zero, so 32 are enough.
    std::snprintf(name, sizeof(name), "/save%d.dat", slot == 0 ? 1 : slot);
    return LuaEngine::PathDirectory(mod->ScriptPath) + name;
}

int SaveModData(lua_State* L)
{
    size_t length = 0;
    // Checked before the path and file exist, since a wrong argument raises a Lua error and leaves
    // the function at once. The length comes from Lua, so zero bytes inside the data are written
    // too.
    const char* data = luaL_checklstring(L, 2, &length);
    const std::string path = DataPathOf(L, 1);
    if (path.empty())
        return 0;
    OpenFile file(ZIRK::Filesys::g_SaveDataManager.OpenWrite(path.c_str()));
    if (file == nullptr)
    {
        Log(LOG_INFO, "Could not open %s for writing!\n", path.c_str());
        return 0;
    }
    ZIRK::Filesys::FileLock(file->GetDescriptor(), kLockExclusive);
    file->Write(data, 1, static_cast<uint32_t>(length));
    return 0;
}

// The bytes up to the first zero byte, all of them when there is none.
int LoadModData(lua_State* L)
{
    const std::string path = DataPathOf(L, 1);
    OpenFile file(path.empty() ? nullptr : ZIRK::Filesys::g_SaveDataManager.OpenRead(path.c_str()));
    if (file == nullptr)
    {
        if (!path.empty())
            Log(LOG_INFO, "Could not open %s for reading!\n", path.c_str());
        // Scripts get a string even when there is nothing to load, so they need no nil check. An
        // unknown mod also ends here, but without a log line.
        lua_pushliteral(L, "");
        return 1;
    }
    ZIRK::Filesys::FileLock(file->GetDescriptor(), kLockShared);
    std::string bytes(file->GetLength(), '\0');
    // The string is cut to what Read reports: with a length of 10 and 6 bytes read, 6 remain.
    bytes.resize(file->Read(bytes.data(), 1, static_cast<uint32_t>(bytes.size())));
    lua_pushstring(L, bytes.c_str());
    return 1;
}

int HasModData(lua_State* L)
{
    const std::string path = DataPathOf(L, 1);
    lua_pushboolean(L, !path.empty() && ZIRK::Filesys::g_FileManager.Exists(path.c_str()) ? 1 : 0);
    return 1;
}

int RemoveModData(lua_State* L)
{
    const std::string path = DataPathOf(L, 1);
    // The check first makes removing data that was never saved a quiet no-op.
    if (!path.empty() && ZIRK::Filesys::g_FileManager.Exists(path.c_str()))
        ZIRK::Filesys::g_SaveDataManager.Remove(path.c_str());
    return 0;
}

} // namespace

void Register(LuaBind::Namespace& global)
{
    global.Begin("Vemor")
        .AddCFunction("SaveModData", &SaveModData)
        .AddCFunction("LoadModData", &LoadModData)
        .AddCFunction("HasModData", &HasModData)
        .AddCFunction("RemoveModData", &RemoveModData);
}

} // namespace LuaModDataApi
