/*
 * Draws the opening page and turns its two inputs into a screen change or a request to close the
 * window. Init loads the animation and stores the page origin; after that Update reads input and
 * steps the animation, and Render draws at that origin plus the shared camera offset. Fonts,
 * active device and screen switch are reached through g_MenuFrame, which must be set before either
 * runs.
 */
#include "ui/TitleMenu.h"

#include <cstdio>

#include "Graphics/PC/Manager.h"
#include "Input/Manager.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

const ZIRK::Graphics::Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);
// Below the picture's hill, above the page's lower edge.
constexpr float kPressHintY = 246.0f;
constexpr float kPageWidth = 480.0f;

} // namespace

void TitleMenu::Init(const ZIRK::Math::Vector2& origin)
{
    LoadGraphics();
    m_position = origin;
}

void TitleMenu::LoadGraphics()
{
    if (m_titleAnm.Load("gfx/ui/main menu/TitleMenu.anm2"))
        m_titleAnm.Play("Idle", true);
}

void TitleMenu::Update()
{
    // Only the animation step depends on EvenFrame; the input below is read on each call, so a
    // press on a skipped frame still counts.
    if (MenuInput::EvenFrame() && m_titleAnm.Loaded)
        m_titleAnm.Update();
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
    {
        // The device that confirmed drives the next screens (the last in list order wins).
        for (int position = 0;; ++position)
        {
            // A negative index ends the device list; the loop has no other exit.
            const int device = ZIRK::Input::g_InputManager.GetDeviceIndexAt(position);
            if (device < 0)
                break;
            if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM, device))
                g_MenuFrame->ActiveDevice = device;
        }
        g_MenuFrame->SetScreen(MENU_SAVE);
    }
    if (MenuInput::Triggered(MenuInput::ACTION_BACK))
    {
        // GLFW only raises a flag here; closing is left to the loop that polls it.
        if (GLFWwindow* window = ZIRK::Graphics::g_GraphicsManager.GetWindow())
            glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
}

void TitleMenu::Render()
{
    const ZIRK::Math::Vector2 at = m_position + g_MenuFrame->CameraOffset;
    if (m_titleAnm.Loaded)
        m_titleAnm.Render(at);
    MenuFrame& menus = *g_MenuFrame;
    if (menus.Font20Bold.IsLoaded())
        menus.Font20Bold.DrawString("Harrowdeep", at.X, at.Y + 58.0f, kInk, 480, true);
    MenuDrawLog::Write("title %.0f %.0f", at.X, at.Y);
    RenderPressHint(at);
}

// The title hides the corner hints, so it says itself which key leads on.
void TitleMenu::RenderPressHint(const ZIRK::Math::Vector2& at)
{
    ZIRK::Graphics::Font& font = g_MenuFrame->Font12;
    if (!font.IsLoaded())
        return;
    ZIRK::Input::ManagerBase& input = ZIRK::Input::g_InputManager;
    const char* key = input.GetBindingName(MenuInput::ACTION_CONFIRM, 0, input.GetDeviceIndexAt(0));
    // The fixed words take 15 characters and the terminator one, which leaves 80 bytes for the key
    // name; snprintf cuts a longer line.
    char line[96];
    std::snprintf(line, sizeof(line), "Press %s to start", key);
    font.DrawString(line, at.X, at.Y + kPressHintY, kInk, static_cast<uint32_t>(kPageWidth), true);
    MenuDrawLog::Write("title hint '%s' at %.0f", line, kPressHintY);
}
