#include "entity/RoomServices.h"
#include "entity/WorldServices.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"

namespace {

constexpr int32_t kNoDirection = -1;
constexpr int32_t kBackTransition = 12;
constexpr int32_t kDownTransition = 1;

// Down to the next floor; the item is used up when it is the active one.
void GoDown(Entity_Player& player, const ActiveUse& use)
{
    // Not built yet: the two halves of the angel key given on the last floors of some runs.
    if (player.GetActiveItem() == use.Id)
        player.RemoveCollectible(use.Id);
    player.AnimateAppear();
    World().ForgetStageSeed(CurrentStepFacts().Stage);
    World().StartStageTransition(true, kDownTransition);
}

// Back through the door the player came in by.
void GoBack()
{
    WorldServices& world = World();
    world.SetLeaveDoor(world.EnterDoor());
    world.StartRoomTransition(world.PreviousRoomIndex(), kNoDirection, kBackTransition);
}

} // namespace

bool UsePlayerMovingItem(Entity_Player& player, ActiveUse& use)
{
    if (use.Id != 127 && use.Id != 422)
        return false;
    if (!IsMainPlayer(player))
        return true;
    if (use.Id == 127)
        GoDown(player, use);
    else
        GoBack();
    return true;
}
