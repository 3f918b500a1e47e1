/*
 * Ties the loaded save slot to its three files, in the local folder or the cloud: persistent data,
 * the saved run and the rerun. Persistent data loads first and then pulls in the run, because
 * whether a rerun may be offered depends on the slot's achievements. m_gameStateValid and
 * m_rerunStateValid tell what can be continued, and every path that clears or replaces the run has
 * to keep them in step. Slot 0 means no slot, so nothing is written for it. Win and loss streaks
 * are recorded here too.
 */
#include "app/Manager.h"

#include <algorithm>
#include <cstdio>

#include "app/Game.h"
#include "app/SaveDataPaths.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EntityTypeIds.h"
#include "level/Level.h"
#include "mods/ModManager.h"
#include "Filesys/SaveDataManager.h"
#include "System/Log.h"
#include "player/Entity_Player.h"
#include "save/ProgressRules.h"

namespace {

// Event counters of the win and loss streaks.
constexpr int32_t kCounterLossStreak = 113;
constexpr int32_t kCounterWinStreak = 22;
constexpr int32_t kCounterBestWinStreak = 23;
constexpr uint32_t kWinsForAchievement = 3;

// Local name (after the save folder) and cloud name of each slot file, by SlotFile.
constexpr const char* kLocalNames[] = {"persistentgamedata%d.dat", "gamestate%d.dat", "rerunstate%d.dat"};
// Indexed by SlotFile like the local names, so both tables must keep the order of that enum.
constexpr const char* kCloudNames[] = {"hdp_persistentgamedata%d.dat", "hdp_gamestate%d.dat", "rerunstate%d.dat"};

void BringToZero(PersistentGameData& data, int32_t counter)
{
    data.IncreaseEventCounter(counter, -static_cast<int32_t>(data.GetEventCounter(counter)));
}

// The streaks change even when the slot is read-only; its own setting comes back after.
class ReadOnlyLift
{
public:
    // The setting is copied in the initialiser list, before the body switches it off.
    explicit ReadOnlyLift(PersistentGameData& data) : m_data(data), m_readOnly(data.ReadOnly) { data.SetReadOnly(false); }
    // Runs on early returns as well, so a caller cannot leave the slot writable by accident.
    ~ReadOnlyLift() { m_data.SetReadOnly(m_readOnly); }
    // A copy would restore the setting a second time, perhaps too early.
    ReadOnlyLift(const ReadOnlyLift&) = delete;
    ReadOnlyLift& operator=(const ReadOnlyLift&) = delete;

private:
    PersistentGameData& m_data;
    bool m_readOnly;
};

bool IsDailyRun()
{
    return g_Game != nullptr && g_Game->GetDailyChallenge().IsActive();
}

// A dead first player that an extra life brings back still has a run to save.
bool FirstPlayerOutOfLives()
{
    const Entity_Player* player = g_Game != nullptr && g_Game->GetNumPlayers() > 0 ? g_Game->GetPlayer(0) : nullptr;
    // Death alone is not enough: one extra life left keeps this false, and the run is still saved.
    return player != nullptr && player->IsDead() && player->GetExtraLives() < 1;
}

} // namespace

bool Manager::HasEnabledMods() const
{
    return g_ModManager.AnyModEnabled();
}

bool Manager::LoadPersistentGameData(int slot)
{
    // Clears the previous slot's data first, so nothing of it remains if this load fails.
    m_persistentGameData.Reset(true);
    m_currentSaveSlot = slot;
    // The names follow the new slot before anything loads. Slot 0 gets empty ones, so the previous
    // slot's files are no longer the target.
    m_gameState.RunPath = slot != 0 ? GetSlotFileName(SlotFile::GameState, slot, false) : std::string();
    m_gameState.RerunPath = slot != 0 ? GetSlotFileName(SlotFile::RerunState, slot, false) : std::string();
    m_gameState.CloudRunName = slot != 0 ? GetSlotFileName(SlotFile::GameState, slot, true) : std::string();
    m_gameState.CloudRerunName = slot != 0 ? GetSlotFileName(SlotFile::RerunState, slot, true) : std::string();
    m_gameState.CloudMode = UseCloudSaves();
    if (slot == 0)
        return false;
    bool loaded = false;
    if (UseCloudSaves())
    {
        Log(LOG_INFO, "Loading PersistentData %d from the cloud!\n", slot);
        m_persistentGameData.CloudName = GetSlotFileName(SlotFile::PersistentData, slot, true);
        loaded = m_persistentGameData.LoadFromCloud();
    }
    else
    {
        Log(LOG_INFO, "Loading PersistentData %d from local folder!\n", slot);
        loaded = m_persistentGameData.LoadFromDisk(GetSlotFileName(SlotFile::PersistentData, slot, false));
    }
    if (!loaded)
    {
        // A run makes no sense without the progress it belongs to, so both flags drop even if a
        // run file exists.
        m_gameState.Clear();
        m_gameStateValid = 0;
        m_rerunStateValid = 0;
        Log(LOG_INFO, "Cannot load GameState if PersistentData is missing!\n");
        return false;
    }
    m_options.TryImportSave = 0;
    // Comes after the persistent data, because KeepsRerun reads its achievements.
    LoadGameState(slot);
    return true;
}

// A saved run made in the other modding state is not offered; where none was saved, the slot's
// rerun is taken when reruns are kept. Both come from the cloud when the slot is kept there.
void Manager::LoadGameState(int slot)
{
    // State and flags are emptied first, so each early way out leaves nothing to continue.
    m_gameState.Clear();
    m_gameStateValid = 0;
    m_rerunStateValid = 0;
    const bool cloud = UseCloudSaves();
    m_gameState.CloudMode = cloud;
    m_gameState.CloudRunName = GetSlotFileName(SlotFile::GameState, slot, true);
    m_gameState.CloudRerunName = GetSlotFileName(SlotFile::RerunState, slot, true);
    if (cloud)
        Log(LOG_INFO, "Loading GameState %d from the cloud!\n", slot);
    else
        Log(LOG_INFO, "Loading GameState %d from local folder!\n", slot);
    // Without a running game the loaders get frame 0.
    const int32_t frame = g_Game != nullptr ? g_Game->GetFrameCount() : 0;
    std::string name = cloud ? m_gameState.CloudRunName : GetSlotFileName(SlotFile::GameState, slot, false);
    bool loaded = cloud ? m_gameState.LoadCloud(frame) : m_gameState.Load(name, frame);
    if (!loaded && cloud)
    {
        // A run saved in the slot's folder before the slot's files moved to the cloud is still
        // offered; its next save goes to the cloud.
        name = GetSlotFileName(SlotFile::GameState, slot, false);
        loaded = m_gameState.Load(name, frame);
    }
    // Reached only when no saved run loaded, from the cloud or the folder, so a run takes
    // precedence over a rerun.
    if (!loaded && KeepsRerun())
    {
        name = cloud ? m_gameState.CloudRerunName : GetSlotFileName(SlotFile::RerunState, slot, false);
        loaded = cloud ? m_gameState.LoadRerunCloud(frame, &m_itemConfig)
                       : m_gameState.LoadRerun(name, frame, &m_itemConfig);
        // Set only for a rerun, while m_gameStateValid below is set for both; together they tell
        // the two apart.
        m_rerunStateValid = loaded ? 1 : 0;
    }
    if (!loaded)
        return;
    m_gameStateValid = 1;
    // Both sides are reduced to yes or no. A run saved with mods is dropped when none is enabled,
    // and the reverse; which mods they were is not compared. The rerun is not tried in its place.
    if ((m_gameState.ModsEnabled != 0) != HasEnabledMods())
    {
        Log(LOG_INFO, "Cannot continue a game that doesn't have the same modding state (%s)!\n", name.c_str());
        m_gameState.Clear();
        m_gameStateValid = 0;
        m_rerunStateValid = 0;
    }
}

void Manager::DeleteSaveSlot(int slot)
{
    // Deleting works on the loaded slot, so the doomed one is loaded for a moment and the former
    // slot brought back at the end. Its number is kept here because the load overwrites
    // m_currentSaveSlot.
    const int loadedSlot = m_currentSaveSlot;
    LoadPersistentGameData(slot);
    m_gameState.Delete();
    m_persistentGameData.ResetAndSave(false);
    LoadPersistentGameData(loadedSlot);
}

void Manager::SaveGameState()
{
    if (m_state != STATE_GAME)
    {
        Log(LOG_WARN, "Cannot save game state while not in game.\n");
        return;
    }
    // Daily runs are not kept for later, and a first player who is dead without extra lives has
    // nothing to continue.
    if (g_Game == nullptr || IsDailyRun() || FirstPlayerOutOfLives())
        return;
    // A run without a floor would be continued in a room without doors: the slot keeps its run.
    if (m_runRefused != 0 || g_Game->GetLevel().GetRoomCount() < 1)
    {
        Log(LOG_WARN, "The run is not saved: its floor was not built\n");
        return;
    }
    g_Game->SaveToGameState(m_gameState);
    // Set after SaveToGameState, which fills the same object.
    m_gameState.playerType = m_runStart.playerType;
    m_gameState.ModsEnabled = HasEnabledMods() ? 1 : 0;
    // A saved run replaces the slot's rerun.
    if (m_currentSaveSlot != 0 && (UseCloudSaves() ? m_gameState.SaveCloud() : m_gameState.Save()))
    {
        // Only after a successful write: a failed one leaves the flags and the stored checksum as
        // they were.
        m_gameStateValid = 1;
        m_rerunStateValid = 0;
        // Stored with the progress so that the two files can be matched; DeleteGameState sets it
        // back to zero.
        m_persistentGameData.EditRecord().RunChecksum = m_gameState.ChecksumValue;
    }
    m_persistentGameData.Dirty = true;
    // Progress is saved even if writing the run failed, but not without a slot.
    if (m_currentSaveSlot != 0)
        m_persistentGameData.Save(true);
}

void Manager::DeleteGameState()
{
    if (IsDailyRun())
        return;
    // Without a slot there are no files, so only the state in memory is emptied.
    if (m_currentSaveSlot != 0)
        m_gameState.Delete();
    else
        m_gameState.Clear();
    m_gameStateValid = 0;
    m_rerunStateValid = 0;
    m_persistentGameData.EditRecord().RunChecksum = 0;
    // Only marks the change; this method does not write the persistent data itself.
    m_persistentGameData.Dirty = true;
    m_saveOnLeave = 0;
}

std::string Manager::GetSlotFileName(SlotFile file, int slot, bool cloud)
{
    const auto kind = static_cast<size_t>(file);
    char name[64];
    std::snprintf(name, sizeof(name), cloud ? kCloudNames[kind] : kLocalNames[kind], slot);
    // For slot 2 the saved run is hdp_gamestate2.dat in the cloud, and gamestate2.dat after the
    // save folder's path on disk.
    return cloud ? std::string(name) : std::string(SaveDataPath) + name;
}

void Manager::RecordRunWon()
{
    PersistentGameData& data = m_persistentGameData;
    const ReadOnlyLift lift(data);
    BringToZero(data, kCounterLossStreak);
    data.IncreaseEventCounter(kCounterWinStreak, 1);
    const uint32_t streak = data.GetEventCounter(kCounterWinStreak);
    const uint32_t best = data.GetEventCounter(kCounterBestWinStreak);
    // Raises the best streak by the difference: 6 against a best of 5 adds 1. The test also keeps
    // the unsigned subtraction from wrapping.
    if (best < streak)
        data.IncreaseEventCounter(kCounterBestWinStreak, static_cast<int32_t>(streak - best));
    if (streak >= kWinsForAchievement)
        data.UnlockAchievement(AchievementThreeWins);

    const Entity_Player* player = g_Game != nullptr ? g_Game->GetPlayer(0) : nullptr;
    // Guards the shift below, which is undefined for a negative count or one of 32 and more, so
    // PlayerTypeLast must stay under 32. The counters above are already updated by then.
    if (player == nullptr || player->PlayerType < 0 || player->PlayerType > PlayerTypeLast)
        return;
    const uint32_t bit = 1u << player->PlayerType;
    // One bit per character: with mask 5 (types 0 and 2), a win by type 1 gives 7, while another
    // by type 2 leaves just 4.
    const uint32_t mask = data.GetEventCounter(ProgressRules::kStreakCounter);
    // A character winning twice starts the streak of characters over from itself.
    data.SetWinStreakCharacters((mask & bit) != 0 ? bit : mask | bit);
}

void Manager::RecordRunLost()
{
    PersistentGameData& data = m_persistentGameData;
    const ReadOnlyLift lift(data);
    // The loss that ends a win streak is not counted as a loss itself: after four wins, the first
    // loss clears the streak and the second starts the count at 1.
    if (data.GetEventCounter(kCounterWinStreak) > 0)
        BringToZero(data, kCounterWinStreak);
    else
        data.IncreaseEventCounter(kCounterLossStreak, 1);
    data.SetWinStreakCharacters(0);
}
