#pragma once

#include <string>

#include "Graphics/PC/Manager_GL.h"

struct GLFWwindow;
struct GLFWmonitor;

namespace ZIRK::Graphics {

// The graphics manager of the program: one window with its OpenGL context,
// windowed or borderless over a whole monitor.
class Manager : public Manager_GL
{
public:
    using ResizeCallback = void (*)(int width, int height);
    using MoveCallback = void (*)(int x, int y);
    using FocusCallback = void (*)(bool focused);
    using KeyCallback = void (*)(int key, int action);
    using CursorCallback = void (*)(double x, double y);
    using CharacterCallback = void (*)(unsigned int codepoint);

    static constexpr int kDefaultWidth = 960;
    static constexpr int kDefaultHeight = 540;

    Manager();
    ~Manager() override;

    bool Init() override;
    // Starts without a window or context: images keep their texels in memory
    // and draws are counted but dropped.
    bool InitHeadless();
    void Shutdown() override;
    void Present() override;
    int GetWidth() const override { return m_clientWidth; }
    int GetHeight() const override { return m_clientHeight; }
    void ResetGLState() override;
    void ResetViewport() override;

    bool CreateOpenGLWindow();
    void SetFullscreen(bool fullscreen);
    void SetSwapInterval(bool on);
    int GetRefreshRate() const;
    GLFWmonitor* FindWindowMonitor() const;

    void OnWindowSize(GLFWwindow* window, int width, int height);
    void OnWindowPos(GLFWwindow* window, int x, int y);
    void OnWindowFocus(GLFWwindow* window, bool focused);
    static void OnGlfwError(int code, const char* description);

    void SetResizeCallback(ResizeCallback callback) { m_onResize = callback; }
    void SetMoveCallback(MoveCallback callback) { m_onMove = callback; }
    void SetFocusCallback(FocusCallback callback) { m_onFocus = callback; }
    // Keys and the cursor go to the input manager; the window reports them here.
    void SetKeyCallback(KeyCallback callback) { m_onKey = callback; }
    void SetCursorCallback(CursorCallback callback) { m_onCursor = callback; }
    void SetCharacterCallback(CharacterCallback callback) { m_onCharacter = callback; }
    void OnKey(int key, int action) const;
    void OnCursor(double x, double y) const;
    void OnCharacter(unsigned int codepoint) const;
    // Empty without a window or when the clipboard holds no text.
    std::string GetClipboardText() const;
    void SetClipboardText(const char* text) const;

    GLFWwindow* GetWindow() const { return m_window; }
    bool IsFullscreen() const { return m_fullscreen; }
    bool GetVerticalSync() const { return m_verticalSync; }
    bool IsHeadless() const { return m_headless; }
    void GetWindowedPosition(int& x, int& y) const;

    static int GetWindowWidth();
    static int GetWindowHeight();

private:
    void ShowWindow();
    void SetWindowBorderless(GLFWmonitor* monitor, bool fullscreen);
    void InstallWindowCallbacks();

    GLFWwindow* m_window = nullptr;
    bool m_fullscreen = false;
    bool m_verticalSync = true;
    int m_clientWidth = kDefaultWidth;
    int m_clientHeight = kDefaultHeight;
    int m_windowedX = 0;
    int m_windowedY = 0;
    ResizeCallback m_onResize = nullptr;
    MoveCallback m_onMove = nullptr;
    FocusCallback m_onFocus = nullptr;
    KeyCallback m_onKey = nullptr;
    CursorCallback m_onCursor = nullptr;
    CharacterCallback m_onCharacter = nullptr;

    // Size the window returns to when it leaves full screen.
    int m_windowedWidth = kDefaultWidth;
    int m_windowedHeight = kDefaultHeight;
    // Set while the window switches style; its own size and move events are ignored.
    bool m_switchingStyle = false;
    bool m_headless = false;
    bool m_glfwStarted = false;
};

extern Manager g_GraphicsManager;

} // namespace ZIRK::Graphics
