#pragma once

// The pause menu of a run. Not built yet: it loads nothing.
class PauseScreen
{
public:
    void LoadSprites() {}
    // Not built yet: the menu is marked open; nothing is drawn or paused.
    void Open() { m_open = true; }
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};
