#pragma once

#include <string>

#include "Math/Vector2.h"
#include "animation/ANM2.h"

struct ModEntry;

// The mods of the modding folder, numbered: each is switched on or off by a marker file in
// its folder, and mods as a whole by the options. Leaving the screen after a change reloads
// the mods.
class ModsMenu
{
public:
    static constexpr const char* kDisableMarker = "disable.it";

    void Init(const ZIRK::Math::Vector2& position);
    void Reload();
    void Enter();
    // Leaving the screen for the game screen: a change reloads the mods and the slot's saved run.
    void Leave();
    void Update();
    void Render();
    // The paper segments the list needs below its top.
    static int SegmentCount(int modCount);
    // The camera height that keeps the cursor's line in view.
    static float ScrollY(int cursor, int modCount);
    // Creates or removes the mod's marker to match its switch; false when the file could not
    // be changed.
    static bool WriteMarker(const ModEntry& mod);

    int GetCursor() const { return m_cursor; }
    bool HasChanged() const { return m_changed; }

private:
    void ToggleCurrentMod();
    void MoveCursor(int step);
    int ModCount() const;

    int m_cursor = 0;
    int m_verticalHeldFrames = 0;
    ZIRK::Math::Vector2 m_layoutPosition;
    ANM2 m_sprite;
    bool m_changed = false;
};
