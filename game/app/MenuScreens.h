#pragma once

#include "Graphics/Color.h"

// The menus as the Manager drives them. The menus register how they are made, so the Manager
// needs no knowledge of their screens.
class MenuScreens
{
public:
    using Factory = MenuScreens* (*)();

    virtual ~MenuScreens() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    virtual void Render() = 0;
    virtual void SetScreen(int screen) = 0;
    virtual int GetScreen() const = 0;
    virtual void FadeInFrom(const ZIRK::Graphics::Color& color) = 0;

    static void SetFactory(Factory factory);
    // New menus, not yet initialised; null when none registered.
    static MenuScreens* Create();
};

// The menus while they are shown.
extern MenuScreens* g_MenuScreens;
