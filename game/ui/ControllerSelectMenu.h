#pragma once

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The connected input devices by name; the chosen one is configured on the next screen.
// The list is read anew every frame, so devices plugged in or out show at once.
class ControllerSelectMenu
{
public:
    static constexpr int kMaxEntries = 6;
    static constexpr int kNameSize = 64;

    struct Entry
    {
        char Name[kNameSize];
        int Device;
    };

    void Init(const ZIRK::Math::Vector2& position);
    void Reload();
    void Reset();
    void Update();
    void Render();
    // The name as listed: one of more than 18 characters is cut to 16 and "..".
    static void ShortenName(const char* name, char (&out)[kNameSize]);

    int GetCursor() const { return m_cursor; }
    int GetEntryCount() const { return m_entryCount; }
    const Entry& GetEntry(int index) const { return m_entries[index]; }

private:
    void ReadDevices();

    int m_verticalHeldFrames = 0;
    int m_cursor = 0;
    ZIRK::Math::Vector2 m_layoutPosition;
    ANM2 m_sprite;
    Entry m_entries[kMaxEntries] = {};
    int m_entryCount = 0;
};
