#pragma once

#include <filesystem>
#include <string>

#include <lua.hpp>

#include "TempDir.h"
#include "lua/LuaEngine.h"
#include "lua/bind/Stack.h"

// An engine opened in a working folder of its own and installed as the game's engine, so the
// dispatchers and the entities' script tables reach it. Close it early to test what outlives it.
class ScriptEngine
{
public:
    ScriptEngine() : m_oldDirectory(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_work.Path());
        m_engine.Open(false);
        g_LuaEngine = &m_engine;
    }
    ~ScriptEngine()
    {
        g_LuaEngine = nullptr;
        m_engine.Close();
        std::filesystem::current_path(m_oldDirectory);
    }
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // The result as text, or the error's message.
    std::string Run(const std::string& text) { return m_engine.ExecuteString(text.c_str()); }
    // Writes a script file into the working folder and runs it, as a mod's main file is run.
    bool RunFile(const std::string& name, const std::string& text)
    {
        m_work.WriteFile(name, text);
        return m_engine.RunScript(name.c_str());
    }
    // Sets the global name to value as the API pushes a T.
    template <class T>
    void Set(const char* name, T value)
    {
        LuaBind::Stack<T>::Push(State(), value);
        lua_setglobal(State(), name);
    }
    void Close() { m_engine.Close(); }
    lua_State* State() { return m_engine.GetState(); }
    LuaEngine& Engine() { return m_engine; }

private:
    TempDir m_work;
    std::filesystem::path m_oldDirectory;
    LuaEngine m_engine;
};
