#pragma once

#include <cstdint>
#include <string>

#include "Math/Vector2.h"

class Entity_Player;
class EntityConfig;
class ItemConfig;
class ItemHistory;

// What the run's overlays (pause, death, the book) ask of the game around them. The program
// installs its answer before a run exists; without one the overlays see no run.
class RunOverlayHost
{
public:
    // The fade-out's ways on, as the Game names them.
    static constexpr int32_t kLeaveToMenus = 1;
    static constexpr int32_t kRestart = 3;

    virtual ~RunOverlayHost() = default;

    virtual Entity_Player* FirstPlayer() = 0;
    virtual const ItemHistory* History() = 0;
    virtual bool IsDailyRun() = 0;
    virtual int32_t Difficulty() = 0;
    virtual bool HasRun() = 0;
    virtual uint32_t StartSeed() = 0;
    virtual std::string StartSeedText() = 0;
    // Completion marks show only in a run of drawn seeds without a flagged special seed.
    virtual bool ShowsCompletionMarks() = 0;
    virtual bool HasSeedEffect(int32_t effect) = 0;
    virtual int32_t Stage() = 0;
    virtual void Fadeout(float step, int32_t way) = 0;
    virtual void End(int32_t ending) = 0;
    // The saved run cannot be continued any more.
    virtual void DiscardSavedRun() = 0;
    virtual void StopLoopingSounds() = 0;
    virtual void SetWindowFocused(bool focused) = 0;
    virtual const ItemConfig* Items() = 0;
    virtual const EntityConfig* Entities() = 0;
    virtual void IncreaseEventCounter(int32_t counter, int32_t amount) = 0;
    virtual void AnyControllerConnected() = 0;
    // Whether a player other than the first plays on the device.
    virtual bool IsOtherPlayersDevice(int device) = 0;
    // The pause screen's options screen and completion marks are the menus' widgets, which the
    // program keeps for it: the run's overlays stay apart from the menus and the save services.
    virtual void LoadPauseWidgets() = 0;
    virtual void ResetPauseOptions() = 0;
    virtual void UpdatePauseOptions() = 0;
    virtual void RenderPauseOptions() = 0;
    // The pause screen's options ask for another controller for the first player.
    virtual void ShowControllerSelectPopup() = 0;
    // Reads the marks of a player type; answers how many are set.
    virtual int UpdateCompletionMarks(int playerType) = 0;
    virtual void RenderCompletionMarks(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& scale) = 0;
    virtual void GetButtonGlyph(int device, int action, int slot, const ZIRK::Math::Vector2& position) = 0;
};

// Set by the program at start.
extern RunOverlayHost* g_RunOverlayHost;

// The first device, other than the skipped one, that shows input and plays for no other player;
// -1 when there is none or no host is installed.
int FindDeviceToTakeOver(int skippedDevice);
