#pragma once

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdio>
#include <filesystem>

#include "../app/ManagerTestSupport.h"
#include "BuildDir.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ShapeRenderer.h"
#include "Input/InputButton.h"
#include "Input/InputDeviceBase.h"
#include "RequireContent.h"
#include "animation/AnmCache.h"
#include "audio/SFXManager.h"
#include "ui/MenuManager.h"

// A controller whose layout the input layer does not know. Every action is known to it; only
// Menu Confirm may be bound, to a button the test never presses. Each is named after its index,
// since the input layer keeps the keys of a device by its name.
class StandInDevice : public ZIRK::Input::InputDeviceBase
{
public:
    StandInDevice(int index, bool confirmBound) : InputDeviceBase(index)
    {
        std::snprintf(m_name, sizeof(m_name), "stand-in pad %d", index);
        static const ZIRK::Input::ActionDefault kUnbound[] = {
            {ZIRK::Input::kActionCount - 1, ZIRK::Input::kButtonNone}};
        static const ZIRK::Input::ActionDefault kConfirmBound[] = {
            {14, 0x20u}, {ZIRK::Input::kActionCount - 1, ZIRK::Input::kButtonNone}};
        if (confirmBound)
            SetDefaultList(kConfirmBound, 2);
        else
            SetDefaultList(kUnbound, 1);
        Init();
    }
    const char* GetName() const override { return m_name; }
    bool Poll() override { return true; }

private:
    char m_name[32] = {};
};

// The menus opened by a Manager on a fresh save folder and the built resources, drawn by a
// headless graphics manager, with the keyboard typed into through the window's key events and
// the menu sounds known, so a test can tell which one played.
class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/ui/main menu/titlemenu.anm2"),
                          "built menu sprites");
        std::filesystem::create_directory_symlink(BuildDir() + "/resources", m_fixture.m_work.Path() + "/resources");
        // The root is read again, now that it holds the resources.
        ZIRK::Filesys::g_FileManager.SetResourceRoot("resources/");
        ASSERT_TRUE(ZIRK::Graphics::g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(ZIRK::Graphics::g_ImageManager.Init());
        ASSERT_TRUE(ZIRK::Graphics::g_ShapeRenderer.Init());
        m_graphics = true;
        m_manager = &m_fixture.Start();
        m_fixture.m_work.WriteFile("s.wav", "not read");
        std::string sounds = "<sounds root=\"" + m_fixture.m_work.Path() + "\">\n";
        for (int id : {8, 187, 194, 195, 237})
            sounds += "  <sound id=\"" + std::to_string(id) + "\"><sample path=\"s.wav\" /></sound>\n";
        m_fixture.m_work.WriteFile("menusounds.xml", sounds + "</sounds>\n");
        ASSERT_TRUE(m_manager->GetSFXManager().LoadXml((m_fixture.m_work.Path() + "/menusounds.xml").c_str(), false));
    }

    void TearDown() override
    {
        m_fixture.Stop();
        if (!m_graphics)
            return;
        g_AnmCache.Shutdown();
        ZIRK::Graphics::g_ShapeRenderer.Release();
        ZIRK::Graphics::g_ImageManager.Shutdown();
        ZIRK::Graphics::g_GraphicsManager.Shutdown();
    }

    // Opens the menus on a screen, as the Manager does after a run or the intro.
    MenuManager& Open(int screen)
    {
        m_manager->RequestMenu(screen, ZIRK::Graphics::Color(0, 0, 0, 1));
        m_manager->Update();
        return *g_MenuManager;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_manager->Update();
    }
    // One key down for one frame, then up for one frame.
    void Press(int key)
    {
        ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_PRESS);
        m_manager->Update();
        ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_RELEASE);
        m_manager->Update();
    }
    // A key held down for a number of frames, then let go.
    void Hold(int key, int frames)
    {
        ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_PRESS);
        Frames(frames);
        ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_RELEASE);
        m_manager->Update();
    }
    bool Played(int sound) const
    {
        const SoundEntry* entry = m_manager->GetSFXManager().GetEntry(sound);
        return entry != nullptr && entry->nextPlayFrame >= 0;
    }
    // Unlocks achievements in the loaded slot.
    void Unlock(std::initializer_list<int> achievements)
    {
        for (int id : achievements)
            m_manager->GetPersistentGameData().EditRecord().Achievements[id] = 1;
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
    bool m_graphics = false;
};
