/*
 * Runs the challenge list: Update moves the selection over the unlocked rows and scrolls the
 * camera with it, and Render draws a row for each challenge with its lock or done mark. Confirming
 * does not request the run at once. It calls StartRun on the menu frame, and Update makes the
 * request for the selected challenge once the fade-out is complete. Challenge numbers count from
 * 1, while the sheet's frames count from 0.
 */
#include "ui/ChallengeMenu.h"

#include "app/Challenge.h"
#include "save/PersistentGameData.h"
#include "ui/MenuHost.h"
#include "save/PersistentGameData.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"

namespace {

constexpr const char* kSheetPath = "gfx/ui/main menu/ChallengeMenu.anm2";
constexpr int kCursorLayer = 2;
constexpr int kLockLayer = 13;
constexpr int kRowLayer = 14;
constexpr int kDoneLayer = 15;
const ZIRK::Graphics::Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);
// Where the sheet's first row and its heading stand, from the screen's origin.
constexpr float kFirstRowY = -120.0f;
// CameraY scrolls by the same 22 for each row, so the two have to change together.
constexpr float kRowStep = 22.0f;
constexpr float kNameX = 92.0f;
constexpr float kHeadingY = -160.0f;
constexpr float kSheetWidth = 480.0f;

void SetLayerVisible(ANM2& sprite, int layer, bool visible)
{
    if (AnmLayerState* state = sprite.GetLayer(layer))
        state->Visible = visible;
}

} // namespace

void ChallengeMenu::Init(const ZIRK::Math::Vector2& origin)
{
    m_position = origin;
    LoadGraphics();
}

void ChallengeMenu::LoadGraphics()
{
    if (m_challengeAnm.Load(kSheetPath))
        m_challengeAnm.Play("Idle", true);
    Reset();
}

void ChallengeMenu::OnLeave()
{
    m_challengeAnm.Play("Idle", true);
    Reset();
}

// Loading the graphics also ends here, so a reload returns the selection to the first row. -216 is
// what CameraY gives for that row.
void ChallengeMenu::Reset()
{
    m_selected = 1;
    m_holdFrames = 0;
    if (g_MenuFrame != nullptr)
        g_MenuFrame->SetCameraEntryY(MENU_CHALLENGE, -216.0f);
}

// Rows 1 to 4 leave the camera still, and from then on it follows row by row: row 10 gives -216 -
// 22 * 6 = -348. Row 33 reaches -854 and later rows stay there.
float ChallengeMenu::CameraY(int selected)
{
    if (selected < 5)
        return -216.0f;
    if (selected >= 33)
        return -854.0f;
    return -216.0f - 22.0f * static_cast<float>(selected - 4);
}

bool ChallengeMenu::IsUnlocked(int challenge)
{
    return g_MenuHost->ChallengePrerequisitesMet(challenge, g_MenuHost->GetPersistentGameData());
}

bool ChallengeMenu::IsDone(int challenge)
{
    return g_MenuHost->GetPersistentGameData().GetRecord().Challenges[challenge] != 0;
}

// Locked challenges are skipped; at most one full pass, so with none unlocked nothing moves.
void ChallengeMenu::Step(int direction)
{
    int next = m_selected;
    // The last of the kChallengeCount tries lands on the starting row again, after wrapping from
    // one end to the other.
    for (int tries = 0; tries < kChallengeCount; ++tries)
    {
        next += direction;
        if (next < 1)
            next = kChallengeCount;
        else if (next > kChallengeCount)
            next = 1;
        if (IsUnlocked(next))
        {
            m_selected = next;
            return;
        }
    }
}

void ChallengeMenu::Update()
{
    if (MenuInput::EvenFrame() && m_challengeAnm.Loaded)
        m_challengeAnm.Update();
    MenuFrame& menus = *g_MenuFrame;
    // During the fade no input is read here, so the player cannot move the selection before the
    // run is requested with it.
    if (menus.FadingOut)
    {
        if (menus.FadeOutAlpha < 1.0f)
            return;
        menus.SetNextRunSeedText("");
        // Seeds::Restart repeats the start seed when this flag is set, instead of drawing a new
        // one.
        menus.NextRunSeeds.CustomRun = true;
        const Challenge& record = g_MenuHost->GetChallenge(m_selected);
        g_MenuHost->RequestRunStart(record.playertype, m_selected, record.difficulty, menus.NextRunSeeds);
        return;
    }
    const bool up = MenuInput::Pressed(MenuInput::ACTION_UP);
    const bool down = MenuInput::Pressed(MenuInput::ACTION_DOWN);
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
        menus.StartRun(ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
    else if (up && MenuInput::Repeats(m_holdFrames))
        Step(-1);
    else if (down && MenuInput::Repeats(m_holdFrames))
        Step(1);
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        menus.SetScreen(MENU_GAME);
    else if (MenuInput::Triggered(MenuInput::ACTION_MENU_TAB))
        menus.SetScreen(MENU_CUSTOMCHALLENGE);
    m_holdFrames = (up || down) ? m_holdFrames + 1 : 0;
    // Skipped when a branch above has switched to another screen.
    if (menus.GetScreen() == MENU_CHALLENGE)
        menus.SetCameraEntryY(MENU_CHALLENGE, CameraY(m_selected));
}

void ChallengeMenu::Render()
{
    if (!m_challengeAnm.Loaded || g_MenuHost == nullptr)
        return;
    const ZIRK::Math::Vector2 base = m_position + g_MenuFrame->CameraOffset;
    m_challengeAnm.BeginImageBatch();
    // These layers differ from row to row or follow the selection. Hidden here, they stay out of
    // the whole-sheet draw and are drawn one by one below.
    for (int layer : {kCursorLayer, kRowLayer, kDoneLayer, kLockLayer})
        SetLayerVisible(m_challengeAnm, layer, false);
    m_challengeAnm.Render(base);
    SetLayerVisible(m_challengeAnm, kCursorLayer, true);
    for (int i = 1; i <= kChallengeCount; ++i)
    {
        const bool unlocked = IsUnlocked(i);
        for (int layer : {kRowLayer, kDoneLayer, kLockLayer})
            m_challengeAnm.SetLayerFrame(layer, i - 1);
        SetLayerVisible(m_challengeAnm, kRowLayer, unlocked);
        SetLayerVisible(m_challengeAnm, kDoneLayer, IsDone(i));
        SetLayerVisible(m_challengeAnm, kLockLayer, !unlocked);
        for (int layer : {kRowLayer, kDoneLayer, kLockLayer})
            m_challengeAnm.RenderLayer(layer, base);
        const char* name = unlocked ? g_MenuHost->GetChallenge(i).name.c_str() : "???";
        // Row 3 stands at -120 + 22 * 2 = -76.
        const float nameY = kFirstRowY + kRowStep * static_cast<float>(i - 1);
        if (g_MenuFrame->Font12.IsLoaded())
            g_MenuFrame->Font12.DrawString(name, base.X + kNameX, base.Y + nameY, kInk, 0, false);
        MenuDrawLog::Write("challenge row %d '%s' at %.0f %.0f", i, name, kNameX, nameY);
    }
    if (g_MenuFrame->Font16Bold.IsLoaded())
        g_MenuFrame->Font16Bold.DrawString("Challenges", base.X, base.Y + kHeadingY, kInk, static_cast<uint32_t>(kSheetWidth),
                                           true);
    // Drawn after the rows so that the cursor lies over them, and before the batch that holds all
    // these draws is ended.
    m_challengeAnm.SetLayerFrame(kCursorLayer, m_selected - 1);
    m_challengeAnm.RenderLayer(kCursorLayer, base);
    m_challengeAnm.EndImageBatch();
    MenuDrawLog::Write("challenge selected %d", m_selected);
}
