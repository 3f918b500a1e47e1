#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "ui/BestiaryMenu.h"
#include "ui/ChallengeMenu.h"
#include "ui/ChallengeMenuCustom.h"
#include "ui/CharacterMenu.h"
#include "ui/CollectionMenu.h"
#include "ui/ControllerSelectMenu.h"
#include "ui/DailyRunMenu.h"
#include "ui/EndingsMenu.h"
#include "ui/GameMenu.h"
#include "ui/KeyConfigMenu.h"
#include "ui/ModsMenu.h"
#include "ui/MenuFrame.h"
#include "ui/OptionsMenu.h"
#include "ui/SaveSelectMenu.h"
#include "ui/SpecialSeedsMenu.h"
#include "ui/StatsMenu.h"
#include "ui/TitleMenu.h"


// The frame of the menu screens. All screens lie side by side on one canvas of 480 x 270
// pages; a camera slides to the current screen, whose Update alone runs (and so alone reads
// input), while every screen is drawn each frame. It exists only while the menus are shown.
class MenuManager final : public MenuFrame
{
public:
    MenuManager();
    ~MenuManager() override;
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    void Init() override;
    void Update() override;
    void Render() override;

    // Makes a screen current: the page sound and the camera slide (not for the first screen),
    // then the hooks of the screens left and entered.
    void SetScreen(int screen) override;
    // The menus fade in from colour (after the Manager opened them).
    void FadeInFrom(const ZIRK::Graphics::Color& color) override;
    void ResetCharacterScreen() override;
    SpecialSeedsMenu& GetSpecialSeedsMenu() override { return SpecialSeeds; }
    // Language change (MenuManager_Language.cpp).
    void UnloadImages() override;
    void ReloadForLanguage() override;

    TitleMenu Title;
    SaveSelectMenu SaveSelect;
    GameMenu Game;
    CharacterMenu Character;
    ChallengeMenu Challenge;
    OptionsMenu Options;
    ControllerSelectMenu ControllerSelect;
    KeyConfigMenu KeyConfig;
    ChallengeMenuCustom CustomChallenge;
    EndingsMenu Endings;
    ModsMenu Mods;
    SpecialSeedsMenu SpecialSeeds;
    // The progress screens reached from the game menu's stats entry.
    CollectionMenu Collection;
    StatsMenu Stats;
    BestiaryMenu Bestiary;
    DailyRunMenu Daily;
    // The notice of a controller the menus cannot be steered with, and its device (0: none).
    GenericPopup Popup;
    int UnrecognizedController = 0;

    // The Manager's way to make the menus; it sets g_MenuManager.
    static MenuScreens* Create();

private:
    void InitScreens();
    ZIRK::Math::Vector2 Origin(int screen) const;
    void UpdateCamera();
    void UpdateHintFlag();
    void UpdateActiveDevice();
    void UpdateCurrentScreen();
    void RunScreenHooks(int from, int to);
    void RenderScreens();
    void RenderHints();
    void SlideHints();
    void RenderFades();
    bool MayShowPopup() const;
    void DetectUnrecognizedController();
    // True while the notice holds the input.
    bool UpdatePopup();
    void RenderPopup();
    static bool IsBuiltScreen(int screen);
    void LoadLanguageFonts();

    ANM2 m_shadow;
    ANM2 m_backWidget;
    ANM2 m_selectWidget;
    ZIRK::Graphics::ImageHandle m_emptyScreenImage;
    ZIRK::Graphics::ImageHandle m_overlayImage;
};

// Exists only while the menus are shown.
extern MenuManager* g_MenuManager;
