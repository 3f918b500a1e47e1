/*
 * Runs the screen that lists the mods and switches them on and off. Update turns input into cursor
 * moves and switches, while Render draws the paper, the lines and the cursor and steers the
 * camera; both work on the list held by g_ModManager. A switch made here does not reload the mods
 * at once: it sets m_changed, and Leave acts on that. Enter clears the flag, so Leave has to run
 * before the screen is entered again.
 */
#include "ui/ModsMenu.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Math/RNG.h"
#include "app/Options.h"
#include "mods/ModManager.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuFrame.h"
#include "ui/MenuHost.h"
#include "ui/MenuInput.h"

namespace {

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

constexpr const char* kSpritePath = "gfx/ui/main menu/ModsMenu.anm2";
constexpr int kSwitchLayer = 12;
constexpr int kLineHeight = 25;
constexpr int kSegmentHeight = 32;
constexpr int kSegmentKinds = 5;
// The segments are the same every frame: the generator starts afresh from its seed.
constexpr uint32_t kSegmentSeed = 12345;
constexpr uint32_t kSegmentShift = 35; // the row (5, 9, 7)
constexpr float kBaseScrollY = -216.0f;
constexpr int kLinesBeforeScroll = 4;
const Vector2 kPaperOffset(200.0f, 0.0f);
const Color kEnabled(0.0f, 0.0f, 0.0f, 1.0f);
const Color kDisabled(0.50196f, 0.50196f, 0.50196f, 1.0f);
const Color kOutdated(1.0f, 0.0f, 0.0f, 1.0f);
const Color kOutdatedOff(1.0f, 0.5f, 0.5f, 1.0f);

bool ModsOn()
{
    return g_MenuHost->GetOptions().EnableMods != 0;
}

} // namespace

void ModsMenu::Init(const Vector2& position)
{
    Reload();
    m_layoutPosition = position;
}

void ModsMenu::Reload()
{
    m_sprite.Load(kSpritePath);
    Enter();
}

void ModsMenu::Enter()
{
    if (m_sprite.Loaded)
        m_sprite.Play("Main", true);
    m_cursor = 0;
    m_verticalHeldFrames = 0;
    m_changed = false;
}

// A saved run is continued only under the modding state it was saved in: the slot's run is
// read again under the new one.
void ModsMenu::Leave()
{
    if (!m_changed)
        return;
    // The mods are reloaded first, so that the run is read under the new set. With slot 0 no run
    // is read.
    g_ModManager.ReloadMods();
    m_changed = false;
    if (const int slot = g_MenuHost->GetCurrentSaveSlot(); slot != 0)
        g_MenuHost->LoadGameState(slot);
}

int ModsMenu::ModCount() const
{
    return static_cast<int>(g_ModManager.GetMods().size());
}

int ModsMenu::SegmentCount(int modCount)
{
    // The added one covers the remainder: 4 mods take 100 pixels, 100 / 32 is 3, and 4 segments
    // give 128. An empty list still gets one.
    return modCount * kLineHeight / kSegmentHeight + 1;
}

float ModsMenu::ScrollY(int cursor, int modCount)
{
    if (cursor <= kLinesBeforeScroll)
        return kBaseScrollY;
    // Past the fifth line the camera moves one line per step, then rests over the last three. With
    // 20 mods, cursor 5 gives -241, cursor 16 gives -516, and 17 to 19 all give -541.
    const int lines = cursor < modCount - 3 ? cursor - kLinesBeforeScroll : modCount - 7;
    return kBaseScrollY - static_cast<float>(kLineHeight * lines);
}

bool ModsMenu::WriteMarker(const ModEntry& mod)
{
    const std::filesystem::path marker = std::filesystem::path(mod.FolderPath) / kDisableMarker;
    std::error_code error;
    // Switching a mod on removes the marker, and a marker that is already gone counts as success.
    // The error_code overloads report file system failures without throwing.
    if (mod.Selected)
    {
        if (std::filesystem::exists(marker, error))
            std::filesystem::remove(marker, error);
        return !error;
    }
    std::ofstream file(marker, std::ios::binary);
    return file.good();
}

void ModsMenu::ToggleCurrentMod()
{
    // With an empty list both the cursor and the count are 0, so this stops before the list is
    // indexed.
    if (m_cursor < 0 || m_cursor >= ModCount())
        return;
    ModEntry& mod = *g_ModManager.GetMods()[static_cast<size_t>(m_cursor)];
    mod.Selected = !mod.Selected;
    // A marker that cannot be changed leaves the switch in memory only.
    WriteMarker(mod);
    m_changed = true;
}

void ModsMenu::MoveCursor(int step)
{
    const int count = ModCount();
    m_cursor += step;
    // Stepping up from 0 among 5 mods gives 4; with an empty list both directions come back to 0.
    if (m_cursor < 0)
        m_cursor = count < 2 ? 0 : count - 1;
    else if (m_cursor >= count)
        m_cursor = 0;
}

void ModsMenu::Update()
{
    if (m_sprite.Loaded)
        m_sprite.Update();
    // The held count still describes the earlier frames here and is raised at the end of Update.
    // Up and down share it, so changing direction without letting go does not restart it.
    const bool repeat = MenuInput::Repeats(m_verticalHeldFrames);
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
    {
        if (ModsOn())
            ToggleCurrentMod();
    }
    else if (MenuInput::Pressed(MenuInput::ACTION_UP) && ModsOn() && repeat)
        MoveCursor(-1);
    else if (MenuInput::Pressed(MenuInput::ACTION_DOWN) && ModsOn() && repeat)
        MoveCursor(1);
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        g_MenuFrame->SetScreen(MENU_GAME);
    else if (MenuInput::Triggered(MenuInput::ACTION_MENU_TAB))
    {
        Options& options = g_MenuHost->GetOptions();
        options.EnableMods = options.EnableMods != 0 ? 0 : 1;
        m_changed = true;
    }
    if (m_sprite.Loaded)
        m_sprite.SetLayerFrame(kSwitchLayer, ModsOn() ? 0 : 1);
    const bool held = MenuInput::Pressed(MenuInput::ACTION_UP) || MenuInput::Pressed(MenuInput::ACTION_DOWN);
    m_verticalHeldFrames = held ? m_verticalHeldFrames + 1 : 0;
}

void ModsMenu::Render()
{
    MenuFrame& menus = *g_MenuFrame;
    const Vector2 base = menus.CameraOffset + m_layoutPosition + kPaperOffset;
    const int count = ModCount();
    if (m_sprite.Loaded)
    {
        m_sprite.BeginImageBatch();
        m_sprite.SetFrame("Main", 0.0f);
        m_sprite.Render(base);
        const int segments = SegmentCount(count);
        RNG generator;
        generator.SetSeed(kSegmentSeed, kSegmentShift);
        char name[16];
        // Pieces start one height below the top, at 32, 64 and so on, and the remainder plus one
        // picks Piece1 to Piece5. Bottom is then drawn at the same height as the last piece, over
        // it.
        for (int m = 1; m <= segments; ++m)
        {
            std::snprintf(name, sizeof(name), "Piece%u", generator.Next() % kSegmentKinds + 1);
            m_sprite.SetFrame(name, 0.0f);
            m_sprite.Render(Vector2(base.X, base.Y + static_cast<float>(kSegmentHeight * m)));
        }
        m_sprite.SetFrame("Bottom", 0.0f);
        m_sprite.Render(Vector2(base.X, base.Y + static_cast<float>(kSegmentHeight * segments)));
    }
    const bool on = ModsOn();
    char line[160];
    for (int i = 0; i < count; ++i)
    {
        const ModEntry& mod = *g_ModManager.GetMods()[static_cast<size_t>(i)];
        std::snprintf(line, sizeof(line), mod.NeedsUpdate ? "%d.%s[Old]" : "%d.%s", i + 1, mod.Name.c_str());
        Color colour = on ? (mod.Selected ? kEnabled : kDisabled) : kDisabled;
        // This overrides the colour chosen above: an outdated mod is red whether selected or not,
        // and only the global switch changes its shade.
        if (mod.NeedsUpdate)
            colour = on ? kOutdated : kOutdatedOff;
        const float y = base.Y + static_cast<float>(kLineHeight * i);
        menus.Font16Bold.DrawStringScaledUTF8(line, base.X - 90.0f, y, 0.8f, 1.0f, colour, 0, false);
        MenuDrawLog::Write("mod %d \"%s\" %s", i, line, !on ? "off" : (mod.Selected ? "on" : "disabled"));
        if (on && i == m_cursor && m_sprite.Loaded)
        {
            m_sprite.SetFrame("Cursor", 0.0f);
            m_sprite.Render(Vector2(base.X - 93.0f, y - 16.0f));
        }
    }
    if (m_sprite.Loaded)
    {
        m_sprite.EndImageBatch();
        // Puts the sprite back on Main, since the drawing above left it on Bottom or Cursor.
        m_sprite.SetFrame("Main", 0.0f);
    }
    const float scroll = ScrollY(m_cursor, count);
    if (menus.GetScreen() == MENU_MODS && menus.GetScreenPosition(MENU_MODS).Y != scroll)
        menus.SetCameraEntryY(MENU_MODS, scroll);
}
