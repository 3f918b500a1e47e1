/*
 * Runs the pause screen as a set of states: closed, open, options, and confirming a quit. Update
 * reads the first player's device and changes State, Animate advances the sprites and completes a
 * close once "Dissapear" has ended, and Render draws what State calls for. Heavy pictures wait
 * until LoadPictures runs at the first showing, with SeedFont as the mark that they are in. The
 * item list is rebuilt into m_shown, newest first, and ItemScroll counts how many of its entries,
 * hidden ones included, lie before the first icon. While the controller notice holds the screen,
 * Update goes no further.
 */
#include "ui/PauseScreen.h"

#include <algorithm>
#include <cstdio>

#include "Graphics/DisplayValues.h"
#include "Input/Manager.h"
#include "System/Log.h"
#include "core/ResourcePaths.h"
#include "core/ids/SeedEffectIds.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "items/ItemHistory.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/PauseControllerPopup.h"
#include "ui/RunOverlayHost.h"
#include "ui/YesNoPrompt.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kSpritePath = "gfx/ui/PauseScreen.anm2";
constexpr const char* kStatsPath = "gfx/ui/PauseScreenStats.anm2";
constexpr const char* kDiaryPath = "gfx/ui/Death Screen.anm2";
constexpr const char* kMyStuffPath = "gfx/ui/menu_mystuff.png";
constexpr const char* kSeedFontPath = "font/KettlebyFont12.fnt";
constexpr const char* kPopupPath = "gfx/ui/GenericPopup.anm2";
constexpr const char* kControllerLostPath = "gfx/ui/Popup_ControllerConnectionLost.png";
constexpr int kPopupPictureLayer = 2;
constexpr float kPopupWidth = 480.0f;
constexpr float kPopupHeight = 270.0f;
constexpr int kEndingDeath = 1;
constexpr int kCompletionNull = 0;
constexpr int kActionPause = 12;
constexpr int kPaperLayers = 8;
constexpr int kHardLayer = 4;
constexpr int kLayerSeedText = 5;
constexpr int kLayerItems = 3;
constexpr int kArrowUpLayer = 6;
constexpr int kArrowDownLayer = 7;
// A layer of DiarySprite; the up arrow has the same number but belongs to Sprite.
constexpr int kIconLayer = 6;
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 7;
constexpr int kScrollStep = 4;
constexpr int kScrollRepeatStart = 30;
constexpr int kScrollRepeatEvery = 10;
// 64 divided by the step of 16 gives four icons to a column, the same number that kScrollStep
// moves.
constexpr int kIconColumn = 64;
constexpr int kIconStep = 16;
constexpr int kNoHiddenEntries = 0;
constexpr float kFadeStep = 0.08f;
const ZIRK::Graphics::Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);

// The cast drops the fraction before clamping: 3.9 gives 3, 0.5 gives 0 and is raised to 1, and 9
// is lowered to 7.
int StatLevel(float value)
{
    return std::clamp(static_cast<int>(value), kMinLevel, kMaxLevel);
}

// Null when there is no host, and callers also have to expect a host without a player.
Entity_Player* FirstPlayer()
{
    return g_RunOverlayHost != nullptr ? g_RunOverlayHost->FirstPlayer() : nullptr;
}

bool DailyRun()
{
    return g_RunOverlayHost != nullptr && g_RunOverlayHost->IsDailyRun();
}

// Read afresh on each Update, so a device taken over in TakeOverDevice steers the screen from the
// next call. Without a player the keyboard does.
int FirstPlayerDevice()
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr ? player->ControllerIndex : MenuInput::kKeyboard;
}

// Hidden entries between the scroll and the end of the shown grid.
int HiddenBelow(int itemScroll, const std::vector<bool>& shown, int& shownPassed)
{
    // Positions count from 1, so position 1 is shown[0], and the scan starts just past the
    // scrolled entries. It stops once a full grid of shown entries has passed: for shown, hidden,
    // shown from scroll 0 it returns 1 and sets shownPassed to 2, given a grid with room for them.
    int hidden = 0;
    shownPassed = 0;
    for (int position = itemScroll + 1;
         position <= static_cast<int>(shown.size()) && shownPassed < PauseScreen::kShownIcons; ++position)
    {
        if (shown[static_cast<size_t>(position - 1)])
            ++shownPassed;
        else
            ++hidden;
    }
    return hidden;
}

// What only drawing needs, and the quit prompt with its four fonts, loaded when the screen first
// shows after a Load; the seed's font is made last and marks them as loaded.
void LoadPictures(PauseScreen& pause)
{
    if (pause.SeedFont != nullptr)
        return;
    pause.StatsSprite.LoadGraphics();
    pause.Sprite.LoadGraphics();
    pause.DiarySprite.LoadGraphics();
    pause.MyStuffImage = ResourcePaths::LoadImage(kMyStuffPath);
    if (pause.QuitPrompt != nullptr)
        pause.QuitPrompt->Load(true);
    pause.SeedFont = std::make_unique<ZIRK::Graphics::Font>();
    pause.SeedFont->Load(ResourcePaths::Resolve(kSeedFontPath).c_str());
}

} // namespace

PauseScreen::PauseScreen() = default;
PauseScreen::~PauseScreen() = default;

void PauseScreen::Load()
{
    // Made once and kept over later loads; its own contents are loaded in LoadPictures.
    if (QuitPrompt == nullptr)
        QuitPrompt = std::make_unique<YesNoPrompt>();
    if (g_RunOverlayHost != nullptr)
        g_RunOverlayHost->LoadPauseWidgets();
    MarkCount = 0;
    ControllerPopupShown = false;
    State = PAUSE_CLOSED;
    Cursor = CURSOR_RESUME;
    ItemScroll = 0;
    ScrollHeldFrames = 0;
    // The sprites' sheets, the list's picture, the seed's font and the quit prompt wait for the
    // first showing: most games never pause, and decoding them is most of what loading costs.
    StatsSprite.Load(kStatsPath, false);
    // A resource folder without the paper (a mod's, or a test's) leaves the screen blank.
    if (Sprite.Load(kSpritePath, false) && DailyRun())
        if (AnmLayerState* seed = Sprite.GetLayer(kLayerSeedText))
            seed->Visible = false;
    // Loaded complete with its graphics, unlike the sprites around it, because LoadPictures does
    // not cover the popup.
    LoadControllerPopup();
    if (DiarySprite.Load(kDiaryPath, false))
    {
        DiarySprite.Play("Diary", true);
        // This sprite serves only to draw item icons, so of layers 0 to 6 just the icon layer
        // stays visible.
        for (int layer = 0; layer <= kIconLayer; ++layer)
            if (AnmLayerState* state = DiarySprite.GetLayer(layer))
                state->Visible = layer == kIconLayer;
    }
    MyStuffImage = ZIRK::Graphics::ImageHandle();
    // Dropping the font makes LoadPictures run in full at the next showing; if it stayed, the
    // sprites loaded above would never get their graphics.
    SeedFont.reset();
}

void PauseScreen::Reset()
{
    // Closes at once, without the closing animation that Close plays.
    State = PAUSE_CLOSED;
    Cursor = CURSOR_RESUME;
    ItemScroll = 0;
    ScrollHeldFrames = 0;
    Sprite.RemoveOverlay();
    if (g_RunOverlayHost != nullptr)
        g_RunOverlayHost->ResetPauseOptions();
    // Before the first showing the prompt is still unloaded, and that showing loads it afresh.
    if (QuitPrompt != nullptr && SeedFont != nullptr)
        QuitPrompt->Load(true);
}

void PauseScreen::ComputeStatLevels(const PlayerStats& stats, int (&levels)[kStatCount])
{
    // A delay of 0 is read as 1, so the rate below does not divide by zero.
    const float fireDelay = stats.MaxFireDelay != 0 ? static_cast<float>(stats.MaxFireDelay) : 1.0f;
    levels[0] = StatLevel(stats.MoveSpeed * 2.0f);
    // A shorter delay means a higher level: a delay of 5 gives 3, a delay of 10 gives 1.5 and so
    // level 1, and 16 gives less than 1, which StatLevel raises to 1.
    levels[1] = StatLevel(15.0f / fireDelay);
    levels[2] = StatLevel(stats.Damage / 1.5f);
    // Mixes three stats into one level. With ShotSpeed 1, TearFallingSpeed 0 and TearHeight -23.75
    // it is 0 + 1 + 0 + 1.1875, so level 2. The height is subtracted, so a more negative one
    // raises the level.
    levels[3] = StatLevel((stats.ShotSpeed - 1.0f) / 0.15f + 1.0f + 2.0f * stats.TearFallingSpeed - stats.TearHeight / 20.0f);
    levels[4] = StatLevel(stats.ShotSpeed * 2.0f);
    levels[5] = StatLevel(stats.Luck);
}

void PauseScreen::Open()
{
    if (g_RunOverlayHost != nullptr)
        g_RunOverlayHost->StopLoopingSounds();
    Log(LOG_INFO, "Pause screen opened\n");
    // Comes before the animation starts, so the sprites have their graphics when "Appear" is first
    // drawn.
    LoadPictures(*this);
    State = PAUSE_OPEN;
    Cursor = CURSOR_RESUME;
    if (Sprite.Loaded)
        Sprite.Play("Appear", true);
    if (const Entity_Player* player = FirstPlayer())
    {
        // Worked out once per opening. Animate and RenderPaper use the stored levels, and without
        // a player the earlier ones stay.
        ComputeStatLevels(player->Stats, StatLevels);
    }
    ItemScroll = 0;
}

void PauseScreen::Close()
{
    if (State == PAUSE_CLOSED)
        return;
    if (Sprite.Loaded)
    {
        // State is left alone here: the paper must go on being drawn while it leaves, and Animate
        // sets PAUSE_CLOSED when this animation has finished. Removing the overlay takes the
        // cursor away at once.
        Sprite.Play("Dissapear", true);
        Sprite.RemoveOverlay();
        return;
    }
    // Without its paper nothing would ever finish closing it.
    State = PAUSE_CLOSED;
}

void PauseScreen::Update()
{
    if (State != PAUSE_CLOSED)
        LoadPictures(*this);
    // Runs before the switch below, so in the frame when Back is pressed the options still get
    // their update before State leaves them.
    if (State == PAUSE_OPTIONS && !ControllerPopupShown && g_RunOverlayHost != nullptr)
        g_RunOverlayHost->UpdatePauseOptions();
    const int device = FirstPlayerDevice();
    // A false result means the notice has the screen: no state change, prompt or held-key count
    // happens in this call.
    if (!UpdateControllerPopup(device))
        return;
    switch (State)
    {
    case PAUSE_CLOSED:
        // Back opens the screen only from the keyboard, whereas in the open state it closes the
        // screen from any device the first player uses.
        if (MenuInput::Triggered(kActionPause, device) ||
            (device == MenuInput::kKeyboard && MenuInput::Triggered(MenuInput::ACTION_BACK, device)))
            Open();
        break;
    case PAUSE_OPEN:
        if (MenuInput::Triggered(kActionPause, device) || MenuInput::Triggered(MenuInput::ACTION_BACK, device))
        {
            Close();
            if (g_RunOverlayHost != nullptr)
                g_RunOverlayHost->SetWindowFocused(true);
            return;
        }
        UpdateOpen(device);
        break;
    case PAUSE_OPTIONS:
        // The cursor is not touched, so the player returns to the entry the options were opened
        // from.
        if (MenuInput::Triggered(MenuInput::ACTION_BACK, device))
            State = PAUSE_OPEN;
        break;
    default:
        break;
    }
    if (QuitPrompt != nullptr)
    {
        QuitPrompt->Update(true);
        // Exit shows the prompt and sets this state; once the prompt is no longer visible it has
        // been answered. The screen goes back to open for either answer, and only a yes ends the
        // run.
        if (!QuitPrompt->IsVisible() && State == PAUSE_CONFIRM_QUIT)
        {
            State = PAUSE_OPEN;
            if (QuitPrompt->Answer == YesNoPrompt::kAnswerYes && g_RunOverlayHost != nullptr)
                g_RunOverlayHost->End(kEndingDeath);
        }
    }
    // Counted last, so ScrollItems sees 0 in the frame when a key goes down.
    UpdateHeldFrames();
}

// The first player's device is gone: the notice comes up and stays until another device that no
// other player uses shows input, which becomes the first player's.
bool PauseScreen::UpdateControllerPopup(int device)
{
    // The device being present is not enough to go on: a notice raised by ShowSelect comes up
    // while the old device still works, and has to run its course.
    if (ZIRK::Input::g_InputManager.DeviceExists(device) && !ControllerPopupShown)
        return true;
    if (!ControllerPopupShown)
        PauseControllerPopup::ShowLost(*this);
    // Input counts only once the popup has settled into "Idle", so a press made while it is still
    // appearing takes nothing over.
    if (ControllerPopup.IsPlaying("Idle"))
        TakeOverDevice();
    if (ControllerPopup.IsPlaying(""))
        return false;
    ControllerPopupShown = false;
    return true;
}

void PauseScreen::TakeOverDevice()
{
    Entity_Player* player = FirstPlayer();
    if (player == nullptr)
        return;
    // A negative number means that no device is ready; the notice stays up and the search is
    // repeated on the next Update.
    const int id = FindDeviceToTakeOver(-1);
    if (id < 0)
        return;
    Log(LOG_INFO, "Pause screen: device %d takes over the first player's controls\n", id);
    player->ControllerIndex = id;
    // Leaving "Idle" also ends the search, since UpdateControllerPopup calls this method only
    // during that animation.
    ControllerPopup.Play("Dissapear", true);
}

void PauseScreen::UpdateOpen(int device)
{
    // The cursor wraps between its first entry, options, and its last, exit. Up and down act once
    // per press, while left and right pass on the held state and leave the repeat timing to
    // ScrollItems.
    if (MenuInput::Triggered(MenuInput::ACTION_UP, device))
        Cursor = Cursor == CURSOR_OPTIONS ? CURSOR_EXIT : Cursor - 1;
    else if (MenuInput::Triggered(MenuInput::ACTION_DOWN, device))
        Cursor = Cursor == CURSOR_EXIT ? CURSOR_OPTIONS : Cursor + 1;
    else if (MenuInput::Pressed(MenuInput::ACTION_LEFT, device))
        ScrollItems(true);
    else if (MenuInput::Pressed(MenuInput::ACTION_RIGHT, device))
        ScrollItems(false);
    // Animate starts the cursor overlay when "Appear" has finished, so before that the options
    // entry cannot be confirmed, although resume and exit can.
    const bool cursorShown = Sprite.OverlayAnimation.Data != nullptr;
    if (cursorShown)
        Sprite.SetOverlayFrame("Cursor", static_cast<float>(Cursor));
    if (!MenuInput::Triggered(MenuInput::ACTION_CONFIRM, device))
        return;
    if (Cursor == CURSOR_OPTIONS && cursorShown)
        State = PAUSE_OPTIONS;
    else if (Cursor == CURSOR_RESUME)
        Close();
    else if (Cursor == CURSOR_EXIT)
        Exit();
}

void PauseScreen::Exit()
{
    // A daily run asks first. Nothing ends here; Update acts on the answer when the prompt has
    // closed.
    if (DailyRun() && QuitPrompt != nullptr)
    {
        QuitPrompt->SetTexts("Sure you wanna", "quit the daily?", "You won't be able", "to continue.", nullptr);
        QuitPrompt->Show();
        State = PAUSE_CONFIRM_QUIT;
        return;
    }
    Sprite.RemoveOverlay();
    if (g_RunOverlayHost == nullptr)
        return;
    const Entity_Player* player = FirstPlayer();
    // A first player who is dead with no extra life left must not find this run again, so its save
    // is dropped before the fade to the menus.
    if (player != nullptr && player->IsDead() && player->GetExtraLives() < 1)
        g_RunOverlayHost->DiscardSavedRun();
    g_RunOverlayHost->Fadeout(kFadeStep, RunOverlayHost::kLeaveToMenus);
}

void PauseScreen::UpdateHeldFrames()
{
    // Both directions share one count, so changing over without a free frame goes on with the
    // running repeat. No device is named here, unlike in UpdateOpen.
    const bool held = MenuInput::Pressed(MenuInput::ACTION_RIGHT) || MenuInput::Pressed(MenuInput::ACTION_LEFT);
    ScrollHeldFrames = held ? ScrollHeldFrames + 1 : 0;
}

void PauseScreen::ReadShownItems()
{
    // Cleared before the tests, so without a host, a history or an item list the grid is empty
    // instead of keeping old flags.
    m_shown.clear();
    const ItemHistory* history = g_RunOverlayHost != nullptr ? g_RunOverlayHost->History() : nullptr;
    const ItemConfig* items = g_RunOverlayHost != nullptr ? g_RunOverlayHost->Items() : nullptr;
    if (history == nullptr || items == nullptr)
        return;
    const std::vector<ItemHistoryEntry>& entries = history->GetEntries();
    const Entity_Player* player = FirstPlayer();
    // Walked backwards so that m_shown[0] is the newest entry. Each entry gets a flag, true only
    // for a known collectible the first player still has. Lost items stay as false, which keeps
    // positions in step with the history; RenderIcons depends on that.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        m_shown.push_back(player != nullptr && items->GetCollectible(entry->ItemID) != nullptr &&
                          player->Inventory.HasCollectible(entry->ItemID));
}

int PauseScreen::ScrollBack(int itemScroll, const std::vector<bool>& shown)
{
    // Goes back over four shown entries and skips hidden ones on the way. With shown, hidden,
    // shown, shown, shown and a scroll of 5 it passes 4 and 3, drops from 2 to 1 over the hidden
    // entry, and ends at 0. Near the start the count can fall below zero, which the last line
    // raises to 0.
    for (int step = 0; step < kScrollStep; ++step)
    {
        --itemScroll;
        while (itemScroll > 0 && itemScroll <= static_cast<int>(shown.size()) &&
               !shown[static_cast<size_t>(itemScroll - 1)])
            --itemScroll;
    }
    return std::max(itemScroll, 0);
}

int PauseScreen::ScrollForward(int itemScroll, const std::vector<bool>& shown)
{
    // Moves on by four shown entries. The step grows by one for each hidden entry met before that
    // many have passed: with the second entry hidden, scroll 0 goes to 5, which leaves entries 1
    // to 5 behind, four of them shown.
    const int length = static_cast<int>(shown.size());
    int limit = std::max(length - kShownIcons, 0);
    int step = kScrollStep;
    int shownPassed = 0;
    for (int position = itemScroll + 1; position <= length && shownPassed < kShownIcons; ++position)
    {
        if (shown[static_cast<size_t>(position - 1)])
        {
            ++shownPassed;
            continue;
        }
        // Hidden entries within the window take no room in the grid, so each one brings the
        // furthest useful scroll closer.
        --limit;
        if (shownPassed < step)
            ++step;
    }
    const int next = itemScroll + step;
    // The 3 allows a last column that is not full. From scroll 0 with a step of 4, a limit of 1
    // still lets the list move, since 4 is not below 4, but a limit of 0 keeps it in place.
    if (limit + 3 < next)
        return itemScroll < 1 ? 0 : itemScroll;
    return next;
}

int PauseScreen::LastScroll(int itemScroll, const std::vector<bool>& shown)
{
    // Gives the same figure as the limit in ScrollForward, for the down arrow. With nothing hidden
    // the two agree exactly: a step from s succeeds if s + 4 is at most the limit + 3, which is
    // when s is below the limit. The result depends on the current scroll, because only hidden
    // entries in the present window are taken off.
    int shownPassed = 0;
    const int hidden = HiddenBelow(itemScroll, shown, shownPassed);
    return std::max(static_cast<int>(shown.size()) - kShownIcons, kNoHiddenEntries) - hidden;
}

void PauseScreen::ScrollItems(bool back)
{
    if (!MenuInput::Repeats(ScrollHeldFrames, kScrollRepeatStart, kScrollRepeatEvery))
        return;
    // Read again before moving, because the scroll sums need flags that match the present history
    // and inventory.
    ReadShownItems();
    ItemScroll = back ? ScrollBack(ItemScroll, m_shown) : ScrollForward(ItemScroll, m_shown);
}

void PauseScreen::Animate()
{
    if (State == PAUSE_CLOSED)
        return;
    const Entity_Player* player = FirstPlayer();
    if (g_RunOverlayHost != nullptr && player != nullptr)
        MarkCount = g_RunOverlayHost->UpdateCompletionMarks(player->PlayerType);
    if (StatsSprite.Loaded && StatsSprite.SetAnimation("Idle"))
    {
        StatsSprite.SetFrame(0.0f);
        StatsSprite.Stop();
        // Layer 0 is no bar, so stat 0 goes to layer 1. The level itself is the frame number, from
        // 1 to 7 once ComputeStatLevels has run.
        for (int bar = 0; bar < kStatCount; ++bar)
            StatsSprite.SetLayerFrame(bar + 1, StatLevels[bar]);
    }
    // The two ends of the paper's movement are handled here. After "Appear" the cursor overlay
    // starts, which also unlocks the options entry; after "Dissapear" the state finally becomes
    // closed, so a close does not complete unless Animate is called.
    if (Sprite.IsFinished("Appear"))
    {
        Sprite.Play("Idle", true);
        Sprite.PlayOverlay("Cursor", true);
        Sprite.SetOverlayFrame("Cursor", static_cast<float>(Cursor));
    }
    else if (Sprite.IsFinished("Dissapear"))
        State = PAUSE_CLOSED;
    // The arrows below are judged by this list, so it has to be fresh before LastScroll uses it.
    ReadShownItems();
    if (AnmLayerState* up = Sprite.GetLayer(kArrowUpLayer))
        up->Visible = ItemScroll > 0;
    if (AnmLayerState* down = Sprite.GetLayer(kArrowDownLayer))
        down->Visible = ItemScroll < LastScroll(ItemScroll, m_shown);
    if (Sprite.Loaded)
        Sprite.Update();
    UpdatePopupAnimation();
}

void PauseScreen::UpdatePopupAnimation()
{
    if (!ControllerPopup.Loaded)
        return;
    ControllerPopup.Update();
    // The step to "Idle" is what lets UpdateControllerPopup start looking for a new device.
    if (ControllerPopup.IsFinished("Appear"))
        ControllerPopup.Play("Idle", true);
}

// The popup's frame with the lost-controller picture in its picture layer.
void PauseScreen::LoadControllerPopup()
{
    if (!ControllerPopup.Load(kPopupPath))
        return;
    AnmLayerState* picture = ControllerPopup.GetLayer(kPopupPictureLayer);
    if (picture == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", ControllerPopup.GetFilename().c_str(), kPopupPictureLayer);
        return;
    }
    ControllerPopup.ReplaceSpritesheet(kPopupPictureLayer, kControllerLostPath);
    ControllerPopup.LoadGraphics();
    picture->Visible = true;
}

void PauseScreen::Render()
{
    // The open state also covers the closing animation, because Close leaves State unchanged until
    // it ends.
    if (State == PAUSE_OPEN || State == PAUSE_CONFIRM_QUIT)
    {
        LoadPictures(*this);
        RenderPaper();
    }
    else if (State == PAUSE_OPTIONS && g_RunOverlayHost != nullptr)
        g_RunOverlayHost->RenderPauseOptions();
    // Drawn whatever the state and after the paper or the options, so the notice lies on top of
    // them; the quit prompt comes later still.
    if (ControllerPopupShown)
    {
        MenuDrawLog::Write("pause controller lost");
        if (ControllerPopup.Loaded)
            ControllerPopup.Render(Vector2((ZIRK::Graphics::ScreenWidth - kPopupWidth) / 2.0f,
                                           (ZIRK::Graphics::ScreenHeight - kPopupHeight) / 2.0f));
    }
    if (QuitPrompt != nullptr)
        QuitPrompt->Render();
}

void PauseScreen::RenderPaper()
{
    const Vector2 origin(0.6f * ZIRK::Graphics::ScreenWidth, 0.5f * ZIRK::Graphics::ScreenHeight);
    MenuDrawLog::Write("pause state %d cursor %d at %.0f %.0f", State, Cursor, origin.X, origin.Y);
    if (!Sprite.Loaded)
        return;
    const bool hard = g_RunOverlayHost != nullptr && g_RunOverlayHost->Difficulty() == 1;
    // Layer 4 is drawn only at difficulty 1; the other seven always are.
    for (int layer = 0; layer < kPaperLayers; ++layer)
        if (layer != kHardLayer || hard)
            Sprite.RenderLayer(layer, origin);
    // The stats sheet copies position and scale from layer 1 of the paper's current frame, so it
    // moves and stretches with the paper during its animations.
    if (const AnmLayerFrame* paper = Sprite.MainAnimation.GetLayerFrame(1); paper != nullptr && StatsSprite.Loaded)
    {
        StatsSprite.SetOffset(Vector2(paper->XPosition, paper->YPosition));
        StatsSprite.SetScale(Vector2(paper->XScale, paper->YScale));
        StatsSprite.Render(origin);
    }
    MenuDrawLog::Write("pause stats %d %d %d %d %d %d", StatLevels[0], StatLevels[1], StatLevels[2], StatLevels[3],
                       StatLevels[4], StatLevels[5]);
    RenderSeed(origin);
    RenderCompletion(origin);
    if (g_RunOverlayHost == nullptr || !g_RunOverlayHost->HasSeedEffect(SeedNoHud))
        RenderIcons(origin);
}

void PauseScreen::RenderSeed(const Vector2& origin)
{
    AnmLayerState* layer = Sprite.GetLayer(kLayerSeedText);
    if (layer == nullptr || g_RunOverlayHost == nullptr || !g_RunOverlayHost->HasRun())
        return;
    // Hidden in a daily run, whose seed is not shown; the test below then skips the text too.
    layer->Visible = !DailyRun();
    const AnmLayerFrame* frame = Sprite.MainAnimation.GetLayerFrame(kLayerSeedText);
    if (!layer->Visible || frame == nullptr || SeedFont == nullptr || !SeedFont->IsLoaded())
        return;
    // The text is split around its fifth character, which is dropped: "ABCD EFGH" gives "ABCD" and
    // "EFGH". With five characters or fewer the second line is empty. The lines stand 15 points
    // apart.
    const std::string text = g_RunOverlayHost->StartSeedText();
    const std::string first = text.substr(0, 4);
    const std::string second = text.size() > 5 ? text.substr(5) : std::string();
    const float x = origin.X + frame->XPosition - 35.0f;
    SeedFont->DrawString(first.c_str(), x, origin.Y + frame->YPosition - 40.0f, kInk, 0, false);
    SeedFont->DrawString(second.c_str(), x, origin.Y + frame->YPosition - 25.0f, kInk, 0, false);
    MenuDrawLog::Write("pause seed %s %s", first.c_str(), second.c_str());
}

void PauseScreen::RenderCompletion(const Vector2& origin)
{
    if (MarkCount <= 0 || g_RunOverlayHost == nullptr || !g_RunOverlayHost->ShowsCompletionMarks() ||
        Sprite.MainAnimation.Data == nullptr)
        return;
    // The paper's frame says where the marks go and how large they are; without that place they
    // stand at the origin in full size.
    const AnmFrame* place = Sprite.GetCurrentNullFrame(kCompletionNull);
    const Vector2 at = place != nullptr ? origin + Vector2(place->XPosition, place->YPosition) : origin;
    const Vector2 scale = place != nullptr ? Vector2(place->XScale, place->YScale) : Vector2(1.0f, 1.0f);
    MenuDrawLog::Write("pause marks %d at %.0f %.0f", MarkCount, at.X, at.Y);
    g_RunOverlayHost->RenderCompletionMarks(at, scale);
}

void PauseScreen::RenderIcons(const Vector2& origin)
{
    // Drawn again after the paper, stats, seed and marks, so the list's own layers lie over them
    // and beneath the icons.
    for (int layer : {kLayerItems, kArrowUpLayer, kArrowDownLayer})
        Sprite.RenderLayer(layer, origin);
    const AnmLayerFrame* items = Sprite.MainAnimation.GetLayerFrame(kLayerItems);
    const AnmLayerFrame* icon = DiarySprite.MainAnimation.GetLayerFrame(kIconLayer);
    const ItemHistory* history = g_RunOverlayHost != nullptr ? g_RunOverlayHost->History() : nullptr;
    if (items == nullptr || history == nullptr)
        return;
    if (icon != nullptr)
    {
        // Cancels the icon layer's own position in its animation, so an icon lands at the point
        // worked out below.
        DiarySprite.SetOffset(Vector2(-icon->XPosition, -icon->YPosition));
        DiarySprite.SetScale(Vector2(items->XScale, items->YScale));
    }
    ReadShownItems();
    const std::vector<ItemHistoryEntry>& entries = history->GetEntries();
    int a = 0;
    int b = 0;
    int drawn = 0;
    for (int position = ItemScroll + 1; position <= static_cast<int>(m_shown.size()) && drawn < kShownIcons; ++position)
    {
        if (!m_shown[static_cast<size_t>(position - 1)])
            continue;
        // Position 1 is the newest entry, which is the last one in the history: of 10 entries,
        // position 3 is index 7. The index holds because ReadShownItems has just made one flag per
        // entry, or none.
        const int32_t id = entries[entries.size() - static_cast<size_t>(position)].ItemID;
        // The first icon lies at -36, -15 from the items layer before scaling. The grid fills
        // downwards: after four icons b returns to 0 and a grows by 16, so the fifth starts a
        // column at -20, -15.
        const Vector2 at(static_cast<float>(a - 36) * items->XScale + origin.X + items->XPosition,
                         static_cast<float>(b - 15) * items->YScale + origin.Y + items->YPosition);
        // Item numbers start at 1 and frames at 0, so item 1 uses frame 0.
        DiarySprite.SetLayerFrame(kIconLayer, id - 1);
        DiarySprite.RenderLayer(kIconLayer, at);
        MenuDrawLog::Write("pause item %d at %.0f %.0f", id, at.X, at.Y);
        ++drawn;
        b += kIconStep;
        if (b >= kIconColumn)
        {
            b -= kIconColumn;
            a += kIconStep;
        }
    }
}
