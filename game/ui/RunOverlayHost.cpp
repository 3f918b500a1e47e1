/*
 * Keeps the pointer to the installed host and searches connected devices by list position, not by
 * id, until a negative id marks the list's end.
 */
#include "ui/RunOverlayHost.h"

#include "Input/Manager.h"

RunOverlayHost* g_RunOverlayHost = nullptr;

int FindDeviceToTakeOver(int skippedDevice)
{
    if (g_RunOverlayHost == nullptr)
        return -1;
    for (int position = 0;; ++position)
    {
        const int id = ZIRK::Input::g_InputManager.GetDeviceIndexAt(position);
        if (id < 0)
            return -1;
        if (id != skippedDevice && ZIRK::Input::g_InputManager.HasInput(id) &&
            !g_RunOverlayHost->IsOtherPlayersDevice(id))
            return id;
    }
}
