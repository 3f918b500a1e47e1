/*
 * Connects the menus to the running application by forwarding their calls to g_Manager and the
 * objects it owns. Install publishes the single host through g_MenuHost, after which the menus
 * need no direct access to the Manager. Run and cutscene requests are only recorded by the Manager
 * and carried out at its next Update. g_Manager is used without a check and must exist before any
 * forwarding call, whereas g_Game may still be null and is tested.
 */
#include "app/ManagerMenuHost.h"

#include <cstdio>

#include "Graphics/UtfConversion.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "level/Level.h"

void ManagerMenuHost::Install()
{
    // Created on the first call and kept until the program ends, so g_MenuHost never dangles and a
    // repeated Install sets the same pointer.
    static ManagerMenuHost host;
    g_MenuHost = &host;
}

bool ManagerMenuHost::PopupDismissed() const
{
    return g_Manager->PopupDismissed();
}

void ManagerMenuHost::SetPopupDismissed(bool dismissed)
{
    g_Manager->SetPopupDismissed(dismissed);
}

int ManagerMenuHost::GetFrameCounter() const
{
    return g_Manager->GetFrameCounter();
}

// Returns the Manager's own record, not a copy, so a change made through it is seen everywhere at
// once.
PersistentGameData& ManagerMenuHost::GetPersistentGameData()
{
    return g_Manager->GetPersistentGameData();
}

Options& ManagerMenuHost::GetOptions()
{
    return g_Manager->GetOptions();
}

const GameState& ManagerMenuHost::GetGameState() const
{
    return g_Manager->GetGameState();
}

// The Manager's saved-run flag alone does not tell a saved run from a rerun. With both flags set
// this gives false and HasRerunState true, so the menus see one or the other.
bool ManagerMenuHost::HasSavedRun() const
{
    return g_Manager->HasSavedRun() && !g_Manager->HasRerunState();
}

bool ManagerMenuHost::HasRerunState() const
{
    return g_Manager->HasRerunState();
}

// The stage names come with the game's room layouts, read when the first run starts.
std::string ManagerMenuHost::StageName(int32_t stage, int32_t stageType, uint32_t curses) const
{
    // Without a Game there is no room configuration to take names from, so the caller gets an
    // empty string.
    if (g_Game == nullptr)
        return std::string();
    return Level::GetStageDisplayName(g_Game->GetRoomConfig(), stage, stageType, curses, 0, false);
}

KeyConfigs& ManagerMenuHost::GetKeyConfigs()
{
    return g_Manager->GetKeyConfigs();
}

// The Manager takes the seeds by value, so the caller may change its own afterwards.
void ManagerMenuHost::RequestRunStart(int playerType, int challenge, int difficulty, const Seeds& seeds)
{
    g_Manager->RequestRunStart(playerType, challenge, difficulty, seeds);
}

void ManagerMenuHost::RequestContinue()
{
    g_Manager->RequestContinue();
}

void ManagerMenuHost::RequestContinueRerun()
{
    g_Manager->RequestContinueRerun();
}

void ManagerMenuHost::SetLoadingDifficulty(int difficulty)
{
    g_Manager->SetLoadingDifficulty(difficulty);
}

void ManagerMenuHost::LoadLoadingImage(uint32_t seed)
{
    g_Manager->LoadLoadingImage(seed);
}

void ManagerMenuHost::RenderLoadingImage(float alpha)
{
    g_Manager->RenderLoadingImage(alpha);
}

bool ManagerMenuHost::AnyControllerConnected()
{
    return g_Manager->AnyControllerConnected();
}

bool ManagerMenuHost::GetButtonGlyph(int device, int action, int slot, const ZIRK::Math::Vector2& position)
{
    return g_Manager->GetButtonGlyph(device, action, slot, position);
}

void ManagerMenuHost::SetGlobalKeysEnabled(bool enabled)
{
    g_Manager->SetGlobalKeysEnabled(enabled);
}

int ManagerMenuHost::GetCurrentSaveSlot() const
{
    return g_Manager->GetCurrentSaveSlot();
}

bool ManagerMenuHost::UseCloudSaves() const
{
    return g_Manager->UseCloudSaves();
}

bool ManagerMenuHost::LoadPersistentGameData(int slot)
{
    return g_Manager->LoadPersistentGameData(slot);
}

void ManagerMenuHost::LoadGameState(int slot)
{
    g_Manager->LoadGameState(slot);
}

void ManagerMenuHost::DeleteSaveSlot(int slot)
{
    g_Manager->DeleteSaveSlot(slot);
}

const Challenge& ManagerMenuHost::GetChallenge(int32_t number) const
{
    return g_Manager->GetChallenge(number);
}

int32_t ManagerMenuHost::GetChallengeCount() const
{
    return g_Manager->GetChallengeCount();
}

bool ManagerMenuHost::ChallengePrerequisitesMet(int32_t number, const PersistentGameData& data) const
{
    return g_Manager->ChallengePrerequisitesMet(number, data);
}

int ManagerMenuHost::PlayerCount() const
{
    return static_cast<int>(g_Manager->GetEntityConfig().Players.size());
}

// With 3 players, types 0 to 2 give names, while -1 and 3 give an empty string. The pointer leads
// into the entity configuration, so fetch it again after ReloadLanguageData, which resets that
// configuration.
const char* ManagerMenuHost::PlayerName(int playerType) const
{
    const auto& players = g_Manager->GetEntityConfig().Players;
    return (playerType >= 0 && static_cast<size_t>(playerType) < players.size()) ? players[playerType].Name.c_str() : "";
}

// The leading :: selects the free function; without it this method would call itself without end.
void ManagerMenuHost::PlaySound(int id, float volume, int frameDelay, bool loop, float pitch)
{
    ::PlaySound(id, volume, frameDelay, loop, pitch);
}

void ManagerMenuHost::CrossfadeMusic(int track)
{
    g_Manager->GetMusic().Crossfade(track);
}

void ManagerMenuHost::ApplySfxVolume()
{
    // The option is handed over before UpdateVolumes, which would otherwise work with the previous
    // setting.
    g_Manager->GetSFXManager().SetVolumeOption(g_Manager->GetOptions().SFXVolume);
    g_Manager->GetSFXManager().UpdateVolumes();
}

void ManagerMenuHost::ReloadLanguageData()
{
    // The Manager goes first, so the game reloads with the new language's strings already in
    // place.
    g_Manager->ReloadLanguageData();
    if (g_Game != nullptr)
        g_Game->Reload();
}

// Returns either key itself or buffer, so both must outlive the result. A key without a
// translation comes back unchanged, as it does when there is no buffer to write to; a null key
// gives an empty string.
const char* ManagerMenuHost::Translate(const char* key, char* buffer, size_t capacity) const
{
    const char16_t* text = g_Manager->Translate(key);
    if (key == nullptr || text == nullptr || text[0] == u'\0' || buffer == nullptr || capacity == 0)
        return key != nullptr ? key : "";
    uint32_t count = 0;
    while (text[count] != u'\0')
        ++count;
    // The extra byte starts as zero, so a conversion that fills kUtf8ConversionBytes still ends in
    // a terminator.
    char converted[ZIRK::Graphics::kUtf8ConversionBytes + 1] = {};
    ZIRK::Graphics::Utf16ToUtf8(text, count, converted);
    // Cuts the text to fit and terminates it: a capacity of 8 keeps at most 7 bytes.
    std::snprintf(buffer, capacity, "%s", converted);
    return buffer;
}

void ManagerMenuHost::RequestCutscene(int cutscene)
{
    // The false means that this cutscene is not one that ends the game.
    g_Manager->RequestCutscene(cutscene, false);
}

void ManagerMenuHost::UpdateDailyDate()
{
    g_Manager->UpdateDailyDate();
}

// Refers to the record inside the pending run request. UpdateDailyDate makes it for the current
// date, so call that first.
const DailyChallenge& ManagerMenuHost::GetDailyChallenge() const
{
    return g_Manager->GetRunStartRequest().daily;
}

void ManagerMenuHost::RequestDailyRunStart(bool practice)
{
    g_Manager->RequestDailyRun(practice ? 1 : 0);
}
