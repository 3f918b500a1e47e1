/*
 * Forwards questions and orders for the run's first player to methods of that player's Entity, and
 * gives a fixed fallback when there is no player. The player is looked up afresh on each call and
 * no pointer is kept here, so an answer holds only for the moment it was asked. Lookups go either
 * straight to Run::FirstPlayerIfAny or through ReportedFirstPlayer, which tests for a game and
 * takes player 0. AskPlayerItems puts several item questions into one call, looks the first player
 * up once for them and packs the answers into bits.
 */
#include "entity/FirstPlayer.h"

#include "core/RoomType.h"
#include "core/Run.h"
#include "entity/Entity.h"
#include "entity/RoomServices.h"

namespace {

// The first player, reported when the run has none.
Entity* ReportedFirstPlayer()
{
    // Player 0 is asked for only once a game is known to exist. Callers still test the result, as
    // null is the answer without one.
    return Run::HasGame() ? Run::Player(0) : nullptr;
}

// Bit i answers queries[i], for a run with at least one player.
[[gnu::noinline]] uint32_t AnswerPlayerItems(const Entity* first, const PlayerItemQuery* queries, int32_t count)
{
    uint32_t answers = 0;
    // The answers have 32 bits and shifting 1u by 32 or more is undefined, so queries from index
    // 32 on are left unanswered.
    for (int32_t i = 0; i < count && i < 32; ++i)
    {
        const int32_t id = queries[i].Id;
        // Starts as no, so a query whose kind matches no case leaves its bit clear.
        bool yes = false;
        switch (queries[i].Of)
        {
        case PlayerItemQuery::FirstPlayerCollectible: yes = first != nullptr && first->HoldsCollectible(id); break;
        case PlayerItemQuery::FirstPlayerCollectibleEffect:
            yes = first != nullptr && first->HoldsCollectibleEffect(id);
            break;
        case PlayerItemQuery::FirstPlayerTrinket: yes = first != nullptr && first->HoldsTrinket(id); break;
        // This kind looks at all the players of the run instead of first.
        case PlayerItemQuery::AnyPlayerCollectibleEffect: yes = AnyPlayerHasCollectibleEffect(id); break;
        }
        // With yes for queries 0 and 2 only, the result is 1 | 4 = 5.
        answers |= yes ? 1u << i : 0u;
    }
    return answers;
}

} // namespace

namespace FirstPlayer {

bool HasCollectible(int32_t id)
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->HoldsCollectible(id);
}

bool HasCollectibleEffect(int32_t id)
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->HoldsCollectibleEffect(id);
}

bool HasTrinket(int32_t id)
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->HoldsTrinket(id);
}

int32_t ActiveItem()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr ? player->HeldActiveItem() : 0;
}

float Luck()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr ? player->LuckStat() : 0.0f;
}

bool CarriesItem(int32_t id)
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->CarriesItem(id);
}

int32_t Coins()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr ? player->CoinCount() : 0;
}

void AddCoins(int32_t amount)
{
    if (Entity* player = Run::FirstPlayerIfAny())
        player->GainCoins(amount);
}

bool HasGoldenKey()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->HoldsGoldenKey();
}

bool TryUseKey()
{
    Entity* player = Run::FirstPlayerIfAny();
    // Asking may spend a key, so call this only when the lock is to be opened; HasGoldenKey merely
    // looks.
    return player != nullptr && player->TryPayKey();
}

int32_t ItemState()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr ? player->HeldItemState() : 0;
}

int32_t MovementDirection()
{
    const Entity* player = Run::FirstPlayerIfAny();
    // The fallback is -1 because 0 is already a direction, left.
    return player != nullptr ? player->WalkDirection() : -1;
}

ZIRK::Math::Vector2 AimDirection()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr ? player->AimingDirection() : ZIRK::Math::Vector2();
}

ZIRK::Math::Vector2 LastDirection()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr ? player->LastMoveDirection() : ZIRK::Math::Vector2();
}

bool HasWeaponType(int32_t weaponType)
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->UsesWeaponType(weaponType);
}

bool PlaysExtraAnimation()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->IsPlayingExtraAnimation();
}

void ThrowBlueSpider(const ZIRK::Math::Vector2& position)
{
    if (Entity* player = Run::FirstPlayerIfAny())
        player->ThrowBlueSpiderFrom(position);
}

void AddJarKill()
{
    if (Entity* player = Run::FirstPlayerIfAny())
        player->AddJarKill();
}

void FullChargeActiveItem()
{
    if (Entity* player = Run::FirstPlayerIfAny())
        player->FullChargeActiveItem();
}

void AddBlueFly(Entity* target)
{
    if (Entity* player = ReportedFirstPlayer())
        player->SendBlueFlyAt(target);
}

bool DescribePickupNeeds(PickupNeeds& needs)
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->DescribePickupNeeds(needs);
}

bool ShowsRoomUpsideDown()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->TurnsRoomUpsideDown();
}

int32_t StatusDurationFactor()
{
    const Entity* player = Run::FirstPlayerIfAny();
    // The fallback is 1, not 0: a duration multiplied by it stays as it was, where 0 would wipe it
    // out.
    return player != nullptr ? player->StatusDurationFactorOnOthers() : 1;
}

float StatusTickDamage()
{
    const Entity* player = ReportedFirstPlayer();
    return player != nullptr ? player->StatusTickDamage() : 0.0f;
}

bool BreaksRocks()
{
    const Entity* player = ReportedFirstPlayer();
    return player != nullptr && player->BreaksRocksWithItems();
}

bool TearsMeetEnemyProjectiles()
{
    const Entity* player = Run::FirstPlayerIfAny();
    return player != nullptr && player->MeetsEnemyProjectilesWithTears();
}

bool OpensDoor(int32_t index)
{
    const RoomServices& room = ActiveRoom();
    // The door is tested before the player, so a door to any other room type gives false whatever
    // the player holds.
    if (!room.IsDoorToRoomType(index, ROOM_SECRET) && !room.IsDoorToRoomType(index, ROOM_SUPERSECRET))
        return false;
    const Entity* player = ReportedFirstPlayer();
    return player != nullptr && player->OpensSecretDoors();
}

} // namespace FirstPlayer

// Walks the players in order and stops at the first holder. Null entries are skipped, and a count
// of 0 gives false.
bool AnyPlayerHasCollectibleEffect(int32_t id)
{
    const int32_t count = Run::NumPlayers();
    for (int32_t i = 0; i < count; ++i)
    {
        const Entity* player = Run::Player(i);
        if (player != nullptr && player->HoldsCollectibleEffect(id))
            return true;
    }
    return false;
}

uint32_t AskPlayerItems(const PlayerItemQuery* queries, int32_t count)
{
    // Asked for every NPC on every step: a room without a player answers before any register
    // is saved for the questions.
    const Entity* first = Run::FirstPlayerIfAny();
    // Without a first player the AnyPlayerCollectibleEffect queries are answered no as well,
    // although AnyPlayerHasCollectibleEffect called directly would still walk the players.
    if (first == nullptr)
        return 0;
    return AnswerPlayerItems(first, queries, count);
}
