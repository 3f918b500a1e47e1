#include "entity/RoomServices.h"

#include "core/Run.h"
#include "entity/WorldServices.h"

namespace {

// Every debug flag the rules' word can hold; the run answers no past its own.
constexpr int32_t kDebugFlagBits = 32;

StepRules s_heldRules;
bool s_rulesHeld = false;

StepRules AskStepRules()
{
    StepRules rules;
    if (!Run::HasGame())
        return rules;
    rules.Challenge = Run::Challenge();
    for (int32_t n = 1; n <= kDebugFlagBits; ++n)
        rules.DebugFlags |= Run::HasDebugFlag(n) ? 1u << (n - 1) : 0u;
    const RoomServices& room = ActiveRoom();
    rules.RoomWatchState = room.RoomWatchState();
    rules.RoomHasWater = room.RoomHasWater();
    return rules;
}

} // namespace

RoomServices& ActiveRoom()
{
    static RoomServices s_neutralRoom;
    RoomServices* room = World().CurrentRoom();
    return room != nullptr ? *room : s_neutralRoom;
}

StepRules CurrentStepRules()
{
    return s_rulesHeld ? s_heldRules : AskStepRules();
}

void HoldStepRules()
{
    s_heldRules = AskStepRules();
    s_rulesHeld = true;
}

void ReleaseStepRules()
{
    s_rulesHeld = false;
}
