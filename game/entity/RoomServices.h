#pragma once

#include "core/StepFacts.h"
#include "entity/RoomCellServices.h"
#include "entity/RoomEnemyServices.h"
#include "entity/RoomPickupServices.h"
#include "entity/RoomSpawnServices.h"
#include "entity/RoomStateServices.h"
#include "entity/RoomViewServices.h"

// What the entities ask of and tell the room they live in, split by concern: its own state,
// its picture, its cells and doors, what adds to it (spawns, blasts, clouds), its enemies and
// bosses, and its pickups and shop. The room implements them all; every answer is the neutral
// one given while no room runs (null, 0, false, nothing done), so an entity built on its own
// still steps. Entities reach the room through ActiveRoom(): the room the running game holds as
// its current one, which the world names (entity/WorldServices.h). A new command goes to the
// interface of its concern, or to a new one, never here.
class RoomServices : public RoomStateServices,
                     public RoomViewServices,
                     public RoomCellServices,
                     public RoomSpawnServices,
                     public RoomEnemyServices,
                     public RoomPickupServices
{
public:
    ~RoomServices() override = default;
};

// The room that runs; a neutral one while none does.
RoomServices& ActiveRoom();

// The step facts the room holds for its entity pass while it runs; asked afresh outside it,
// so an entity updated on its own sees the run and the room as they are.
StepFacts CurrentStepFacts();
// The room holds the facts just before its entities update and lets them go right after.
void HoldStepFacts();
void ReleaseStepFacts();
