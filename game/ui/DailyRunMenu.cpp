/*
 * Runs the daily screen as a small state machine driven by Update and by three leaderboard
 * answers. STATE_ASK makes Update call AskBoard, which moves to STATE_WAITING; the found board
 * leads to a download of the player's entry, and its count picks STATE_PLAYED or STATE_NOT_PLAYED.
 * Those two states open the rows to input, and StepCursor and AllowedRow decide from the state and
 * the mods which rows can be reached. A confirmed run only starts a fade, and Update requests the
 * run itself once the fade is full. Each answer passes through a static function that drops it
 * unless this menu is live and on screen.
 */
#include "ui/DailyRunMenu.h"

#include <cstdio>
#include <ctime>

#include "System/Log.h"
#include "animation/AnimationData.h"
#include "animation/AnmLayerState.h"
#include "mods/ModManager.h"
#include "save/DailyChallenge.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuFrame.h"
#include "ui/MenuHost.h"
#include "ui/MenuInput.h"
#include "ui/MenuSprites.h"

namespace {

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;
using ZIRK::System::g_LeaderboardManager;
using ZIRK::System::LeaderboardEntry;
using ZIRK::System::LeaderboardInfo;

constexpr const char* kSpritePath = "gfx/ui/main menu/Menu_DailyRun.anm2";
constexpr const char* kFailurePicture = "gfx/ui/Popup_DailyRunConnectionFailure.png";
// Layers are looked up by number, so these must agree with the layer ids in the sprite at
// kSpritePath.
constexpr int kNoticeLayer = 2;
constexpr int kNotPlayedLayer = 3;
constexpr int kPlayedLayer = 4;
constexpr int kCursorLayer = 5;
constexpr int kPanelLayer = 6;
constexpr int kNameLayer = 7;
constexpr int kScoreLayer = 8;
constexpr int kCharacterLayer = 12;
constexpr int kRowCount = 3;
// Indexed by row, so the order must follow the Row enum: Render uses one number for both the label
// and AllowedRow.
constexpr const char* kRowLabels[kRowCount] = {"Daily Run", "Practice Run", "Leaderboard"};
const Color kInk(55.0f / 255.0f, 43.0f / 255.0f, 45.0f / 255.0f, 1.0f);
// The same ink at 0.4 alpha, for rows that cannot be chosen.
const Color kGreyInk(55.0f / 255.0f, 43.0f / 255.0f, 45.0f / 255.0f, 0.4f);

// Answers may come back after the menus are gone: only the live screen takes them.
DailyRunMenu* g_liveDailyMenu = nullptr;

// Asked again on every call, so the rows follow the mod manager's current answer without a Reset.
bool ModsActive()
{
    return g_ModManager.AnyModEnabled();
}

} // namespace

DailyRunMenu::DailyRunMenu()
{
    g_liveDailyMenu = this;
}

// The pointer is cleared only if it still names this menu; a newer one built before this one goes
// stays registered.
DailyRunMenu::~DailyRunMenu()
{
    if (g_liveDailyMenu == this)
        g_liveDailyMenu = nullptr;
}

// Reset comes after the loads because it plays an animation and hides a layer of the loaded
// sprite.
void DailyRunMenu::Init(const Vector2& position)
{
    m_sprite.Load(kSpritePath);
    m_board.Load();
    m_failurePopup.Load();
    m_failurePopup.SetImage(kFailurePicture);
    Reset();
    m_layoutPosition = position;
}

// Loads the graphics again but leaves the state, the cursor and the board handle as they were,
// unlike Init.
void DailyRunMenu::Reload()
{
    m_sprite.Load(kSpritePath);
    m_failurePopup.LoadFont();
    m_board.Load();
    m_failurePopup.SetImage(kFailurePicture);
}

// Setting STATE_ASK is what makes the next Update send the request. The entry name is kept, but it
// is drawn only when its layer is shown in the "Idle" animation.
void DailyRunMenu::Reset()
{
    m_sprite.Play("Idle", true);
    MenuSprites::ShowLayer(m_sprite, kCharacterLayer, false);
    m_cursor = m_verticalHeldFrames = 0;
    m_state = STATE_ASK;
    m_entryScore = 0;
    m_boardHandle = 0;
    m_connectionFailed = false;
}

// An answer that comes while another screen is up is dropped. The frame pointer is tested before
// the screen is read from it.
bool DailyRunMenu::IsCurrent() const
{
    return g_liveDailyMenu == this && g_MenuFrame != nullptr && g_MenuFrame->GetScreen() == MENU_DAILY;
}

// Each part is subtracted on its own with no borrowing, so 18:30:15 gives 5, 29 and 44. The count
// therefore runs from 23:59:59 at midnight down to 00:00:00 in the last second of the day.
void DailyRunMenu::TimeLeft(int hour, int minute, int second, int& hoursLeft, int& minutesLeft, int& secondsLeft)
{
    hoursLeft = 23 - hour;
    minutesLeft = 59 - minute;
    secondsLeft = 59 - second;
}

int DailyRunMenu::StepCursor(int cursor, int step, int state, bool modsActive)
{
    // The scored row exists only while today is unplayed and no mod is enabled; the practice row
    // exists only in STATE_PLAYED.
    const bool scoredRow = state == STATE_NOT_PLAYED && !modsActive;
    int next = cursor + step;
    if (step < 0)
    {
        // Going up, the tests run from the lower rows to the upper ones so that one skip can lead
        // into the next. From the board with the day unplayed and mods on, 2 goes to 1, then 0,
        // then -1, and wraps back to 2.
        if (next == ROW_PRACTICE && state != STATE_PLAYED)
            next = ROW_SCORED;
        if (next == ROW_SCORED && !scoredRow)
            next = -1;
        if (next < 0)
            next = ROW_BOARD;
        return next;
    }
    // Going down, the wrap must come first, as the later tests work on row 0. From the board in
    // STATE_PLAYED, 3 becomes 0 and then 1, the practice row.
    if (next == kRowCount)
        next = ROW_SCORED;
    if (next == ROW_SCORED && !scoredRow)
        next = ROW_PRACTICE;
    if (next == ROW_PRACTICE && state != STATE_PLAYED)
        next = ROW_BOARD;
    return next;
}

// Moves a cursor off a row that the state or the mods have closed; the board row is never changed.
// With the day unplayed and mods on, row 0 gives 1 and row 1 gives 2, so the cursor settles on the
// board after two calls.
int DailyRunMenu::AllowedRow(int cursor, int state, bool modsActive)
{
    if (cursor == ROW_SCORED && (state == STATE_PLAYED || modsActive))
        return ROW_PRACTICE;
    if (cursor == ROW_PRACTICE && state == STATE_NOT_PLAYED)
        return modsActive ? ROW_BOARD : ROW_SCORED;
    return cursor;
}

void DailyRunMenu::AskBoard()
{
    // The date is refreshed before the name is built from it, so the request is for the current
    // day's board.
    g_MenuHost->UpdateDailyDate();
    char name[32];
    std::snprintf(name, sizeof(name), "%u_scores+", g_MenuHost->GetDailyChallenge().GetDate());
    // Leaving STATE_ASK before the request keeps the next frame from sending it again, and an
    // answer delivered during the call would not be overwritten.
    m_state = STATE_WAITING;
    m_sprite.Play("Loading", true);
    if (!g_LeaderboardManager.FindOrCreateLeaderboard(name, ZIRK::System::LeaderboardManager::kSortDescending,
                                                      &DailyRunMenu::BoardFound, this))
    {
        // The request could not be sent, so no answer will follow: the popup is raised here and
        // Update leaves the screen once it has closed.
        m_connectionFailed = true;
        m_failurePopup.Sprite.Play("Appear", true);
    }
}

void DailyRunMenu::Update()
{
    if (MenuInput::EvenFrame() && m_sprite.Loaded)
        m_sprite.Update();
    m_failurePopup.Update();
    if (m_state == STATE_ASK)
        AskBoard();
    MenuFrame& menus = *g_MenuFrame;
    // During the fade the early return keeps the cursor still, because the chosen row is read from
    // it when the fade is full: practice is true only for ROW_PRACTICE.
    if (menus.FadingOut)
    {
        if (menus.FadeOutAlpha >= 1.0f)
            g_MenuHost->RequestDailyRunStart(m_cursor == ROW_PRACTICE);
        ShowRowMarks();
        return;
    }
    // Remembered before the input is handled, so the press of back that closes the popup does not
    // also leave the screen in the same frame.
    const bool popupShown = m_failurePopup.IsVisible();
    if (popupShown)
    {
        if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM) || MenuInput::Triggered(MenuInput::ACTION_BACK))
            m_failurePopup.Sprite.Play("Dissapear", true);
    }
    else if (m_board.IsActive())
        m_board.HandleInput();
    else if (m_state == STATE_NOT_PLAYED || m_state == STATE_PLAYED)
        HandleRows();
    if (MenuInput::Triggered(MenuInput::ACTION_BACK) && !m_board.IsActive() && !popupShown)
        menus.SetScreen(MENU_GAME);
    // Runs after the input and every frame, since an answer or a change of mods may have closed
    // the row under the cursor.
    m_cursor = AllowedRow(m_cursor, m_state, ModsActive());
    const bool held = MenuInput::Pressed(MenuInput::ACTION_DOWN) || MenuInput::Pressed(MenuInput::ACTION_UP);
    // Counted after HandleRows, so the first frame of a press is judged with a count of 0. Letting
    // go of both directions sets it back to 0.
    m_verticalHeldFrames = held ? m_verticalHeldFrames + 1 : 0;
    m_board.UpdateAnimation();
    ShowRowMarks();
    if (m_state != STATE_ASK)
        UpdateCountdown();
    // The flag outlives the popup, so the player can read the notice before being sent back. The
    // screen is checked again because back may already have changed it above.
    if (m_connectionFailed && !m_failurePopup.IsVisible() && g_MenuFrame->GetScreen() == MENU_DAILY)
        menus.SetScreen(MENU_GAME);
}

void DailyRunMenu::HandleRows()
{
    const bool repeat = MenuInput::Repeats(m_verticalHeldFrames);
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
        Confirm();
    else if (MenuInput::Pressed(MenuInput::ACTION_UP) && repeat)
        m_cursor = StepCursor(m_cursor, -1, m_state, ModsActive());
    else if (MenuInput::Pressed(MenuInput::ACTION_DOWN) && repeat)
        m_cursor = StepCursor(m_cursor, 1, m_state, ModsActive());
}

// The scored run is claimed with an empty post; the run starts only when that post made the entry.
void DailyRunMenu::Confirm()
{
    if (m_cursor == ROW_SCORED)
    {
        // This row is reached only after OnBoardFound has stored the handle that the post needs.
        // The score is 0 with no details, and nothing starts here: OnScoreUploaded decides.
        g_MenuHost->AnyControllerConnected();
        g_LeaderboardManager.SetDetailsBytes(0);
        g_LeaderboardManager.UploadScore(m_boardHandle, 0, nullptr, &DailyRunMenu::ScoreUploaded, this);
        m_sprite.Play("Loading", true);
    }
    else if (m_cursor == ROW_PRACTICE)
    {
        // Practice posts nothing, so the fade can start at once, with the date brought up to date
        // first.
        g_MenuHost->UpdateDailyDate();
        g_MenuFrame->StartRun(Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    else
    {
        g_MenuHost->UpdateDailyDate();
        m_board.ShowBoard(g_MenuHost->GetDailyChallenge().GetDate());
    }
}

void DailyRunMenu::ShowRowMarks()
{
    // The frames of the cursor layer are numbered like the rows, and those of the character layer
    // like the player types.
    m_sprite.SetLayerFrame(kCursorLayer, m_cursor);
    m_sprite.SetLayerFrame(kCharacterLayer, g_MenuHost->GetDailyChallenge().GetPlayerType());
    // Set again each frame, as OnEntriesDownloaded puts this layer on frame 0 for an unplayed day.
    if (ModsActive())
        m_sprite.SetLayerFrame(kNoticeLayer, 1);
}

// The first second of a new UTC day asks for the new day's board.
void DailyRunMenu::UpdateCountdown()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc = {};
    gmtime_r(&now, &utc);
    TimeLeft(utc.tm_hour, utc.tm_min, utc.tm_sec, m_hoursLeft, m_minutesLeft, m_secondsLeft);
    // These three values come only from 00:00:00 UTC.
    if (m_hoursLeft == 23 && m_minutesLeft == 59 && m_secondsLeft == 59)
        m_state = STATE_ASK;
}

void DailyRunMenu::BoardFound(const LeaderboardInfo* info, void* self)
{
    DailyRunMenu* menu = static_cast<DailyRunMenu*>(self);
    if (menu->IsCurrent())
        menu->OnBoardFound(info);
}

void DailyRunMenu::EntriesDownloaded(const LeaderboardEntry* entries, int32_t count, void* self)
{
    DailyRunMenu* menu = static_cast<DailyRunMenu*>(self);
    if (menu->IsCurrent())
        menu->OnEntriesDownloaded(entries, count);
}

void DailyRunMenu::ScoreUploaded(bool success, bool changed, int32_t previousRank, int32_t newRank, void* self)
{
    DailyRunMenu* menu = static_cast<DailyRunMenu*>(self);
    if (menu->IsCurrent())
        menu->OnScoreUploaded(success, changed, previousRank, newRank);
}

void DailyRunMenu::OnBoardFound(const LeaderboardInfo* info)
{
    if (info == nullptr)
    {
        m_failurePopup.Sprite.Play("Appear", true);
        m_connectionFailed = true;
        return;
    }
    // Kept beyond this request, as Confirm posts to the same board later.
    m_boardHandle = info->Handle;
    // One entry around the player is the player's own: whether today was played.
    g_LeaderboardManager.DownloadEntriesAroundUser(m_boardHandle, 1, &DailyRunMenu::EntriesDownloaded, this);
    Log(LOG_INFO, "got leaderboard\n");
}

void DailyRunMenu::OnEntriesDownloaded(const LeaderboardEntry* entries, int32_t count)
{
    Log(LOG_INFO, "got %d entries\n", count);
    m_sprite.Play("Idle", true);
    // One entry was asked for, so a count of 1 means the player is on today's board and 0 means
    // not.
    if (count == 1)
    {
        m_state = STATE_PLAYED;
        m_entryName = entries[0].Name;
        m_entryScore = entries[0].Score;
        m_sprite.SetLayerFrame(kNoticeLayer, 1);
        m_sprite.SetLayerFrame(kNotPlayedLayer, 0);
        m_sprite.SetLayerFrame(kPlayedLayer, 0);
        for (int layer : {kPanelLayer, kNameLayer, kScoreLayer})
            MenuSprites::ShowLayer(m_sprite, layer, true);
    }
    else if (count == 0)
    {
        m_state = STATE_NOT_PLAYED;
        m_sprite.SetLayerFrame(kNoticeLayer, 0);
        m_sprite.SetLayerFrame(kNotPlayedLayer, 1);
        m_sprite.SetLayerFrame(kPlayedLayer, 0);
        // Hiding these layers also stops Render from drawing the name and score text of an earlier
        // answer.
        MenuSprites::ShowLayer(m_sprite, kNameLayer, false);
        MenuSprites::ShowLayer(m_sprite, kScoreLayer, false);
    }
    MenuSprites::ShowLayer(m_sprite, kCursorLayer, true);
    // Reset hid the character; it appears once an answer tells whether the day was played.
    MenuSprites::ShowLayer(m_sprite, kCharacterLayer, true);
}

// A post that changed nothing means today's entry exists already: ask again and offer practice.
void DailyRunMenu::OnScoreUploaded(bool success, bool changed, int32_t, int32_t)
{
    if (success && changed)
    {
        g_MenuHost->UpdateDailyDate();
        g_MenuFrame->StartRun(Color(0.0f, 0.0f, 0.0f, 1.0f));
        return;
    }
    // A failed post ends here too, and the entry download then settles which rows are open.
    m_state = STATE_ASK;
}

void DailyRunMenu::Render()
{
    const Vector2 base = g_MenuFrame->CameraOffset + m_layoutPosition;
    if (m_sprite.Loaded)
        m_sprite.Render(base);
    ZIRK::Graphics::Font& font = g_MenuFrame->Font16Bold;
    const bool current = g_MenuFrame->GetScreen() == MENU_DAILY;
    for (int row = 0; row < kRowCount && font.IsLoaded(); ++row)
    {
        // A row is open when AllowedRow leaves it where it is. In STATE_PLAYED row 0 is moved to 1
        // and drawn grey, while 1 and 2 stay; before an answer all rows are grey.
        const bool shown = AllowedRow(row, m_state, ModsActive()) == row && m_state >= STATE_NOT_PLAYED;
        font.DrawString(kRowLabels[row], base.X + 250.0f, base.Y + 70.0f + 36.0f * static_cast<float>(row),
                        shown ? kInk : kGreyInk, 0, false);
    }
    const AnimationData* animation = m_sprite.MainAnimation.Data;
    // The null frame gives the place and the layer only tells whether to draw. Half the text's
    // width is taken off so that it is centred on that point.
    const auto centred = [&](const char* nullName, int layerId, const char* text) {
        const AnmLayerState* layer = m_sprite.GetLayer(layerId);
        const AnmFrame* at = m_sprite.GetCurrentNullFrame(nullName);
        if (layer == nullptr || !layer->Visible || at == nullptr || !font.IsLoaded())
            return;
        font.DrawStringUTF8(text, base.X + at->XPosition - static_cast<float>(font.GetStringWidthUTF8(text)) / 2.0f,
                            base.Y + at->YPosition - 8.0f, kInk, 0, false);
    };
    char score[16];
    std::snprintf(score, sizeof(score), "%d", m_entryScore);
    // While "Loading" plays the texts are left out, as they belong to the layout of "Idle".
    if (animation != nullptr && animation->Name == "Idle")
    {
        centred("PlayerName", kNameLayer, m_entryName.c_str());
        centred("Score", kScoreLayer, score);
    }
    char countdown[16];
    // In STATE_ASK the stored parts are not brought up to date, so a fixed text is shown instead.
    if (m_state == STATE_ASK)
        std::snprintf(countdown, sizeof(countdown), "00:00:00");
    else
        std::snprintf(countdown, sizeof(countdown), "%02d:%02d:%02d", m_hoursLeft, m_minutesLeft, m_secondsLeft);
    if (font.IsLoaded())
        font.DrawString(countdown, base.X + 184.0f - static_cast<float>(font.GetStringWidth(countdown)) / 2.0f,
                        base.Y + 212.0f, kInk, 0, false);
    if (current)
        MenuDrawLog::Write("daily state %d cursor %d entry '%s' %s character %d", m_state, m_cursor,
                           m_entryName.c_str(), score, g_MenuHost->GetDailyChallenge().GetPlayerType());
    // Drawn last so that the notice lies over the rows and texts.
    m_failurePopup.Render();
}
