/*
 * Carries out the cards numbered 23 to 31: four add to a held resource, four replace the room's
 * free pickups with one variant, and the last leads into the devil or angel room. Other numbers
 * return false.
 */
#include "player/Entity_Player.h"

#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "player/CardEffects.h"

namespace {

// The suit cards double what the player holds, or give two of nothing.
int32_t Doubled(int32_t held)
{
    // Returns the amount to add, not the new total: holding 7 adds 7 for 14, holding 0 adds 2.
    return held != 0 ? held : 2;
}

} // namespace

bool CardEffects::UseSuitCard(Entity_Player& player, int32_t card, RNG&)
{
    switch (card)
    {
    case 23: player.AddBombs(Doubled(player.GetNumBombs())); return true;
    case 24: player.AddCoins(Doubled(player.GetNumCoins())); return true;
    case 25: player.AddKeys(Doubled(player.GetNumKeys())); return true;
    case 26:
        // Under this challenge no hearts are added, yet the card still returns true.
        if (CurrentStepFacts().Challenge != ChallengeNoHeartCards)
            player.Health.AddHearts(Doubled(player.Health.Hearts));
        return true;
    case 27: ActiveRoom().ReplaceFreePickups(PickupBomb, &player); return true;
    case 28: ActiveRoom().ReplaceFreePickups(PickupCoin, &player); return true;
    case 29: ActiveRoom().ReplaceFreePickups(PickupKey, &player); return true;
    case 30: ActiveRoom().ReplaceFreePickups(PickupHeart, &player); return true;
    case 31:
        Floor().SetLeaveDoor(-1);
        // The room has to be prepared before the transition into it starts.
        FloorChanges().PrepareDevilAngelRoom();
        FloorActions().StartRoomTransition(-1, -1, 3);
        return true;
    default: return false;
    }
}
