#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The user's options on one sheet: each change applies at once, and the options file is
// written when the screen is left.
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

    void Init(const ZIRK::Math::Vector2& position, bool pauseMode);
    void Reload();
    void Reset();
    void Update();
    void Render();
    // Changes the option of a row kind by step (-1, 0 or +1).
    static void ApplyChange(int kind, int step);
    // The label animation of a row kind.
    static const char* RowLabel(int kind);

    int GetCursor() const { return m_cursor; }
    int GetRowCount() const { return m_rowCount; }
    int GetRow(int index) const { return m_rows[index]; }

private:
    void UpdateHeldFrames();
    bool SideActs(int heldFrames) const;
    void ShowRowValue(int kind);
    void DrawNumber(int value, float x, float y);

    bool m_pauseMode = false;
    int m_cursor = 0;
    ZIRK::Math::Vector2 m_layoutPosition;
    ANM2 m_sprite;
    ANM2 m_gammaDigits;
    int m_leftHeldFrames = 0;
    int m_rightHeldFrames = 0;
    int m_verticalHeldFrames = 0;
    int m_rows[kMaxRows] = {};
    int m_rowCount = 0;
};
