#pragma once

#include <memory>

#include "ui/RunOverlayHost.h"

class CompletionWidget;
class OptionsMenu;

// The run overlays' answers from the Game and the Manager.
class GameOverlayHost final : public RunOverlayHost
{
public:
    // Makes the one instance the overlays' host.
    static void Install();

    Entity_Player* FirstPlayer() override;
    const ItemHistory* History() override;
    bool IsDailyRun() override;
    int32_t Difficulty() override;
    bool HasRun() override;
    uint32_t StartSeed() override;
    std::string StartSeedText() override;
    bool ShowsCompletionMarks() override;
    bool HasSeedEffect(int32_t effect) override;
    int32_t Stage() override;
    void Fadeout(float step, int32_t way) override;
    void End(int32_t ending) override;
    void DiscardSavedRun() override;
    void StopLoopingSounds() override;
    void SetWindowFocused(bool focused) override;
    const ItemConfig* Items() override;
    const EntityConfig* Entities() override;
    void IncreaseEventCounter(int32_t counter, int32_t amount) override;
    void AnyControllerConnected() override;
    bool IsOtherPlayersDevice(int device) override;
    void LoadPauseWidgets() override;
    void ResetPauseOptions() override;
    void UpdatePauseOptions() override;
    void RenderPauseOptions() override;
    void ShowControllerSelectPopup() override;
    int UpdateCompletionMarks(int playerType) override;
    void RenderCompletionMarks(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& scale) override;

    GameOverlayHost();
    ~GameOverlayHost() override;

    // Null until the pause screen loads.
    OptionsMenu* GetPauseOptions() { return m_pauseOptions.get(); }

private:
    // The pause screen's: the options screen in pause mode, the marks in their pause look.
    std::unique_ptr<OptionsMenu> m_pauseOptions;
    std::unique_ptr<CompletionWidget> m_pauseMarks;
    void GetButtonGlyph(int device, int action, int slot, const ZIRK::Math::Vector2& position) override;
};
