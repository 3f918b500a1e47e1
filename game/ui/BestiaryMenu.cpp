/*
 * Runs the bestiary screen: it sorts the configured entities into monster and boss lists, walks a
 * page and cursor over them, and draws the page's grid beside the details of the selected entry. A
 * page and cursor become an entity key through GetEntry, and Record turns that key into its
 * configuration record. Init loads the sheets and builds the lists before Enter selects the first
 * cell. Update moves the cursor and reloads m_monster when the selection changed, so that Render
 * finds the sprite of the selected cell.
 */
#include "ui/BestiaryMenu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "animation/AnmLayerState.h"
#include "core/ids/RoomRuleIds.h"
#include "entity/EntityConfig.h"
#include "save/PersistentGameData.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuFrame.h"
#include "ui/MenuHost.h"
#include "ui/MenuInput.h"
#include "ui/MenuSprites.h"

namespace {

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

constexpr const char* kSpritePath = "gfx/ui/main menu/BestiaryMenu.anm2";
constexpr const char* kDiaryPath = "gfx/ui/Death Screen.anm2";
constexpr int kLargePortraitLayer = 3;
constexpr int kSmallPortraitLayer = 5;
constexpr int kLeftArrowLayer = 7;
constexpr int kRightArrowLayer = 8;
constexpr float kNameWidth = 200.0f;
const Color kTextInk(0.2f, 0.2f, 0.2f, 1.0f);

// Null when there is no configuration, when the key is 0, as GetEntry gives for an empty cell, or
// when no record has the key. The pointer leads into the configuration's own map.
const EntityConfig::Entity* Record(uint32_t key)
{
    const EntityConfig* config = GetEntityConfig();
    if (config == nullptr || key == 0)
        return nullptr;
    const auto found = config->GetRecords().find(key);
    return found != config->GetRecords().end() ? &found->second : nullptr;
}

// The save counts a kind by its type and variant.
uint32_t ProgressKey(const EntityConfig::Entity& record)
{
    return EntityConfig::MakeKey(record.Type, record.Variant, 0);
}

// The dark sheets of the second variant of the two angel bosses.
bool UsesBlackSheets(const EntityConfig::Entity& record)
{
    return (record.Type == NpcAngelBossA || record.Type == NpcAngelBossB) && record.Variant == AngelBossVariantDark;
}

} // namespace

void BestiaryMenu::Init(const Vector2& origin)
{
    ReloadGraphics();
    BuildLists();
    Enter();
    m_origin = origin;
}

void BestiaryMenu::ReloadGraphics()
{
    if (m_sprite.Load(kSpritePath))
        m_sprite.Play("Idle", true);
    if (m_diary.Load(kDiaryPath))
        m_diary.Play("Diary", true);
}

// Leaves the page and cursor alone, so Enter has to follow before they are used with the new
// lists.
void BestiaryMenu::BuildLists()
{
    m_monsters.clear();
    m_bosses.clear();
    const EntityConfig* config = GetEntityConfig();
    if (config != nullptr)
        for (const auto& [key, record] : config->GetRecords())
            if (record.Portrait >= 0 && record.BaseHP != 0.0f && record.Bestiary)
                (record.Boss ? m_bosses : m_monsters).push_back(key);
    // The index of the last monster page, not the number of pages: 20 monsters give 1, for pages 0
    // and 1. 16 also give 1; page 1 is then empty and Move steps over it.
    m_monsterPages = static_cast<int>(m_monsters.size()) / kSmallCells;
}

void BestiaryMenu::SetLists(std::vector<uint32_t> monsters, std::vector<uint32_t> bosses)
{
    m_monsters = std::move(monsters);
    m_bosses = std::move(bosses);
    m_monsterPages = static_cast<int>(m_monsters.size()) / kSmallCells;
    Enter();
}

void BestiaryMenu::Enter()
{
    m_page = 0;
    m_cursor = 0;
    m_holdLeft = m_holdUp = m_holdRight = m_holdDown = 0;
    LoadMonster();
}

// Boss pages start at m_monsterPages + 1. With m_monsterPages at 1 and 5 bosses the result is 3:
// four bosses on page 2 and the last one on page 3.
int BestiaryMenu::GetLastPage() const
{
    return m_monsterPages + 1 + static_cast<int>(m_bosses.size()) / kLargeCells;
}

// The index of the page's last entry; -1 on a page left empty by a list that fills its pages.
int BestiaryMenu::LastIndex(int page) const
{
    if (page <= m_monsterPages)
        return std::min(kSmallCells, static_cast<int>(m_monsters.size()) - page * kSmallCells) - 1;
    return std::min(kLargeCells, static_cast<int>(m_bosses.size()) - (page - m_monsterPages - 1) * kLargeCells) - 1;
}

uint32_t BestiaryMenu::GetEntry(int page, int cursor) const
{
    // LastIndex is below 0 for an empty page and for one past the end, so this test keeps both
    // list accesses in range.
    if (page < 0 || cursor < 0 || cursor > LastIndex(page))
        return 0;
    if (page <= m_monsterPages)
        return m_monsters[static_cast<size_t>(page * kSmallCells + cursor)];
    return m_bosses[static_cast<size_t>((page - m_monsterPages - 1) * kLargeCells + cursor)];
}

// Acts at 15, 30, 45 and 60, then also at the multiples of 10 from 70 on, and above 180 at the
// multiples of 5. The first press is not covered: HandleInput takes it from Triggered.
bool BestiaryMenu::Repeats(int held)
{
    return (held > 0 && held % 15 == 0) || (held > 60 && held % 10 == 0) || (held > 180 && held % 5 == 0);
}

void BestiaryMenu::Move(int dx, int dy)
{
    const int k = Columns(m_page);
    const int last = GetLastPage();
    if (dx < 0)
    {
        const int cursor = m_cursor - 1;
        // The test for cursor >= 0 is needed because -1 / k is 0 and would pass for a cell of the
        // first row.
        if (cursor >= 0 && cursor / k == m_cursor / k)
        {
            m_cursor = cursor;
            return;
        }
        int page = m_page - 1;
        // A page left empty is passed over.
        while (page >= 0 && LastIndex(page) < 0)
            --page;
        if (page < 0)
            return;
        const bool intoMonsters = m_page > m_monsterPages && page <= m_monsterPages;
        // cursor + k is the right end of the row being left: from cell 4 of a 4-column page, 3 + 4
        // = 7. A shorter page clamps it. Coming from the bosses the grids differ in shape, so the
        // page's last monster is taken instead.
        m_cursor = intoMonsters ? LastIndex(page) : std::min(cursor + k, LastIndex(page));
        m_page = page;
    }
    else if (dx > 0)
    {
        const int cursor = m_cursor + 1;
        if (cursor / k == m_cursor / k && cursor <= LastIndex(m_page))
        {
            m_cursor = cursor;
            return;
        }
        int page = m_page + 1;
        while (page <= last && LastIndex(page) < 0)
            ++page;
        if (page > last)
            return;
        const bool intoBosses = m_page <= m_monsterPages && page > m_monsterPages;
        // The left end of the same row: from cell 7 of a 4-column page, 8 - 4 = 4. The last
        // monster page clamps a row it lacks to its last entry, while the first boss page, and a
        // boss page too short for the row, start at cell 0.
        int target = cursor - k;
        if (page == m_monsterPages)
            target = std::min(target, LastIndex(page));
        if (intoBosses || target > LastIndex(page) || target < 0)
            target = 0;
        m_cursor = target;
        m_page = page;
    }
    else if (dy < 0)
    {
        if (m_cursor / k > 0)
            m_cursor -= k;
    }
    else if (dy > 0)
    {
        // The grids are square, so k is the row count too. The second test stops at a gap: with
        // entries 0 to 5, cell 2 cannot go down to 6.
        if (m_cursor / k < k - 1 && m_cursor + k <= LastIndex(m_page))
            m_cursor += k;
    }
}

void BestiaryMenu::HandleInput()
{
    const auto hold = [](int& counter, int action) { counter = MenuInput::Pressed(action) ? counter + 1 : 0; };
    hold(m_holdLeft, MenuInput::ACTION_LEFT);
    hold(m_holdUp, MenuInput::ACTION_UP);
    hold(m_holdRight, MenuInput::ACTION_RIGHT);
    hold(m_holdDown, MenuInput::ACTION_DOWN);
    // One direction at a time, by priority left, right, up, down.
    if (m_holdLeft > 0)
        m_holdRight = m_holdUp = m_holdDown = 0;
    else if (m_holdRight > 0)
        m_holdUp = m_holdDown = 0;
    else if (m_holdUp > 0)
        m_holdDown = 0;
    // Triggered does not look at the counters, so a fresh press of a lower-priority direction
    // still acts while another is held, unless the held one acts in the same call.
    const auto acts = [](int action, int held) { return MenuInput::Triggered(action) || Repeats(held); };
    if (acts(MenuInput::ACTION_LEFT, m_holdLeft))
        Move(-1, 0);
    else if (acts(MenuInput::ACTION_RIGHT, m_holdRight))
        Move(1, 0);
    else if (acts(MenuInput::ACTION_UP, m_holdUp))
        Move(0, -1);
    else if (acts(MenuInput::ACTION_DOWN, m_holdDown))
        Move(0, 1);
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        g_MenuFrame->SetScreen(MENU_STATS);
}

void BestiaryMenu::Update()
{
    // Kept from before the input so that LoadMonster runs only on a real change. It starts the
    // animation anew, which on every call would keep it from playing on.
    const int page = m_page;
    const int cursor = m_cursor;
    HandleInput();
    if (MenuInput::EvenFrame())
    {
        if (m_sprite.Loaded)
            m_sprite.Update();
        if (m_monster.Loaded)
        {
            m_monster.Update();
            // Sends a finished animation back to frame 0, so that one which does not loop by
            // itself keeps playing.
            if (m_monster.MainAnimation.Data != nullptr && m_monster.IsFinished(m_monster.MainAnimation.Data->Name))
                m_monster.SetFrame(0.0f);
        }
    }
    if (page != m_page || cursor != m_cursor)
        LoadMonster();
    MenuSprites::ShowLayer(m_sprite, kLeftArrowLayer, m_page > 0);
    MenuSprites::ShowLayer(m_sprite, kRightArrowLayer, m_page < GetLastPage());
}

void BestiaryMenu::LoadMonster()
{
    // Reset comes first so that an entry with no animation of its own does not keep the previous
    // entry's sprite.
    m_monster.Reset();
    const EntityConfig::Entity* record = Record(GetEntry(m_page, m_cursor));
    if (record == nullptr || record->BestiaryAnim.empty() || !m_monster.Load(record->Anm2Path))
        return;
    if (UsesBlackSheets(*record))
    {
        for (uint32_t layer = 0; layer < m_monster.GetLayerCount(); ++layer)
        {
            const AnmLayerState* state = m_monster.GetLayer(static_cast<int32_t>(layer));
            const std::string& path = state != nullptr ? state->SpritesheetPath : std::string();
            // Drops the last four characters, the extension, and adds the new ending: Angel.png
            // becomes AngelBlack.png. The graphics are loaded once, after all layers have their
            // final paths.
            if (path.find("Angel") != std::string::npos && path.size() >= 4)
                m_monster.ReplaceSpritesheet(static_cast<int32_t>(layer), path.substr(0, path.size() - 4) + "Black.png");
        }
        m_monster.LoadGraphics();
    }
    m_monster.Play(record->BestiaryAnim, false);
    if (!record->BestiaryOverlay.empty())
        m_monster.PlayOverlay(record->BestiaryOverlay, true);
    m_monster.SetScale(Vector2(record->BestiaryScale, record->BestiaryScale));
    if (AnmLayerState* shadow = m_monster.GetLayerByName("shadow"))
        shadow->Visible = false;
}

void BestiaryMenu::Render()
{
    const Vector2 base = m_origin + g_MenuFrame->CameraOffset;
    if (m_sprite.Loaded)
        m_sprite.Render(base);
    RenderGrid(base);
    RenderSelection(base);
}

void BestiaryMenu::RenderGrid(const Vector2& base)
{
    const PersistentGameData& data = g_MenuHost->GetPersistentGameData();
    const bool bosses = m_page > m_monsterPages;
    for (int cell = 0; cell <= LastIndex(m_page); ++cell)
    {
        const EntityConfig::Entity* record = Record(GetEntry(m_page, cell));
        if (record == nullptr)
            continue;
        const bool met = data.GetBestiaryEncounters(ProgressKey(*record)) >= 1;
        m_diary.Color = ColorMod();
        m_diary.Color.Tint[3] = cell == m_cursor ? 1.0f : 0.5f;
        // An unmet boss uses the small layer too, where both kinds take the question mark frame.
        const int layer = bosses && met ? kLargePortraitLayer : kSmallPortraitLayer;
        // Bosses stand 80 apart in two columns and monsters 40 apart in four: cell 3 of a boss
        // page is at (140, 222), cell 5 of a monster page at (82, 160), both from base.
        const Vector2 at = bosses ? base + Vector2(60.0f + 80.0f * static_cast<float>(cell % 2),
                                                   142.0f + 80.0f * static_cast<float>(cell / 2))
                                  : base + Vector2(42.0f + 40.0f * static_cast<float>(cell % 4),
                                                   120.0f + 40.0f * static_cast<float>(cell / 4));
        m_diary.SetLayerFrame(layer, met ? record->Portrait : kUnknownPortrait);
        // One sprite serves all portraits, so a layer is shown just for its own draw and hidden
        // again.
        MenuSprites::ShowLayer(m_diary, layer, true);
        m_diary.RenderLayer(layer, at);
        MenuSprites::ShowLayer(m_diary, layer, false);
    }
    // RenderSelection draws with the same sprite and must not inherit the half-strength tint of an
    // unselected cell.
    m_diary.Color = ColorMod();
}

void BestiaryMenu::RenderSelection(const Vector2& base)
{
    const EntityConfig::Entity* record = Record(GetEntry(m_page, m_cursor));
    if (record == nullptr)
        return;
    const PersistentGameData& data = g_MenuHost->GetPersistentGameData();
    const uint32_t key = ProgressKey(*record);
    const uint32_t encounters = data.GetBestiaryEncounters(key);
    const bool bosses = m_page > m_monsterPages;
    const bool logged = g_MenuFrame->GetScreen() == MENU_BESTIARY;
    ZIRK::Graphics::Font& font = g_MenuFrame->Font12;
    // Finds the left edge that centres the scaled text on column 360: a width of 100 starts at
    // 310. Without a loaded font nothing is drawn.
    const auto centred = [&](const char* text, float y, float scale) {
        if (!font.IsLoaded())
            return;
        const float width = static_cast<float>(font.GetStringWidthUTF8(text)) * scale;
        font.DrawStringScaledUTF8(text, base.X + 360.0f - width / 2.0f, y, scale, scale, kTextInk, 0, false);
    };
    // An entry not yet met gives away nothing but its question mark: the return skips its sprite,
    // name, health and counts.
    if (encounters < 1)
    {
        m_diary.SetLayerFrame(kSmallPortraitLayer, kUnknownPortrait);
        MenuSprites::ShowLayer(m_diary, kSmallPortraitLayer, true);
        m_diary.RenderLayer(kSmallPortraitLayer, base + Vector2(340.0f, 120.0f));
        MenuSprites::ShowLayer(m_diary, kSmallPortraitLayer, false);
        char unknown[64];
        centred(g_MenuHost->Translate("Unknown", unknown, sizeof(unknown)), base.Y + 120.0f, 1.0f);
        if (logged)
            MenuDrawLog::Write("bestiary page %d cursor %d unknown", m_page, m_cursor);
        return;
    }
    if (m_monster.Loaded)
        m_monster.Render(base + Vector2(360.0f + record->BestiaryOffsetX, 110.0f + record->BestiaryOffsetY));
    else
    {
        const int layer = bosses ? kLargePortraitLayer : kSmallPortraitLayer;
        m_diary.SetLayerFrame(layer, record->Portrait);
        MenuSprites::ShowLayer(m_diary, layer, true);
        m_diary.RenderLayer(layer, base + Vector2(340.0f, 120.0f));
        MenuSprites::ShowLayer(m_diary, layer, false);
    }
    // A long name is shrunk to the column's width and lowered to stay centred on its line.
    const float width = font.IsLoaded() ? static_cast<float>(font.GetStringWidthUTF8(record->Name.c_str())) : 0.0f;
    // A name 250 wide gets scale 0.8 and is lowered by a quarter of the line height.
    const float nameScale = width > kNameWidth ? kNameWidth / width : 1.0f;
    const float nameY = width > kNameWidth
                            ? base.Y + 120.0f + (width / kNameWidth - 1.0f) * static_cast<float>(font.GetLineHeight())
                            : base.Y + 120.0f;
    centred(record->Name.c_str(), nameY, nameScale);
    char line[192];
    char label[128];
    const struct
    {
        const char* Label;
        uint32_t Value;
        float Y;
    } counts[] = {{"Hits", data.GetBestiaryHits(key), 165.0f},
                  {"Deaths", data.GetBestiaryDeaths(key), 180.0f},
                  {"Kills", data.GetBestiaryKills(key), 195.0f},
                  {"Encounters", encounters, 210.0f}};
    std::snprintf(line, sizeof(line), "%s: %.f", g_MenuHost->Translate("HP", label, sizeof(label)),
                  static_cast<double>(record->BaseHP));
    centred(line, base.Y + 150.0f, 0.5f);
    for (const auto& count : counts)
    {
        // The buffers line and label are reused for each row, so a row is drawn before the next
        // one is formatted.
        std::snprintf(line, sizeof(line), "%s: %u", g_MenuHost->Translate(count.Label, label, sizeof(label)),
                      count.Value);
        centred(line, base.Y + count.Y, 0.5f);
        if (logged)
            MenuDrawLog::Write("bestiary line '%s'", line);
    }
    if (logged)
        MenuDrawLog::Write("bestiary page %d cursor %d '%s' scale %.3f hp %.f hits %u deaths %u kills %u encounters %u",
                           m_page, m_cursor, record->Name.c_str(), nameScale, static_cast<double>(record->BaseHP),
                           data.GetBestiaryHits(key), data.GetBestiaryDeaths(key), data.GetBestiaryKills(key),
                           encounters);
}
