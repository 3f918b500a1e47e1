/*
 * Resolves the room that entities talk to, falling back to a neutral one, and serves run and room
 * facts either fresh or from a copy frozen between HoldStepFacts and ReleaseStepFacts.
 */
#include "entity/RoomServices.h"

#include "core/Run.h"
#include "entity/WorldServices.h"

namespace {

StepFacts s_heldFacts;
bool s_factsHeld = false;

StepFacts AskStepFacts()
{
    StepFacts facts = Run::Facts();
    const RoomServices& room = ActiveRoom();
    facts.RoomType = room.RoomType();
    facts.RoomBossID = room.RoomBossID();
    facts.Grid = room.CurrentGrid();
    facts.RoomWatchState = room.RoomWatchState();
    facts.RoomHasWater = room.RoomHasWater();
    return facts;
}

} // namespace

RoomServices& ActiveRoom()
{
    static RoomServices s_neutralRoom;
    RoomServices* room = World().CurrentRoom();
    return room != nullptr ? *room : s_neutralRoom;
}

StepFacts CurrentStepFacts()
{
    return s_factsHeld ? s_heldFacts : AskStepFacts();
}

void HoldStepFacts()
{
    // Asks directly instead of through CurrentStepFacts, so holding twice refreshes the copy.
    s_heldFacts = AskStepFacts();
    s_factsHeld = true;
}

void ReleaseStepFacts()
{
    s_factsHeld = false;
}
