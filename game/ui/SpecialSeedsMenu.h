#pragma once

#include <string>
#include <vector>

#include "Graphics/Font.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "core/DrawLog.h"

class PersistentGameData;
class Seeds;
class XmlNode;

// What the special seeds screen draws, recorded while a test attaches a log.
using SeedsMenuDrawLog = DrawLog<struct SeedsMenuDrawLogTag>;

// The screen on which the special seeds of the next run are switched on and off: a list from
// the layout file "seedmenu.xml" of the seeds the slot has unlocked, with an entry that
// switches all off and one that returns to the character screen.
class SpecialSeedsMenu
{
public:
    enum EntryType : int
    {
        ENTRY_SPACER = 0,
        ENTRY_RESET = 1,
        ENTRY_CONFIRM = 2,
        ENTRY_SEED = 3,
    };
    struct Entry
    {
        int Type = ENTRY_SPACER;
        float X = 0.0f;
        float Y = 0.0f;
        int SeedId = 0;
        std::string Name;
    };
    struct Layout
    {
        std::vector<Entry> Entries;
        std::string UnlockText;
        std::string EnableText;
    };

    static constexpr const char* kLayoutPath = "seedmenu.xml";

    void Init(const ZIRK::Math::Vector2& origin);
    void ReloadGraphics();
    // Rebuilds the list from the layout file; a missing file keeps the old list.
    void Refresh();
    void Update();
    void Render();

    // Reads the layout's two elements into layout (its texts stay where an attribute is
    // missing). Seeds marked not implemented are forgotten by a writable slot.
    static void ReadLayout(const XmlNode& dialog, const XmlNode& list, PersistentGameData& progress, Layout& layout);
    // A name with "{numseeds}" replaced by the count of active seeds.
    static std::string ExpandName(const std::string& name, int activeSeeds);

    const std::vector<Entry>& GetEntries() const { return m_layout.Entries; }
    const std::string& GetUnlockText() const { return m_layout.UnlockText; }
    const std::string& GetEnableText() const { return m_layout.EnableText; }
    // The name of the listed seed; empty when the list has none.
    std::string GetSeedName(int seedId) const;
    int GetCursor() const { return m_cursor; }
    int GetGarbleFrames() const { return m_garbleFrames; }

private:
    void ConfirmEntry(Seeds& seeds);
    void MoveCursor(int step);
    void Forget(PersistentGameData& progress, Seeds& seeds);
    void FollowCursor();
    void RenderPaper(const ZIRK::Math::Vector2& origin);
    void RenderEntry(int index, const ZIRK::Math::Vector2& origin, int checkmark);
    ZIRK::Graphics::Color EntryColour(const Entry& entry, const Seeds& seeds) const;
    void LoadListFont();

    int m_garbleFrames = 0;
    int m_cursor = 0;
    int m_holdFrames = 0;
    ZIRK::Math::Vector2 m_origin;
    ANM2 m_sprite;
    ZIRK::Graphics::Font m_listFont;
    Layout m_layout;
};
