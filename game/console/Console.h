#pragma once

// The debug console. Not built yet: nothing is shown or kept.
class Console
{
public:
    // The banner and the saved command history.
    void Init() {}
    // Not built yet: the console never opens, so it never holds the game.
    void Update() {}
    bool UpdateTimers() { return false; }
    bool IsOpen() const { return false; }
    bool IsOpenOrOpening() const { return false; }
    void Close() {}
    void SaveHistory() {}
};
