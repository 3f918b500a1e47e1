/*
 * Connects the rooms and floor generation to the running game. FillFloorInputs copies run, daily,
 * challenge, progress and first-player facts into one plain structure, so that generation can work
 * from that alone. StoreFloorInputs afterwards carries the wave counter and the state flags back
 * into the game. The fill helpers use g_Game untested and rely on FillFloorInputs having checked
 * it. The other methods pass on room changes, rerun state and the maze shift, or run Lua's garbage
 * collector.
 */
#include "app/GameRoomHost.h"

#include <lua.hpp>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/Run.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/SoundIds.h"
#include "lua/LuaEngine.h"
#include "player/Entity_Player.h"

namespace {

// How long the map shakes when the maze curse shifts the player into another room.
constexpr int32_t kMazeShiftShakeFrames = 30;

void FillChallenge(FloorGenerationInputs& inputs)
{
    // The number is stored even when the manager is missing and the challenge's details cannot be
    // read.
    inputs.Challenge = g_Game->Challenge;
    if (inputs.Challenge == 0 || g_Manager == nullptr)
        return;
    const Challenge& challenge = g_Manager->GetChallenge(inputs.Challenge);
    // Replaces what a daily run may have put there. Without a challenge the early return above
    // leaves the daily value standing.
    inputs.AltFinalBoss = challenge.altfinalboss;
    inputs.ChallengeRouteFlag = challenge.altpath;
    inputs.ChallengeForcedCurses = static_cast<uint32_t>(challenge.getcurse);
    inputs.ChallengeBlockedCurses = static_cast<uint32_t>(challenge.cursefilter);
    inputs.ChallengeEndStage = challenge.endstage;
    for (int32_t type : challenge.roomfilter)
        if (type >= 0 && type < FloorGenerationInputs::kExcludableRoomTypes)
            inputs.ExcludedRoomTypes |= 1u << type;
}

// A daily run leaves out the room types its day filters, on top of any challenge's.
void FillDailyRoomFilter(FloorGenerationInputs& inputs)
{
    // Adds its bits with |=, so those set by FillChallenge stay.
    const DailyChallenge& daily = g_Game->GetDailyChallenge();
    for (int32_t type = 0; type < FloorGenerationInputs::kExcludableRoomTypes; ++type)
        if (daily.IsRoomFiltered(type))
            inputs.ExcludedRoomTypes |= 1u << type;
}

void FillProgress(FloorGenerationInputs& inputs)
{
    // A debug run counts every achievement as unlocked.
    if (g_Game->IsDebugRun())
    {
        // Needs no manager, and the return leaves CurseOddsRaised as the caller had it.
        inputs.Achievements.set();
        return;
    }
    if (g_Manager == nullptr)
        return;
    const PersistentGameData& data = g_Manager->GetPersistentGameData();
    // The id is also the bit's position, so both sides must number achievements alike.
    for (int32_t id = 0; id < FloorGenerationInputs::kMaxAchievements; ++id)
        inputs.Achievements.set(static_cast<size_t>(id), data.IsAchievementUnlocked(id));
    inputs.CurseOddsRaised = data.GetEventCounter(EventCursesMoreOften) > 0;
}

void FillFirstPlayer(FloorGenerationInputs& inputs)
{
    // With no player the fields below keep the values the structure came with.
    if (g_Game->GetNumPlayers() == 0)
        return;
    const Entity_Player* player = g_Game->GetPlayer(0);
    if (player == nullptr)
        return;
    // Slots holding 0 or less are empty and skipped, so the list can be shorter than the number of
    // slots.
    for (int32_t trinket : player->Inventory.Trinkets)
        if (trinket > 0)
            inputs.Trinkets.push_back(trinket);
    // Starts at 1 because 0 is no item. An id is listed once however many copies are held: three
    // copies of item 7 add a single 7. Entries are appended, so the caller should pass a structure
    // whose lists are empty.
    for (int32_t id = 1; id < PlayerInventory::kCollectibleCount; ++id)
        if (player->Inventory.CollectibleNum[id] > 0)
            inputs.Collectibles.push_back(id);
    inputs.ActiveItem = player->GetActiveItem(0);
    inputs.PlayerType = player->PlayerType;
    inputs.Keys = player->GetNumKeys();
    inputs.Coins = player->GetNumCoins();
    inputs.RedHearts = player->Health.Hearts;
    inputs.SoulHearts = player->Health.SoulHearts;
    inputs.HeartContainers = player->Health.MaxHearts;
    inputs.BoneHearts = player->Health.BoneHearts;
}

} // namespace

void GameRoomHost::CollectScriptGarbage()
{
    lua_State* state = g_LuaEngine != nullptr ? g_LuaEngine->GetState() : nullptr;
    if (state == nullptr)
        return;
    // The full collection runs before the counts are read, so the log shows what is still in use.
    // Lua gives whole kilobytes and the remaining bytes apart: 2500 bytes are logged as 2 KB and
    // 452 bytes.
    lua_gc(state, LUA_GCCOLLECT, 0);
    Log(LOG_INFO, "Lua mem usage: %d KB and %d bytes\n", lua_gc(state, LUA_GCCOUNT, 0), lua_gc(state, LUA_GCCOUNTB, 0));
}

void GameRoomHost::ChangeRoom(int32_t roomIndex)
{
    if (g_Game != nullptr)
        g_Game->ChangeRoom(roomIndex);
}

void GameRoomHost::RestoreRerunState(Entity_Player* player)
{
    if (g_Game != nullptr)
        g_Game->RestoreRerunState(player);
}

bool GameRoomHost::FillFloorInputs(FloorGenerationInputs& inputs)
{
    // On false the structure has not been touched, and there is nothing for generation to work
    // from.
    if (g_Game == nullptr)
        return false;
    inputs.Difficulty = g_Game->Difficulty;
    const DailyChallenge& daily = g_Game->GetDailyChallenge();
    inputs.DailyRunActive = daily.IsActive();
    // These fields are filled for an active daily run only; otherwise they keep their earlier
    // values.
    if (inputs.DailyRunActive)
    {
        inputs.DailySpecialDate = daily.GetSpecialDateIdOfDay();
        inputs.DailyGoalStage = daily.GetEndStage();
        inputs.AltFinalBoss = daily.GoesToFinalBoss();
        inputs.DailyRouteFlag = daily.IsAltPath();
    }
    inputs.VictoryLaps = g_Game->GetVictoryLap();
    // Must follow the daily block, because a challenge's final boss setting takes precedence over
    // the daily one.
    FillChallenge(inputs);
    FillDailyRoomFilter(inputs);
    const Seeds& seeds = g_Game->GetSeeds();
    inputs.StartSeedSet = seeds.IsInitialized();
    // The seeds' own query reports an unset start seed on every call: ask only when it is set.
    if (inputs.StartSeedSet)
        for (int32_t stage = 0; stage < Seeds::kStageCount; ++stage)
            inputs.StageSeeds[static_cast<size_t>(stage)] = seeds.GetStageSeed(stage);
    inputs.WaveDonationCounter = g_Game->GetDonationModWave();
    inputs.DevilRoomDeals = g_Game->GetDevilRoomDeals();
    inputs.AngelDonationCounter = g_Game->GetDonationModAngel();
    // Stops at the smaller of the two limits, so neither side is asked for a flag it does not
    // have.
    for (int32_t flag = 0; flag < Game::kStateFlagCount && flag < FloorGenerationInputs::kMaxRunStateFlags; ++flag)
        inputs.SetStateFlag(flag, g_Game->GetStateFlag(flag));
    FillProgress(inputs);
    FillFirstPlayer(inputs);
    return true;
}

void GameRoomHost::StoreFloorInputs(const FloorGenerationInputs& inputs)
{
    if (g_Game == nullptr)
        return;
    // Only the wave counter and the flags return to the game. The angel counter is not written
    // back; ClearAngelDonations resets it.
    g_Game->SetDonationModWave(inputs.WaveDonationCounter);
    // Overwrites set and unset flags alike, so a flag the game changes between filling and storing
    // is lost. Keep the two calls close together.
    for (int32_t flag = 0; flag < Game::kStateFlagCount && flag < FloorGenerationInputs::kMaxRunStateFlags; ++flag)
        g_Game->SetStateFlag(flag, inputs.GetStateFlag(flag));
}

void GameRoomHost::ClearAngelDonations()
{
    if (g_Game != nullptr)
        g_Game->ClearDonationModAngel();
}

void GameRoomHost::CaptureRerunState()
{
    if (g_Game != nullptr)
        g_Game->CaptureRerunState();
}

// The maze curse led the player astray: unless a transition runs, the player waits for its
// arrival as after one, the map shakes and a sound tells of the shift.
void GameRoomHost::StartMazeShift()
{
    // A transition already under way keeps its state, and then neither the shake nor the sound
    // happens.
    if (g_Game == nullptr || g_Game->GetRoomTransition().State != RoomTransition::STATE_IDLE)
        return;
    g_Game->GetRoomTransition().State = RoomTransition::STATE_FINISHING;
    g_Game->GetMinimap().ShakeFrames = kMazeShiftShakeFrames;
    Run::PlaySound(SoundRedirected, 0.5f, 2, false, 1.0f);
}
