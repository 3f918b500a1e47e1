/*
 * Runs one list of options in two settings: as a page of the main menu, and as a sheet over a
 * paused run. Init loads the sprite and fixes the mode, and Reset copies that mode's row table
 * into m_rows, where the index is a place on the sheet and the value is the row kind. Update turns
 * one device's input into a cursor move, a Confirm or an ApplyChange, which writes straight into
 * the host's Options. Render reads the values back from there each time, so the class keeps no
 * copy of a setting that could go stale.
 */
#include "ui/OptionsMenu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Graphics/DisplayValues.h"
#include "Graphics/ShapeRenderer.h"
#include "System/Log.h"
#include "app/Options.h"
#include "core/ResourcePaths.h"
#include "player/Entity_Player.h"
#include "ui/MenuHost.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"
#include "ui/RunOverlayHost.h"

namespace {

constexpr const char* kSpritePath = "gfx/ui/main menu/OptionsMenu.anm2";
constexpr const char* kLightSheet = "optionsmenu.png";
constexpr const char* kDarkSheetPath = "gfx/ui/main menu/OptionsMenuDark.png";
constexpr const char* kPauseFontPath = "font/KettlebyFont12.fnt";
// The order here is the order on the sheet: the index picks the place, the number is a RowKind.
// Reset copies the table into m_rows, which holds kMaxRows (14) entries, and this table fills it
// exactly, so one more row needs a larger kMaxRows.
constexpr int kMenuRows[] = {0, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
// A paused run offers the controller change in place of the controls page and has no language row,
// which leaves 13 rows.
constexpr int kPauseRows[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16};
// Indexed by RowKind, so the order must follow the enum: kind 8 has to find "Gamma". Each string
// serves both as an animation name in the sheet and as the key handed to Translate.
constexpr const char* kLabels[] = {"Controls", "ChangeController", "SFX",     "Music",     "MapOpacity",
                                   "PenOpacity", "Fullscreen",     "Filter",  "Gamma",     "Popups",
                                   "Language",   "ActiveCam",      "ExtraHUD", "HUDOffset", "FoundHUD",
                                   "Rumble",     "ChargeBars"};
constexpr int kSliderLayer = 3;
constexpr int kToggleLayer = 4;
constexpr int kHighlightLayer = 5;
constexpr float kDigitWidth = 11.0f;
// The digits use frames 0 to 9 of the same animation, so the minus sign lies beyond them.
constexpr int kMinusFrame = 11;
// A row's place is where its value starts; the label stands in the column left of it, so that
// the gamma number, drawn ending 58 points right of the place, follows its label.
constexpr float kLabelIndent = -70.0f;
const ZIRK::Graphics::Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);
// Over the darkened game the labels take the paper's colour.
const ZIRK::Graphics::Color kPauseInk(0.93f, 0.89f, 0.80f, 1.0f);
// Black at 155/255, about 61 percent, so the game stays visible behind the sheet.
const ZIRK::Graphics::Color kPauseShade(0.0f, 0.0f, 0.0f, 155.0f / 255.0f);
constexpr int kPaperLayer = 0;
// The menu page's own decorations, which a paused run does without.
constexpr int kFirstMenuOnlyLayer = 6;
constexpr int kLastMenuOnlyLayer = 10;
constexpr float kRowStep = 18.0f;
// Five row steps of 18, one step beyond the 72 that ScrollTo reaches at row 6.
constexpr float kLowestScroll = -90.0f;
constexpr float kMenuWidth = 480.0f;
constexpr float kMenuHeight = 270.0f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Any non-zero flag counts as on and becomes 0, so a flag that has been flipped holds exactly 0 or
// 1.
void Flip(uint8_t& flag)
{
    flag = flag ? 0 : 1;
}

// Uses g_MenuHost without a test; ApplyChange, which calls it, has already returned if there is no
// host.
void PlaySample()
{
    g_MenuHost->PlaySound(OptionsMenu::kSampleSound, 1.0f, 0, false, 1.0f);
}

// Rounds to the nearest tenth rather than cutting off, because repeated steps of 0.1 drift:
// 0.6999999 gives 7, where a plain cast would give 6 and show the wrong slider frame.
int Tenths(float value)
{
    return static_cast<int>(std::floor(10.0f * value + 0.5f));
}

// Takes the path by value because it lowers the letters in place. kLightSheet must itself stay in
// lower case to match. The cast to unsigned char matters, since tolower is undefined for negative
// char values.
bool NamesLightSheet(std::string path)
{
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path.find(kLightSheet) != std::string::npos;
}

} // namespace

OptionsMenu::OptionsMenu() = default;
OptionsMenu::~OptionsMenu() = default;

// An unknown kind gives an empty string instead of reading past the table, so callers never have
// to test for null.
const char* OptionsMenu::RowLabel(int kind)
{
    return (kind >= 0 && kind < static_cast<int>(std::size(kLabels))) ? kLabels[kind] : "";
}

// The order counts: Reset reads m_pauseMode to choose the rows and m_layoutPosition to place the
// sheet, and in a paused run it alters layers of the sprite loaded here. Only a paused run needs
// its own font; in the menus RenderRowLabel borrows the one in g_MenuFrame.
void OptionsMenu::Init(const ZIRK::Math::Vector2& position, bool pauseMode)
{
    m_sprite.Load(kSpritePath);
    m_pauseMode = pauseMode;
    m_layoutPosition = position;
    Reset();
    if (!m_pauseMode)
        return;
    if (m_pauseFont == nullptr)
        m_pauseFont = std::make_unique<ZIRK::Graphics::Font>();
    m_pauseFont->Load(ResourcePaths::Resolve(kPauseFontPath).c_str());
}

// Reads the sheet again but leaves the cursor, rows and scroll as they were.
void OptionsMenu::Reload()
{
    m_sprite.Load(kSpritePath);
}

void OptionsMenu::Reset()
{
    const int* rows = m_pauseMode ? kPauseRows : kMenuRows;
    m_rowCount = static_cast<int>(m_pauseMode ? std::size(kPauseRows) : std::size(kMenuRows));
    std::copy(rows, rows + m_rowCount, m_rows);
    if (m_pauseMode)
        UseDarkLook();
    // The digits animation must be current before DrawNumber picks digits from it by frame number.
    if (m_gammaDigits.Load("gfx/ui/main menu/GammaMenu.anm2"))
        m_gammaDigits.Play("Counter", false);
    m_cursor = 0;
    m_scrolling = false;
    // With m_scrolling off, StepScroll does not run, so a paused sheet rests at its layout
    // position until the first cursor move calls ScrollTo.
    m_currentOffset = m_layoutPosition;
    m_targetOffset = ZIRK::Math::Vector2();
    m_leftHeldFrames = m_rightHeldFrames = m_verticalHeldFrames = 0;
    if (!m_pauseMode && g_MenuFrame != nullptr)
        g_MenuFrame->SetCameraEntryY(MENU_OPTIONS, -1080.0f);
}

// Without the menu page's decorations, and on the dark sheet that reads over the game.
void OptionsMenu::UseDarkLook()
{
    // Layers exist only once the sheet has loaded; without it there is nothing to hide or replace.
    if (!m_sprite.Loaded)
        return;
    for (int layer = kFirstMenuOnlyLayer; layer <= kLastMenuOnlyLayer; ++layer)
    {
        AnmLayerState* state = m_sprite.GetLayer(layer);
        if (state == nullptr)
        {
            Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_sprite.GetFilename().c_str(), layer);
            continue;
        }
        state->Visible = false;
    }
    for (int layer = 0; layer < static_cast<int>(m_sprite.GetLayerCount()); ++layer)
        if (NamesLightSheet(m_sprite.GetLayer(layer)->SpritesheetPath))
            m_sprite.ReplaceSpritesheet(layer, kDarkSheetPath);
    // Loaded once, after the loop has named the new sheet for each layer that used the light one.
    m_sprite.LoadGraphics();
}

// Volumes and offsets step by a tenth, gamma by a hundredth; toggles flip whatever the step.
void OptionsMenu::ApplyChange(int kind, int step)
{
    // A step of 0 comes from Confirm. It leaves sliders and gamma where they are, though rows with
    // a sample still play it, while toggles flip and the camera style moves on by one.
    if (g_MenuHost == nullptr)
        return;
    Options& options = g_MenuHost->GetOptions();
    const float s = static_cast<float>(step);
    switch (kind)
    {
    case ROW_SFX:
        options.SFXVolume = Clamp01(options.SFXVolume + 0.1f * s);
        // The new volume is applied before the sample plays, so the player hears the level just
        // chosen.
        g_MenuHost->ApplySfxVolume();
        PlaySample();
        break;
    case ROW_MUSIC:
        options.SetMusicVolume(Clamp01(options.GetMusicVolume() + 0.1f * s));
        break;
    case ROW_MAP_OPACITY:
    case ROW_PEN_OPACITY:
        // Both opacity kinds read and write the one MapOpacity value, so a change through either
        // is a change to both.
        options.MapOpacity = Clamp01(options.MapOpacity + 0.1f * s);
        PlaySample();
        break;
    case ROW_FULLSCREEN:
        options.SetFullscreen(!options.Fullscreen);
        break;
    case ROW_FILTER:
        Flip(options.Filter);
        break;
    case ROW_POPUPS:
        Flip(options.PopUps);
        break;
    case ROW_EXTRA_HUD:
        Flip(options.ShowRecentItems);
        break;
    case ROW_FOUND_HUD:
        Flip(options.FoundHUD);
        break;
    case ROW_RUMBLE:
        Flip(options.RumbleEnabled);
        break;
    case ROW_CHARGE_BARS:
        Flip(options.ChargeBars);
        break;
    case ROW_GAMMA:
        // From 1.0 it takes 50 steps to reach either end, which is why SideActs repeats faster on
        // this row.
        options.Gamma = std::clamp(options.Gamma + 0.01f * s, 0.5f, 1.5f);
        break;
    case ROW_LANGUAGE:
        ToggleLanguage();
        break;
    case ROW_ACTIVE_CAM:
    {
        // Styles 1 and 2 form a ring, and a confirm counts as a step forward. From 2, confirm
        // gives 2 + 0 + 1 = 3, which wraps to 1; from 1, a step left gives 0, which wraps to 2.
        int style = options.CameraStyle + step + (step == 0 ? 1 : 0);
        if (style >= 3)
            style = 1;
        else if (style <= 0)
            style = 2;
        options.CameraStyle = style;
        break;
    }
    case ROW_HUD_OFFSET:
        options.HudOffset = Clamp01(options.HudOffset + 0.1f * s);
        PlaySample();
        break;
    default:
        break;
    }
}

// The menus let go of their pictures, take the other language, and read every picture, font
// and text again in it.
void OptionsMenu::ToggleLanguage()
{
    Options& options = g_MenuHost->GetOptions();
    // Taken as a copy, so the comparison below does not depend on what unloading and setting the
    // language do to the options.
    const std::string current = options.GetLanguage();
    if (g_MenuFrame != nullptr)
        g_MenuFrame->UnloadImages();
    options.SetLanguage(current == "jp" ? "" : "jp");
    if (g_MenuFrame != nullptr)
        g_MenuFrame->ReloadForLanguage();
    g_MenuHost->ReloadLanguageData();
}

// Sideways: at once, then from the 50th held frame every tenth (every second on gamma).
bool OptionsMenu::SideActs(int heldFrames) const
{
    // UpdateHeldFrames counts at the end of Update, so the frame of a fresh press still sees 0
    // here.
    if (heldFrames == 0)
        return true;
    if (heldFrames < 50)
        return false;
    // A held key therefore acts on frames 50, 60, 70 and so on, and on gamma also on 52, 54, 56.
    return heldFrames % 10 == 0 || (m_rows[m_cursor] == ROW_GAMMA && heldFrames % 2 == 0);
}

// Falls back to the keyboard when a paused run has no host or no first player, so the sheet can
// still be steered.
int OptionsMenu::Device() const
{
    if (!m_pauseMode)
        return MenuInput::kAnyDevice;
    const Entity_Player* player = g_RunOverlayHost != nullptr ? g_RunOverlayHost->FirstPlayer() : nullptr;
    return player != nullptr ? player->ControllerIndex : MenuInput::kKeyboard;
}

// Towards the target by a tenth of the way, at least a point a frame, until within a point.
void OptionsMenu::StepScroll()
{
    const ZIRK::Math::Vector2 way = m_targetOffset - m_currentOffset;
    const float length = way.Length();
    if (length <= 1.0f)
    {
        m_currentOffset = m_targetOffset;
        m_scrolling = false;
        return;
    }
    // The length is above 1 here, so the division cannot meet zero. With 40 points left the sheet
    // moves 4; with 5 left it moves 1, not 0.5, which keeps the end of the scroll from crawling.
    m_currentOffset += way * (std::max(1.0f, 0.1f * length) / length);
}

// Takes a place in the list, not a row kind. Rows 0 to 2 keep the sheet at the top, row 3 gives
// -18, row 6 gives -72, and row 7 onwards stays at kLowestScroll. Only the target is set; Update
// moves the sheet in later frames.
void OptionsMenu::ScrollTo(int row)
{
    if (row >= 3 && row <= 6)
        m_targetOffset.Y = -kRowStep * static_cast<float>(row - 2);
    else
        m_targetOffset.Y = row < 3 ? 0.0f : kLowestScroll;
    m_scrolling = true;
}

// The two controller rows open something else and change no option; the other kinds go to
// ApplyChange with step 0.
void OptionsMenu::Confirm(int kind)
{
    if (kind == ROW_CONTROLS)
    {
        if (g_MenuFrame != nullptr)
            g_MenuFrame->SetScreen(MENU_CONTROLLER);
    }
    else if (kind == ROW_CHANGE_CONTROLLER)
    {
        if (g_RunOverlayHost != nullptr)
            g_RunOverlayHost->ShowControllerSelectPopup();
    }
    else
    {
        ApplyChange(kind, 0);
    }
}

void OptionsMenu::Update()
{
    // The sprite advances on every second call only, at half the rate of the input handling.
    if (MenuInput::EvenFrame() && m_sprite.Loaded)
        m_sprite.Update();
    if (m_pauseMode && m_scrolling)
        StepScroll();
    const int device = Device();
    const int kind = m_rows[m_cursor];
    bool moved = false;
    // One branch at most runs per frame, with confirm first. A held up or down key that is not due
    // to repeat falls through, so the sides can still act, while a held left or right takes its
    // branch even when SideActs refuses, and so keeps Back from being seen.
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM, device))
    {
        Confirm(kind);
    }
    else if (MenuInput::Pressed(MenuInput::ACTION_UP, device) && MenuInput::Repeats(m_verticalHeldFrames))
    {
        m_cursor = m_cursor == 0 ? m_rowCount - 1 : m_cursor - 1;
        moved = true;
    }
    else if (MenuInput::Pressed(MenuInput::ACTION_DOWN, device) && MenuInput::Repeats(m_verticalHeldFrames))
    {
        m_cursor = m_cursor + 1 >= m_rowCount ? 0 : m_cursor + 1;
        moved = true;
    }
    else if (MenuInput::Pressed(MenuInput::ACTION_LEFT, device))
    {
        if (SideActs(m_leftHeldFrames))
            ApplyChange(kind, -1);
    }
    else if (MenuInput::Pressed(MenuInput::ACTION_RIGHT, device))
    {
        if (SideActs(m_rightHeldFrames))
            ApplyChange(kind, 1);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK, device))
    {
        // The options are written in both modes, but only the menus change screen here. In a
        // paused run PauseScreen watches for Back itself and leaves its options state.
        if (g_MenuHost != nullptr)
            g_MenuHost->GetOptions().Save();
        if (!m_pauseMode && g_MenuFrame != nullptr)
            g_MenuFrame->SetScreen(MENU_GAME);
    }
    // A paused run scrolls its own sheet; in the menus the menu frame does the scrolling and gets
    // the same row index.
    if (moved && m_pauseMode)
        ScrollTo(m_cursor);
    else if (moved && g_MenuFrame != nullptr)
        g_MenuFrame->SetOptionsScroll(m_cursor);
    // Must come last: the tests above rely on the counters still being 0 in the frame a key goes
    // down.
    UpdateHeldFrames();
}

// Up and down share one counter, so going from one to the other without a free frame between
// continues the count and is not treated as a fresh press.
void OptionsMenu::UpdateHeldFrames()
{
    const int device = Device();
    m_leftHeldFrames = MenuInput::Pressed(MenuInput::ACTION_LEFT, device) ? m_leftHeldFrames + 1 : 0;
    m_rightHeldFrames = MenuInput::Pressed(MenuInput::ACTION_RIGHT, device) ? m_rightHeldFrames + 1 : 0;
    const bool vertical =
        MenuInput::Pressed(MenuInput::ACTION_UP, device) || MenuInput::Pressed(MenuInput::ACTION_DOWN, device);
    m_verticalHeldFrames = vertical ? m_verticalHeldFrames + 1 : 0;
}

// Sets layer frames of the animation that Render has just selected for the row, so it must follow
// that SetFrame and precede the row's Render. Gamma has no case because DrawNumber shows it.
void OptionsMenu::ShowRowValue(int kind)
{
    const Options& options = g_MenuHost->GetOptions();
    // Frame 0 is the picture for on and frame 1 the one for off.
    const auto toggle = [this](bool on) { m_sprite.SetLayerFrame(kToggleLayer, on ? 0 : 1); };
    switch (kind)
    {
    case ROW_SFX:
        m_sprite.SetLayerFrame(kSliderLayer, Tenths(options.SFXVolume));
        break;
    case ROW_MUSIC:
        m_sprite.SetLayerFrame(kSliderLayer, Tenths(options.GetMusicVolume()));
        break;
    case ROW_MAP_OPACITY:
    case ROW_PEN_OPACITY:
        m_sprite.SetLayerFrame(kSliderLayer, Tenths(options.MapOpacity));
        break;
    case ROW_FULLSCREEN:
        toggle(options.Fullscreen != 0);
        break;
    case ROW_FILTER:
        toggle(options.Filter != 0);
        break;
    case ROW_POPUPS:
        toggle(options.PopUps != 0);
        break;
    case ROW_EXTRA_HUD:
        toggle(options.ShowRecentItems != 0);
        break;
    case ROW_FOUND_HUD:
        toggle(options.FoundHUD != 0);
        break;
    case ROW_RUMBLE:
        toggle(options.RumbleEnabled != 0);
        break;
    case ROW_CHARGE_BARS:
        toggle(options.ChargeBars != 0);
        break;
    case ROW_LANGUAGE:
        m_sprite.SetLayerFrame(kToggleLayer, options.Language == "jp" ? 1 : 0);
        break;
    case ROW_ACTIVE_CAM:
        m_sprite.SetLayerFrame(kToggleLayer, options.CameraStyle == 1 ? 0 : 1);
        break;
    case ROW_HUD_OFFSET:
        // The toggle shows its first frame only at the full offset: a value of 0.95 or more rounds
        // to 10 tenths, anything less gives frame 1. The slider shows the exact tenth.
        m_sprite.SetLayerFrame(kToggleLayer, Tenths(options.HudOffset) == 10 ? 0 : 1);
        m_sprite.SetLayerFrame(kSliderLayer, Tenths(options.HudOffset));
        break;
    default:
        break;
    }
}

// Digits from the last to the first, 11 points apart, with a minus sign in front.
void OptionsMenu::DrawNumber(int value, float x, float y)
{
    // The loop tests at its end so that 0 still draws one digit. For 105 at x = 200 it draws 5 at
    // 200, 0 at 189 and 1 at 178, leaving x at 167, where a minus sign would go.
    int rest = std::abs(value);
    do
    {
        m_gammaDigits.SetFrame(static_cast<float>(rest % 10));
        m_gammaDigits.Render(ZIRK::Math::Vector2(x, y));
        x -= kDigitWidth;
        rest /= 10;
    } while (rest > 0);
    if (value < 0)
    {
        m_gammaDigits.SetFrame(static_cast<float>(kMinusFrame));
        m_gammaDigits.Render(ZIRK::Math::Vector2(x, y));
    }
}

// In a paused run the sheet stands on the centred menu page over the darkened game; in the
// menus it stands on the canvas under the camera.
bool OptionsMenu::Origin(ZIRK::Math::Vector2& base) const
{
    if (m_pauseMode)
    {
        // On a 640 by 360 screen the page of 480 by 270 starts at 80, 45, and the scroll offset is
        // added to that.
        base = m_currentOffset + ZIRK::Math::Vector2((ZIRK::Graphics::ScreenWidth - kMenuWidth) / 2.0f,
                                                     (ZIRK::Graphics::ScreenHeight - kMenuHeight) / 2.0f);
        return true;
    }
    if (g_MenuFrame == nullptr)
        return false;
    base = g_MenuFrame->CameraOffset + m_currentOffset;
    return true;
}

// Draws nothing when the mode's font is absent or not loaded. It uses g_MenuHost untested, which
// Render has checked beforehand.
void OptionsMenu::RenderRowLabel(int kind, const ZIRK::Math::Vector2& at)
{
    ZIRK::Graphics::Font* font = m_pauseMode ? m_pauseFont.get() : (g_MenuFrame != nullptr ? &g_MenuFrame->Font12 : nullptr);
    if (font == nullptr || !font->IsLoaded())
        return;
    // The row's name is its animation's; the caption a player reads comes from the translations.
    char caption[64];
    // The text is used only inside this call, while the caption buffer it may point into still
    // lives.
    const char* text = g_MenuHost->Translate(RowLabel(kind), caption, sizeof(caption));
    font->DrawStringUTF8(text, at.X + kLabelIndent, at.Y - 4.0f, m_pauseMode ? kPauseInk : kInk, 0, false);
    MenuDrawLog::Write("label '%s' at %.0f %.0f", text, at.X + kLabelIndent, at.Y - 4.0f);
}

void OptionsMenu::Render()
{
    ZIRK::Math::Vector2 base;
    if (g_MenuHost == nullptr || !Origin(base))
        return;
    if (m_pauseMode)
    {
        if (AnmLayerState* paper = m_sprite.GetLayer(kPaperLayer))
            paper->Visible = false;
        // Drawn before the sheet so that it darkens the game and not the rows, and before the load
        // test below, so the game is darkened even if the sheet failed to load.
        ZIRK::Graphics::g_ShapeRenderer.RenderQuad(
            ZIRK::Graphics::Quad(0.0f, 0.0f, ZIRK::Graphics::ScreenWidth, ZIRK::Graphics::ScreenHeight), kPauseShade,
            kPauseShade, kPauseShade, kPauseShade);
        MenuDrawLog::Write("options shade, sheet at %.0f %.0f", base.X, base.Y);
    }
    if (!m_sprite.Loaded)
        return;
    // One sprite draws everything: first the page with this animation, then each row after
    // switching to the row's own.
    m_sprite.SetFrame("Paper13", 0.0f);
    m_sprite.Render(base);
    // Gamma is shown in hundredths, rounded: 1.05 becomes 105.
    const int gamma = static_cast<int>(std::floor(100.0f * g_MenuHost->GetOptions().Gamma + 0.5f));
    for (int i = 0; i < m_rowCount; ++i)
    {
        // The page's animation is named outright because, from the second row on, the sprite is
        // set to a row's animation. A missing place puts the row at the sheet's origin.
        const AnmFrame* place = m_sprite.GetNullFrame("Paper13", "OptionPositions", i);
        const ZIRK::Math::Vector2 at =
            place != nullptr ? ZIRK::Math::Vector2(place->XPosition, place->YPosition) : ZIRK::Math::Vector2();
        const int kind = m_rows[i];
        m_sprite.SetFrame(RowLabel(kind), 0.0f);
        ShowRowValue(kind);
        if (kind == ROW_GAMMA && m_gammaDigits.Loaded)
            DrawNumber(gamma, base.X + at.X + 50.0f, base.Y + at.Y);
        // The sprite is shared by the rows, so visibility has to be set for each one, off as well
        // as on, before it is drawn.
        if (AnmLayerState* highlight = m_sprite.GetLayer(kHighlightLayer))
            highlight->Visible = i == m_cursor;
        m_sprite.Render(base + at);
        MenuDrawLog::Write("row %s at %.0f %.0f", RowLabel(kind), at.X, at.Y);
        RenderRowLabel(kind, base + at);
    }
    MenuDrawLog::Write("options cursor %d row %s", m_cursor, RowLabel(m_rows[m_cursor]));
}
