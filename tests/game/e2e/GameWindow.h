#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The game's window as the X server knows it: found, poked with keys and close requests, and
// a virtual X server of a test's own to hold it.
namespace GameWindow {

using namespace std::chrono_literals;

inline const std::string kTitle = "Ballads of Vemor: Harrowdeep+";
// A sanitizer build of the game on loaded cores needs a minute to start.
inline constexpr auto kPatience = 90s;

// Other tests open and close windows on the same display while a test walks the window
// tree: a window gone in between is not an error here.
inline int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

inline bool WaitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A waiting test counts the game's own work rather than the wall clock: a loaded machine gives
// the game less of each second, which only makes the wait longer. This much processor time
// spent in a wait without the awaited sign fails it; a sanitizer build's start fits in it.
inline constexpr double kWorkPatience = 60.0;

// The processor time the process has spent, in seconds; negative once it has ended.
inline double ProcessSeconds(pid_t process)
{
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; the fields after it are the state, then from
    // the twelfth on the user and system times in clock ticks.
    const size_t name = text.rfind(')');
    if (name == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(name + 1));
    std::string state;
    fields >> state;
    if (state == "Z" || state == "X")
        return -1.0;
    std::string skipped;
    for (int field = 0; field < 10; ++field)
        fields >> skipped;
    unsigned long long user = 0;
    unsigned long long system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits for done while the game runs; false once the game has ended or has spent kWorkPatience
// of processor time in the wait.
inline bool WaitWhileWorking(pid_t process, const std::function<bool()>& done)
{
    const double start = ProcessSeconds(process);
    while (!done())
    {
        const double now = ProcessSeconds(process);
        if (now < 0.0 || now - start > kWorkPatience)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Waits until the game has spent the given processor time more (or has ended).
inline void LetWork(pid_t process, double seconds)
{
    const double start = ProcessSeconds(process);
    double now = start;
    while (now >= 0.0 && now - start < seconds)
    {
        std::this_thread::sleep_for(20ms);
        now = ProcessSeconds(process);
    }
}

inline long WindowProcess(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        data != nullptr && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    return pid;
}

// The game's window among everything on the display: its title and its process.
inline Window FindWindow(Display* display, Window parent, pid_t process)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) != 0 && name != nullptr)
    {
        const bool titled = kTitle == name;
        XFree(name);
        if (titled && WindowProcess(display, parent) == process)
            return parent;
    }
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = FindWindow(display, children[i], process);
    if (children != nullptr)
        XFree(children);
    return found;
}

// What a window manager sends when the user clicks the close button.
inline void SendCloseRequest(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Presses or lets go of a key in the window, as the X server would report it.
inline void SendKey(Display* display, Window window, KeySym key, bool down)
{
    XEvent event = {};
    event.xkey.type = down ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, key);
    event.xkey.same_screen = True;
    XSendEvent(display, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display);
}

// Starts the program as a user would, from the work folder, with the home folder given and
// its error output going to a file; on another X display when one is given, with no display
// at all for "-". The child's process id, or -1 when it could not be started.
inline pid_t LaunchGame(const std::string& program, const std::string& work, const std::string& home,
                        const std::string& errors, const std::string& display, const std::string& argument)
{
    const pid_t process = fork();
    if (process != 0)
        return process;
    const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(work.c_str()) != 0 || errorFile < 0 || dup2(errorFile, 2) < 0)
        _exit(126);
    setenv("HOME", home.c_str(), 1);
    if (display == "-")
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    else if (!display.empty())
    {
        setenv("DISPLAY", display.c_str(), 1);
    }
    if (argument.empty())
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    else
        execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Starts a virtual X server of 1280 x 720 and gives its display name, empty when it did not
// start.
inline std::string StartOwnServer(pid_t& server)
{
    int numberPipe[2];
    if (pipe(numberPipe) != 0)
        return "";
    server = fork();
    if (server == 0)
    {
        close(numberPipe[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        const std::string fd = std::to_string(numberPipe[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(numberPipe[1]);
    std::string number;
    char c = 0;
    while (read(numberPipe[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    close(numberPipe[0]);
    return number.empty() ? "" : ":" + number;
}

// Ends the server at the end of the scope, whatever happened in the test.
struct ServerGuard
{
    pid_t& server;
    ~ServerGuard()
    {
        if (server <= 0)
            return;
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = 0;
    }
};

// A window's pixels as straight RGBA, row by row.
struct Picture
{
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;

    bool operator==(const Picture& other) const = default;
};

// One colour channel of an X pixel, scaled to 0..255.
inline uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    while ((mask & 1u) == 0)
    {
        mask >>= 1;
        pixel >>= 1;
    }
    return static_cast<uint8_t>((pixel & mask) * 255u / mask);
}

// What the window shows, read from the X server the way a screenshot tool reads it; empty
// when the window is gone.
inline Picture CaptureWindow(Display* display, Window window)
{
    Picture picture;
    XWindowAttributes attributes = {};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return picture;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.Width = attributes.width;
    picture.Height = attributes.height;
    picture.Rgba.resize(static_cast<size_t>(picture.Width) * picture.Height * 4);
    uint8_t* out = picture.Rgba.data();
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = Channel(pixel, image->red_mask);
            *out++ = Channel(pixel, image->green_mask);
            *out++ = Channel(pixel, image->blue_mask);
            *out++ = 255;
        }
    XDestroyImage(image);
    return picture;
}

} // namespace GameWindow
