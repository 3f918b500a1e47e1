#pragma once

// The graphics manager calls these when the window changes; the game start-up installs them.

// A new client size: the layout is computed again, unless the window is minimised (0 by 0)
// or the size did not change.
void OnWindowResize(int width, int height);
// The windowed position is kept in the options, so the window opens there next time.
void OnWindowMove(int x, int y);
void OnWindowFocus(bool focused);
