#pragma once

#include <cstdint>

#include "Math/RNG.h"
#include "Math/Vector2.h"

class Entity;
class Entity_Player;

// The effects of the cards, one family per file (Entity_Player_Cards*.cpp), and the few
// operations the families share. A family answers false for a card it does not carry out.
namespace CardEffects {

// The tarot cards 1..22.
bool UseTarotCard(Entity_Player& player, int32_t card, RNG& rng);
// The suit cards 23..31.
bool UseSuitCard(Entity_Player& player, int32_t card, RNG& rng);
// The runes 32..41.
bool UseRune(Entity_Player& player, int32_t card, RNG& rng);
// The special cards 42..54.
bool UseSpecialCard(Entity_Player& player, int32_t card, RNG& rng);

// A free place for a pickup within margin units of the position.
ZIRK::Math::Vector2 FreeSpot(const ZIRK::Math::Vector2& position, float margin);
// A pickup at a free spot within 40 units of the player.
Entity* SpawnPickupNear(Entity_Player& player, int32_t variant, int32_t subtype, uint32_t seed);
// The room transition to a room of the type, drawn with rng; nothing when the floor has none.
void TeleportToRoomType(int32_t roomType, RNG& rng);
// The collectible's effect for its own duration, or for cooldown frames when above 0.
void LendCollectible(Entity_Player& player, int32_t id, int32_t cooldown = 0);
// An active item used for the card: no animation, the held item kept, the main player only.
void UseItem(Entity_Player& player, int32_t id);
// A slot machine or beggar within 40 units of the player, playing its appearance.
Entity* SpawnSlotNear(Entity_Player& player, int32_t variant, RNG& rng);

} // namespace CardEffects
