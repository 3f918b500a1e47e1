#pragma once

#include <cstdint>
#include <memory>

#include "Graphics/Font.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The user's options on one sheet: each change applies at once, and the options file is
// written when the screen is left. The same sheet serves a paused run, drawn dark over the
// game, scrolling itself and answering only the first player's device.
class OptionsMenu
{
public:
    enum RowKind : int
    {
        ROW_CONTROLS = 0,
        ROW_CHANGE_CONTROLLER = 1,
        ROW_SFX = 2,
        ROW_MUSIC = 3,
        ROW_MAP_OPACITY = 4,
        ROW_PEN_OPACITY = 5,
        ROW_FULLSCREEN = 6,
        ROW_FILTER = 7,
        ROW_GAMMA = 8,
        ROW_POPUPS = 9,
        ROW_LANGUAGE = 10,
        ROW_ACTIVE_CAM = 11,
        ROW_EXTRA_HUD = 12,
        ROW_HUD_OFFSET = 13,
        ROW_FOUND_HUD = 14,
        ROW_RUMBLE = 15,
        ROW_CHARGE_BARS = 16,
    };
    static constexpr int kMaxRows = 14;
    static constexpr int kSampleSound = 237;

    OptionsMenu();
    ~OptionsMenu();
    OptionsMenu(const OptionsMenu&) = delete;
    OptionsMenu& operator=(const OptionsMenu&) = delete;

    void Init(const ZIRK::Math::Vector2& position, bool pauseMode);
    void Reload();
    void Reset();
    void Update();
    void Render();
    // Changes the option of a row kind by step (-1, 0 or +1).
    static void ApplyChange(int kind, int step);
    // The label animation of a row kind.
    static const char* RowLabel(int kind);

    // The paused run's list moves towards the row's place.
    void ScrollTo(int row);

    int GetCursor() const { return m_cursor; }
    bool IsScrolling() const { return m_scrolling; }
    const ZIRK::Math::Vector2& GetCurrentOffset() const { return m_currentOffset; }
    const ZIRK::Math::Vector2& GetTargetOffset() const { return m_targetOffset; }
    int GetRowCount() const { return m_rowCount; }
    ANM2& GetSprite() { return m_sprite; }
    int GetRow(int index) const { return m_rows[index]; }

private:
    // The device that steers the sheet: any in the menus, the first player's in a run.
    int Device() const;
    void UseDarkLook();
    void StepScroll();
    void Confirm(int kind);
    static void ToggleLanguage();
    // Where the sheet's origin lands on the screen; false when it cannot be drawn now.
    bool Origin(ZIRK::Math::Vector2& base) const;
    void RenderRowLabel(int kind, const ZIRK::Math::Vector2& at);
    void UpdateHeldFrames();
    bool SideActs(int heldFrames) const;
    void ShowRowValue(int kind);
    void DrawNumber(int value, float x, float y);

    bool m_pauseMode = false;
    bool m_scrolling = false;
    int m_cursor = 0;
    ZIRK::Math::Vector2 m_layoutPosition;
    ZIRK::Math::Vector2 m_currentOffset;
    ZIRK::Math::Vector2 m_targetOffset;
    ANM2 m_sprite;
    ANM2 m_gammaDigits;
    int m_leftHeldFrames = 0;
    int m_rightHeldFrames = 0;
    int m_verticalHeldFrames = 0;
    int m_rows[kMaxRows] = {};
    int m_rowCount = 0;
    // The paused run has no menus to lend it theirs. Held apart: a font is large.
    std::unique_ptr<ZIRK::Graphics::Font> m_pauseFont;
};
