#include "Platform/DisplayLoss.h"

#include <atomic>
#include <csignal>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace ZIRK::Platform {

namespace {

std::atomic<bool> g_displayLost{false};

// Xlib's own handler exits; returning instead leaves the connection marked dead.
int OnIoError(Display*)
{
    g_displayLost.store(true);
    return 0;
}

// After the handler above, Xlib calls this one, whose default exits too.
void OnDisplayLost(Display*, void*)
{
    g_displayLost.store(true);
}

} // namespace

void WatchForDisplayLoss()
{
    Display* display = glfwGetX11Display();
    if (display == nullptr)
        return;
    XSetIOErrorHandler(&OnIoError);
    XSetIOErrorExitHandler(display, &OnDisplayLost, nullptr);
    // A write to a dead display's socket must fail rather than end the program, so the
    // loss is seen above and the shutdown stays ordered.
    std::signal(SIGPIPE, SIG_IGN);
}

bool IsDisplayLost()
{
    return g_displayLost.load();
}

} // namespace ZIRK::Platform
