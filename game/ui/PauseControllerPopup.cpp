/*
 * Brings up the controller notice on a PauseScreen: it marks the popup as shown, restarts its
 * "Appear" animation and, if the picture layer holds another picture, swaps it and reloads the
 * graphics.
 */
#include "ui/PauseControllerPopup.h"

#include "System/Log.h"
#include "ui/PauseScreen.h"

namespace {

constexpr const char* kLostPicture = "gfx/ui/Popup_ControllerConnectionLost.png";
constexpr const char* kSelectPicture = "gfx/ui/Popup_ControllerSelect.png";
constexpr int kPictureLayer = 2;

void Show(PauseScreen& pause, const char* picture)
{
    // Set before the load test, so the pause screen treats the notice as up even if its sprite did
    // not load.
    pause.ControllerPopupShown = true;
    ANM2& popup = pause.ControllerPopup;
    if (!popup.Loaded)
        return;
    popup.Play("Appear", true);
    AnmLayerState* layer = popup.GetLayer(kPictureLayer);
    if (layer == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", popup.GetFilename().c_str(), kPictureLayer);
        return;
    }
    if (layer->SpritesheetPath == picture)
        return;
    popup.ReplaceSpritesheet(kPictureLayer, picture);
    popup.LoadGraphics();
}

} // namespace

namespace PauseControllerPopup {

void ShowLost(PauseScreen& pause)
{
    Show(pause, kLostPicture);
}

void ShowSelect(PauseScreen& pause)
{
    Show(pause, kSelectPicture);
}

} // namespace PauseControllerPopup
