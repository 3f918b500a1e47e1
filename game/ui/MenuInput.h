#pragma once

#include "Input/InputButton.h"

// The menus' view of the input layer: numbered actions on one device or on any (-1), asked
// through the mods' action hook first, and the shared rule of held directions.
class MenuInput
{
public:
    static constexpr int kAnyDevice = -1;
    static constexpr int kKeyboard = 0;

    enum Action : int
    {
        ACTION_CONFIRM = 14,
        ACTION_BACK = 15,
        ACTION_LEFT = 20,
        ACTION_RIGHT = 21,
        ACTION_UP = 22,
        ACTION_DOWN = 23,
        ACTION_MENU_L = 24,
        ACTION_MENU_R = 25,
        ACTION_MENU_TAB = 26,
    };

    static bool Triggered(int action, int device = kAnyDevice);
    static bool Pressed(int action, int device = kAnyDevice);
    static bool KeyTriggered(ZIRK::Input::InputButton key);
    static bool KeyPressed(ZIRK::Input::InputButton key);
    // A held direction acts on its first frame, then once held for start frames every
    // every-th frame.
    static bool Repeats(int heldFrames, int start = 50, int every = 10)
    {
        return heldFrames == 0 || (heldFrames >= start && heldFrames % every == 0);
    }
    // Whether the Manager's frame counter is even: menu sprites advance only then.
    static bool EvenFrame();
};
