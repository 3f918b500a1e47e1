/*
 * Starts and stops the engine's global managers in a fixed order, with memory set up first and
 * shut down after the other managers.
 */
#include "ZIRK.h"

#include "Filesys/FileManager.h"
#include "Filesys/SaveDataManager.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ShapeRenderer.h"
#include "Input/Manager.h"
#include "Memory/MemoryManager.h"
#include "Sound/Manager.h"
#include "System/Log.h"
#include "System/SystemManager.h"
#include "Video/VideoService.h"

namespace ZIRK {

// The first step that reports failure ends the start-up with false; later steps do not run, and
// earlier ones stay initialised. The memory, sound, file and video calls have no result that is
// checked here.
bool Initialize()
{
    Memory::g_MemoryManager.Init();
    if (!Graphics::g_GraphicsManager.Init())
        return false;
    if (!Graphics::g_ImageManager.Init())
        return false;
    if (!Graphics::g_ShapeRenderer.Init())
        return false;
    Sound::g_SoundManager.Init();
    if (!Input::g_InputManager.Init())
        return false;
    Filesys::g_FileManager.Clear();
    Video::g_VideoService.Init();
    // The last step's result is the result of the whole start-up.
    return System::g_SystemManager.Init();
}

void Shutdown()
{
    g_LogFile.Close();
    System::g_SystemManager.Shutdown();
    Video::g_VideoService.Shutdown();
    Filesys::g_FileManager.Clear();
    Filesys::g_SaveDataManager.Shutdown();
    Input::g_InputManager.StopDetection();
    Input::g_InputManager.Shutdown();
    Sound::g_SoundManager.Shutdown();
    // The graphics parts go in reverse order of Initialize: shapes, images, then the graphics
    // manager.
    Graphics::g_ShapeRenderer.Release();
    Graphics::g_ImageManager.Shutdown();
    Graphics::g_GraphicsManager.Shutdown();
    Memory::g_MemoryManager.Shutdown();
    ShutdownLog();
}

} // namespace ZIRK
