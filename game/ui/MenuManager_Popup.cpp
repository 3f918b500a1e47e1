#include "ui/MenuManager.h"

#include "Input/DeviceGamepad.h"
#include "Input/Manager.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuHost.h"
#include "ui/MenuInput.h"

namespace {

constexpr const char* kUnrecognizedPicture = "gfx/ui/Popup_UnrecognizedController.png";
constexpr int kKeyboard = 0;

// A device the menus cannot be steered with: no controller layout is known for it, and
// nothing is bound to Menu Confirm on it.
bool IsUnrecognized(int id)
{
    const ZIRK::Input::ManagerBase& input = ZIRK::Input::g_InputManager;
    const auto* pad = dynamic_cast<const ZIRK::Input::DeviceGamepad*>(input.FindDevice(id));
    const bool unknown = pad == nullptr || !pad->IsKnownController() ||
                         pad->GetControllerKind() == ZIRK::Input::DeviceGamepad::kUnknownControllerKind;
    ZIRK::Input::InputButton confirm[2] = {ZIRK::Input::kButtonNone, ZIRK::Input::kButtonNone};
    input.GetActionBindings(MenuInput::ACTION_CONFIRM, id, confirm);
    return unknown && confirm[0] == ZIRK::Input::kButtonNone && confirm[1] == ZIRK::Input::kButtonNone;
}

} // namespace

// The title and the save screens come before anyone could be told.
bool MenuManager::MayShowPopup() const
{
    return g_MenuHost != nullptr && !g_MenuHost->PopupDismissed() && m_currentScreen != MENU_TITLE &&
           m_currentScreen != MENU_SAVE;
}

void MenuManager::DetectUnrecognizedController()
{
    if (!MayShowPopup() || Popup.IsVisible())
        return;
    UnrecognizedController = 0;
    for (int position = 0;; ++position)
    {
        const int id = ZIRK::Input::g_InputManager.GetDeviceIndexAt(position);
        if (id < 0)
            break;
        if (id == kKeyboard || !IsUnrecognized(id))
            continue;
        UnrecognizedController = id;
        Popup.SetImage(kUnrecognizedPicture);
        Popup.Sprite.Play("Appear", true);
    }
}

// While the notice is up it alone takes the input; Confirm or Back puts it away for good.
bool MenuManager::UpdatePopup()
{
    if (!MayShowPopup() || UnrecognizedController == 0)
        return false;
    Popup.Update();
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM) || MenuInput::Triggered(MenuInput::ACTION_BACK))
    {
        Popup.Sprite.Play("Dissapear", true);
        g_MenuHost->SetPopupDismissed(true);
    }
    return true;
}

void MenuManager::RenderPopup()
{
    if (!MayShowPopup() || UnrecognizedController == 0)
        return;
    MenuDrawLog::Write("unrecognized controller %d", UnrecognizedController);
    Popup.Render();
}
