#include "ui/GameMenu.h"

#include "save/GameState.h"
#include "ui/MenuHost.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"

namespace {

constexpr const char* kMenuPath = "gfx/ui/main menu/GameMenu.anm2";

constexpr const char* kEntryLabels[GameMenu::ENTRY_COUNT] = {"New Run", "Continue", "Challenges",
                                                             "Mods",    "Stats",    "Options"};
const ZIRK::Graphics::Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);
const ZIRK::Graphics::Color kGreyInk(0.211765f, 0.184314f, 0.176471f, 0.4f);

bool HasAnyRun()
{
    return GameMenu::HasSavedRun() || GameMenu::HasRerunState();
}

} // namespace

void GameMenu::Init(const ZIRK::Math::Vector2& origin)
{
    m_position = origin;
    LoadGraphics();
    OnEnter();
}

void GameMenu::LoadGraphics()
{
    if (m_menuAnm.Load(kMenuPath))
        m_menuAnm.Play("Idle", true);
}

void GameMenu::OnEnter()
{
    m_menuAnm.Play("Idle", false);
    m_cursor = HasSavedRun() ? ENTRY_CONTINUE : ENTRY_NEW_RUN;
    m_holdFrames = 0;
}

void GameMenu::Update()
{
    if (MenuInput::EvenFrame() && m_menuAnm.Loaded)
        m_menuAnm.Update();
    MenuFrame& menus = *g_MenuFrame;
    if (menus.FadingOut)
    {
        if (menus.FadeOutAlpha < 1.0f)
            return;
        if (HasSavedRun())
            g_MenuHost->RequestContinueRun();
        else
            g_MenuHost->RequestContinueRerun();
        return;
    }
    const bool up = MenuInput::Pressed(MenuInput::ACTION_UP);
    const bool down = MenuInput::Pressed(MenuInput::ACTION_DOWN);
    if (MenuInput::Triggered(MenuInput::ACTION_MENU_TAB))
        g_MenuHost->PlaySound(MenuFrame::kRefusalSound, 1.0f, 2, false, 1.0f); // Not built yet: the daily run screen.
    else if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
        Confirm();
    else if (up && MenuInput::Repeats(m_holdFrames))
        Move(-1);
    else if (down && MenuInput::Repeats(m_holdFrames))
        Move(1);
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        menus.SetScreen(MENU_SAVE);
    m_holdFrames = (up || down) ? m_holdFrames + 1 : 0;
    if (m_cursor == ENTRY_CONTINUE && !HasAnyRun())
        m_cursor = ENTRY_NEW_RUN;
    ShowContinueState();
}

void GameMenu::Confirm()
{
    MenuFrame& menus = *g_MenuFrame;
    switch (m_cursor)
    {
    case ENTRY_NEW_RUN:
        menus.SetScreen(MENU_CHARACTER);
        break;
    case ENTRY_CONTINUE:
        g_MenuHost->SetLoadingDifficulty(g_MenuHost->GetGameState().Difficulty);
        menus.StartRun(ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
        break;
    case ENTRY_CHALLENGES:
        menus.SetScreen(MENU_CHALLENGE);
        break;
    case ENTRY_OPTIONS:
        menus.SetScreen(MENU_OPTIONS);
        break;
    case ENTRY_MODS:
        menus.SetScreen(MENU_MODS);
        break;
    default:
        // Not built yet: the stats screen.
        g_MenuHost->PlaySound(MenuFrame::kRefusalSound, 1.0f, 2, false, 1.0f);
        break;
    }
}

// Continue is skipped while the slot has nothing to continue.
void GameMenu::Move(int step)
{
    m_cursor = (m_cursor + step + ENTRY_COUNT) % ENTRY_COUNT;
    if (m_cursor == ENTRY_CONTINUE && !HasAnyRun())
        m_cursor += step;
}

void GameMenu::ShowContinueState()
{
    if (m_menuAnm.GetAnimationData("Idle") == nullptr)
        return;
    m_menuAnm.SetLayerFrame(kCursorLayer, m_cursor);
    m_menuAnm.SetLayerFrame(kContinueLayer, HasSavedRun() ? 0 : (HasRerunState() ? 2 : 1));
}

void GameMenu::Render()
{
    const ZIRK::Math::Vector2 base = m_position + g_MenuFrame->CameraOffset;
    if (m_menuAnm.Loaded)
        m_menuAnm.Render(base);
    ZIRK::Graphics::Font& font = g_MenuFrame->Font16Bold;
    for (int entry = 0; entry < ENTRY_COUNT && font.IsLoaded(); ++entry)
    {
        const bool greyed = entry == ENTRY_CONTINUE && !HasAnyRun();
        font.DrawString(kEntryLabels[entry], base.X + 165.0f, base.Y + 48.0f + 32.0f * static_cast<float>(entry),
                        greyed ? kGreyInk : kInk, 150, true);
    }
    MenuDrawLog::Write("game cursor %d at %.0f %.0f", m_cursor, base.X, base.Y);
}
