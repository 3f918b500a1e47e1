/*
 * Runs the screen that switches the next run's special seeds on and off. Refresh parses the layout
 * into a flat list of positioned entries, dropping seeds the save slot has not unlocked. Update
 * turns input into cursor moves and changes to the seed set held by g_MenuFrame, and Render draws
 * paper, entries, checkmarks and cursor from that list. Changes reach the seed set at once, so the
 * confirm entry merely leaves the screen. References to entries do not survive a successful
 * Refresh, because it rebuilds the list.
 */
#include "ui/SpecialSeedsMenu.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Graphics/UtfConversion.h"
#include "Math/RNG.h"
#include "System/Log.h"
#include "System/TextHelpers.h"
#include "app/Options.h"
#include "core/ContentXmlDocument.h"
#include "mods/ModManager.h"
#include "save/PersistentGameData.h"
#include "save/Seeds.h"
#include "ui/MenuFrame.h"
#include "ui/MenuHost.h"
#include "ui/MenuInput.h"

namespace {

constexpr const char* kSpritePath = "gfx/ui/main menu/SeedsMenu.anm2";
const ZIRK::Math::Vector2 kListOrigin(150.0f, 66.0f);
const ZIRK::Math::Vector2 kCheckmarkOffset(-12.0f, 4.0f);
const ZIRK::Math::Vector2 kCursorOffset(-29.0f, 7.0f);
// An entry without a checkmark gets the cursor 16 further right, at -29 + 16 = -13, about where
// the checkmark (-12) would stand.
constexpr float kUnmarkedCursorShift = 16.0f;
constexpr float kMarkerGap = 13.0f;
constexpr float kMarkerDrop = 5.0f;
constexpr float kSpacerAdvance = 6.0f;
constexpr float kButtonAdvance = 19.0f;
// Also serves as the height of the last entry when the paper's length and the camera's shift are
// worked out.
constexpr float kSeedAdvance = 16.0f;
// The camera follows a cursor entry whose bottom passes this far below the page's top.
constexpr float kVisibleBottom = 135.0f;
constexpr float kCameraY = -810.0f;
constexpr int kRepeatStart = 30;
constexpr int kRepeatEvery = 5;
constexpr int kGarbleSeed = 9;
constexpr int kGarbleFrames = 30;
// The PaperMiddle frame used near the end of the list, when the randomly drawn section would reach
// too far.
constexpr int kFillerSection = 4;
// The paper's sections and the checkmarks' variants look random but stay put from frame to frame.
constexpr uint32_t kPaperSeed = 184594741u;
constexpr uint32_t kCheckmarkSeed = 5318008u;
constexpr uint32_t kFiveNineSeven = 35;
constexpr int kCheckmarkVariants = 3;
constexpr uint32_t kMaxUnits = 512;

ZIRK::Graphics::Color Rgb(int r, int g, int b)
{
    return ZIRK::Graphics::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                                 static_cast<float>(b) / 255.0f, 1.0f);
}

// A missing attribute counts as true, so a seed without "implemented" is playable. "1" passes
// through atoi; "false", "yes" and "TRUE" all come out as false.
bool TextToBool(const char* text)
{
    if (text == nullptr)
        return true;
    const std::string_view value(text);
    return value == "true" || value == "True" || std::atoi(text) != 0;
}

float Advance(int type)
{
    switch (type)
    {
    case SpecialSeedsMenu::ENTRY_SPACER:
        return kSpacerAdvance;
    case SpecialSeedsMenu::ENTRY_SEED:
        return kSeedAdvance;
    default:
        return kButtonAdvance;
    }
}

// The position stays 0, 0 here; ReadLayout fills it in once the whole list is known.
void AddEntry(std::vector<SpecialSeedsMenu::Entry>& entries, int type, int seedId, const char* name)
{
    SpecialSeedsMenu::Entry entry;
    entry.Type = type;
    entry.SeedId = seedId;
    entry.Name = name != nullptr ? name : "";
    entries.push_back(entry);
}

bool EndsWithSpacer(const std::vector<SpecialSeedsMenu::Entry>& entries)
{
    return !entries.empty() && entries.back().Type == SpecialSeedsMenu::ENTRY_SPACER;
}

// Turns one layout node into at most one entry; unknown node names are ignored. A spacer straight
// after another is dropped, so a group whose seeds are all locked leaves one gap instead of two.
void ReadEntry(const XmlNode& node, PersistentGameData& progress, std::vector<SpecialSeedsMenu::Entry>& entries)
{
    const std::string_view name = node.Name();
    if (name == "reset")
        AddEntry(entries, SpecialSeedsMenu::ENTRY_RESET, 0, node.Attribute("name"));
    else if (name == "confirm")
        AddEntry(entries, SpecialSeedsMenu::ENTRY_CONFIRM, 0, node.Attribute("name"));
    else if (name == "spacer" && !EndsWithSpacer(entries))
        AddEntry(entries, SpecialSeedsMenu::ENTRY_SPACER, 0, nullptr);
    if (name != "seed")
        return;
    const char* idText = node.Attribute("id");
    const int id = idText != nullptr ? std::atoi(idText) : 0;
    // The id indexes the SpecialSeeds array below, so anything outside it is skipped. A missing or
    // non-numeric id reads as 0.
    if (id < 0 || id >= PersistentGameData::kSpecialSeedCount)
        return;
    if (!TextToBool(node.Attribute("implemented")))
    {
        // A seed the game cannot play is not kept as unlocked.
        if (!progress.ReadOnly && progress.GetRecord().SpecialSeeds[id] != 0)
        {
            progress.EditRecord().SpecialSeeds[id] = 0;
            progress.Dirty = true;
        }
        // A read-only slot keeps its unlock in the record, yet the seed is still left out of the
        // list.
        return;
    }
    if (progress.GetRecord().SpecialSeeds[id] != 0)
        AddEntry(entries, SpecialSeedsMenu::ENTRY_SEED, id, node.Attribute("name"));
}

Seeds& NextRunSeeds()
{
    return g_MenuFrame->NextRunSeeds;
}

bool Held(int action)
{
    return MenuInput::Pressed(action);
}

} // namespace

void SpecialSeedsMenu::ReadLayout(const XmlNode& dialog, const XmlNode& list, PersistentGameData& progress,
                                  Layout& layout)
{
    if (dialog)
    {
        if (const char* unlock = dialog.Attribute("unlock"))
            layout.UnlockText = unlock;
        if (const char* enable = dialog.Attribute("enable"))
            layout.EnableText = enable;
    }
    std::vector<Entry>& entries = layout.Entries;
    entries.clear();
    for (XmlNode node = list ? list.FirstChild() : XmlNode(); node; node = node.Next())
        ReadEntry(node, progress, entries);
    // With the locked seeds gone, a spacer may have ended up last; it would lengthen the paper for
    // nothing.
    if (EndsWithSpacer(entries))
        entries.pop_back();
    ZIRK::Math::Vector2 position;
    // Y is the sum of the advances of the entries before it: a reset entry, a spacer and a seed
    // land at 0, 0 + 19 = 19 and 19 + 6 = 25.
    for (Entry& entry : entries)
    {
        entry.X = position.X;
        entry.Y = position.Y;
        position.Y += Advance(entry.Type);
    }
}

std::string SpecialSeedsMenu::ExpandName(const std::string& name, int activeSeeds)
{
    static constexpr std::string_view kCount = "{numseeds}";
    std::string text = name;
    const std::string count = std::to_string(activeSeeds);
    // The search resumes behind the inserted number, so a name holding the mark several times has
    // each one replaced once.
    for (size_t at = text.find(kCount); at != std::string::npos; at = text.find(kCount, at + count.size()))
        text.replace(at, kCount.size(), count);
    return text;
}

void SpecialSeedsMenu::Init(const ZIRK::Math::Vector2& origin)
{
    m_sprite.Load(kSpritePath);
    LoadListFont();
    m_origin = origin;
    Refresh();
}

// Unlike Init, leaves the list, the cursor and the origin as they are.
void SpecialSeedsMenu::ReloadGraphics()
{
    m_sprite.Load(kSpritePath);
    LoadListFont();
}

// Picks the font for seed names by language; the other entries are drawn with the frame's Font12.
// The path goes through the mod manager, so it must be resolved again on each load.
void SpecialSeedsMenu::LoadListFont()
{
    const std::string language = g_MenuHost != nullptr ? g_MenuHost->GetOptions().Language : std::string();
    const char* path = "font/KettlebyFont10.fnt";
    if (language == "jp")
        path = "font/MPlus_12b.fnt";
    else if (language == "kr")
        path = "font/KR_VeldFont14.fnt";
    m_listFont.Load(g_ModManager.ResolveResourcePath(path).c_str());
}

// The cursor goes back to the top even when the file cannot be opened, so a caller that wants to
// keep its place must save the cursor first, as Forget does.
void SpecialSeedsMenu::Refresh()
{
    m_cursor = 0;
    m_holdFrames = 0;
    if (g_MenuFrame != nullptr)
        g_MenuFrame->Scrolling = true;
    ContentXmlDocument document;
    if (!document.Open(kLayoutPath))
    {
        Log(LOG_INFO, "ERROR Could not read seed menu layout\n");
        return;
    }
    ReadLayout(document.Root("entryDialog"), document.Root("seedmenu"), g_MenuHost->GetPersistentGameData(),
               m_layout);
}

std::string SpecialSeedsMenu::GetSeedName(int seedId) const
{
    for (const Entry& entry : m_layout.Entries)
        if (entry.Type == ENTRY_SEED && entry.SeedId == seedId)
            return entry.Name;
    return std::string();
}

void SpecialSeedsMenu::Update()
{
    if (MenuInput::EvenFrame() && m_sprite.Loaded)
        m_sprite.Update();
    // Forgetting a seed takes both shoulder actions held while the tab action is triggered.
    // Confirm wins if it comes in the same update, and neither leaves room for a cursor move or
    // for going back.
    const bool forget = Held(MenuInput::ACTION_MENU_L) && Held(MenuInput::ACTION_MENU_R) &&
                        MenuInput::Triggered(MenuInput::ACTION_MENU_TAB);
    const bool confirm = MenuInput::Triggered(MenuInput::ACTION_CONFIRM);
    Seeds& seeds = NextRunSeeds();
    const bool listed = m_cursor >= 0 && m_cursor < static_cast<int>(m_layout.Entries.size());
    if (confirm && listed)
        ConfirmEntry(seeds);
    else if (!forget && !confirm)
    {
        const bool repeats = MenuInput::Repeats(m_holdFrames, kRepeatStart, kRepeatEvery);
        if (Held(MenuInput::ACTION_UP) && repeats)
            MoveCursor(-1);
        else if (Held(MenuInput::ACTION_DOWN) && repeats)
            MoveCursor(1);
        else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
            g_MenuFrame->SetScreen(MENU_CHARACTER);
    }
    else if (forget && listed)
        Forget(g_MenuHost->GetPersistentGameData(), seeds);
    // Counts the updates since the garbling seed was switched on and stops at 30. RenderEntry
    // scrambles text for the values 1 to 29, so the effect is a short burst; switching the seed
    // off rearms it.
    m_garbleFrames = seeds.HasSeedEffect(kGarbleSeed) ? std::min(m_garbleFrames + 1, kGarbleFrames) : 0;
    // Counted after the input is handled, so the first update of a press still sees 0 and a
    // release starts the count over.
    m_holdFrames = Held(MenuInput::ACTION_DOWN) || Held(MenuInput::ACTION_UP) ? m_holdFrames + 1 : 0;
    FollowCursor();
}

void SpecialSeedsMenu::ConfirmEntry(Seeds& seeds)
{
    const Entry& entry = m_layout.Entries[static_cast<size_t>(m_cursor)];
    switch (entry.Type)
    {
    case ENTRY_RESET:
        seeds.ClearSeedEffects();
        break;
    case ENTRY_CONFIRM:
        g_MenuFrame->SetScreen(MENU_CHARACTER);
        break;
    case ENTRY_SEED:
        if (seeds.HasSeedEffect(entry.SeedId))
        {
            seeds.RemoveSeedEffect(entry.SeedId);
            break;
        }
        // Seeds that exclude this one are taken out first, so the choice under the cursor wins
        // over earlier ones.
        seeds.RemoveBlockingSeedEffects(entry.SeedId);
        seeds.AddSeedEffect(entry.SeedId);
        break;
    default:
        break;
    }
}

// Spacers are stepped over; past either end the cursor wraps.
void SpecialSeedsMenu::MoveCursor(int step)
{
    const int count = static_cast<int>(m_layout.Entries.size());
    if (count == 0)
        return;
    int cursor = m_cursor;
    // Bounded by the entry count, so a list made up of spacers alone cannot loop forever.
    for (int tried = 0; tried < count; ++tried)
    {
        // Adding count keeps the remainder from going negative: from entry 0 of 5, a step of -1
        // gives (0 - 1 + 5) % 5 = 4.
        cursor = (cursor + step + count) % count;
        if (m_layout.Entries[static_cast<size_t>(cursor)].Type != ENTRY_SPACER)
            break;
    }
    m_cursor = cursor;
}

// Takes the seed under the cursor away from the slot's unlocks and from the next run, then
// rebuilds the list. In a read-only slot the unlock remains, so the seed is listed again and just
// its effect is gone.
void SpecialSeedsMenu::Forget(PersistentGameData& progress, Seeds& seeds)
{
    const Entry& entry = m_layout.Entries[static_cast<size_t>(m_cursor)];
    if (entry.Type != ENTRY_SEED)
        return;
    // Copied because Refresh below rebuilds the vector that entry refers to. The cursor is saved
    // for a similar reason: Refresh sets it to 0.
    const int seed = entry.SeedId;
    if (!progress.ReadOnly)
    {
        progress.EditRecord().SpecialSeeds[seed] = 0;
        progress.Dirty = true;
    }
    seeds.RemoveSeedEffect(seed);
    const int old = m_cursor;
    Refresh();
    const int count = static_cast<int>(m_layout.Entries.size());
    // The old index now holds whatever followed the forgotten seed. If that is a spacer, the
    // cursor moves on to the next entry.
    int cursor = old;
    while (cursor < count - 1 && m_layout.Entries[static_cast<size_t>(cursor)].Type == ENTRY_SPACER)
        ++cursor;
    // When the last seed went, the cursor falls back to the new last entry; an empty list gives
    // min(old, -1) and then 0.
    m_cursor = std::max(0, std::min(cursor, count - 1));
}

void SpecialSeedsMenu::FollowCursor()
{
    if (m_cursor < 0 || m_cursor >= static_cast<int>(m_layout.Entries.size()))
        return;
    // An entry at Y 60 ends at 60 + 66 + 16 = 142, which is 7 past the limit, so the camera goes
    // to -810 - 7 = -817. Entries ending at 135 or higher up leave it at -810.
    const float bottom = m_layout.Entries[static_cast<size_t>(m_cursor)].Y + kListOrigin.Y + kSeedAdvance;
    const float excess = std::max(0.0f, bottom - kVisibleBottom);
    g_MenuFrame->SetCameraEntryY(MENU_SPECIALSEED, kCameraY - excess);
}

// Inactive seeds are grey, and paler when the active ones do not allow them. Active seeds use the
// normal ink, or red while confirming the entry under the cursor would switch them off.
ZIRK::Graphics::Color SpecialSeedsMenu::EntryColour(const Entry& entry, const Seeds& seeds) const
{
    if (entry.Type != ENTRY_SEED)
        return Rgb(54, 47, 45);
    if (!seeds.HasSeedEffect(entry.SeedId))
        return seeds.CanAddSeedEffect(entry.SeedId) ? Rgb(143, 137, 136) : Rgb(189, 181, 179);
    const bool listed = m_cursor >= 0 && m_cursor < static_cast<int>(m_layout.Entries.size());
    const Entry* under = listed ? &m_layout.Entries[static_cast<size_t>(m_cursor)] : nullptr;
    // Reset threatens every active seed; another seed threatens those it may not be combined with.
    // A seed does not threaten itself.
    const bool threatened = under != nullptr && (under->Type == ENTRY_RESET ||
                                                  (under->Type == ENTRY_SEED && under->SeedId != entry.SeedId &&
                                                   Seeds::IsSeedComboBanned(entry.SeedId, under->SeedId)));
    return threatened ? Rgb(150, 44, 44) : Rgb(54, 47, 45);
}

void SpecialSeedsMenu::Render()
{
    const ZIRK::Math::Vector2 origin = m_origin + g_MenuFrame->CameraOffset;
    RenderPaper(origin);
    RNG checkmarks;
    checkmarks.SetSeed(kCheckmarkSeed, kFiveNineSeven);
    // A variant is drawn for each entry that is not a spacer, checked or not. Drawing one for
    // active seeds alone would change the other checkmarks whenever a seed is toggled.
    for (size_t i = 0; i < m_layout.Entries.size(); ++i)
        if (m_layout.Entries[i].Type != ENTRY_SPACER)
            RenderEntry(static_cast<int>(i), origin, static_cast<int>(checkmarks.Next() % kCheckmarkVariants));
}

// Builds the paper from a top, as many middle sections as the list needs, and a bottom. Null
// frames in the animation tell where the next piece attaches; without those of top and bottom,
// just the top is drawn.
void SpecialSeedsMenu::RenderPaper(const ZIRK::Math::Vector2& origin)
{
    if (!m_sprite.Loaded)
        return;
    const AnmFrame* top = m_sprite.GetNullFrame("PaperTop", "NextSection", 0);
    const AnmFrame* end = m_sprite.GetNullFrame("PaperBottom", "ListEnd", 0);
    m_sprite.SetFrame("PaperTop", 0.0f);
    m_sprite.Render(origin);
    if (top == nullptr || end == nullptr)
        return;
    // The list length that top and bottom hold by themselves, measured from the list's origin.
    // With a top of 100 and an end of 30 that would be 100 + 30 - 66 = 64, so a list of 90 needs
    // 26 more from middle sections.
    float covered = top->YPosition + end->YPosition - kListOrigin.Y;
    const float needed = m_layout.Entries.empty() ? 0.0f : m_layout.Entries.back().Y + kSeedAdvance;
    ZIRK::Math::Vector2 at = origin + ZIRK::Math::Vector2(top->XPosition, top->YPosition);
    const AnimationData* middle = m_sprite.GetAnimationData("PaperMiddle");
    const int sections = middle != nullptr ? middle->FrameNum : 0;
    RNG paper;
    paper.SetSeed(kPaperSeed, kFiveNineSeven);
    while (needed > covered && sections > 0)
    {
        int frame = static_cast<int>(paper.Next() % static_cast<uint32_t>(sections));
        const AnmFrame* next = m_sprite.GetNullFrame("PaperMiddle", "NextSection", frame);
        // A section that would overshoot the need is swapped for the filler, so the paper ends
        // close to the last entry.
        if (next != nullptr && next->YPosition + covered > needed)
        {
            frame = kFillerSection;
            next = m_sprite.GetNullFrame("PaperMiddle", "NextSection", frame);
        }
        // A section that does not advance would never end the paper.
        if (next == nullptr || next->YPosition <= 0.0f)
            break;
        m_sprite.SetFrame("PaperMiddle", static_cast<float>(frame));
        m_sprite.Render(at);
        at = at + ZIRK::Math::Vector2(next->XPosition, next->YPosition);
        covered += next->YPosition;
    }
    m_sprite.SetFrame("PaperBottom", 0.0f);
    m_sprite.Render(at);
}

// Draws one entry with its marks. The text is expanded first, then garbled, then put in capitals,
// so the number of active seeds is scrambled along with the rest.
void SpecialSeedsMenu::RenderEntry(int index, const ZIRK::Math::Vector2& origin, int checkmark)
{
    const Entry& entry = m_layout.Entries[static_cast<size_t>(index)];
    MenuFrame& menus = *g_MenuFrame;
    const Seeds& seeds = NextRunSeeds();
    const ZIRK::Math::Vector2 at = origin + kListOrigin + ZIRK::Math::Vector2(entry.X, entry.Y);
    const ZIRK::Graphics::Color colour = EntryColour(entry, seeds);
    const bool active = entry.Type == ENTRY_SEED && seeds.HasSeedEffect(entry.SeedId);
    if (active && m_sprite.Loaded)
    {
        m_sprite.SetFrame("Checkmark", static_cast<float>(checkmark));
        m_sprite.Render(at + kCheckmarkOffset);
    }
    std::string text = ExpandName(entry.Name, seeds.CountSeedEffects());
    const std::string& language = g_MenuHost->GetOptions().Language;
    if (seeds.HasSeedEffect(kGarbleSeed) && m_garbleFrames >= 1 && m_garbleFrames < kGarbleFrames && language.empty())
        text = GarbleString(text);
    // Works byte by byte; taking each as unsigned char keeps bytes above 127 within the range
    // toupper accepts.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    char16_t units[kMaxUnits] = {};
    ZIRK::Graphics::Utf8ToUtf16(text.c_str(), static_cast<uint32_t>(text.size()), units, kMaxUnits);
    ZIRK::Graphics::Font& font = entry.Type == ENTRY_SEED ? m_listFont : menus.Font12;
    font.DrawStringUtf16(units, at.X, at.Y, colour, 0, false);
    // Positions are logged relative to the origin, so camera movement does not alter them.
    SeedsMenuDrawLog::Write("seed entry %s at %.0f %.0f colour %.0f %.0f %.0f", text.c_str(), at.X - origin.X,
                       at.Y - origin.Y, colour.R * 255.0f, colour.G * 255.0f, colour.B * 255.0f);
    // The confirm entry carries the marker as soon as one flagged seed is active, warning before
    // the player leaves the screen.
    const bool flagged = entry.Type == ENTRY_SEED ? Seeds::IsFlaggedSeedEffect(entry.SeedId)
                                                  : entry.Type == ENTRY_CONFIRM && seeds.HasFlaggedSeedEffect();
    if (flagged && m_sprite.Loaded)
    {
        // Measured from the text as drawn, so the marker follows the end of an expanded or garbled
        // name.
        const float width = static_cast<float>(font.GetStringWidthUtf16(units));
        m_sprite.SetFrame("NoAchievement", entry.Type == ENTRY_SEED && !active ? 1.0f : 0.0f);
        m_sprite.Render(at + ZIRK::Math::Vector2(width + kMarkerGap, kMarkerDrop));
    }
    if (index == m_cursor && m_sprite.Loaded)
    {
        m_sprite.SetFrame("Cursor", 0.0f);
        // An active entry leaves the place next to the text to its checkmark, and the cursor
        // stands to the left of that.
        m_sprite.Render(at + kCursorOffset + ZIRK::Math::Vector2(active ? 0.0f : kUnmarkedCursorShift, 0.0f));
    }
}
