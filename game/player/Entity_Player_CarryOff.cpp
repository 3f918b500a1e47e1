/*
 * Takes a grabbed player out of play: the main variant is hidden without controls or collision
 * until its teleport timer ends, while other variants are removed from the player manager.
 */
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityCollisionClass.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

namespace {

// The teleport countdown brings the player back with its landing animation.
constexpr int32_t kCarriedFrames = 240;

} // namespace

void Entity_Player::CarryOff()
{
    if (Variant != PlayerMain)
        return;
    ControlsEnabled = false;
    Visible = false;
    SetEntityCollisionClass(EntityCollisionClass::None);
    TeleportTimer = kCarriedFrames;
}

void Entity_Player::OnGrabbedByNPC()
{
    if (Variant == PlayerMain)
    {
        CarryOff();
        return;
    }
    // Without a player manager nothing happens here.
    if (PlayerManager* players = Run::Players())
        players->RemovePlayer(this);
}
