#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "core/PlayerItemQuery.h"

class Entity;
struct PickupNeeds;

// What the rules of the room ask of and tell the first player, through the player's own
// answers; without a player each answers no (0, false, nothing done).
namespace FirstPlayer {

bool HasCollectible(int32_t id);
bool HasCollectibleEffect(int32_t id);
bool HasTrinket(int32_t id);
int32_t ActiveItem();
float Luck();
// Carried: the active item, in the second active slot, in the third while the slot-granting
// effect holds, or counted among its collectibles.
bool CarriesItem(int32_t id);
int32_t Coins();
void AddCoins(int32_t amount);
bool HasGoldenKey();
// True when the player pays a key (or holds the golden key).
bool TryUseKey();
int32_t ItemState();
// -1 none, 0 left, 1 up, 2 right, 3 down.
int32_t MovementDirection();
ZIRK::Math::Vector2 AimDirection();
ZIRK::Math::Vector2 LastDirection();
bool HasWeaponType(int32_t weaponType);
bool PlaysExtraAnimation();
// Each spider thrown counts one kill for the player.
void ThrowBlueSpider(const ZIRK::Math::Vector2& position);
// The jar that collects kills gains one, up to its limit.
void AddJarKill();
void FullChargeActiveItem();
// One blue fly, aimed at target.
void AddBlueFly(Entity* target);
// False, leaving needs as they were, without a player.
bool DescribePickupNeeds(PickupNeeds& needs);

// Rules the first player's items set for everything in the room.
bool ShowsRoomUpsideDown();
// How many times longer status effects on others last: 1, 2 or 4.
int32_t StatusDurationFactor();
// The damage of one poison or burn tick.
float StatusTickDamage();
bool BreaksRocks();
bool TearsMeetEnemyProjectiles();
// Whether the player digs through the door in that cell of the room (secret and super secret
// rooms).
bool OpensDoor(int32_t index);

} // namespace FirstPlayer

bool AnyPlayerHasCollectibleEffect(int32_t id);
// Bit i answers queries[i] (at most 32), asked afresh each time: a player can take an item
// while the entities update. Without a player every answer is no.
uint32_t AskPlayerItems(const PlayerItemQuery* queries, int32_t count);
