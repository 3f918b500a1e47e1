// The app stands behind the lower floors' access to the running game from the start of the
// program: each host answers over the game and the manager of the moment, neutrally while they
// are unset. Linked as an object into everything that links the game, like the NPC routines.
#include "app/GameFloor.h"
#include "app/GameFloorActions.h"
#include "app/GameRoomHost.h"
#include "app/GameRunHost.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "entity/CurrentFloorChanges.h"
#include "entity/CurrentRunRecords.h"
#include "entity/CurrentRunState.h"
#include "entity/RunningFeedback.h"
#include "entity/WorldServices.h"
#include "room/Room.h"
#include "items/RunPools.h"
#include "room/RunningGame.h"

namespace {

ItemPool* GamesItemPool()
{
    return g_Game != nullptr ? &g_Game->GetItemPool() : nullptr;
}

ItemHistory* GamesItemHistory()
{
    return g_Game != nullptr ? &g_Game->GetItemHistory() : nullptr;
}

// A modified run leaves the save slot's collection as it was.
void MarkSeenInSaveSlot(int32_t id)
{
    if (g_Manager != nullptr && g_Game != nullptr && !g_Game->IsModifiedRun())
        g_Manager->GetPersistentGameData().AddCollectibleSeen(id);
}

// Each game keeps and carries out its own feedback; the floors below reach the running one.
FeedbackRecord* GamesFeedback()
{
    return g_Game != nullptr ? &g_Game->GetFeedback() : nullptr;
}

bool IsSeenInSaveSlot(int32_t id)
{
    if (g_Manager == nullptr || id <= 0 || id >= PersistentGameData::kCollectibleCount)
        return false;
    return g_Manager->GetPersistentGameData().GetRecord().Collectibles[id] != 0;
}

RunStateRecord* GamesRunState()
{
    return g_Game != nullptr ? &g_Game->GetRunStateRecord() : nullptr;
}

RunRecordBook* GamesRecordBook()
{
    return g_Game != nullptr ? &g_Game->GetRunRecordBook() : nullptr;
}

RunStateRecord::Facts GamesRunStateFacts()
{
    return g_Game != nullptr ? g_Game->MakeRunStateFacts() : RunStateRecord::Facts{};
}

RoomServices* GamesRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

RunningGame::Parts GamesRoomParts()
{
    if (g_Game == nullptr)
        return {};
    return {&g_Game->GetLevel(), g_Game->GetRoom(), &g_Game->GetRoomConfig(), &g_Game->GetAmbush()};
}

// The floor changes wait with the game that is running when they are asked for.
FloorChangeRequests* GamesFloorChanges()
{
    return g_Game != nullptr ? &g_Game->GetFloorChanges() : nullptr;
}

GameRunHost s_runHost;
GameRoomHost s_roomHost;
GameFloor s_floor;
GameFloorActions s_floorActions;
CurrentFloorChanges s_floorChanges(&GamesFloorChanges);
RunPools s_pools({&GamesItemPool, &GamesItemHistory, &MarkSeenInSaveSlot, &IsSeenInSaveSlot});
RunningFeedback s_feedback(&GamesFeedback);
CurrentRunRecords s_records(&GamesRecordBook);
CurrentRunState s_runState(&GamesRunState);

bool InstallHosts()
{
    Run::Install(&s_runHost);
    World().SetRoomLookup(&GamesRoom);
    RoomHost::Install(&s_roomHost);
    Running().SetPartsLookup(&GamesRoomParts);
    FloorServices::Install(&s_floor);
    FloorChangeServices::Install(&s_floorChanges);
    FloorActionServices::Install(&s_floorActions);
    PoolServices::Install(&s_pools);
    FeedbackServices::Install(&s_feedback);
    RunRecordServices::Install(&s_records);
    RunRecordBook::InstallLinks(Game::RecordBookLinks());
    RunStateServices::Install(&s_runState);
    RunStateRecord::InstallFactsSource(&GamesRunStateFacts);
    return true;
}

[[maybe_unused]] const bool s_installed = InstallHosts();

} // namespace
