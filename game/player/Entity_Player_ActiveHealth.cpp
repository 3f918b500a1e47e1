/*
 * Carries out the active items that change health or drop pickups, picking the effect by the
 * numeric id in the use record. UseHealthOrPickupItem is the entry: ids in the health list go to
 * UseHealthItem, and other ids fall through to UsePickupItem, whose false result tells the caller
 * that the id belongs to neither group. Co-op babies are held back from most effects, yet their
 * use still counts as handled. Rolls come either from the item's own generator, whose state
 * advances with each draw, or from the global Random.
 */
#include <algorithm>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "entity/FloorChangeServices.h"
#include "entity/RoomServices.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

// Keep this list in step with the switch in UseHealthItem: 290 has no case there and is served by
// the default branch, so an id added only here would empty the heart jar.
constexpr int32_t kHealthItems[] = {45, 83, 133, 146, 290};

struct Drop
{
    int32_t Variant;
    int32_t SubType;
};

// The nine outcomes of the random pickup item, by its first draw.
constexpr Drop kRandomPickupDrops[] = {
    {PickupHeart, 1}, {PickupHeart, 3}, {PickupHeart, 6}, {PickupBomb, 1},    {PickupKey, 1},
    {PickupPill, 0},  {PickupCard, 0},  {PickupCoin, 0},  {PickupBattery, 0},
};

// Unless the lucky trinket's generator says otherwise.
bool LuckyTrinketWins(Entity_Player& player)
{
    // The trinket's generator is drawn from only when the trinket is held. A draw of 0 loses, so
    // the trinket wins four times in five.
    return player.Inventory.HasTrinket(ActiveTrinketLuckyDraw) && player.GetTrinketRNG(ActiveTrinketLuckyDraw).RandomInt(5) != 0;
}

bool NoRedHeartsChallenge()
{
    return CurrentStepFacts().Challenge == ActiveChallengeNoRedHearts;
}

// The sound comes before the challenge check, so under that challenge the item is still heard but
// adds no hearts.
void HealEveryone(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundHeal);
    if (NoRedHeartsChallenge())
        return;
    player.Health.AddHearts(2);
    PlayerManager* players = Run::Players();
    // The user was healed above, so the loop passes over them to avoid healing them twice.
    for (int32_t i = 1; players != nullptr && i < players->GetNumPlayers(); ++i)
        if (Entity_Player* other = players->GetPlayer(i); other != nullptr && other != &player)
            other->Health.AddHearts(2);
}

// Returns false when the use ends without any animation.
bool UseHealthItem(Entity_Player& player, ActiveUse& use)
{
    PlayerHealth& health = player.Health;
    switch (use.Id)
    {
    case 45:
        HealEveryone(player);
        break;
    case 83:
        PlayActiveSound(ActiveSoundSoul);
        player.Health.AddSoulHearts(2);
        break;
    case 133:
        // With fewer than 2 max hearts there is nothing to trade, and the use ends before any
        // sound, health change or animation.
        if (health.MaxHearts < 2)
            return false;
        PlayActiveSound(ActiveSoundHeal);
        health.MaxHearts -= 2;
        // The cap is applied after MaxHearts has dropped, so that red hearts are measured against
        // the reduced maximum and not the old one.
        health.Hearts = std::min(health.Hearts, player.Health.GetEffectiveMaxHearts());
        player.Health.AddSoulHearts(6);
        break;
    case 146:
        player.Health.AddEternalHearts(1);
        PlayPickupAnimation(player, use);
        return true;
    default:
        // Id 290 lands here. An empty jar does nothing.
        if (health.JarHearts <= 0)
            return false;
        // Stored hearts leave in pairs, with an odd one as a smaller drop: 5 gives two pickups of
        // subtype 1 and one of subtype 2. The count must stay intact until both steps have read
        // it, so it is zeroed last.
        for (int32_t i = 0; i < health.JarHearts / 2; ++i)
            SpawnPickup(player, PickupHeart, 1, FreeSpot(player), Random());
        if (health.JarHearts % 2 != 0)
            SpawnPickup(player, PickupHeart, 2, FreeSpot(player), Random());
        health.JarHearts = 0;
        PlayPickupAnimation(player, use);
        return true;
    }
    PlayUseAnimation(player, use);
    return true;
}

void UseRandomPickup(Entity_Player& player, const ActiveUse& use)
{
    RNG& rng = player.GetCollectibleRNG(use.Id);
    uint32_t r = rng.RandomInt(9);
    const Vector2 spot = FreeSpot(player);
    // Drawn even when it goes unused, so the item's generator advances equally with or without the
    // trinket. The range 3 to 8 leaves out the three heart entries at the front of the table: a
    // first draw of 1 with an alternative of 5 becomes the pill.
    const uint32_t alt = rng.RandomInt(6) + 3;
    if (LuckyTrinketWins(player))
        r = alt;
    const Drop drop = kRandomPickupDrops[r];
    SpawnPickup(player, drop.Variant, drop.SubType, spot, rng.Next());
    PlayUseAnimation(player, use);
}

// With asTarget the bomb has no spawner and is remembered in the player's last target marker slot;
// otherwise the player is its spawner.
void UseBombItem(Entity_Player& player, int32_t variant, bool asTarget)
{
    Entity* bomb = ActiveRoom().Spawn(EntBomb, variant, player.Position, Vector2(), asTarget ? nullptr : &player, 0,
                                      Random());
    // The type is checked because the cast below is valid only for a real bomb entity.
    if (bomb == nullptr || bomb->Type != EntBomb)
        return;
    static_cast<Entity_Bomb*>(bomb)->SetFlags(player.Weapons.GetBombFlags());
    if (asTarget)
        Entity::SetTracked(player.TargetMarkers[Entity_Player::kTargetMarkerCount - 1], bomb);
}

void UseMapAndPickup(Entity_Player& player, const ActiveUse& use)
{
    FloorChanges().ShowLevelMap();
    RNG& rng = player.GetCollectibleRNG(use.Id);
    // The trinket is consulted only after a draw of 1. The heart therefore appears half the time
    // without the trinket, and one time in ten with it (1/2 times 1/5); otherwise a card drops.
    if (rng.RandomInt(2) == 1 && !LuckyTrinketWins(player))
        SpawnPickup(player, PickupHeart, 3, FreeSpot(player), rng.Next());
    else
        SpawnPickup(player, PickupCard, 0, FreeSpot(player), rng.Next());
    PlayPickupAnimation(player, use);
}

// Returns 3 to 8 or 10 and up, never 9; UseCoinMachine maps the number to a prize. The
// extra-outcomes collectible is looked up on the first player, whoever is using the machine.
int32_t CoinMachineRoll(Entity_Player& player)
{
    Entity_Player* first = static_cast<Entity_Player*>(Run::Player(0));
    const bool moreOutcomes = first != nullptr && first->Inventory.HasCollectible(ActiveRefExtraCoinOutcomes);
    // The smaller range cuts only losing results. After the shift past 9, the rolls are 3 to 18
    // instead of 3 to 24, and since 13 and up pay nothing, losses fall from 12 in 21 to 6 in 15.
    int32_t r = static_cast<int32_t>(Random() % (moreOutcomes ? 15u : 21u)) + 3;
    if (r >= 9)
        ++r;
    // A key turns into coins one time in three, and a heart does so when the trinket wins.
    if (r == 7 && Random() % 3 == 0)
        r = 10;
    else if ((r == 5 || r == 6) && LuckyTrinketWins(player))
        r = 10;
    return r;
}

void UseCoinMachine(Entity_Player& player, const ActiveUse& use)
{
    if (player.GetNumCoins() == 0)
        return;
    player.Look.AnimateCollectible(use.Id, "Pickup", "PlayerPickupSparkle");
    // The coin is spent before the roll, so a losing result costs it too.
    player.AddCoins(-1);
    const int32_t r = CoinMachineRoll(player);
    if (r == 3)
    {
        if (Random() % 3 == 0)
            player.AddPrettyFly();
        else
        {
            ActiveRoom().Spawn(NpcDriftFly, 0, FreeSpot(player), Vector2(), nullptr, 0, Random());
            player.Look.AnimateSad();
        }
    }
    else if (r == 4)
        SpawnPickup(player, PickupBomb, 0, FreeSpot(player), Random());
    else if (r == 5 || r == 6)
        SpawnPickup(player, PickupHeart, 0, FreeSpot(player), Random());
    else if (r == 7)
        SpawnPickup(player, PickupKey, 0, FreeSpot(player), Random());
    else if (r == 8)
        SpawnPickup(player, PickupPill, 0, FreeSpot(player), Random());
    else if (r >= 10 && r <= 12)
    {
        // Remainders 0 and 1 both give one coin and 2 gives two, so two coins come out a third of
        // the time.
        const int32_t coins = std::max<int32_t>(1, static_cast<int32_t>(Random() % 3));
        for (int32_t i = 0; i < coins; ++i)
            SpawnPickup(player, PickupCoin, 0, FreeSpot(player), Random());
    }
    else
        player.Look.AnimateSad();
}

void UseCoinChance(Entity_Player& player, const ActiveUse& use)
{
    const uint32_t r = player.GetCollectibleRNG(use.Id).RandomInt(100);
    // Out of 100 draws, 0 to 49 give subtype 1, 50 to 54 give subtype 2, 55 alone gives subtype 3,
    // and the other 44 drop nothing.
    const int32_t subtype = r < 50 ? 1 : r < 55 ? 2 : r == 55 ? 3 : 0;
    if (subtype != 0)
        SpawnPickup(player, PickupCoin, subtype, FreeSpot(player), Random());
    PlayUseAnimation(player, use);
}

void UseTwoPedestals(Entity_Player& player, const ActiveUse& use)
{
    // The item is consumed only if it sits in the active slot, so a use triggered for an id that
    // isn't held there leaves the held item alone.
    if (player.GetActiveItem() == use.Id)
        player.RemoveCollectible(use.Id);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    for (int32_t i = 0; i < 2; ++i)
        SpawnPickup(player, PickupCollectible, 0, FreeSpot(player), rng.Next());
    PlayUseAnimation(player, use);
}

// Returns false for ids that are not of this family; co-op babies skip most of them.
bool UsePickupItem(Entity_Player& player, ActiveUse& use)
{
    // Where a baby is refused, the case still returns true, so the caller doesn't go on looking
    // for another handler. Id 37 has no such check and works for babies as well.
    const bool main = IsMainPlayer(player);
    switch (use.Id)
    {
    case 37:
        UseBombItem(player, 1, false);
        return true;
    case 97:
        if (main)
            UseRandomPickup(player, use);
        return true;
    case 136:
        if (main)
            UseBombItem(player, 2, true);
        return true;
    case 158:
        if (main)
            UseMapAndPickup(player, use);
        else
            PlayPickupAnimation(player, use);
        return true;
    case 177:
        if (main)
            UseCoinMachine(player, use);
        return true;
    case 349:
        if (main)
            UseCoinChance(player, use);
        return true;
    case 439:
        if (main)
        {
            SpawnPickup(player, PickupTrinket, 0, FreeSpot(player), player.GetCollectibleRNG(use.Id).Next());
            PlayUseAnimation(player, use);
        }
        return true;
    case 490:
        if (main)
            UseTwoPedestals(player, use);
        return true;
    default:
        return false;
    }
}

} // namespace

bool UseHealthOrPickupItem(Entity_Player& player, ActiveUse& use)
{
    if (std::find(std::begin(kHealthItems), std::end(kHealthItems), use.Id) != std::end(kHealthItems))
    {
        // Babies get no health change from these items, only an animation: the pickup one for 146
        // and the use one for the rest.
        if (use.Id == 146 && !IsMainPlayer(player))
            PlayPickupAnimation(player, use);
        else if (IsMainPlayer(player))
            UseHealthItem(player, use);
        else
            PlayUseAnimation(player, use);
        return true;
    }
    return UsePickupItem(player, use);
}
