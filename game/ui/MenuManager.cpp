/*
 * Creates the menus, updates them frame by frame and switches between screens. Create installs the
 * host before the manager exists, and Init then loads the shared pictures and fonts and lays out
 * the screens. Update moves the camera, picks the active device, advances the fades and handles
 * the popup before the current screen gets its turn. Changes of screen go through SetScreen, which
 * runs the hook for the change while the old screen is still the current one.
 */
#include "ui/MenuManager.h"

#include <cmath>

#include "Graphics/DisplayValues.h"
#include "Input/Manager.h"
#include "System/Log.h"
#include "app/ManagerMenuHost.h"
#include "ui/MenuHost.h"
#include "core/ResourcePaths.h"
#include "ui/MenuInput.h"

MenuManager* g_MenuManager = nullptr;

namespace {

// The menus register how they are made before the program starts.
[[maybe_unused]] const bool kFactoryRegistered = [] {
    MenuScreens::SetFactory(&MenuManager::Create);
    return true;
}();

constexpr int kMenuMusic = 62;


void LoadFont(ZIRK::Graphics::Font& font, const char* path)
{
    font.Load(ResourcePaths::Resolve(path).c_str());
}

} // namespace

MenuManager::MenuManager() = default;

MenuManager::~MenuManager()
{
    // Each pointer is cleared only while it names this manager. g_MenuFrame follows later, in the
    // base destructor.
    if (g_MenuManager == this)
        g_MenuManager = nullptr;
    if (g_MenuScreens == this)
        g_MenuScreens = nullptr;
}

// The menus answer to the Manager that opens them.
MenuScreens* MenuManager::Create()
{
    ManagerMenuHost::Install();
    g_MenuManager = new MenuManager();
    return g_MenuManager;
}

void MenuManager::Init()
{
    m_currentScreen = MENU_NONE;
    ActiveDevice = -1;
    Log(LOG_INFO, "Menu Manager Init\n");
    if (g_MenuHost != nullptr)
        g_MenuHost->CrossfadeMusic(kMenuMusic);
    NextRunSeeds = Seeds();
    // Needs m_currentScreen set first, since the target is looked up by it. MENU_NONE and the
    // title share the position 0, 0, so the camera already stands at the title page.
    CameraOffset = CameraTarget();
    m_emptyScreenImage = ResourcePaths::LoadImage("gfx/ui/main menu/EmptyScreen.png");
    m_overlayImage = ResourcePaths::LoadImage("gfx/ui/main menu/MenuOverlay.png");
    if (m_overlayImage.Get() != nullptr)
        m_overlayImage->SetFilter(1, 1);
    if (m_shadow.Load("gfx/ui/main menu/MenuShadow.anm2"))
        m_shadow.Play("Idle", true);
    if (m_backWidget.Load("gfx/ui/BackSelectWidget.anm2"))
        m_backWidget.Play("Back", true);
    if (m_selectWidget.Load("gfx/ui/BackSelectWidget.anm2"))
        m_selectWidget.Play("Select", true);
    LoadFont(Font12, "font/KettlebyFont12.fnt");
    LoadFont(Font16Bold, "font/KettlebyFont16Bold.fnt");
    LoadFont(Font20Bold, "font/KettlebyFont20Bold.fnt");
    LoadLanguageFonts();
    Popup.Load();
    InitScreens();
    ShowHints = true;
    // Has to follow InitScreens, because KeyConfig.Init turns Scrolling on when it sets its camera
    // height.
    Scrolling = FadingOut = FadingIn = false;
    FadeOutAlpha = 0.0f;
    // Starts fully faded and falls only while FadingIn is set.
    FadeInAlpha = 1.0f;
    DimAlpha = 0.0f;
    BackHintOffset = SelectHintOffset = kHintHidden;
    UnrecognizedController = 0;
}

// Each screen is laid out where the camera stands to show it, negated.
ZIRK::Math::Vector2 MenuManager::Origin(int screen) const
{
    // Once the camera has settled, the two cancel and leave just the window margins. The game
    // menu's camera entry of 0, -540 gives the origin 0, 540.
    return ZIRK::Math::Vector2(-ScreenPositions[screen].X, -ScreenPositions[screen].Y);
}

void MenuManager::InitScreens()
{
    Title.Init(Origin(MENU_TITLE));
    SaveSelect.Init(Origin(MENU_SAVE));
    Game.Init(Origin(MENU_GAME));
    Character.Init(Origin(MENU_CHARACTER));
    Challenge.Init(Origin(MENU_CHALLENGE));
    Options.Init(Origin(MENU_OPTIONS), false);
    ControllerSelect.Init(Origin(MENU_CONTROLLER));
    // The origin is worked out before the call, from the table's -1917, and Init then moves the
    // camera entry to -1890. The settled list therefore starts 27 points below the top of the
    // page.
    KeyConfig.Init(Origin(MENU_KEYCONFIG));
    CustomChallenge.Init(Origin(MENU_CUSTOMCHALLENGE));
    Endings.Init(Origin(MENU_CUTSCENE));
    Mods.Init(Origin(MENU_MODS));
    SpecialSeeds.Init(Origin(MENU_SPECIALSEED));
    Collection.Init(Origin(MENU_COLLECTION));
    Stats.Init(Origin(MENU_STATS));
    Bestiary.Init(Origin(MENU_BESTIARY));
    Daily.Init(Origin(MENU_DAILY));
}

void MenuManager::FadeInFrom(const ZIRK::Graphics::Color& color)
{
    // The fade runs from the FadeInAlpha held at this moment, which is 1 after Init.
    FadeColor = color;
    FadingIn = true;
}

void MenuManager::Update()
{
    if (m_shadow.Loaded)
        m_shadow.Update();
    if (m_backWidget.Loaded)
        m_backWidget.Update();
    if (m_selectWidget.Loaded)
        m_selectWidget.Update();
    // Runs before the current screen, so a scroll the screen asks for begins on the next frame.
    UpdateCamera();
    UpdateHintFlag();
    // The key screen edits the active device, so a press on another one must not switch it there.
    if (m_currentScreen != MENU_KEYCONFIG)
        UpdateActiveDevice();
    // At 0.025 per frame a full fade takes about 40 frames.
    if (FadingOut)
        FadeOutAlpha += kFadeStep;
    if (FadingIn)
        FadeInAlpha -= kFadeStep;
    DetectUnrecognizedController();
    // A true result ends the frame here, so the screen below does not react to the same input.
    if (UpdatePopup())
        return;
    UpdateCurrentScreen();
}

// A tenth of the remaining way per frame, never less than one point.
void MenuManager::UpdateCamera()
{
    const ZIRK::Math::Vector2 target = CameraTarget();
    // Outside a scroll the camera sits right on its target, so changed window margins take effect
    // at once.
    if (!Scrolling)
    {
        CameraOffset = target;
        return;
    }
    const ZIRK::Math::Vector2 way = target - CameraOffset;
    const float distance = std::sqrt(way.X * way.X + way.Y * way.Y);
    if (distance <= 1.0f)
    {
        CameraOffset = target;
        Scrolling = false;
        return;
    }
    // With 270 points to go the step is 27; with 5 to go it is 1 rather than 0.5, so the end is
    // reached instead of only approached. The distance is above 1 here, so the division below
    // cannot be by zero.
    const float step = std::fmax(0.1f * distance, 1.0f);
    CameraOffset = CameraOffset + way * (step / distance);
}

// The hints go for good once the player has shown they know the keys.
void MenuManager::UpdateHintFlag()
{
    if (!ShowHints || m_currentScreen <= MENU_TITLE)
        return;
    // With the title already ruled out, this holds only for the save screen while the camera
    // travels there. The press that left the title thus does not hide the hints.
    if (Scrolling && m_currentScreen <= MENU_SAVE)
        return;
    if (!ZIRK::Input::g_InputManager.DeviceExists(ActiveDevice))
        return;
    if (ZIRK::Input::g_InputManager.HasInput(ActiveDevice))
        ShowHints = false;
}

// The last device in list order with a button pressed now drives the menus.
void MenuManager::UpdateActiveDevice()
{
    // Goes on after a match, so a later device overrides an earlier one. A negative index ends the
    // list, and without a press the active device stays as it was.
    for (int position = 0;; ++position)
    {
        const int device = ZIRK::Input::g_InputManager.GetDeviceIndexAt(position);
        if (device < 0)
            break;
        if (ZIRK::Input::g_InputManager.GetPressedButton(device) != ZIRK::Input::kButtonNone)
            ActiveDevice = device;
    }
}

void MenuManager::UpdateCurrentScreen()
{
    switch (m_currentScreen)
    {
    case MENU_TITLE:
        Title.Update();
        break;
    case MENU_SAVE:
        SaveSelect.Update();
        break;
    case MENU_GAME:
        Game.Update();
        break;
    case MENU_CHARACTER:
        Character.Update();
        break;
    case MENU_CHALLENGE:
        Challenge.Update();
        break;
    case MENU_OPTIONS:
        Options.Update();
        break;
    case MENU_CONTROLLER:
        ControllerSelect.Update();
        break;
    case MENU_KEYCONFIG:
        KeyConfig.Update();
        break;
    case MENU_CUSTOMCHALLENGE:
        CustomChallenge.Update();
        break;
    case MENU_CUTSCENE:
        Endings.Update();
        break;
    case MENU_MODS:
        Mods.Update();
        break;
    case MENU_SPECIALSEED:
        SpecialSeeds.Update();
        break;
    case MENU_COLLECTION:
        Collection.Update();
        break;
    case MENU_STATS:
        Stats.Update();
        break;
    case MENU_BESTIARY:
        Bestiary.Update();
        break;
    case MENU_DAILY:
        Daily.Update();
        break;
    default:
        break;
    }
}

void MenuManager::ResetCharacterScreen()
{
    Character.Reset();
}

void MenuManager::SetScreen(int screen)
{
    // Asking for the current screen again does nothing, so its hooks do not run twice. The range
    // check also protects ScreenPositions, which is indexed by this value.
    if (screen == m_currentScreen || screen < MENU_NONE || screen >= MENU_SCREEN_COUNT)
        return;
    // A change from or to MENU_NONE plays no page sound and starts no scroll.
    if (m_currentScreen != MENU_NONE && screen != MENU_NONE)
    {
        g_MenuHost->PlaySound(kPageSound, 1.0f, 0, false, 1.0f);
        Scrolling = true;
    }
    if (m_currentScreen == MENU_MODS && screen == MENU_GAME)
        Mods.Leave();
    // Runs before m_currentScreen changes, so a hook that asks for the screen still sees the old
    // one.
    RunScreenHooks(m_currentScreen, screen);
    // The list is read afresh on the way in and out: a code typed on the character screen
    // may have unlocked a seed.
    if (screen == MENU_SPECIALSEED || m_currentScreen == MENU_SPECIALSEED)
        SpecialSeeds.Refresh();
    m_currentScreen = screen;
}

// Exactly one hook runs, the first that matches.
void MenuManager::RunScreenHooks(int from, int to)
{
    // The order decides: leaving the character, challenge or key screen comes before the tests on
    // the target. Going from the character screen to the daily screen would run ClearSeedText but
    // not Daily.Reset.
    if (from == MENU_SAVE && to == MENU_GAME)
    {
        Character.Reset();
        Game.OnEnter();
        // Entering the game menu from the save screen drops the seed effects still set for the
        // next run.
        NextRunSeeds.ClearSeedEffects();
    }
    else if (from == MENU_CHARACTER)
        Character.ClearSeedText();
    else if (from == MENU_CHALLENGE)
        Challenge.OnLeave();
    else if (from == MENU_KEYCONFIG)
        KeyConfig.Leave();
    else if (from == MENU_GAME && to == MENU_SAVE)
        SaveSelect.OnEnterFromGame();
    else if (to == MENU_DAILY)
        Daily.Reset();
    else if (to == MENU_BESTIARY)
        Bestiary.Enter();
    else if (to == MENU_CUSTOMCHALLENGE)
        CustomChallenge.OnEnter();
    else if (to == MENU_MODS)
        Mods.Enter();
}

