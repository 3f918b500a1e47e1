#pragma once

struct GLFWwindow;

namespace ZIRK::Graphics {

// Least form of the graphics manager: no window; it keeps the default window's size and the
// flags it is given.
class Manager
{
public:
    using ResizeCallback = void (*)(int width, int height);
    using MoveCallback = void (*)(int x, int y);
    using FocusCallback = void (*)(bool focused);

    static constexpr int kDefaultWidth = 960;
    static constexpr int kDefaultHeight = 540;

    bool Init() { return false; }
    bool InitHeadless() { return true; }
    void Shutdown() {}
    void Present() {}
    void SetPremultipliedAlpha(bool) {}
    void CreateRenderbuffer(bool) {}
    void SetRequestedRenderbufferSize(int, int) {}

    int GetWidth() const { return kDefaultWidth; }
    int GetHeight() const { return kDefaultHeight; }
    void SetFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    void SetSwapInterval(bool on) { m_verticalSync = on; }
    int GetRefreshRate() const { return 0; }

    void SetResizeCallback(ResizeCallback) {}
    void SetMoveCallback(MoveCallback) {}
    void SetFocusCallback(FocusCallback) {}

    GLFWwindow* GetWindow() const { return nullptr; }
    bool IsFullscreen() const { return m_fullscreen; }
    bool GetVerticalSync() const { return m_verticalSync; }

private:
    bool m_fullscreen = false;
    bool m_verticalSync = true;
};

extern Manager g_GraphicsManager;

} // namespace ZIRK::Graphics
