#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Math/Vector2.h"
#include "app/MenuScreens.h"
#include "save/Seeds.h"

class SpecialSeedsMenu;

enum eMenuScreen : int
{
    MENU_NONE = 0,
    MENU_TITLE = 1,
    MENU_SAVE = 2,
    MENU_GAME = 3,
    MENU_DAILY = 4,
    MENU_CHARACTER = 5,
    MENU_SPECIALSEED = 6,
    MENU_CHALLENGE = 7,
    MENU_COLLECTION = 8,
    MENU_STATS = 9,
    MENU_OPTIONS = 10,
    MENU_CONTROLLER = 11,
    MENU_KEYCONFIG = 12,
    MENU_CUTSCENE = 13,
    MENU_BESTIARY = 14,
    MENU_CUSTOMCHALLENGE = 15,
    MENU_MODS = 16,
    MENU_SCREEN_COUNT = 17,
};

// What the menu screens share: the camera over the canvas of 480 x 270 pages, the fades, the
// fonts, the active device and the seeds of the next run. Screens reach it through one pointer
// and never own any of it.
class MenuFrame : public MenuScreens
{
public:
    static constexpr float kPageWidth = 480.0f;
    static constexpr float kPageHeight = 270.0f;
    static constexpr int kPageSound = 8;
    static constexpr int kRefusalSound = 187;
    static constexpr float kFadeStep = 0.025f;
    static constexpr float kHintHidden = 90.0f;

    MenuFrame();
    ~MenuFrame() override;
    MenuFrame(const MenuFrame&) = delete;
    MenuFrame& operator=(const MenuFrame&) = delete;

    // Begins the fade to black into a run; the screen that asked hands the run to the Manager
    // once FadeOutAlpha reaches 1.
    void StartRun(const ZIRK::Graphics::Color& color);
    // The next run's start seed from a seed text; an empty or invalid text draws a random one.
    void SetNextRunSeedText(const char* text);
    void SetOptionsScroll(int row);
    void SetKeyConfigScroll(int row, int rowHeight, int lastRow);
    void SetCharacterScroll(int page);
    void SetCameraEntryY(int screen, float y);
    // Where the current screen's origin lands on the window when the camera has settled.
    ZIRK::Math::Vector2 CameraTarget() const;
    // Window margins around the centred menu page.
    static ZIRK::Math::Vector2 Margins();
    ZIRK::Math::Vector2 GetScreenPosition(int screen) const { return ScreenPositions[screen]; }
    int GetScreen() const override { return m_currentScreen; }
    // The character screen starts over (a slot was deleted or imported).
    virtual void ResetCharacterScreen() = 0;
    // The special seeds screen, whose layout also names the seeds a typed code unlocks.
    virtual SpecialSeedsMenu& GetSpecialSeedsMenu() = 0;
    // Before a language change the screens let go of their pictures; after it every screen
    // loads its graphics again and the fonts of the new language are loaded.
    virtual void UnloadImages() = 0;
    virtual void ReloadForLanguage() = 0;
    // The menus' small font of the current language.
    ZIRK::Graphics::Font& LanguageFont();

    bool Scrolling = false;
    bool FadingOut = false;
    float FadeOutAlpha = 0.0f;
    bool FadingIn = false;
    float FadeInAlpha = 1.0f;
    ZIRK::Graphics::Color FadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool ShowHints = true;
    float DimAlpha = 0.0f;
    float BackHintOffset = kHintHidden;
    float SelectHintOffset = kHintHidden;
    int ActiveDevice = -1;
    ZIRK::Math::Vector2 CameraOffset;
    Seeds NextRunSeeds;

    ZIRK::Graphics::Font Font12;
    ZIRK::Graphics::Font Font16Bold;
    ZIRK::Graphics::Font Font20Bold;
    // Loaded only while their language is chosen.
    ZIRK::Graphics::Font FontJp10;
    ZIRK::Graphics::Font FontJp12;
    ZIRK::Graphics::Font FontKr12;
    ZIRK::Graphics::Font FontKr14;

protected:
    int m_currentScreen = MENU_NONE;
    ZIRK::Math::Vector2 ScreenPositions[MENU_SCREEN_COUNT];
};

// The shared state of the menus while they are shown.
extern MenuFrame* g_MenuFrame;
