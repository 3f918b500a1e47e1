#pragma once

// The pause menu of a run. Not built yet: it loads nothing.
class PauseScreen
{
public:
    void LoadSprites() {}
    // Not built yet: the menu is marked open; nothing is drawn or paused.
    void Open() { m_open = true; }
    bool IsOpen() const { return m_open; }
    void Close() { m_open = false; }
    void Reset() { m_open = false; }
    // Not built yet: the menu takes no input and draws nothing.
    void Update() {}
    void UpdateFrame() {}

private:
    bool m_open = false;
};
