/*
 * Copies a run into a GameState and back again. Saving is one call, while restoring is split:
 * LoadFromGameState brings back seeds, flags, counters and pools, and separate methods bring back
 * the item history, the players and the floor. The seeds must be loaded before the players and the
 * floor, since both take their seeds from m_seeds. A value stored with an offset, such as the
 * ambush wave, needs the matching offset on the other side.
 */
#include <algorithm>
#include <iterator>

#include "System/Log.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"
#include "save/RunSeedsRecord.h"
#include "save/SavedPlayerExtras.h"

namespace {

// The Fortunes' and the player list's generator rows: (5, 9, 7) and (5, 7, 22).
constexpr uint32_t kFortunesShift = 35;
// A state holds only the generators' seeds, so loading has to supply the same shift row again;
// another row would turn the same seed into a different sequence.
constexpr uint32_t kPlayerManagerShift = 34;

} // namespace

void Game::SaveToGameState(GameState& state)
{
    // Carried across Clear, because nothing later in this method fills it from the run.
    const int playerType = state.playerType;
    state.Clear();
    state.playerType = playerType;
    state.IsRerun = m_runStartedFromRerun;
    state.RunSeeds = RunSeedsRecord::RecordOf(m_seeds);
    state.PlayerManagerSeed = m_playerManager.GetRNG().GetSeed();
    state.FortunesSeed = m_fortunes.Generator.GetSeed();
    state.Challenge = Challenge;
    state.RunFlag = m_runFlag;
    state.AchievementBlock = m_run.AchievementsDisabled ? 1 : 0;
    state.Difficulty = Difficulty;
    state.StateFlagCount = kStateFlagCount;
    for (int32_t i = 0; i < kStateFlagCount; ++i)
        state.StateFlags[static_cast<size_t>(i)] = GetStateFlag(i) ? 1 : 0;
    state.LastDevilRoomStage = GetLastDevilRoomStage();
    state.TreasureRoomsVisited = m_records.TreasureRoomVisits();
    state.StagesWithoutHeartsPicked = m_run.StagesWithoutHeartsPicked;
    state.StagesWithoutDamage = m_run.StagesWithoutDamage;
    state.DevilRoomDeals = m_run.DevilRoomDeals;
    state.RoomLayoutValue = m_run.RoomLayoutValue;
    state.WaveDonationModifier = m_run.WaveDonationModifier;
    state.AngelDonationModifier = m_run.AngelDonationModifier;
    state.BossRushParTime = BossRushParTime;
    state.StageNineParTime = StageNineParTime;
    state.FrameCount = m_run.FrameCount;
    state.RunTime = GetRunTime();
    state.FloorNameValue = m_run.FloorNameValue;
    state.VictoryLap = m_run.VictoryLap;
    state.LastLevelWithoutHalfHp = GetLastLevelWithoutHalfHp();
    state.LastLevelWithDamage = GetLastLevelWithDamage();
    for (const RunRecordBook::MetBoss& boss : m_records.MetBosses())
        state.EncounteredBosses.push_back(GameState::EncounteredBoss{boss.Type, boss.Variant});
    m_itemPool.SaveState(state.ItemPools);
    state.History = m_itemHistory.GetEntries();
    state.AmbushActive = m_ambush.IsActive() ? 1 : 0;
    // Stored one lower than the running wave and raised by one on load: wave 3 is stored as 2 and
    // comes back as 3. Wave 0 is stored as 0 too and comes back as 1.
    state.AmbushWave = std::max(m_ambush.GetWave() - 1, 0);
    m_scoreSheet.Store(state.ScoreSheetState);
    m_level.StoreState(state.Floor);
    m_playerManager.StoreGameState(state.Player);
    SavedPlayerExtras::Store(m_playerManager, state.PlayerExtra);
    state.RoomWeights.Store(m_roomConfig);
    if (g_Manager != nullptr)
    {
        const int* icons = g_Manager->GetNightmareScene().GetStageIcons();
        std::copy(icons, icons + GameState::kNightmareValueCount, state.NightmareValues.begin());
    }
}

void Game::LoadSeeds(const GameState::SeedsRecord& record)
{
    RunSeedsRecord::Restore(m_seeds, record);
}

// A record that does not fit is refused before anything of the run changes.
bool Game::ValidateGameState(const GameState& state) const
{
    // The count bounds the loop that reads StateFlags on load. Fewer flags than kStateFlagCount
    // are accepted, and no other field is checked here.
    if (state.StateFlagCount < 0 || state.StateFlagCount > kStateFlagCount)
    {
        Log(LOG_ERROR, "Run state refused: %d state flags, at most %d fit\n", state.StateFlagCount,
            kStateFlagCount);
        return false;
    }
    return true;
}

bool Game::LoadFromGameState(const GameState& state)
{
    if (!ValidateGameState(state))
        return false;
    m_runFlag = state.RunFlag;
    LoadSeeds(state.RunSeeds);
    m_playerManager.SetRNG(state.PlayerManagerSeed, kPlayerManagerShift);
    m_fortunes.Generator.SetSeed(state.FortunesSeed, kFortunesShift);
    Challenge = state.Challenge;
    m_run.AchievementsDisabled = state.AchievementBlock != 0;
    Difficulty = state.Difficulty;
    // Cleared first, since a state with 10 flags sets only numbers 0 to 9 and the rest would keep
    // the values of the run being replaced.
    m_runState.ClearFlags();
    for (int32_t i = 0; i < state.StateFlagCount; ++i)
        SetStateFlag(i, state.StateFlags[static_cast<size_t>(i)] != 0);
    SetLastDevilRoomStage(state.LastDevilRoomStage);
    m_records.SetTreasureRoomVisits(state.TreasureRoomsVisited);
    m_run.StagesWithoutHeartsPicked = state.StagesWithoutHeartsPicked;
    m_run.StagesWithoutDamage = state.StagesWithoutDamage;
    m_run.DevilRoomDeals = state.DevilRoomDeals;
    m_run.RoomLayoutValue = state.RoomLayoutValue;
    m_run.WaveDonationModifier = state.WaveDonationModifier;
    m_run.AngelDonationModifier = state.AngelDonationModifier;
    BossRushParTime = state.BossRushParTime;
    StageNineParTime = state.StageNineParTime;
    m_run.FrameCount = state.FrameCount;
    SetRunTime(state.RunTime);
    m_run.FloorNameValue = state.FloorNameValue;
    m_run.VictoryLap = state.VictoryLap;
    SetLastLevelWithoutHalfHp(state.LastLevelWithoutHalfHp);
    SetLastLevelWithDamage(state.LastLevelWithDamage);
    // Bosses met in the run being replaced have to go before the saved ones are added.
    m_records.ForgetMetBosses();
    for (const GameState::EncounteredBoss& boss : state.EncounteredBosses)
        m_records.KeepMetBoss(boss.Type, boss.Variant);
    m_itemPool.RestoreState(state.ItemPools);
    m_scoreSheet.Restore(state.ScoreSheetState);
    state.RoomWeights.Restore(m_roomConfig);
    m_ambush.Restore(state.AmbushActive != 0, state.AmbushWave + 1);
    // The Manager test sits in the loop condition, so without a Manager no icon is set and the
    // load still succeeds.
    for (int32_t i = 0; g_Manager != nullptr && i < GameState::kNightmareValueCount; ++i)
        g_Manager->GetNightmareScene().SetStageIconValue(i, state.NightmareValues[static_cast<size_t>(i)]);
    return true;
}

void Game::RestoreItemHistory(const GameState& state)
{
    m_itemHistory.Clear();
    for (const ItemHistoryEntry& entry : state.History)
        m_itemHistory.Add(entry);
}

// The players of a continued run: set up afresh for the saved type, then given back what they held.
void Game::RestoreSavedPlayers(const GameState& state)
{
    // The init seed comes from m_seeds, so LoadFromGameState must have run for this state before.
    m_playerManager.Init(state.Player.PlayerType, m_seeds.GetPlayerInitSeed());
    // Set again after Init, so that the saved generator state stands whatever Init did with it.
    m_playerManager.SetRNG(state.PlayerManagerSeed, kPlayerManagerShift);
    m_playerManager.RestoreGameState(state.Player);
    SavedPlayerExtras::Restore(m_playerManager, state.Player, state.PlayerExtra);
}

bool Game::RestoreSavedFloor(const GameState& state)
{
    // Read before RestoreState replaces the stage, because the comparison below needs the old
    // value.
    const int32_t stageBefore = m_level.GetStage();
    if (!m_level.RestoreState(state.Floor, m_seeds.GetStageSeed(state.Floor.Stage)))
        return false;
    m_level.EnterSavedRoom();
    // Players are told of a new stage only if the number changed. The rerun record is captured
    // after they have reacted, so it includes what that did to them.
    if (m_level.GetStage() != stageBefore)
    {
        for (int32_t i = 0; i < m_playerManager.GetNumPlayers(); ++i)
            m_playerManager.GetPlayerAt(i)->TriggerNewStage();
        CaptureRerunState();
    }
    return true;
}
