/*
 * Answers the menus' questions about input. Actions go to the mods' hook first and to the input
 * manager only when the hook gives no answer, while single keys are read straight from the
 * keyboard.
 */
#include "ui/MenuInput.h"

#include <optional>

#include "Input/Manager.h"
#include "ui/MenuHost.h"
#include "core/LuaCallbacks.h"

bool MenuInput::Triggered(int action, int device)
{
    const std::optional<bool> answer =
        LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionTriggered, action);
    // An answer of false counts too: it suppresses the action even if the button was pressed.
    if (answer.has_value())
        return *answer;
    return ZIRK::Input::g_InputManager.IsActionTriggered(action, device);
}

bool MenuInput::Pressed(int action, int device)
{
    const std::optional<bool> answer = LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionPressed, action);
    if (answer.has_value())
        return *answer;
    return ZIRK::Input::g_InputManager.IsActionPressed(action, device);
}

bool MenuInput::KeyTriggered(ZIRK::Input::InputButton key)
{
    return ZIRK::Input::g_InputManager.IsButtonTriggered(key, kKeyboard);
}

bool MenuInput::KeyPressed(ZIRK::Input::InputButton key)
{
    return ZIRK::Input::g_InputManager.IsButtonPressed(key, kKeyboard);
}

bool MenuInput::EvenFrame()
{
    // Without a host each frame counts as even, so animations do not stall.
    return g_MenuHost == nullptr || (g_MenuHost->GetFrameCounter() & 1) == 0;
}
