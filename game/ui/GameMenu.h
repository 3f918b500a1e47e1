#pragma once

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The menu of a loaded save slot: new run, continue, challenges, mods, stats and options.
class GameMenu
{
public:
    enum Entry : int
    {
        ENTRY_NEW_RUN = 0,
        ENTRY_CONTINUE = 1,
        ENTRY_CHALLENGES = 2,
        ENTRY_MODS = 3,
        ENTRY_STATS = 4,
        ENTRY_OPTIONS = 5,
        ENTRY_COUNT = 6,
    };
    static constexpr int kCursorLayer = 6;
    static constexpr int kContinueLayer = 2;

    void Init(const ZIRK::Math::Vector2& origin);
    void LoadGraphics();
    void OnEnter();
    void Update();
    void Render();

    int GetCursor() const { return m_cursor; }
    // Not built yet: the saved-run file; the slot reports no saved run and no rerun state.
    static bool HasSavedRun() { return false; }
    static bool HasRerunState() { return false; }

private:
    void Confirm();
    void Move(int step);
    void ShowContinueState();

    int m_holdFrames = 0;
    int m_cursor = ENTRY_NEW_RUN;
    ZIRK::Math::Vector2 m_position;
    ANM2 m_menuAnm;
};
