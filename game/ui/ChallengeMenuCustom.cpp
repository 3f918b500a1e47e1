/*
 * Lists the challenge table's records from 36 up as numbered rows on a sheet built from paper
 * pieces, and starts the selected one as a new run. Update takes input only while no fade is
 * running; after a confirm, later updates wait for the screen to go dark and then request the run.
 * Both Update and Render read the table size afresh, so the wrap-around, the rows, the paper
 * length and the camera follow from the same count. Render also writes the camera entry, since
 * scrolling depends on the selected row.
 */
#include "ui/ChallengeMenuCustom.h"

#include <algorithm>
#include <cstdio>

#include "app/Challenge.h"
#include "ui/MenuHost.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"

namespace {

constexpr const char* kSheetPath = "gfx/ui/main menu/ChallengeMenuCustom.anm2";
constexpr int kMaxPieces = 64;
constexpr const char* kPieceNames[] = {"Piece1", "Piece2", "Piece3", "Piece4", "Piece5"};

int TableSize()
{
    return g_MenuHost->GetChallengeCount();
}

} // namespace

void ChallengeMenuCustom::Init(const ZIRK::Math::Vector2& origin)
{
    m_position = origin;
    LoadGraphics();
}

void ChallengeMenuCustom::LoadGraphics()
{
    m_customAnm.Load(kSheetPath);
    // Reloading the sheet also puts the selection back on the first row and clears the auto-repeat
    // count.
    OnEnter();
}

void ChallengeMenuCustom::OnEnter()
{
    m_customAnm.Play("Main", true);
    m_selected = kFirstCustom;
    m_holdFrames = 0;
}

// A small xorshift from a fixed state, so the paper looks the same every frame.
void ChallengeMenuCustom::PieceSequence(int count, int* pieces)
{
    // The state must not be zero, because shifts and xors would then keep it at zero. The first
    // round turns 12345 into 6522683, whose remainder by 5 is 3, so the first piece is number 4.
    uint32_t s = 12345u;
    for (int i = 0; i < count; ++i)
    {
        s ^= s >> 5;
        s ^= s << 9;
        s ^= s >> 7;
        pieces[i] = static_cast<int>(s % 5) + 1;
    }
}

float ChallengeMenuCustom::CameraY(int selected, int tableSize)
{
    // Rows up to 40 share one camera position; from 41 on the view drops 25 units a row until the
    // table's end limits it. With 50 records, row 42 gives -216 - 25 * 2 = -266, and the last row,
    // 49, is held at 7 steps, -391.
    if (selected < 41)
        return -216.0f;
    return -216.0f - 25.0f * static_cast<float>(std::min(selected - 40, tableSize - 43));
}

void ChallengeMenuCustom::Update()
{
    if (MenuInput::EvenFrame() && m_customAnm.Loaded)
        m_customAnm.Update();
    MenuFrame& menus = *g_MenuFrame;
    const int t = TableSize();
    if (menus.FadingOut)
    {
        // Until the fade is complete this returns before any input is read, so the selection
        // cannot change under a run that is about to start.
        if (menus.FadeOutAlpha < 1.0f)
            return;
        menus.SetNextRunSeedText("");
        menus.NextRunSeeds.CustomRun = true;
        const Challenge& record = g_MenuHost->GetChallenge(m_selected);
        g_MenuHost->RequestRunStart(record.playertype, m_selected, record.difficulty, menus.NextRunSeeds);
        return;
    }
    const bool up = MenuInput::Pressed(MenuInput::ACTION_UP);
    const bool down = MenuInput::Pressed(MenuInput::ACTION_DOWN);
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
    {
        if (t > kFirstCustom)
            menus.StartRun(ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
        else
            g_MenuHost->PlaySound(MenuFrame::kRefusalSound, 1.0f, 2, false, 1.0f);
    }
    else if (up && MenuInput::Repeats(m_holdFrames))
        m_selected = m_selected <= kFirstCustom ? t - 1 : m_selected - 1;
    else if (down && MenuInput::Repeats(m_holdFrames))
        m_selected = m_selected + 1 >= t ? kFirstCustom : m_selected + 1;
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        menus.SetScreen(MENU_CHALLENGE);
    // Counted after the input is handled, so Repeats sees the count from the previous update,
    // which is zero on the first frame of a press.
    UpdateHoldFrames();
}

void ChallengeMenuCustom::UpdateHoldFrames()
{
    const bool held = MenuInput::Pressed(MenuInput::ACTION_DOWN) || MenuInput::Pressed(MenuInput::ACTION_UP);
    m_holdFrames = held ? m_holdFrames + 1 : 0;
}

void ChallengeMenuCustom::Render()
{
    if (g_MenuHost == nullptr)
        return;
    MenuFrame& menus = *g_MenuFrame;
    const int t = TableSize();
    const ZIRK::Math::Vector2 p = menus.CameraOffset + m_position + ZIRK::Math::Vector2(200.0f, 0.0f);
    if (m_customAnm.Loaded)
    {
        m_customAnm.BeginImageBatch();
        m_customAnm.Play("Main", false);
        m_customAnm.Render(p);
        // Ten rows of 25 units need 250: a table of 46 gives 250 / 32 + 1 = 8 pieces, 256 units.
        // The cap keeps the count within the fixed array below.
        const int n = std::min(PaperPieces(t), kMaxPieces);
        int pieces[kMaxPieces];
        PieceSequence(n, pieces);
        for (int l = 1; l <= n; ++l)
        {
            m_customAnm.Play(kPieceNames[pieces[l - 1] - 1], false);
            m_customAnm.Render(p + ZIRK::Math::Vector2(0.0f, 32.0f * static_cast<float>(l)));
        }
        m_customAnm.Play("Bottom", false);
        m_customAnm.Render(p + ZIRK::Math::Vector2(0.0f, 32.0f * static_cast<float>(n)));
        m_customAnm.EndImageBatch();
    }
    // Row i belongs to record 35 + i, so the printed numbers start at 1 while the selection starts
    // at 36.
    for (int i = 1; t > kFirstCustom && i <= t - kFirstCustom; ++i)
    {
        char line[96];
        std::snprintf(line, sizeof(line), "%d.%s", i, g_MenuHost->GetChallenge(35 + i).name.c_str());
        const float y = 25.0f * static_cast<float>(i - 1);
        if (menus.Font16Bold.IsLoaded())
            menus.Font16Bold.DrawStringScaledUTF8(line, p.X - 90.0f, p.Y + y, 0.8f, 1.0f,
                                                  ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 1.0f), 0, false);
        if (m_selected == 35 + i && m_customAnm.Loaded)
        {
            m_customAnm.Play("Cursor", false);
            m_customAnm.Render(p + ZIRK::Math::Vector2(-93.0f, 25.0f * static_cast<float>(i) - 16.0f));
        }
    }
    if (menus.GetScreen() == MENU_CUSTOMCHALLENGE)
        menus.SetCameraEntryY(MENU_CUSTOMCHALLENGE, CameraY(m_selected, t));
    MenuDrawLog::Write("custom selected %d pieces %d", m_selected, PaperPieces(t));
}
