#pragma once

#include <cstring>
#include <filesystem>

#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"
#include "TempDir.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "ui/MenuManager.h"

// A Manager started as the game starts it, on a fresh save folder and a working folder whose
// "resources/" is the resource tree, with the input manager reading a scripted platform.
class ManagerFixture
{
public:
    ManagerFixture()
    {
        m_oldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_work.Path());
        std::snprintf(SaveDataPath, sizeof(SaveDataPath), "%s", m_save.Path().c_str());
        ZIRK::Filesys::g_FileManager.SetResourceRoot("resources/");
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
    }
    ~ManagerFixture()
    {
        Stop();
        ZIRK::Input::g_InputManager.Shutdown();
        // Pictures a run loaded go before the memory manager does at the program's end.
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
        SaveDataPath[0] = '\0';
        std::filesystem::current_path(m_oldDirectory);
    }

    // A file of the working folder: "resources/..." or a language folder.
    void WriteResource(const std::string& name, const std::string& contents) { m_work.WriteFile(name, contents); }

    Manager& Start()
    {
        g_Manager = new Manager();
        g_Manager->Init();
        return *g_Manager;
    }
    void Stop()
    {
        delete g_MenuManager;
        g_MenuManager = nullptr;
        delete g_Game;
        g_Game = nullptr;
        delete g_Manager;
        g_Manager = nullptr;
    }

    CapturedLog log;
    TempDir m_save;
    TempDir m_work;
    std::filesystem::path m_oldDirectory;
    ScriptedInputPlatform m_platform;
};
