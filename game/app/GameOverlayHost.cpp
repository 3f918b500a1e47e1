/*
 * Gives the run's overlays what they need from outside: run data from the global game,
 * configurations, sounds and saved state from the global manager, and the pause screen's options
 * and completion widgets, which it owns. Install must run before the overlays can reach it through
 * the global host pointer. LoadPauseWidgets must run before the widgets are used; until then their
 * update and render calls do nothing and the mark count is 0. Game and manager are tested
 * separately, as one may exist without the other.
 */
#include "app/GameOverlayHost.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "app/ManagerMenuHost.h"
#include "player/Entity_Player.h"
#include "ui/CompletionWidget.h"
#include "ui/OptionsMenu.h"
#include "ui/PauseControllerPopup.h"

// Both are defined here, where the widget types are complete, because destroying the owned widgets
// needs their full definitions.
GameOverlayHost::GameOverlayHost() = default;
GameOverlayHost::~GameOverlayHost() = default;

// The host is a function static: it is built on the first call and lasts until the program ends,
// so the global pointer stays valid. Further calls set the same address again.
void GameOverlayHost::Install()
{
    static GameOverlayHost host;
    g_RunOverlayHost = &host;
}

Entity_Player* GameOverlayHost::FirstPlayer()
{
    return g_Game != nullptr ? g_Game->GetPlayer(0) : nullptr;
}

const ItemHistory* GameOverlayHost::History()
{
    return g_Game != nullptr ? &g_Game->GetItemHistory() : nullptr;
}

bool GameOverlayHost::IsDailyRun()
{
    return g_Game != nullptr && g_Game->GetDailyChallenge().IsActive();
}

int32_t GameOverlayHost::Difficulty()
{
    return g_Game != nullptr ? g_Game->Difficulty : 0;
}

bool GameOverlayHost::HasRun()
{
    return g_Game != nullptr;
}

uint32_t GameOverlayHost::StartSeed()
{
    return g_Game != nullptr ? g_Game->GetSeeds().GetStartSeed() : 0;
}

std::string GameOverlayHost::StartSeedText()
{
    return g_Game != nullptr ? g_Game->GetSeeds().GetStartSeedString() : std::string();
}

// Marks are shown when the run is not custom and has no flagged seed effect; either one hides
// them.
bool GameOverlayHost::ShowsCompletionMarks()
{
    return g_Game != nullptr && !g_Game->GetSeeds().IsCustomRun() && !g_Game->GetSeeds().HasFlaggedSeedEffect();
}

bool GameOverlayHost::HasSeedEffect(int32_t effect)
{
    return g_Game != nullptr && g_Game->GetSeeds().HasSeedEffect(effect);
}

int32_t GameOverlayHost::Stage()
{
    return g_Game != nullptr ? g_Game->GetLevel().GetStage() : 0;
}

// Any way other than kRestart leads to the menu, so a new value would need its own case here.
void GameOverlayHost::Fadeout(float step, int32_t way)
{
    if (g_Game != nullptr)
        g_Game->Fadeout(step, way == kRestart ? FadeoutTarget::Restart : FadeoutTarget::MenuScreen3);
}

void GameOverlayHost::End(int32_t ending)
{
    if (g_Game != nullptr)
        g_Game->End(ending);
}

// A daily run leaves the saved state alone. Without a game IsDailyRun is false, so the state is
// still deleted as long as there is a manager.
void GameOverlayHost::DiscardSavedRun()
{
    if (g_Manager != nullptr && !IsDailyRun())
        g_Manager->DeleteGameState();
}

void GameOverlayHost::StopLoopingSounds()
{
    if (g_Manager != nullptr)
        g_Manager->GetSFXManager().StopLoopingSounds();
}

void GameOverlayHost::SetWindowFocused(bool focused)
{
    if (g_Manager != nullptr)
        g_Manager->SetWindowFocused(focused);
}

const ItemConfig* GameOverlayHost::Items()
{
    return g_Manager != nullptr ? &g_Manager->GetItemConfig() : nullptr;
}

const EntityConfig* GameOverlayHost::Entities()
{
    return g_Manager != nullptr ? &g_Manager->GetEntityConfig() : nullptr;
}

void GameOverlayHost::IncreaseEventCounter(int32_t counter, int32_t amount)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().IncreaseEventCounter(counter, amount);
}

void GameOverlayHost::AnyControllerConnected()
{
    if (g_Manager != nullptr)
        g_Manager->AnyControllerConnected();
}

void GameOverlayHost::GetButtonGlyph(int device, int action, int slot, const ZIRK::Math::Vector2& position)
{
    if (g_Manager != nullptr)
        g_Manager->GetButtonGlyph(device, action, slot, position);
}

// Counting starts at 1 so that the first player's own device is not reported. With players on
// devices 0 and 2, device 2 gives true and device 0 false; with a single player the answer is
// false.
bool GameOverlayHost::IsOtherPlayersDevice(int device)
{
    if (g_Game == nullptr)
        return false;
    for (int32_t i = 1; i < g_Game->GetNumPlayers(); ++i)
        if (const Entity_Player* player = g_Game->GetPlayerManager().GetPlayerAt(i);
            player != nullptr && player->ControllerIndex == device)
            return true;
    return false;
}

// Can be called again: the widgets are created once and kept, while Init and Load run on every
// call.
void GameOverlayHost::LoadPauseWidgets()
{
    // A run started from the command line never opened the menus, whose host the options
    // screen changes the options through.
    ManagerMenuHost::Install();
    if (m_pauseOptions == nullptr)
        m_pauseOptions = std::make_unique<OptionsMenu>();
    if (m_pauseMarks == nullptr)
        m_pauseMarks = std::make_unique<CompletionWidget>();
    m_pauseOptions->Init(ZIRK::Math::Vector2(0.0f, 0.0f), true);
    m_pauseMarks->Load(true);
}

// Does nothing before the widgets are loaded, so callers need no test of their own.
void GameOverlayHost::ResetPauseOptions()
{
    if (m_pauseOptions != nullptr)
        m_pauseOptions->Reset();
}

void GameOverlayHost::UpdatePauseOptions()
{
    if (m_pauseOptions != nullptr)
        m_pauseOptions->Update();
}

void GameOverlayHost::RenderPauseOptions()
{
    if (m_pauseOptions != nullptr)
        m_pauseOptions->Render();
}

void GameOverlayHost::ShowControllerSelectPopup()
{
    if (g_Game != nullptr)
        PauseControllerPopup::ShowSelect(g_Game->GetPauseScreen());
}

// Returns the mark count for the given player type, or 0 while the widget is not loaded.
int GameOverlayHost::UpdateCompletionMarks(int playerType)
{
    if (m_pauseMarks == nullptr)
        return 0;
    // Set before the update, so that the update and the count read after it are for this player
    // type and not the previous one.
    m_pauseMarks->PlayerType = playerType;
    m_pauseMarks->Update();
    return m_pauseMarks->GetMarkCount();
}

// Draws for the player type last given to UpdateCompletionMarks, so call that first when the type
// changes.
void GameOverlayHost::RenderCompletionMarks(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& scale)
{
    if (m_pauseMarks != nullptr)
        m_pauseMarks->Render(position, scale);
}
