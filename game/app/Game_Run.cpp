/*
 * Starts, saves and ends runs. A start method fills m_start and hands a fixed list of steps to
 * RunStartSteps, which sends them one by one to RunStartStep; there a single switch does the work,
 * varying by the kind of start. The order in the lists carries the dependencies: the seeds come
 * before the pools and the floor, and saving comes after the floor. The floor step alone can fail,
 * and its result is passed up by RunStartSteps. Exit closes a run and returns the shared state to
 * rest.
 */
#include <algorithm>
#include <iterator>

#include "System/Log.h"
#include "animation/AnmCache.h"
#include "app/DebugFloorStart.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/LuaCallbacks.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RunRuleIds.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

using Step = Game::RunStep;
using Kind = Game::RunStart;

// The rows each start runs, in order; a row missing from a list does nothing for that start.
constexpr Step kNewRunSteps[] = {
    Step::Difficulty,      Step::Challenge,          Step::VictoryLap,     Step::AchievementBlock,
    Step::HudResources,    Step::Seeds,              Step::FortunesSeed,   Step::ReadOnly,
    Step::StartSeedLog,    Step::ItemPools,          Step::Players,        Step::Floor,
    Step::FirstPlayer,     Step::SaveRun,            Step::PlayersToldOfRoom, Step::Fadein,
    Step::FirstPlayerControls, Step::PauseScreenReset, Step::EncounteredBossesEmptied, Step::RoomUpdate,
    Step::GameStartCallbacks,
};
// There is no SaveRun here, so starting a daily run leaves the slot's saved run alone; Exit
// likewise does not delete it for a daily run.
constexpr Step kDailyRunSteps[] = {
    Step::Difficulty,   Step::Challenge,    Step::AchievementBlock, Step::HudResources,
    Step::Seeds,        Step::FortunesSeed, Step::ReadOnly,         Step::StartSeedLog,
    Step::ItemPools,    Step::Players,      Step::Floor,            Step::FirstPlayer,
    Step::PlayersToldOfRoom, Step::Fadein,  Step::FirstPlayerControls, Step::PauseScreenReset,
    Step::GameStartCallbacks,
};
// RunFields must precede Seeds: it loads the saved run, and the seeding for a continued run then
// starts from the start seed it left in m_seeds.
constexpr Step kContinueSteps[] = {
    Step::Difficulty,   Step::Challenge,    Step::VictoryLap,   Step::AchievementBlock,
    Step::RunFields,    Step::HudResources, Step::Seeds,        Step::FortunesSeed,
    Step::ReadOnly,     Step::StartSeedLog, Step::ItemPools,    Step::Players,
    Step::Floor,        Step::FirstPlayer,  Step::PlayersToldOfRoom, Step::RestoredExtras,
    Step::Fadein,       Step::FirstPlayerControls, Step::RoomUpdate, Step::GameStartCallbacks,
};
constexpr Step kRerunSteps[] = {
    Step::Difficulty,   Step::Challenge,    Step::AchievementBlock, Step::RunFields,
    Step::HudResources, Step::Seeds,        Step::FortunesSeed,     Step::ReadOnly,
    Step::StartSeedLog, Step::ItemPools,    Step::Players,          Step::Floor,
    Step::FirstPlayer,  Step::SaveRun,      Step::PlayersToldOfRoom, Step::Fadein,
    Step::FirstPlayerControls, Step::PauseScreenReset, Step::EncounteredBossesEmptied, Step::RoomUpdate,
    Step::GameStartCallbacks,
};
constexpr Step kCommandLineSteps[] = {
    Step::Difficulty, Step::Challenge, Step::AchievementBlock, Step::RunFields, Step::HudResources,
    Step::Seeds,      Step::ReadOnly,  Step::ItemPools,        Step::Players,   Step::Floor,
    Step::FirstPlayer, Step::PlayersToldOfRoom, Step::GameStartCallbacks,
};
// The lap's first player step reads the old start seed, so it comes before the seeds.
constexpr Step kVictoryLapSteps[] = {
    Step::Difficulty, Step::VictoryLap,   Step::FirstPlayer,  Step::Seeds,
    Step::FortunesSeed, Step::ReadOnly,   Step::StartSeedLog, Step::ItemPools,
    Step::Floor,      Step::SaveRun,      Step::PlayersToldOfRoom, Step::Fadein,
    Step::FirstPlayerControls,
};

// Generator rows of the shift-triple table: (5, 9, 7), (5, 7, 22) and (1, 9, 29).
constexpr uint32_t kFortunesShift = 35;
constexpr uint32_t kVictoryLapShift = 3;
constexpr float kRunFadeinSpeed = 0.04f;
constexpr int32_t kFirstLapDifficulty = 1;
constexpr int32_t kDebugWaveDifficulty = 2;
// The stage icon frame of a run that starts at the last boss room.
constexpr int kIconFrameBossRoomStart = 15;

void AddModPools(ItemPool& pools)
{
    g_ModManager.LoadItemPools(pools);
}

// Some special days hand out their own items from the pools.
void SetPoolsDailySpecialDate(ItemPool& pool, const DailyChallenge& daily)
{
    ItemDrawInput input = pool.GetInput();
    input.DailySpecialDate = daily.IsActive() ? daily.GetSpecialDateIdOfDay() : 0;
    pool.SetInput(input);
}

// An enabled mod makes every run a modified one.
bool AnyModEnabled()
{
    return g_ModManager.AnyModEnabled();
}

bool ManagerAchievementBlock()
{
    return g_Manager != nullptr && g_Manager->IsAchievementBlockSet();
}

} // namespace

bool Game::RunStartSteps(RunStart kind, const RunStep* steps, size_t count)
{
    m_runStartSteps.clear();
    // After a refused floor the remaining steps still run, except the two skipped below, and the
    // result stays false. Skipped steps are in m_runStartSteps too, since they are added before
    // the test.
    bool done = true;
    for (size_t i = 0; i < count; ++i)
    {
        m_runStartSteps.push_back(steps[i]);
        // A run whose floor was refused is never played: nothing of it is saved over the slot's
        // run, and no step could end it in a death that deletes that run.
        if (!done && (steps[i] == Step::SaveRun || steps[i] == Step::RoomUpdate))
            continue;
        // The step stands left of &&, so it runs even when an earlier one has failed.
        done = RunStartStep(kind, steps[i]) && done;
    }
    return done;
}

bool Game::StartNewRun(int playerType, int challenge, int difficulty, Seeds seeds)
{
    // Starting from fresh arguments matters: a State pointer left from a continued run would make
    // the steps take difficulty and challenge from that save.
    m_start = RunStartArgs();
    m_start.PlayerType = playerType;
    m_start.Challenge = challenge;
    m_start.Difficulty = difficulty;
    m_start.StartSeeds = seeds;
    return RunStartSteps(RunStart::New, kNewRunSteps, std::size(kNewRunSteps));
}

bool Game::StartDailyRun(DailyChallenge& daily)
{
    m_dailyChallenge = daily;
    m_start = RunStartArgs();
    m_start.PlayerType = daily.GetPlayerType();
    m_start.Difficulty = daily.GetDifficulty();
    return RunStartSteps(RunStart::Daily, kDailyRunSteps, std::size(kDailyRunSteps));
}

bool Game::ContinueRun(GameState& state)
{
    m_start = RunStartArgs();
    // Kept as a pointer and read by several steps, so the state must outlive this call.
    m_start.State = &state;
    m_start.PlayerType = state.playerType;
    return RunStartSteps(RunStart::Continue, kContinueSteps, std::size(kContinueSteps));
}

bool Game::ContinueRerun(GameState& state)
{
    // A rerun takes difficulty, challenge, player type and room weights from the saved state, but
    // gets a new start seed and a newly generated floor.
    m_start = RunStartArgs();
    m_start.State = &state;
    m_start.PlayerType = state.playerType;
    return RunStartSteps(RunStart::Rerun, kRerunSteps, std::size(kRerunSteps));
}

bool Game::StartDebugRun(int stage, int stageType, const std::string& roomFile)
{
    m_start = RunStartArgs();
    m_start.DebugStage = stage;
    m_start.DebugStageType = stageType;
    m_start.RoomFile = roomFile;
    return RunStartSteps(RunStart::CommandLine, kCommandLineSteps, std::size(kCommandLineSteps));
}

void Game::NextVictoryLap()
{
    m_start = RunStartArgs();
    // Taken before the steps replace the seeds; both the first player's penalty and the new lap's
    // seed are worked out from it.
    m_start.OldStartSeed = m_seeds.StartSeed;
    RunStartSteps(RunStart::VictoryLap, kVictoryLapSteps, std::size(kVictoryLapSteps));
    if (g_Manager != nullptr)
    {
        g_Manager->RequestNightmare(1);
        g_Manager->Update();
    }
    // Cleared after the Manager's update, so whatever that update adds to the counts is not
    // carried into the lap.
    m_run.FrameCount = 0;
    SetRunTime(0);
    m_run.FadeoutLevel = 0.0f;
    m_run.FadeTarget = FadeoutTarget::MenuScreen1;
    m_yesNoPrompt.Sprite.Play("Dissappear", true);
    m_yesNoPrompt.Answer = 0;
    m_yesNoPrompt.Selection = 0;
    m_yesNoPrompt.Showing = false;
}

bool Game::RunStartStep(RunStart kind, RunStep step)
{
    // Set for Continue and Rerun and null for the other kinds. Cases that use it without a test
    // rely on a check of the kind or on standing only in the lists of those two.
    const GameState* saved = m_start.State;
    switch (step)
    {
    case Step::Difficulty:
        // Stays 1 when a rerun is saved and continued; a victory lap keeps the value its run
        // already had.
        if (kind != Kind::VictoryLap)
            m_runStartedFromRerun = kind == Kind::Rerun || (saved != nullptr && saved->IsRerun != 0) ? 1 : 0;
        // For a lap this runs before the VictoryLap step raises the count, so 0 means the first
        // lap is starting. That one gets difficulty 1; later laps keep what they have.
        if (kind == Kind::CommandLine)
            Difficulty = m_start.DebugStageType == StageTypeAlternative ? kDebugWaveDifficulty : 0;
        else if (kind == Kind::VictoryLap)
            Difficulty = m_run.VictoryLap == 0 ? kFirstLapDifficulty : Difficulty;
        else
            Difficulty = saved != nullptr ? saved->Difficulty : m_start.Difficulty;
        break;
    case Step::Challenge:
        Challenge = saved != nullptr ? saved->Challenge : m_start.Challenge;
        break;
    case Step::VictoryLap:
        m_run.VictoryLap = kind == Kind::VictoryLap ? m_run.VictoryLap + 1 : (saved != nullptr ? saved->VictoryLap : 0);
        break;
    case Step::AchievementBlock:
        m_run.AchievementsDisabled =
            (saved != nullptr && saved->AchievementBlock != 0) || ManagerAchievementBlock();
        break;
    case Step::RunFields:
        if (kind == Kind::CommandLine)
            m_run.DebugRun = true;
        else if (kind == Kind::Continue)
            LoadFromGameState(*saved);
        else
        {
            // Rerun is the remaining kind with this step in its list, so saved is set. The flag
            // makes IsReadOnlyRun count the run as modified.
            saved->RoomWeights.Restore(m_roomConfig);
            m_runFlag = 1;
        }
        break;
    case Step::HudResources:
        m_hud.LoadResources();
        break;
    case Step::Seeds:
        SeedRunSeeds(kind);
        break;
    case Step::FortunesSeed:
        // A continued run draws no seed here or for its pools. Elsewhere the draws follow the list
        // order, fortunes before pools, and swapping them would give the same start seed different
        // results.
        if (kind != Kind::Continue)
            m_fortunes.Generator.SetSeed(NextRunSeed(), kFortunesShift);
        break;
    case Step::ReadOnly:
        // Comes after the seeds and run fields, since the answer depends on seed effects, the
        // custom run mark and m_runFlag.
        SetReadOnly(IsReadOnlyRun(kind));
        break;
    case Step::StartSeedLog:
        LogStartSeed(kind == Kind::VictoryLap);
        break;
    case Step::ItemPools:
        m_itemHistory.Clear();
        if (kind == Kind::Continue)
            RestoreItemHistory(*saved);
        if (g_Manager != nullptr)
            m_itemPool.SetConfig(&g_Manager->GetItemConfig());
        if (kind == Kind::Continue)
        {
            m_itemPool.Init(saved->ItemPools.StartSeed, g_ModManager.ResolveResourcePath("itempools.xml").c_str(),
                            AddModPools);
            m_itemPool.RestoreState(saved->ItemPools);
        }
        else
        {
            m_itemPool.Init(NextRunSeed(), g_ModManager.ResolveResourcePath("itempools.xml").c_str(), AddModPools);
        }
        SetPoolsDailySpecialDate(m_itemPool, m_dailyChallenge);
        break;
    case Step::Players:
        if (kind == Kind::Continue)
            RestoreSavedPlayers(*saved);
        else
            m_playerManager.Init(kind == Kind::CommandLine ? 0 : m_start.PlayerType, m_seeds.GetPlayerInitSeed());
        break;
    case Step::Floor:
        return EnterFirstFloor(kind);
    case Step::FirstPlayer:
        // A continued player gets its familiars back instead of starting items, which would
        // otherwise be handed out a second time.
        if (Entity_Player* first = m_playerManager.GetPlayer(0))
        {
            if (kind == Kind::Continue)
                m_playerManager.RestoreFamiliars(saved->Player);
            else if (kind == Kind::VictoryLap)
                first->ApplyVictoryLapPenalty(m_start.OldStartSeed);
            else
                first->GiveStartingItems();
        }
        break;
    case Step::SaveRun:
        SaveRun();
        break;
    case Step::PlayersToldOfRoom:
        if (kind == Kind::Continue)
            m_playerManager.TriggerRoomLoad();
        m_playerManager.TriggerNewRoom();
        CarryOutFloorChanges();
        break;
    case Step::RestoredExtras:
        for (int32_t i = 0; g_Manager != nullptr && i < GameState::kNightmareValueCount; ++i)
            g_Manager->GetNightmareScene().SetStageIconValue(i, saved->NightmareValues[static_cast<size_t>(i)]);
        break;
    case Step::Fadein:
        Fadein(kRunFadeinSpeed);
        break;
    case Step::FirstPlayerControls:
        if (m_playerManager.GetNumPlayers() > 0)
            GetPlayer(0)->ControlsEnabled = false;
        break;
    case Step::PauseScreenReset:
        m_pauseScreen.Reset();
        break;
    case Step::EncounteredBossesEmptied:
        m_records.ForgetMetBosses();
        break;
    case Step::RoomUpdate:
        if (Room* room = GetRoom())
            room->Update();
        break;
    case Step::GameStartCallbacks:
        // Last in its lists, so scripts meet a run whose other steps are done. A rerun is reported
        // like a continued one, with true.
        LuaCallbacks::PostGameStart(kind == Kind::Continue || kind == Kind::Rerun);
        break;
    }
    return true;
}

void Game::SeedRunSeeds(RunStart kind)
{
    switch (kind)
    {
    case Kind::New:
        m_seeds = m_start.StartSeeds;
        // Relies on the Challenge step having run: a challenge drops the seed effects that came
        // with the seeds.
        if (Challenge != 0)
            m_seeds.ClearSeedEffects();
        break;
    case Kind::Daily:
        // CustomRun is down while the effects are cleared and is raised again before the seeds are
        // set up. The start seed comes from the day's text, so the same text gives the same seed.
        m_seeds.ClearStartSeed();
        m_seeds.CustomRun = false;
        m_seeds.ClearSeedEffects();
        m_seeds.CustomRun = true;
        m_seeds.InitFromStartSeed(Seeds::String2Seed(m_dailyChallenge.GetSeedText()));
        break;
    case Kind::Continue:
        // A saved run keeps only its start seed: the stage seeds and the generator follow from it.
        m_seeds.InitFromStartSeed(m_seeds.StartSeed);
        break;
    case Kind::Rerun:
        // The saved start seed sets up the generator, and its next number becomes the new start
        // seed. The rerun thus gets its own seeds, yet the same save leads to the same ones.
        LoadSeeds(m_start.State->RunSeeds);
        m_seeds.InitFromStartSeed(m_seeds.StartSeed);
        m_seeds.ClearSeedEffects();
        m_seeds.InitFromStartSeed(NextRunSeed());
        break;
    case Kind::CommandLine:
        m_seeds.CustomRun = true;
        m_seeds.InitFromStartSeed(Seeds::String2Seed(""));
        break;
    case Kind::VictoryLap:
    {
        // One generator step from the old start seed, so the chain of laps follows from the run's
        // first seed: s0 gives s1 for the first lap, and s1 gives s2 for the second.
        RNG step;
        step.SetSeed(m_start.OldStartSeed, kVictoryLapShift);
        m_seeds.InitFromStartSeed(step.Next());
        break;
    }
    }
}

bool Game::EnterFirstFloor(RunStart kind)
{
    switch (kind)
    {
    case Kind::Continue:
        return RestoreSavedFloor(*m_start.State);
    case Kind::CommandLine:
        // Without a room file a whole floor is started and may be refused; with one the stage is
        // set first, then that room is entered and true is returned.
        if (m_start.RoomFile.empty())
            return DebugFloorStart::Start(m_level, m_start.DebugStage, m_start.DebugStageType);
        m_level.SetStage(m_start.DebugStage, m_start.DebugStageType);
        EnterDebugRoom(m_start.RoomFile);
        return true;
    case Kind::VictoryLap:
        if (g_Manager != nullptr)
            g_Manager->GetNightmareScene().SetStageIconValue(0, 0);
        break;
    default:
        break;
    }
    // Every run counts its floors up from before the first.
    m_level.SetStage(0, 0);
    if (kind == Kind::New && Challenge == ChallengeBossRoomStart)
    {
        m_level.SetStage(StageEleven, 0);
        if (g_Manager != nullptr)
            g_Manager->GetNightmareScene().SetStageIconValue(StageEleven, kIconFrameBossRoomStart);
    }
    else
    {
        m_level.SetNextStage(MakeFloorInputs());
    }
    return m_level.Init();
}

uint32_t Game::NextRunSeed()
{
    // The result is dropped; the call is made for its effect on the seeds. Each draw moves the
    // sequence on, so adding, removing or reordering callers changes what later ones get from the
    // same start seed.
    m_seeds.GetStartSeed();
    return m_seeds.GetNextSeed();
}

void Game::LogStartSeed(bool victoryLap)
{
    const std::string text = m_seeds.GetStartSeedString();
    Log(LOG_INFO, victoryLap ? "RNG Victory Lap Start Seed: %s (%u)\n" : "RNG Start Seed: %s (%u)\n", text.c_str(),
        m_seeds.GetStartSeed());
}

void Game::SetReadOnly(bool readOnly)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().SetReadOnly(readOnly);
}

bool Game::IsReadOnlyRun(RunStart kind) const
{
    const bool modified = m_seeds.IsCustomRun() || m_seeds.HasFlaggedSeedEffect() || AnyModEnabled() || m_runFlag != 0;
    switch (kind)
    {
    case Kind::New:
        return modified || Challenge != 0;
    case Kind::Continue:
        // An unmodified save is still read-only once it has a lap: VictoryLap 1 gives true, 0
        // leaves it to the test above.
        return modified || m_run.VictoryLap > 0;
    case Kind::Rerun:
        return modified;
    case Kind::CommandLine:
        return m_seeds.IsCustomRun();
    case Kind::Daily:
    case Kind::VictoryLap:
        return true;
    }
    return true;
}

FloorGenerationInputs Game::MakeFloorInputs() const
{
    FloorGenerationInputs inputs;
    inputs.Difficulty = Difficulty;
    inputs.Challenge = Challenge;
    inputs.DailyRunActive = m_dailyChallenge.IsActive();
    if (inputs.DailyRunActive)
    {
        inputs.DailySpecialDate = m_dailyChallenge.GetSpecialDateIdOfDay();
        inputs.DailyGoalStage = m_dailyChallenge.GetEndStage();
    }
    inputs.VictoryLaps = m_run.VictoryLap;
    inputs.StartSeedSet = m_seeds.StartSeed != 0;
    std::copy(std::begin(m_seeds.StageSeeds), std::end(m_seeds.StageSeeds), inputs.StageSeeds.begin());
    return inputs;
}

void Game::UpdateFloorStreaks()
{
    // Both counts cover the floor still held in m_level, so call this once per floor and before
    // the next one replaces it. Two floors in a row without the event bring a count to 2 and
    // unlock; a floor with it sets the count back to 0.
    if (m_level.GetHeartPicked())
        m_run.StagesWithoutHeartsPicked = 0;
    else if (++m_run.StagesWithoutHeartsPicked >= 2 && g_Manager != nullptr)
        g_Manager->GetPersistentGameData().UnlockAchievement(AchievementNoHeartsTwice);
    // The count goes up left of &&, so the streak grows even without a Manager to unlock anything.
    if (m_level.GetStateFlag(LevelFlagDamaged))
        m_run.StagesWithoutDamage = 0;
    else if (++m_run.StagesWithoutDamage >= 2 && g_Manager != nullptr)
        g_Manager->GetPersistentGameData().UnlockAchievement(AchievementNoDamageTwice);
}

void Game::SaveRun()
{
    if (g_Manager != nullptr)
        g_Manager->SaveGameState();
}

void Game::CaptureRerunState()
{
    // Stops a nested call while the state is being filled; the mark is dropped again at the end.
    if (m_capturingRerun)
        return;
    m_capturingRerun = 1;
    SaveToGameState(m_rerunState);
    for (int32_t i = 0; g_Manager != nullptr && i < GameState::kEventCounterCount; ++i)
        m_rerunState.EventCounters[static_cast<size_t>(i)] = g_Manager->GetPersistentGameData().GetEventCounter(i);
    m_rerunState.LeaveDoor = m_level.GetLeaveDoor();
    m_capturingRerun = 0;
    // Set last, when m_rerunState is complete.
    m_run.RerunValid = true;
}

void Game::Exit(bool saveRun)
{
    // Scripts are told first, while the run's state is still whole.
    LuaCallbacks::PreGameExit(saveRun);
    if (g_Manager != nullptr)
    {
        g_Manager->GetSFXManager().StopLoopingSounds();
        g_Manager->GetMusic().ResetPitch();
        PersistentGameData& data = g_Manager->GetPersistentGameData();
        // Slot 0 stands for no chosen slot, so changed data is then left unsaved.
        if (data.Dirty && g_Manager->GetCurrentSaveSlot() != 0)
            data.Save(true);
    }
    // Must come before ResetRunState, which clears what would be saved. An unsaved daily run ends
    // without deleting the slot's run, which it did not replace at its start.
    if (saveRun)
        SaveRun();
    else if (!m_dailyChallenge.IsActive())
        DeleteSavedRun();
    m_deathScreen.ResetState();
    m_leaderboard.Hide();
    ResetRunState();
    SetReadOnly(false);
    m_stageTransition.Stop();
    m_roomTransition.State = RoomTransition::STATE_IDLE;
    m_roomTransition.Frame = 0;
    m_roomTransition.Type = 0;
    m_runState.ClearFlags();
    m_giantBook.Reset();
    if (m_console.IsOpenOrOpening())
    {
        m_console.Close();
        if (g_Manager != nullptr)
            g_Manager->SetGlobalKeysEnabled(true);
        m_console.SaveHistory();
    }
    m_playerManager.RemoveAllPlayers();
    m_hud.UnloadResources();
    m_hud.Reset();
    // Done after the players and the HUD are gone, so that images they used can count as unused.
    g_AnmCache.PurgeUnusedImages();
    m_preloadManager.UnloadAll();
    m_pauseScreen.Reset();
}
