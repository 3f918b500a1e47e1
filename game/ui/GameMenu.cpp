/*
 * Drives the six-entry page of a save slot and the card that previews its saved run. Update takes
 * input, settles the cursor, then brings the card and the menu's layers in line with it; Render
 * only draws the result. The card has two parts: an animated frame, and an image that
 * BuildContinueImage draws off screen when the card is about to open. Confirming Continue only
 * starts a fade, and a later Update asks the host for the run once the fade is complete.
 */
#include "ui/GameMenu.h"

#include <cstdio>

#include "Graphics/BlendMode.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "core/ids/EntityTypeIds.h"
#include "mods/ModManager.h"
#include "save/GameState.h"
#include "save/RunSeedsRecord.h"
#include "ui/MenuHost.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"

namespace {

constexpr const char* kMenuPath = "gfx/ui/main menu/GameMenu.anm2";
// Loaded twice: m_continueWidget plays the card's opening and closing, while m_card supplies the
// contents drawn into the image.
constexpr const char* kWidgetPath = "gfx/ui/main menu/ContinueProgress_Widget.anm2";
constexpr const char* kNoticePicture = "gfx/ui/Popup_GameMustRestart.png";
constexpr const char* kDisappear = "Dissapear";
constexpr int kPortraitLayer = 0;
constexpr int kDifficultyLayer = 2;
// Characters past this one come from mods, whose portraits the card does not hold.
constexpr int32_t kFramesPerSecond = 30;
// Where the card's centre stands on the game page.
const ZIRK::Math::Vector2 kCardCentre(72.0f, 124.0f);
// The card is drawn once into an image of this side, about its centre.
constexpr uint32_t kContinueImageSide = 256;
// Half of kContinueImageSide on both axes; change the two together or the card leaves the middle
// of its image.
const ZIRK::Math::Vector2 kImageCentre(128.0f, 128.0f);
// A floor name wider than this takes two lines on the card.
constexpr int kLineMaxWidth = 87;
const ZIRK::Graphics::Color kCardInk(55.0f / 255.0f, 43.0f / 255.0f, 45.0f / 255.0f, 1.0f);

// Indexed by Entry, so the order must follow the enum.
constexpr const char* kEntryLabels[GameMenu::ENTRY_COUNT] = {"New Run", "Continue", "Challenges",
                                                             "Mods",    "Stats",    "Options"};
const ZIRK::Graphics::Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);
const ZIRK::Graphics::Color kGreyInk(0.211765f, 0.184314f, 0.176471f, 0.4f);

bool HasSavedRun()
{
    return g_MenuHost->HasSavedRun();
}

bool HasRerunState()
{
    return g_MenuHost->HasRerunState();
}

bool HasAnyRun()
{
    return HasSavedRun() || HasRerunState();
}

} // namespace

void GameMenu::Init(const ZIRK::Math::Vector2& origin)
{
    m_position = origin;
    // The image and the graphics must exist before OnEnter, which may draw the card straight away.
    m_continueImage = ZIRK::Graphics::g_ImageManager.CreateProceduralImage(
        kContinueImageSide, kContinueImageSide, "Continue Img Surface", ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 0.0f));
    LoadGraphics();
    OnEnter();
}

void GameMenu::LoadGraphics()
{
    if (m_menuAnm.Load(kMenuPath))
        m_menuAnm.Play("Idle", true);
    if (m_continueWidget.Load(kWidgetPath))
        m_continueWidget.SetFrame(kDisappear, static_cast<float>(m_continueWidget.MainAnimation.GetFrameCount() - 1));
    m_card.Load(kWidgetPath);
    m_noticePopup.Load();
    m_noticePopup.SetImage(kNoticePicture);
}

void GameMenu::OnEnter()
{
    m_menuAnm.Play("Idle", false);
    // Only a saved run puts the cursor on Continue; a rerun alone leaves it on New Run, though
    // Continue can still be reached.
    m_cursor = HasSavedRun() ? ENTRY_CONTINUE : ENTRY_NEW_RUN;
    if (HasSavedRun())
        BuildContinueImage();
    m_holdFrames = 0;
}

void GameMenu::SetNextRunSeeds(const Seeds& seeds)
{
    g_MenuFrame->NextRunSeeds = seeds;
}

Seeds GameMenu::GetSavedRunSeeds()
{
    Seeds seeds;
    RunSeedsRecord::Restore(seeds, g_MenuHost->GetGameState().RunSeeds);
    return seeds;
}

std::string GameMenu::PlayTimeText(int32_t frames)
{
    // Parts of a second are dropped. For 112530 frames: 112530 / 108000 gives 1 hour, 3751 - 3600
    // leaves 151 seconds, and the text is "01:02:31".
    const int32_t hours = frames / (kFramesPerSecond * 3600);
    const int32_t seconds = frames / kFramesPerSecond - hours * 3600;
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", hours, seconds / 60, seconds % 60);
    return text;
}

bool GameMenu::IsCardShown() const
{
    // Stays true while the closing animation runs, so the card is still drawn on its way out.
    return m_continueWidget.Loaded && !m_continueWidget.IsFinished(kDisappear);
}

// Splits a wide name at its spaces into at most two pieces. Widths are not measured again
// afterwards, and a name with no usable break, such as one long word followed by "II", stays on
// one line.
std::vector<std::string> GameMenu::StageLines(const std::string& name, const ZIRK::Graphics::Font& font)
{
    if (font.GetStringWidthUTF8(name.c_str()) <= kLineMaxWidth)
        return {name};
    std::vector<std::string> pieces;
    size_t from = 0;
    while (from <= name.size())
    {
        // With no space left, find returns npos, which is clamped to the end of the name; from
        // then passes the size and the loop stops.
        const size_t space = std::min(name.find(' ', from), name.size());
        const std::string word = name.substr(from, space - from);
        // Short words stay with the word before them.
        if (!pieces.empty() && word.size() <= 2)
            pieces.back() += " " + word;
        else
            pieces.push_back(word);
        from = space + 1;
    }
    // Fills the first line while it stays under half the name's length. "Red Old Stone Tower" has
    // 19 characters, half being 9: "Red Old" is 7 and is joined, but adding "Stone" would make 13,
    // so it stops.
    while (pieces.size() >= 3 && pieces[0].size() + 1 + pieces[1].size() < name.size() / 2)
    {
        pieces[0] += " " + pieces[1];
        pieces.erase(pieces.begin() + 1);
    }
    // Whatever remains goes to the second line, here "Stone Tower".
    while (pieces.size() >= 3)
    {
        pieces[1] += " " + pieces[2];
        pieces.erase(pieces.begin() + 2);
    }
    return pieces;
}

// The card shows the saved run's character and difficulty, its time and its floor. It is drawn
// into its image whenever it opens; each frame only the image is shown.
void GameMenu::BuildContinueImage()
{
    using ZIRK::Graphics::BlendMode;
    using ZIRK::Graphics::g_GraphicsManager;
    const GameState& state = g_MenuHost->GetGameState();
    // The texts and the character are stored before the image check, so GetCardTime is current
    // even when there is no image. DrawCard relies on these stored values.
    m_cardTime = PlayTimeText(state.RunTime);
    const ZIRK::Graphics::Font& font = g_MenuFrame->LanguageFont();
    m_cardStage = StageLines(g_MenuHost->StageName(state.Floor.Stage, state.Floor.StageType, state.Floor.Curses), font);
    m_cardPlayerType = state.Player.PlayerType;
    if (!m_continueImage)
        return;
    // Draws queued so far belong to the current target, so they must go out before the target
    // changes.
    ZIRK::Graphics::FlushQueuedDraws();
    // Pairs with the pop at the end; a return added in between would leave later drawing aimed at
    // the card's image.
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(m_continueImage.Get(), false);
    g_GraphicsManager.BeginFrame();
    // Premultiplied colours already contain their alpha, so they are taken whole. Multiplying
    // again would darken soft edges: white at half alpha is stored as 0.5 and would come out as
    // 0.25.
    const uint32_t source =
        g_GraphicsManager.GetPremultipliedAlpha() ? BlendMode::FACTOR_ONE : BlendMode::FACTOR_SRC_ALPHA;
    g_GraphicsManager.SetBlendFactors(source, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA, source,
                                      BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA);
    // Callers outside OnEnter may have no saved run; the target is still pushed and popped, but no
    // card is drawn.
    if (HasSavedRun())
        DrawCard();
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
}

void GameMenu::DrawCard()
{
    const int32_t player = m_cardPlayerType;
    MenuDrawLog::Write("continue card player %d time %s", player, m_cardTime.c_str());
    if (m_card.Loaded)
    {
        m_card.SetFrame("Character", 0.0f);
        if (AnmLayerState* portrait = m_card.GetLayer(kPortraitLayer))
            portrait->Visible = player <= PlayerTypeLast;
        // The character number is the portrait's frame, so it is used only within the range the
        // card has frames for.
        if (player >= 0 && player <= PlayerTypeLast)
            m_card.SetLayerFrame(kPortraitLayer, player);
        // The difficulty value serves directly as the layer's frame number.
        m_card.SetLayerFrame(kDifficultyLayer, g_MenuHost->GetGameState().Difficulty);
        m_card.Render(kImageCentre);
    }
    // A mod's character brings its own portrait, drawn over the card's empty one.
    if (player > PlayerTypeLast)
        g_ModManager.RenderPlayerPortrait(player, kImageCentre, ColorMod(), 1.0f);
    ZIRK::Graphics::Font& font = g_MenuFrame->LanguageFont();
    const auto write = [&](const AnmFrame* at, const std::string& text, float dx, float dy) {
        // Logged before the checks, so the record holds the line even if it cannot be drawn.
        MenuDrawLog::Write("continue card line '%s'", text.c_str());
        if (at == nullptr || text.empty() || !font.IsLoaded())
            return;
        // Steps back half the text's width to centre it on the guide; the division is whole, so a
        // width of 61 moves it 30.
        const float x = at->XPosition + dx - static_cast<float>(font.GetStringWidthUTF8(text.c_str()) / 2);
        font.DrawStringScaledUTF8(text.c_str(), x, at->YPosition + dy, at->XScale, at->YScale, kCardInk, 0, false);
    };
    // Guide positions are relative to the card's origin, and the card was rendered at
    // kImageCentre, so the text needs the same shift.
    write(m_card.GetNullFrame("Character", "Time", 0), m_cardTime, kImageCentre.X, kImageCentre.Y - 6.0f);
    const AnmFrame* stage = m_card.GetNullFrame("Character", "Stage", 0);
    if (!m_cardStage.empty())
        write(stage, m_cardStage[0], kImageCentre.X, kImageCentre.Y - 6.0f);
    if (m_cardStage.size() > 1)
        write(stage, m_cardStage[1], kImageCentre.X + 4.0f, kImageCentre.Y + 8.0f);
}

// While the cursor rests on a saved run (and no rerun), the card opens; otherwise it goes.
void GameMenu::UpdateContinueCard()
{
    if (!m_continueWidget.Loaded)
        return;
    if (m_cursor == ENTRY_CONTINUE && HasSavedRun() && !HasRerunState())
    {
        // Opening goes from "Appear" to "Idle". If the cursor comes back during closing, neither
        // test holds and the card waits for the closing to end, then is redrawn and opens.
        if (m_continueWidget.IsFinished("Appear"))
            m_continueWidget.Play("Idle", true);
        else if (m_continueWidget.IsFinished(kDisappear))
        {
            BuildContinueImage();
            m_continueWidget.Play("Appear", true);
        }
        return;
    }
    // Closing is started only once. Playing it on every update would restart it each time, and
    // IsCardShown would never turn false.
    const AnimationData* current = m_continueWidget.MainAnimation.Data;
    if (current == nullptr || current->Name != kDisappear)
        m_continueWidget.Play(kDisappear, true);
}

void GameMenu::Update()
{
    if (MenuInput::EvenFrame() && m_menuAnm.Loaded)
        m_menuAnm.Update();
    if (MenuInput::EvenFrame() && m_continueWidget.Loaded)
        m_continueWidget.Update();
    m_noticePopup.Update();
    MenuFrame& menus = *g_MenuFrame;
    // During the fade input is ignored, so the choice cannot change before the run is requested,
    // though the animations above still advance.
    if (menus.FadingOut)
    {
        if (menus.FadeOutAlpha < 1.0f)
            return;
        // A saved run takes precedence over a rerun, in the same order as ContinueState shows
        // them.
        if (HasSavedRun())
            g_MenuHost->RequestContinue();
        else
            g_MenuHost->RequestContinueRerun();
        return;
    }
    const bool up = MenuInput::Pressed(MenuInput::ACTION_UP);
    const bool down = MenuInput::Pressed(MenuInput::ACTION_DOWN);
    // Nothing opens the notice yet; while it would show, it only takes being closed.
    if (m_noticePopup.IsVisible())
    {
        if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM) || MenuInput::Triggered(MenuInput::ACTION_BACK))
            m_noticePopup.Sprite.Play("Dissapear", true);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_MENU_TAB))
        menus.SetScreen(MENU_DAILY);
    else if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
        Confirm();
    else if (up && MenuInput::Repeats(m_holdFrames))
        Move(-1);
    else if (down && MenuInput::Repeats(m_holdFrames))
        Move(1);
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        menus.SetScreen(MENU_SAVE);
    // Updated after the moves, so Repeats sees 0 on the first frame of a press. Both directions
    // share the count, so changing from up to down without a gap does not reset it.
    m_holdFrames = (up || down) ? m_holdFrames + 1 : 0;
    // The run may have gone while the cursor rested on Continue. This comes before the card and
    // layer updates so that they see the corrected cursor.
    if (m_cursor == ENTRY_CONTINUE && !HasAnyRun())
        m_cursor = ENTRY_NEW_RUN;
    UpdateContinueCard();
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
        // Difficulty and seeds are handed over before the fade begins; the run itself is requested
        // from Update when the screen is fully covered.
        g_MenuHost->SetLoadingDifficulty(g_MenuHost->GetGameState().Difficulty);
        SetNextRunSeeds(GetSavedRunSeeds());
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
    // ENTRY_STATS has no case of its own and arrives here.
    default:
        menus.SetScreen(MENU_STATS);
        break;
    }
}

// Continue is skipped while the slot has nothing to continue.
void GameMenu::Move(int step)
{
    // Wraps both ways: up from New Run gives (0 - 1 + 6) % 6 = 5, Options.
    m_cursor = (m_cursor + step + ENTRY_COUNT) % ENTRY_COUNT;
    if (m_cursor == ENTRY_CONTINUE && !HasAnyRun())
        m_cursor += step;
}

int GameMenu::ContinueState()
{
    if (HasSavedRun())
        return kContinueSaved;
    return HasRerunState() ? kContinueRerun : kContinueNone;
}

void GameMenu::ShowContinueState()
{
    if (m_menuAnm.GetAnimationData("Idle") == nullptr)
        return;
    // Both layers use plain numbers as frames: the cursor's entry and the kContinue value.
    m_menuAnm.SetLayerFrame(kCursorLayer, m_cursor);
    m_menuAnm.SetLayerFrame(kContinueLayer, ContinueState());
}

void GameMenu::Render()
{
    const ZIRK::Math::Vector2 base = m_position + g_MenuFrame->CameraOffset;
    if (m_menuAnm.Loaded)
        m_menuAnm.Render(base);
    ZIRK::Graphics::Font& font = g_MenuFrame->Font16Bold;
    // Without a loaded font the loop ends at once and the page has no labels.
    for (int entry = 0; entry < ENTRY_COUNT && font.IsLoaded(); ++entry)
    {
        const bool greyed = entry == ENTRY_CONTINUE && !HasAnyRun();
        // Rows are 32 apart, so Options, entry 5, stands 48 + 160 = 208 below the base.
        font.DrawString(kEntryLabels[entry], base.X + 165.0f, base.Y + 48.0f + 32.0f * static_cast<float>(entry),
                        greyed ? kGreyInk : kInk, 150, true);
    }
    MenuDrawLog::Write("game cursor %d at %.0f %.0f", m_cursor, base.X, base.Y);
    if (g_MenuFrame->GetScreen() == MENU_GAME && IsCardShown())
        RenderContinueCard(base);
    // Drawn last so that it covers the page and the card.
    m_noticePopup.Render();
}

// The card's image stands at the guide of its frame, scaled with it, as the frame appears and goes.
void GameMenu::RenderContinueCard(const ZIRK::Math::Vector2& base)
{
    if (!m_continueImage)
        return;
    const AnmFrame* guide = m_continueWidget.GetCurrentNullFrame("Guide");
    // Without a guide the image keeps its full 256 size and no offset, with its corner at base +
    // (72 - 128, 124 - 128), or (-56, -4).
    const ZIRK::Math::Vector2 scale = guide != nullptr ? ZIRK::Math::Vector2(guide->XScale, guide->YScale)
                                                       : ZIRK::Math::Vector2(1.0f, 1.0f);
    const ZIRK::Math::Vector2 offset =
        guide != nullptr ? ZIRK::Math::Vector2(guide->XPosition, guide->YPosition) : ZIRK::Math::Vector2();
    const float w = static_cast<float>(kContinueImageSide) * scale.X;
    const float h = static_cast<float>(kContinueImageSide) * scale.Y;
    const ZIRK::Math::Vector2 topLeft = base + kCardCentre + offset - ZIRK::Math::Vector2(w / 2.0f, h / 2.0f);
    const ZIRK::Math::Vector2 size(w * scale.X, h * scale.Y);
    MenuDrawLog::Write("continue image at %.0f %.0f size %.0f %.0f", topLeft.X, topLeft.Y, size.X, size.Y);
    m_continueImage->RenderQuad(ZIRK::Graphics::UVQuad(0.0f, 0.0f, w, h, 0), ZIRK::Graphics::Quad(topLeft, size),
                                ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
}
