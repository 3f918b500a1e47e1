#pragma once

#include <string>
#include <vector>

#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "save/Seeds.h"
#include "ui/GenericPopup.h"

// The menu of a loaded save slot: new run, continue, challenges, mods, stats and options.
class GameMenu
{
public:
    enum Entry : int
    {
        ENTRY_NEW_RUN = 0,
        ENTRY_CONTINUE = 1,
        ENTRY_CHALLENGES = 2,
        ENTRY_MODS = 3,
        ENTRY_STATS = 4,
        ENTRY_OPTIONS = 5,
        ENTRY_COUNT = 6,
    };
    static constexpr int kCursorLayer = 6;
    static constexpr int kContinueLayer = 2;
    static constexpr int kContinueSaved = 0;
    static constexpr int kContinueNone = 1;
    static constexpr int kContinueRerun = 2;

    void Init(const ZIRK::Math::Vector2& origin);
    void LoadGraphics();
    void OnEnter();
    void Update();
    void Render();

    int GetCursor() const { return m_cursor; }
    // The continue entry's look (its frame): 0 a saved run, 2 only a rerun, 1 nothing to continue.
    static int ContinueState();

    // The preview card of the saved run: the time played as "hh:mm:ss" from logic frames at
    // 30 a second.
    static std::string PlayTimeText(int32_t frames);
    const std::string& GetCardTime() const { return m_cardTime; }
    bool IsCardShown() const;
    // Draws the preview card of the saved run into its image.
    void BuildContinueImage();
    const ZIRK::Graphics::ProceduralImageHandle& GetContinueImage() const { return m_continueImage; }
    // The floor's name on the card: one line, or two when it is wider than the card allows.
    static std::vector<std::string> StageLines(const std::string& name, const ZIRK::Graphics::Font& font);
    // The next run starts from these seeds; the saved run's seeds.
    static void SetNextRunSeeds(const Seeds& seeds);
    static Seeds GetSavedRunSeeds();

private:
    void Confirm();
    void Move(int step);
    void ShowContinueState();
    void UpdateContinueCard();
    void RenderContinueCard(const ZIRK::Math::Vector2& base);
    void DrawCard();

    int m_holdFrames = 0;
    int m_cursor = ENTRY_NEW_RUN;
    ZIRK::Math::Vector2 m_position;
    ANM2 m_menuAnm;
    // The card's frame (its appearing and going) and its contents, drawn at the frame's guide.
    ANM2 m_continueWidget;
    ANM2 m_card;
    std::string m_cardTime;
    std::vector<std::string> m_cardStage;
    int32_t m_cardPlayerType = 0;
    ZIRK::Graphics::ProceduralImageHandle m_continueImage;
    GenericPopup m_noticePopup;
};
