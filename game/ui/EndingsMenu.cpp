/*
 * Runs a sheet of 22 entries that the player browses with a cursor and replays as cutscenes. One
 * table, kEntries, ties an entry to its sprite layer, its cutscene and its sideways neighbours,
 * and the lookups go through it. Update reads input, moves the cursor and requests a cutscene;
 * Render asks the same Watched test how to draw an entry, so the look and the response to Confirm
 * agree. Init must come first, as it loads the sprite and places the sheet.
 */
#include "ui/EndingsMenu.h"

#include "Graphics/DisplayValues.h"
#include "save/PersistentGameData.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuFrame.h"
#include "ui/MenuHost.h"
#include "ui/MenuInput.h"

namespace {

constexpr const char* kSpritePath = "gfx/ui/main menu/EndingsMenu.anm2";
constexpr int kTallScreenLayer = 6;
constexpr int kHighlightLayer = 25;
constexpr float kTallScreen = 270.0f;
constexpr int kDefaultCutscene = 3;
constexpr float kLockedAlpha = 0.5f;

struct EndingEntry
{
    int Layer;
    int Cutscene;
    int Right;
    int Left;
};

// Rows are in cursor order: up and down step through the index, while right and left jump by the
// last two columns. Those columns need not mirror each other: right from entry 9 is 17, but left
// from 17 is 10. A new row needs kEntryCount, the neighbours and the highlight layer's frames to
// match.
constexpr EndingEntry kEntries[EndingsMenu::kEntryCount] = {
    {7, 3, 7, 21},    {8, 4, 8, 15},    {9, 5, 9, 16},    {10, 6, 10, 17},  {11, 7, 11, 18},  {12, 8, 12, 19},
    {24, 2, 13, 20},  {13, 9, 15, 0},   {14, 10, 16, 1},  {15, 11, 17, 2},  {16, 12, 17, 3},  {17, 13, 18, 3},
    {18, 14, 19, 4},  {19, 15, 20, 5},  {20, 16, 21, 6},  {21, 17, 1, 8},   {22, 18, 2, 9},   {23, 19, 3, 10},
    {28, 20, 4, 11},  {29, 21, 5, 12},  {30, 23, 6, 13},  {31, 22, 0, 14},
};

} // namespace

void EndingsMenu::Init(const ZIRK::Math::Vector2& position)
{
    // Reload leaves the cursor and position alone, so only Init sends the player back to entry 0.
    Reload();
    m_heldFrames = 0;
    m_cursor = 0;
    m_layoutPosition = position;
}

void EndingsMenu::Reload()
{
    if (m_sprite.Load(kSpritePath))
        m_sprite.Play("Idle", true);
}

int EndingsMenu::CutsceneOfLayer(int layer)
{
    for (const EndingEntry& entry : kEntries)
        if (entry.Layer == layer)
            return entry.Cutscene;
    // A layer outside the table gets cutscene 3, the same as entry 0. LayerOfEntry's -1 for a bad
    // entry ends up here too.
    return kDefaultCutscene;
}

int EndingsMenu::LayerOfEntry(int entry)
{
    return entry >= 0 && entry < kEntryCount ? kEntries[entry].Layer : -1;
}

int EndingsMenu::RightOf(int entry)
{
    return entry >= 0 && entry < kEntryCount ? kEntries[entry].Right : 0;
}

int EndingsMenu::LeftOf(int entry)
{
    return entry >= 0 && entry < kEntryCount ? kEntries[entry].Left : 0;
}

bool EndingsMenu::Watched(int entry) const
{
    const int cutscene = CutsceneOfLayer(LayerOfEntry(entry));
    const PersistentGameData& data = g_MenuHost->GetPersistentGameData();
    // The range test must stand before the array read, since the cutscene number is used directly
    // as the index.
    return cutscene >= 0 && cutscene < PersistentGameData::kCutsceneCount && data.GetRecord().Cutscenes[cutscene] >= 1;
}

void EndingsMenu::Update()
{
    // Checked on each update, so the layer follows a change of screen height.
    if (AnmLayerState* tall = m_sprite.GetLayer(kTallScreenLayer))
        tall->Visible = ZIRK::Graphics::ScreenHeight >= kTallScreen;
    if (MenuInput::EvenFrame() && m_sprite.Loaded)
        m_sprite.Update();
    // Confirm wins over Back, and Back over movement, so one update acts on only one of them.
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
    {
        if (!Watched(m_cursor))
            g_MenuHost->PlaySound(MenuFrame::kRefusalSound, 1.0f, 2, false, 1.0f);
        else
            g_MenuHost->RequestCutscene(CutsceneOfLayer(LayerOfEntry(m_cursor)));
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        g_MenuFrame->SetScreen(MENU_STATS);
    else
        MoveCursor();
    const bool held = MenuInput::Pressed(MenuInput::ACTION_UP) || MenuInput::Pressed(MenuInput::ACTION_DOWN) ||
                      MenuInput::Pressed(MenuInput::ACTION_LEFT) || MenuInput::Pressed(MenuInput::ACTION_RIGHT);
    // Counted after MoveCursor, which therefore sees 0 on the first frame of a press; letting go
    // starts again at 0.
    m_heldFrames = held ? m_heldFrames + 1 : 0;
    if (m_sprite.Loaded)
        m_sprite.SetLayerFrame(kHighlightLayer, m_cursor);
}

void EndingsMenu::MoveCursor()
{
    if (!MenuInput::Repeats(m_heldFrames))
        return;
    if (MenuInput::Pressed(MenuInput::ACTION_UP))
        m_cursor = (m_cursor + kEntryCount - 1) % kEntryCount;
    else if (MenuInput::Pressed(MenuInput::ACTION_DOWN))
        m_cursor = (m_cursor + 1) % kEntryCount;
    else if (MenuInput::Pressed(MenuInput::ACTION_LEFT))
        m_cursor = LeftOf(m_cursor);
    else if (MenuInput::Pressed(MenuInput::ACTION_RIGHT))
        m_cursor = RightOf(m_cursor);
}

void EndingsMenu::Render()
{
    if (!m_sprite.Loaded)
        return;
    const ZIRK::Math::Vector2 origin = g_MenuFrame->CameraOffset + m_layoutPosition;
    // Entry layers are hidden for the full render, otherwise a locked entry would already stand
    // there solid beneath its faint copy.
    for (const EndingEntry& entry : kEntries)
        if (AnmLayerState* layer = m_sprite.GetLayer(entry.Layer))
            layer->Visible = false;
    m_sprite.Render(origin);
    for (int i = 0; i < kEntryCount; ++i)
    {
        AnmLayerState* layer = m_sprite.GetLayer(kEntries[i].Layer);
        if (layer == nullptr)
            continue;
        layer->Visible = true;
        const bool watched = Watched(i);
        if (!watched)
            m_sprite.Color.Tint[3] = kLockedAlpha;
        m_sprite.RenderLayer(kEntries[i].Layer, origin);
        // The tint belongs to the whole sprite, so it is put back before the next entry is drawn.
        m_sprite.Color = ColorMod();
        // The sheet is recorded only while it is on camera, so the other screens' records stay short.
        if (g_MenuFrame->GetScreen() == MENU_CUTSCENE)
            MenuDrawLog::Write("ending %d layer %d %s", i, kEntries[i].Layer, watched ? "watched" : "locked");
    }
}
