/*
 * Creates the GLFW window with its OpenGL context, switches it between windowed and borderless
 * full screen, and passes window, key, character and cursor events on to registered callbacks.
 * Init starts GLFW, builds the hidden window and shows it before the base Init runs, since that
 * Init makes GL calls; InitHeadless runs the same base Init with the context flag off. GLFW's
 * callbacks reach g_GraphicsManager through small free functions. The current client size is kept
 * apart from the windowed size and position, which full screen must not overwrite. Shutdown frees
 * GL objects while the context still exists and only then destroys the window.
 */
#include "Graphics/PC/Manager.h"

#include <epoxy/gl.h>
// epoxy provides the GL declarations; GLFW must not include its own.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "Graphics/DisplayValues.h"
#include "Graphics/PC/PassTimer.h"
#include "Graphics/PC/TextureAtlas.h"
#include "Graphics/PC/WindowDepth.h"
#include "Platform/DisplayLoss.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

Manager g_GraphicsManager;

ManagerBase& GetGraphicsManager()
{
    return g_GraphicsManager;
}

namespace {

constexpr const char* kWindowTitle = "Ballads of Vemor: Harrowdeep+";

// GLFW calls plain function pointers without an object, so the events go to the one global
// manager, which must be the instance that owns the window.
void WindowSizeThunk(GLFWwindow* window, int width, int height)
{
    g_GraphicsManager.OnWindowSize(window, width, height);
}

void WindowPosThunk(GLFWwindow* window, int x, int y)
{
    g_GraphicsManager.OnWindowPos(window, x, y);
}

void WindowFocusThunk(GLFWwindow* window, int focused)
{
    g_GraphicsManager.OnWindowFocus(window, focused == GLFW_TRUE);
}

void KeyThunk(GLFWwindow*, int key, int, int action, int)
{
    // The scancode and modifier bits are dropped; the action stays GLFW's own value, so key
    // repeats arrive as well as presses and releases.
    g_GraphicsManager.OnKey(key, action);
}

void CharacterThunk(GLFWwindow*, unsigned int codepoint)
{
    g_GraphicsManager.OnCharacter(codepoint);
}

void CursorThunk(GLFWwindow*, double x, double y)
{
    g_GraphicsManager.OnCursor(x, y);
}

// The share window lends its textures, buffers and programs to the new context. GLFW takes the
// version as a minimum, so asking for 2.0 may yield a newer compatible context.
GLFWwindow* CreateWindowWithVersion(int major, int width, int height, GLFWwindow* share)
{
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, major);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    return glfwCreateWindow(width, height, kWindowTitle, nullptr, share);
}

} // namespace

Manager::Manager() = default;

Manager::~Manager() = default;

bool Manager::Init()
{
    m_headless = false;
    // GLFW allows the error callback before glfwInit, so a failing start is logged as well.
    glfwSetErrorCallback(OnGlfwError);
    // The windowing library stays up for the whole process; a second Init finds it started.
    m_glfwStarted = glfwInit() == GLFW_TRUE;
    // A failed start does not return here: no window can be created afterwards, so
    // CreateOpenGLWindow fails and Init returns false through it.
    if (!m_glfwStarted)
        Log(LOG_ASSERT, "GLFW failed to initialize\n");
    else
        ZIRK::Platform::WatchForDisplayLoss();
    m_clientWidth = kDefaultWidth;
    m_clientHeight = kDefaultHeight;
    m_windowedWidth = kDefaultWidth;
    m_windowedHeight = kDefaultHeight;
    if (!CreateOpenGLWindow())
        return false;
    ShowWindow();
    return Manager_GL::Init();
}

bool Manager::InitHeadless()
{
    m_headless = true;
    m_clientWidth = kDefaultWidth;
    m_clientHeight = kDefaultHeight;
    // The flag must be off before the base Init, which checks it around its GL calls.
    SetHasContext(false);
    return Manager_GL::Init();
}

void Manager::Shutdown()
{
    // These three run first because GL objects can only be deleted while the context is there; the
    // last two also check the context flag that is cleared further down.
    g_TextureAtlas.DropTextures();
    DeleteStreamBuffers();
    DeleteFramebuffer();
    if (m_window != nullptr)
        glfwDestroyWindow(m_window);
    m_window = nullptr;
    SetHasContext(false);
    // The built-in programs died with the context; Init builds them again.
    m_colourShader.Delete();
    m_texturedShader.Delete();
    m_paletteShader.Delete();
    m_copyShader.Delete();
    m_shaderInUse = nullptr;
    m_shader = nullptr;
    m_boundImage = nullptr;
    m_renderTarget = nullptr;
    m_useScreenProjection = true;
    m_headless = false;
}

bool Manager::CreateOpenGLWindow()
{
    // GLFW hints persist from one window to the next, so leftovers of an earlier call are reset
    // first.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    if (!IsWindowDepthWanted())
    {
        // GLFW would otherwise ask for depth and stencil bits by default.
        glfwWindowHint(GLFW_DEPTH_BITS, 0);
        glfwWindowHint(GLFW_STENCIL_BITS, 0);
    }
    // The old window lives until the new one exists, so its objects can be shared, and a failed
    // creation leaves m_window as it was.
    GLFWwindow* previous = m_window;
    GLFWwindow* window = CreateWindowWithVersion(2, m_clientWidth, m_clientHeight, previous);
    if (window == nullptr)
        window = CreateWindowWithVersion(1, m_clientWidth, m_clientHeight, previous);
    if (window == nullptr)
    {
        Log(LOG_ASSERT, "Failed to create OpenGL window / context\n");
        return false;
    }
    if (previous != nullptr)
        glfwDestroyWindow(previous);
    m_window = window;
    // GL calls and the swap interval act on the current context, so this comes before both.
    glfwMakeContextCurrent(window);
    SetHasContext(true);
    Log(LOG_INFO, "OpenGL version %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    Log(LOG_INFO, "GLSL version %s\n", reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    // Framebuffer objects are not shared between contexts: the old ids died with the old window.
    m_framebuffer = 0;
    // With the ids at zero, the DeleteFramebuffer inside CreateFramebuffer deletes nothing; stale
    // numbers could name objects of the new context.
    m_depthRenderbuffer = 0;
    m_renderbufferWidth = 0;
    m_renderbufferHeight = 0;
    ForgetDepthContents(0);
    ForgetDepthContents(1);
    if (!CreateFramebuffer())
        return false;
    InstallWindowCallbacks();
    // This is the place the window goes back to after full screen, so a position taken in full
    // screen must not replace it.
    if (!m_fullscreen)
        glfwGetWindowPos(window, &m_windowedX, &m_windowedY);
    SetSwapInterval(m_verticalSync);
    // The qualified call leaves out this class's override, which would only set the swap interval
    // a second time.
    Manager_GL::ResetGLState();
    return true;
}

// Callbacks belong to a window, not to GLFW as a whole, so each newly created window needs them
// again.
void Manager::InstallWindowCallbacks()
{
    glfwSetWindowSizeCallback(m_window, WindowSizeThunk);
    glfwSetWindowPosCallback(m_window, WindowPosThunk);
    glfwSetWindowFocusCallback(m_window, WindowFocusThunk);
    glfwSetKeyCallback(m_window, KeyThunk);
    glfwSetCursorPosCallback(m_window, CursorThunk);
    glfwSetCharCallback(m_window, CharacterThunk);
}

void Manager::OnKey(int key, int action) const
{
    if (m_onKey != nullptr)
        m_onKey(key, action);
}

void Manager::OnCursor(double x, double y) const
{
    if (m_onCursor != nullptr)
        m_onCursor(x, y);
}

void Manager::OnCharacter(unsigned int codepoint) const
{
    if (m_onCharacter != nullptr)
        m_onCharacter(codepoint);
}

std::string Manager::GetClipboardText() const
{
    // GLFW owns the returned string and may free it at the next clipboard call, hence the copy. It
    // is null when the clipboard holds no text.
    const char* text = m_window != nullptr ? glfwGetClipboardString(m_window) : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

void Manager::SetClipboardText(const char* text) const
{
    if (m_window != nullptr)
        glfwSetClipboardString(m_window, text);
}

void Manager::ShowWindow()
{
    if (m_window == nullptr)
        return;
    glfwShowWindow(m_window);
    glfwFocusWindow(m_window);
}

void Manager::Present()
{
    Manager_GL::Present();
    if (!HasGLContext)
        return;
    // Quad depths start again after every present, so the depth the last quads left would
    // hide the next ones; the window's buffer keeps its depth across the swap like a target.
    RequestDepthClear();
    // With a render target bound the drawing went into an image, so there is nothing new to swap
    // to the screen.
    if (m_renderTarget == nullptr && m_window != nullptr)
    {
        g_PassTimer.Mark("swap");
        glfwSwapBuffers(m_window);
    }
}

void Manager::ResetGLState()
{
    SetSwapInterval(m_verticalSync);
    Manager_GL::ResetGLState();
}

void Manager::ResetViewport()
{
    // The base class covers the whole client area; here only the ViewportOffset and ViewportSize
    // rectangle is used, the same one CopyToViewport fills.
    if (HasGLContext)
        glViewport(static_cast<GLint>(ViewportOffset[0]), static_cast<GLint>(ViewportOffset[1]),
                   static_cast<GLsizei>(ViewportSize[0]), static_cast<GLsizei>(ViewportSize[1]));
}

void Manager::SetSwapInterval(bool on)
{
    // The choice is stored even without a window, and CreateOpenGLWindow applies it later.
    m_verticalSync = on;
    if (m_window != nullptr)
        glfwSwapInterval(on ? 1 : 0);
}

int Manager::GetRefreshRate() const
{
    // Monitors can only be queried once GLFW has started. The result 0 means the rate is unknown,
    // also when there is no monitor or mode.
    if (!m_glfwStarted)
        return 0;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    return mode != nullptr ? mode->refreshRate : 0;
}

// Searches with the windowed top left corner, which stays put during full screen. With two 1920 by
// 1080 monitors side by side, a corner at 2000, 100 lies between 1920 and 3840 and picks the
// second. The primary monitor is the fallback.
GLFWmonitor* Manager::FindWindowMonitor() const
{
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i)
    {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode == nullptr)
            continue;
        int left = 0;
        int top = 0;
        glfwGetMonitorPos(monitors[i], &left, &top);
        if (m_windowedX > left && m_windowedX < left + mode->width && m_windowedY > top &&
            m_windowedY < top + mode->height)
            return monitors[i];
    }
    return glfwGetPrimaryMonitor();
}

void Manager::SetFullscreen(bool fullscreen)
{
    if (m_fullscreen == fullscreen)
        return;
    m_fullscreen = fullscreen;
    if (m_window == nullptr)
        return;
    SetWindowBorderless(FindWindowMonitor(), fullscreen);
    ShowWindow();
    // Size events are ignored during the switch, so the new size is read back here and the work of
    // OnWindowSize is repeated by hand.
    glfwGetWindowSize(m_window, &m_clientWidth, &m_clientHeight);
    if (m_onResize != nullptr)
        m_onResize(m_clientWidth, m_clientHeight);
    ResetViewport();
    UpdateTransform();
    CreateRenderbuffer(false);
    glfwSetInputMode(m_window, GLFW_CURSOR, fullscreen ? GLFW_CURSOR_HIDDEN : GLFW_CURSOR_NORMAL);
}

void Manager::SetWindowBorderless(GLFWmonitor* monitor, bool fullscreen)
{
    // The display mode is never changed: full screen is an undecorated window
    // covering the monitor, windowed restores the stored client rectangle.
    m_switchingStyle = true;
    if (fullscreen && monitor != nullptr)
    {
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        int left = 0;
        int top = 0;
        glfwGetMonitorPos(monitor, &left, &top);
        glfwSetWindowAttrib(m_window, GLFW_DECORATED, GLFW_FALSE);
        glfwSetWindowAttrib(m_window, GLFW_FLOATING, GLFW_FALSE);
        glfwSetWindowPos(m_window, left, top);
        if (mode != nullptr)
            glfwSetWindowSize(m_window, mode->width, mode->height);
    }
    else
    {
        // m_fullscreen is already false at this point, so without m_switchingStyle a size or move
        // event raised by these calls could overwrite the very values being restored.
        glfwSetWindowAttrib(m_window, GLFW_DECORATED, GLFW_TRUE);
        glfwSetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
        glfwSetWindowPos(m_window, m_windowedX, m_windowedY);
    }
    m_switchingStyle = false;
}

void Manager::OnWindowSize(GLFWwindow* window, int width, int height)
{
    // A minimised window can report a size of 0; the last real size is kept, since the projection
    // divides by width and height.
    if (window != m_window || width == 0 || height == 0 || m_switchingStyle)
        return;
    m_clientWidth = width;
    m_clientHeight = height;
    if (!m_fullscreen)
    {
        m_windowedWidth = width;
        m_windowedHeight = height;
    }
    if (m_onResize != nullptr)
        m_onResize(width, height);
    ResetViewport();
    CreateRenderbuffer(false);
    UpdateTransform();
}

void Manager::OnWindowPos(GLFWwindow* window, int x, int y)
{
    if (window != m_window || m_switchingStyle)
        return;
    if (m_onMove != nullptr)
        m_onMove(x, y);
    // A move in full screen is reported to the callback but not stored, so the windowed position
    // survives.
    if (m_fullscreen)
        return;
    m_windowedX = x;
    m_windowedY = y;
    ResetViewport();
}

void Manager::OnWindowFocus(GLFWwindow* window, bool focused)
{
    if (window == m_window && m_onFocus != nullptr)
        m_onFocus(focused);
}

void Manager::OnGlfwError(int code, const char* description)
{
    Log(LOG_INFO, "GLFW Error %d: %s\n", code, description);
}

void Manager::GetWindowedPosition(int& x, int& y) const
{
    x = m_windowedX;
    y = m_windowedY;
}

int Manager::GetWindowWidth()
{
    return g_GraphicsManager.GetWidth();
}

int Manager::GetWindowHeight()
{
    return g_GraphicsManager.GetHeight();
}

} // namespace ZIRK::Graphics
