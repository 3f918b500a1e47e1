#pragma once

#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "ui/CompletionWidget.h"

// The choice of the character on a turning wheel, of the difficulty and of the seed of a new
// run, and the start of that run. A second page to the right takes a typed seed.
class CharacterMenu
{
public:
    enum MenuState : int
    {
        STATE_CHOOSING = 0,
        STATE_SEED_ENTRY = 1,
        STATE_SPINNING = 2,
        STATE_STARTING = 3,
    };
    enum PaperPhase : int
    {
        PAPER_CLOSED = 0,
        PAPER_APPEARING = 1,
        PAPER_SHOWN = 2,
        PAPER_LEAVING = 3,
    };
    static constexpr int kBuiltInEntries = 16;
    static constexpr int kBuiltInPlayers = 18;
    static constexpr size_t kSeedTextLength = 9;

    void Init(const ZIRK::Math::Vector2& origin);
    void ReloadGraphics();
    void Reset();
    void Update();
    void Render();
    void ClearSeedText();

    // The animation of a built-in wheel entry on the card and the portraits.
    static const char* AnimName(int index);
    // The player type a wheel entry starts (18 for any entry outside 1..15).
    static int IndexToPlayerType(int index);
    // The player type the run of an entry starts, mod entries included.
    static int RunPlayerType(int index);
    // Whether the entry can be started with the progress of the loaded slot.
    static bool IsEntryUnlocked(int index);
    // The wheel entry shown in slot i while some optional entries are hidden.
    static int SlotEntry(int slot);
    // The win-streak widget's number: the wins in a row, else the losses in a row as a negative.
    static std::string WinStreakText(uint32_t wins, uint32_t losses);

    // Seed entry.
    void OpenSeedEntry();
    void TypeSeedChar(char c);
    void ConfirmSeedText();

    int State = STATE_CHOOSING;
    bool CanStart = true;
    int Difficulty = 0;
    int Selected = 1;
    int SlotCount = 12;
    int WheelPos = 11;
    float WheelAngle = 0.0f;
    float DepthScale = 2.0f;
    float WheelWidth = 1.0f;
    float TurnSpeed = 0.0f;
    int SpinSteps = 0;
    float SpinSpeed = 0.0f;
    int ModdedCount = 0;
    std::string SeedText;
    int Paper = PAPER_CLOSED;
    int PaperTimer = 0;
    std::string PaperTitle;
    std::string PaperText;
    std::vector<ZIRK::Math::Vector2> SlotPositions;
    std::vector<float> SlotScales;

private:
    void HandleInput();
    void HandleSeedEntryInput();
    void TypeFromKeys();
    void PasteClipboard();
    void Backspace();
    void ChangeDifficulty(int step);
    void MoveLeft();
    void MoveRight(bool resetRepeat);
    bool DirectionActs(int action);
    void Confirm();
    void PickRandom();
    void StartRequestedRun();
    void UpdateWinStreakWidget();
    void RenderWinStreak(const ZIRK::Math::Vector2& p);
    void UpdateSeedSelectionWidget();
    void RenderSeedSelection(const ZIRK::Math::Vector2& p);
    void UpdateWheel();
    void TurnStep();
    void PlaceSlots();
    void ShowCardLayers();
    void UpdatePaper();
    void RenderWheel(const ZIRK::Math::Vector2& origin);
    void RenderSeedField(const ZIRK::Math::Vector2& origin);
    void RenderNames(const ZIRK::Math::Vector2& origin);
    void RenderPaper();
    void PlaySelectedCard();

    bool m_repeatEnabled = true;
    int m_repeatDelay = 10;
    float m_bloodStainAlpha = 0.0f;
    float m_waveAlpha = 0.0f;
    ZIRK::Math::Vector2 m_origin;
    ANM2 m_sprite;
    ANM2 m_bloodStain;
    ANM2 m_wave;
    ANM2 m_difficultyWidget;
    ANM2 m_seedWidget;
    ANM2 m_winStreakWidget;
    // The special seeds chosen for the next run, and how many.
    ANM2 m_seedSelectionWidget;
    ANM2 m_seedEntry;
    ANM2 m_seedUnlockPaper;
    ANM2 m_portraits;
    CompletionWidget m_completion;
};
