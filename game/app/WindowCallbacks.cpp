/*
 * Passes window size, position and focus on to the game manager. A move also goes through
 * OnWindowResize with the graphics manager's current size, and the last size kept here makes that
 * call return early when only the position changed.
 */
#include "app/WindowCallbacks.h"

#include "Graphics/PC/Manager.h"
#include "app/Manager.h"

using ZIRK::Graphics::g_GraphicsManager;

namespace {

int g_lastWidth = 0;
int g_lastHeight = 0;

} // namespace

void OnWindowResize(int width, int height)
{
    if (width <= 0 || height <= 0 || (width == g_lastWidth && height == g_lastHeight))
        return;
    g_lastWidth = width;
    g_lastHeight = height;
    if (g_Manager == nullptr || g_GraphicsManager.GetWidth() == 0 || g_GraphicsManager.GetHeight() == 0)
        return;
    // A cutscene has its own layout, which also depends on the letterbox of the current part.
    if (g_Manager->GetState() == Manager::STATE_CUTSCENE)
        g_Manager->ComputeCutsceneLayout(width, height, g_Manager->GetCutscenePlayer().GetPartLetterbox());
    else
        g_Manager->ComputeRenderLayout(width, height);
}

void OnWindowMove(int x, int y)
{
    if (g_Manager == nullptr)
        return;
    g_Manager->GetOptions().WindowPosX = x;
    g_Manager->GetOptions().WindowPosY = y;
    OnWindowResize(g_GraphicsManager.GetWidth(), g_GraphicsManager.GetHeight());
}

void OnWindowFocus(bool focused)
{
    if (g_Manager != nullptr)
        g_Manager->SetWindowFocused(focused);
}
