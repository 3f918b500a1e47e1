#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Graphics/Font.h"
#include "Graphics/ImageManager.h"
#include "animation/ANM2.h"

class YesNoPrompt;
class PlayerStats;

// The paper that stops a running game: options, resume and exit, the first player's six
// statistics as bar levels, the collectibles that player holds, the seed and the character's
// completion marks. The Game gives it input every frame and its logic step while it is open.
class PauseScreen
{
public:
    enum eState : int
    {
        PAUSE_CLOSED = 0,
        PAUSE_OPEN = 1,
        PAUSE_OPTIONS = 2,
        PAUSE_CONFIRM_QUIT = 3,
    };
    enum eCursor : int
    {
        CURSOR_OPTIONS = 0,
        CURSOR_RESUME = 1,
        CURSOR_EXIT = 2,
    };
    static constexpr int kStatCount = 6;
    // The icon grid: columns of four, six columns.
    static constexpr int kShownIcons = 24;

    PauseScreen();
    ~PauseScreen();
    PauseScreen(const PauseScreen&) = delete;
    PauseScreen& operator=(const PauseScreen&) = delete;

    void Load();
    void Reset();
    void Open();
    void Close();
    bool IsOpen() const { return State != PAUSE_CLOSED; }
    void Update();
    // Each logic frame while open.
    void Animate();
    void Render();
    void UpdateHeldFrames();

    // Levels 1..7 of speed, tears, damage, range, shot speed and luck.
    static void ComputeStatLevels(const PlayerStats& stats, int (&levels)[kStatCount]);
    // The scroll steps over which history entries are shown, newest first (position k is
    // shown[k - 1]).
    static int ScrollBack(int itemScroll, const std::vector<bool>& shown);
    static int ScrollForward(int itemScroll, const std::vector<bool>& shown);
    // The scroll below which more entries wait further down.
    static int LastScroll(int itemScroll, const std::vector<bool>& shown);

    int State = PAUSE_CLOSED;
    int Cursor = CURSOR_RESUME;
    int StatLevels[kStatCount] = {};
    int ItemScroll = 0;
    int ScrollHeldFrames = 0;
    ANM2 Sprite;
    ANM2 StatsSprite;
    ANM2 DiarySprite;
    ZIRK::Graphics::ImageHandle MyStuffImage;
    // Held apart: a font is large, and the Game that owns this screen may live on a stack.
    std::unique_ptr<ZIRK::Graphics::Font> SeedFont;
    // How many completion marks the first player's character has, counted while open.
    int MarkCount = 0;
    // The notice of a lost controller; while it is up the screen waits for another device.
    ANM2 ControllerPopup;
    bool ControllerPopupShown = false;
    // Asks before a daily run is given up.
    std::unique_ptr<YesNoPrompt> QuitPrompt;

private:
    // False while the lost-controller notice holds the input.
    bool UpdateControllerPopup(int device);
    void TakeOverDevice();
    void LoadControllerPopup();
    void UpdatePopupAnimation();
    void UpdateOpen(int device);
    void Exit();
    void ScrollItems(bool back);
    // Which history entries the first player still holds, newest first.
    void ReadShownItems();
    void RenderPaper();
    void RenderSeed(const ZIRK::Math::Vector2& origin);
    void RenderCompletion(const ZIRK::Math::Vector2& origin);
    void RenderIcons(const ZIRK::Math::Vector2& origin);

    std::vector<bool> m_shown;
};
