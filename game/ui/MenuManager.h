#pragma once

#include "Graphics/Color.h"

// Not built yet: the menus; it keeps the screen it shows and the fade it was given.
class MenuManager
{
public:
    void Init() {}
    void Update() {}
    void Render() {}

    void SetScreen(int screen) { m_screen = screen; }
    int GetScreen() const { return m_screen; }
    // The menus fade in from colour.
    void FadeInFrom(const ZIRK::Graphics::Color& color)
    {
        m_fadeIn = true;
        m_fadeColor = color;
    }

private:
    int m_screen = 0;
    bool m_fadeIn = false;
    ZIRK::Graphics::Color m_fadeColor;
};

// Exists only while the menus are shown.
extern MenuManager* g_MenuManager;
