#pragma once

class PauseScreen;

// The pause screen's notice about the first player's controller: the controller was lost, or
// the options asked for another one. Either way the screen then waits for a device that no
// other player uses to show input, and gives it to the first player.
namespace PauseControllerPopup {

void ShowLost(PauseScreen& pause);
void ShowSelect(PauseScreen& pause);

} // namespace PauseControllerPopup
