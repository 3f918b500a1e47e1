/*
 * Adds mouse button and cursor queries to the Input namespace, reading the live window and input
 * manager on each call.
 */
#include "lua/LuaInputMouseApi.h"

#include <cstdint>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "Graphics/PC/Manager.h"
#include "Input/Manager.h"
#include "Math/Vector2.h"
#include "app/Game.h"
#include "core/WindowLayout.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "room/Room.h"

namespace LuaInputMouseApi {

namespace {

using ZIRK::Math::Vector2;

// The keyboard device carries the cursor.
constexpr int kCursorDevice = 0;
constexpr int32_t kLastMouseButton = 7;

bool IsMouseBtnPressed(int32_t button)
{
    // GLFW numbers its buttons 0 to 7 and reports an error for others, so a script's stray number
    // ends here as not pressed.
    if (button < 0 || button > kLastMouseButton)
        return false;
    GLFWwindow* window = ZIRK::Graphics::g_GraphicsManager.GetWindow();
    return window != nullptr && glfwGetMouseButton(window, button) == GLFW_PRESS;
}

// Window points to the room point under them, as the screen shows the room now.
Vector2 WindowToRoom(const Vector2& point)
{
    const Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    // Without a game or room the window point comes back unchanged.
    if (room == nullptr)
        return point;
    // Scale comes off before scroll: at a scale of 2, x 200 with a scroll of 10 gives 90 to
    // convert.
    return ScreenToWorldPoint(point / PointScale - room->GetRenderScrollOffset());
}

Vector2 GetMousePosition(bool inRoom)
{
    const Vector2 cursor = ZIRK::Input::g_InputManager.GetCursor(kCursorDevice);
    return inRoom ? WindowToRoom(cursor) : cursor;
}

} // namespace

void Register(LuaBind::Namespace& global)
{
    global.Begin("Input")
        .AddFunction<&IsMouseBtnPressed>("IsMouseBtnPressed")
        .AddFunction<&GetMousePosition>("GetMousePosition");
}

} // namespace LuaInputMouseApi
