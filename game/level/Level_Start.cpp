/*
 * Builds the floor of the current stage and puts the players into its first room. The seed comes
 * first, then the curses, the rooms and their connections, because each step works on what the
 * earlier ones left. Only when the room is loaded do the players' hooks, the rerun capture and the
 * Lua callback run, so they meet a finished floor.
 */
#include <cstdio>

#include "System/Log.h"
#include "animation/AnmCache.h"
#include "core/Difficulty.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/RoomIds.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomHost.h"
#include "room/RunningGame.h"

namespace {

// The reverse challenge starts its last floor in the special boss room.
constexpr int32_t kReverseStartRoom = -7;

// Each player's new-stage hook, in player order.
void TriggerPlayersNewStage()
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        if (Entity_Player* player = Entity_Player::From(Run::Player(i)))
            player->TriggerNewStage();
}

} // namespace

// Gathers the room configuration and the run's inputs, and fails before the level is touched when
// either is not available.
bool Level::Init()
{
    FloorGenerationInputs inputs;
    RoomConfig* config = Running().Rooms();
    if (config == nullptr || !Program().FillFloorInputs(inputs))
    {
        Log(LOG_ERROR, "Level::Init: no run to build a floor for\n");
        return false;
    }
    return Init(*config, inputs);
}

bool Level::Init(RoomConfig& config, FloorGenerationInputs& inputs)
{
    Program().ClearAngelDonations();
    if (!inputs.StartSeedSet)
        Log(LOG_ASSERT, "Error: Game Start Seed was not set.\n");
    // A stage outside the seed array is seeded with 0 instead of reading past its ends.
    const bool stageHasSeed = m_stage >= 0 && m_stage < static_cast<int32_t>(inputs.StageSeeds.size());
    SeedFloor(stageHasSeed ? inputs.StageSeeds[static_cast<size_t>(m_stage)] : 0);
    // The generator that rolled the curses is handed on to BuildFloor, so the roll has to come
    // first.
    RNG curseRoll = RollCurses(inputs);
    const bool built = BuildFloor(curseRoll, config, inputs);
    // Stored before the result is looked at, so the inputs go back to the run even when the build
    // failed.
    Program().StoreFloorInputs(inputs);
    if (!built)
    {
        Log(LOG_ERROR, "Level::Init: stage %d has no floor\n", m_stage);
        std::fprintf(stderr, "The floor of stage %d could not be built; see the log\n", m_stage);
        return false;
    }
    ConnectRooms();
    // Drawn once per built floor. StoreState saves the value because a restored floor reseeds
    // m_rng and does not repeat this draw.
    m_dungeonPlacementSeed = m_rng.Next();
    if (m_stage == StageTwelve && !IsWaveDifficulty(inputs.Difficulty) && m_firstBossRoomListIdx >= 0)
        ComputeFinalBossDistance();
    EnterStartRoom(inputs);
    // Skipped only when the boss room start challenge is on a stage other than StageEleven.
    if (inputs.Challenge != ChallengeBossRoomStart || m_stage == StageEleven)
        UpdateVisibility();
    TriggerPlayersNewStage();
    Program().CaptureRerunState();
    if (m_room != nullptr && m_room->View().GetCamera() != nullptr)
        m_room->View().GetCamera()->ForceUpdate(false);
    g_AnmCache.PurgeUnusedImages();
    LuaCallbacks::PostLevelLoad();
    return true;
}

void Level::EnterStartRoom(const FloorGenerationInputs& inputs)
{
    // Both conditions are needed: the same challenge on another stage begins in the ordinary start
    // room.
    const bool reverseLast = inputs.Challenge == ChallengeBossRoomStart && m_stage == StageEleven;
    m_currentRoomIdx = reverseLast ? kReverseStartRoom : m_startRoomIdx;
    // No room came before the first one, so the previous index points at the start room itself.
    m_previousRoomIdx = m_currentRoomIdx;
    load_room();
    if (m_room == nullptr)
        return;
    if (reverseLast)
        m_room->Update();
    m_room->PlayMusic();
}
