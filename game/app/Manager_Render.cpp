#include "app/Manager.h"

#include "Graphics/PC/Manager.h"
#include "app/Game.h"
#include "ui/MenuManager.h"

using ZIRK::Graphics::g_GraphicsManager;

void Manager::Render()
{
    // Without interpolation a frame is drawn only right after a logic step.
    if ((m_frameCounter & 1) == 0 && !m_options.EnableInterpolation)
        return;
    if (m_layoutChanged)
    {
        if (!g_GraphicsManager.IsFullscreen())
        {
            m_options.WindowWidth = g_GraphicsManager.GetWidth();
            m_options.WindowHeight = g_GraphicsManager.GetHeight();
        }
        m_layoutChanged = 0;
    }
    switch (m_state)
    {
    case STATE_MENU:
        if (g_MenuManager != nullptr)
            g_MenuManager->Render();
        break;
    case STATE_GAME:
        if (g_Game != nullptr)
            g_Game->Render();
        break;
    case STATE_CUTSCENE:
        m_cutscenePlayer.Render();
        break;
    case STATE_NIGHTMARE:
        m_nightmareScene.Render();
        break;
    case STATE_NONE:
        break;
    }
    g_GraphicsManager.Present();
}
