#pragma once

#include "ui/MenuManager.h"

// Last: it ends with the X headers, whose names clash with the game's.
#include "InProcessGameTest.h"

// The game started without any option, driven through its menus by key presses only.
class MenuDrivenGameTest : public InProcessGameTest
{
protected:
    bool StartsOnFirstFloor() const override { return false; }

    // A key pressed for two frames and let go for two.
    void Tap(KeySym key)
    {
        SendKey(key, true);
        RunFrame();
        RunFrame();
        SendKey(key, false);
        RunFrame();
        RunFrame();
    }
    // Taps the key until the menus show the screen; false when they never do.
    bool TapUntil(KeySym key, int screen)
    {
        for (int tap = 0; tap < 20; ++tap)
        {
            if (g_MenuManager != nullptr && g_MenuManager->GetScreen() == screen)
                return true;
            Tap(key);
        }
        return g_MenuManager != nullptr && g_MenuManager->GetScreen() == screen;
    }
};
