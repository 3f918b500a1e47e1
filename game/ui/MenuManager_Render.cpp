/*
 * Draws one frame of the menus from back to front: background, screens, hints, overlay and shadow,
 * then the fades over everything. Drawing also moves state on: the hint offsets, DimAlpha and the
 * end of a fade-in are stepped here, so their pace follows the calls of Render. The screens and
 * the empty page follow CameraOffset or their own placing, while hints, overlay and fades are
 * placed by the window.
 */
#include "ui/MenuManager.h"

#include <algorithm>

#include "Graphics/BlendMode.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/Quad.h"
#include "Graphics/ShapeRenderer.h"
#include "Input/Manager.h"
#include "core/Difficulty.h"
#include "ui/MenuHost.h"
#include "ui/MenuDrawLog.h"

namespace {

using ZIRK::Graphics::Color;
using ZIRK::Graphics::Quad;
using ZIRK::Math::Vector2;

const Color kBackground(0.8f, 0.745098f, 0.733333f, 1.0f);
const Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr float kHintSlide = 6.0f;
constexpr float kDimLimit = 0.5f;

void FillWindow(const Color& colour)
{
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(
        Quad(0.0f, 0.0f, ZIRK::Graphics::ScreenWidth, ZIRK::Graphics::ScreenHeight), colour, colour, colour, colour);
}

// The value is how far a hint is pushed down: 0 is fully shown, kHintHidden fully away. A step is
// 6 units and stops at either end, so a shown hint at 4 goes to 0 and not to -2.
float SlideTowards(float value, bool shown)
{
    return shown ? std::max(0.0f, value - kHintSlide) : std::min(MenuManager::kHintHidden, value + kHintSlide);
}

} // namespace

void MenuManager::Render()
{
    ZIRK::Graphics::g_GraphicsManager.BeginFrame();
    ZIRK::Graphics::g_GraphicsManager.SetBlendMode(ZIRK::Graphics::BlendMode::MODE_ALPHA);
    FillWindow(kBackground);
    // This picture fills the page in the first column two rows down, since 2 x 270 gives 540 and
    // the next page edge is 810. Adding the camera offset makes it slide along with the canvas.
    if (m_emptyScreenImage.Get() != nullptr)
        m_emptyScreenImage->RenderDest(Quad(CameraOffset.X, CameraOffset.Y + 540.0f, CameraOffset.X + kPageWidth,
                                            CameraOffset.Y + 810.0f),
                                       kWhite);
    MenuDrawLog::Write("camera %.1f %.1f screen %d", CameraOffset.X, CameraOffset.Y, m_currentScreen);
    RenderScreens();
    RenderHints();
    // Every difficulty but the normal one raises DimAlpha step by step until it is no longer below
    // 0.5. The last step up may pass that limit a little; the way down is held at 0.
    const bool hard = Character.Difficulty != DifficultyNormal;
    if (hard && DimAlpha < kDimLimit)
        DimAlpha += kFadeStep;
    else if (!hard && DimAlpha > 0.0f)
        DimAlpha = std::max(0.0f, DimAlpha - kFadeStep);
    const Quad window(-0.5f, -0.5f, ZIRK::Graphics::ScreenWidth + 0.5f, ZIRK::Graphics::ScreenHeight + 0.5f);
    if (m_overlayImage.Get() != nullptr)
        m_overlayImage->RenderDest(window, kWhite);
    if (m_shadow.Loaded)
        m_shadow.Render(Vector2(0.0f, ZIRK::Graphics::ScreenHeight - 148.0f));
    // The same overlay a second time, now above the shadow and as strong as DimAlpha, so a change
    // of difficulty blends in over several frames.
    if (DimAlpha > 0.0f && m_overlayImage.Get() != nullptr)
        m_overlayImage->RenderDest(window, Color(1.0f, 1.0f, 1.0f, DimAlpha));
    RenderFades();
}

// Every screen is drawn, on camera or not; what lies off camera falls outside the window.
void MenuManager::RenderScreens()
{
    Title.Render();
    Challenge.Render();
    Game.Render();
    Daily.Render();
    Collection.Render();
    Bestiary.Render();
    Stats.Render();
    Options.Render();
    Character.Render();
    ControllerSelect.Render();
    KeyConfig.Render();
    CustomChallenge.Render();
    Endings.Render();
    Mods.Render();
    SpecialSeeds.Render();
    SaveSelect.Render();
    // The board comes after all the screens, so it lies on top of whatever they drew in the same
    // place.
    Daily.GetBoard().Render();
}

void MenuManager::RenderFades()
{
    // Nothing here advances FadeOutAlpha. It may run past 1, so it is capped for both the black
    // fill and the loading image, which come up together.
    if (FadingOut)
    {
        FillWindow(Color(0.0f, 0.0f, 0.0f, std::min(FadeOutAlpha, 1.0f)));
        if (g_MenuHost != nullptr)
            g_MenuHost->RenderLoadingImage(std::min(FadeOutAlpha, 1.0f));
    }
    if (FadingIn)
    {
        FillWindow(Color(FadeColor.R, FadeColor.G, FadeColor.B, std::max(FadeInAlpha, 0.0f)));
        // The fade ends only after its last fill was drawn fully transparent, so there is no
        // visible jump when the flag drops.
        if (FadeInAlpha <= 0.0f)
        {
            FadingIn = false;
            FadeInAlpha = 0.0f;
        }
    }
}

void MenuManager::SlideHints()
{
    // Unless a rule below decides, a hint goes to the end of its path it is nearer to. This is the
    // case on the custom challenge screen and on screens IsBuiltScreen does not know.
    bool back = BackHintOffset < kHintHidden * 0.5f;
    bool select = SelectHintOffset < kHintHidden * 0.5f;
    if (!ShowHints)
        back = select = false;
    else if (m_currentScreen == MENU_TITLE)
        back = select = false;
    else if (IsBuiltScreen(m_currentScreen) && m_currentScreen != MENU_CUSTOMCHALLENGE)
        back = select = true;
    // The collection takes no confirm; the secrets view hides the select hint.
    if (ShowHints && m_currentScreen == MENU_COLLECTION)
        select = false;
    if (ShowHints && m_currentScreen == MENU_STATS && Stats.IsSecretsOpen())
        select = false;
    BackHintOffset = SlideTowards(BackHintOffset, back);
    SelectHintOffset = SlideTowards(SelectHintOffset, select);
}

bool MenuManager::IsBuiltScreen(int screen)
{
    switch (screen)
    {
    case MENU_SAVE:
    case MENU_GAME:
    case MENU_CHARACTER:
    case MENU_CHALLENGE:
    case MENU_OPTIONS:
    case MENU_CONTROLLER:
    case MENU_KEYCONFIG:
    case MENU_CUSTOMCHALLENGE:
    case MENU_CUTSCENE:
    case MENU_MODS:
    case MENU_SPECIALSEED:
    case MENU_COLLECTION:
    case MENU_STATS:
    case MENU_BESTIARY:
        return true;
    default:
        return false;
    }
}

// Back in the lower left, Select in the lower right, with the gamepad's glyphs or the key names.
void MenuManager::RenderHints()
{
    // Drawn before the hints, so Back and Select stay visible over the notice.
    RenderPopup();
    ZIRK::Input::ManagerBase& input = ZIRK::Input::g_InputManager;
    // The active device may have been unplugged since the last frame; the first one in the list
    // then takes its place.
    if (!input.DeviceExists(ActiveDevice))
        ActiveDevice = input.GetDeviceIndexAt(0);
    SlideHints();
    const float w = ZIRK::Graphics::ScreenWidth;
    const float h = ZIRK::Graphics::ScreenHeight;
    if (m_backWidget.Loaded)
        m_backWidget.Render(Vector2(10.0f, h - 55.0f + BackHintOffset));
    if (m_selectWidget.Loaded)
        m_selectWidget.Render(Vector2(w - 80.0f, h - 75.0f + SelectHintOffset));
    // Both glyphs must succeed, or both names are written as text below. Device 0 and a missing
    // host go straight to the names, and the second glyph is not asked for when the first fails.
    const bool glyphs = ActiveDevice > 0 && g_MenuHost != nullptr &&
                        g_MenuHost->GetButtonGlyph(ActiveDevice, 15, 0, Vector2(40.0f, h - 20.0f + BackHintOffset)) &&
                        g_MenuHost->GetButtonGlyph(ActiveDevice, 14, 0, Vector2(w - 40.0f, h - 20.0f + SelectHintOffset));
    if (glyphs || !Font12.IsLoaded())
        return;
    const int first = input.GetDeviceIndexAt(0);
    const char* backName = input.GetBindingName(15, 0, first);
    const char* selectName = input.GetBindingName(14, 0, first);
    Font12.DrawString(backName, 20.0f, h - 28.0f + BackHintOffset, kInk, 0, false);
    // Taking off the text's width keeps its right end 15 units from the window's edge: in a window
    // 480 wide, a name of 40 starts at 425.
    Font12.DrawString(selectName, w - 15.0f - static_cast<float>(Font12.GetStringWidth(selectName)),
                      h - 28.0f + SelectHintOffset, kInk, 0, false);
    MenuDrawLog::Write("hints back '%s' %.0f select '%s' %.0f", backName, BackHintOffset, selectName,
                       SelectHintOffset);
}
