/*
 * Decides what a touch does to a pickup. HandleCollision puts a player's touch through its checks
 * in order (script answer, cooldown, blocked player, wait, price), then CollectByPlayer gives the
 * effect for the variant and FinishTaken charges the price and ends the pickup. Familiars and the
 * coin eater reach FinishTaken without a player, so nobody is charged. Touches that get past the
 * early returns are answered by ResultNotTaken. Price and kind are copied before collecting,
 * because the effect may change the pickup itself.
 */
#include "pickups/Entity_Pickup.h"

#include <algorithm>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/LuaCallbacks.h"
#include "core/RoomType.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "familiars/Entity_Familiar.h"
#include "items/ItemConfig.h"
#include "pickups/Entity_Pickup_PlayerCalls.h"
#include "pickups/Entity_Pickup_Rules.h"
#include "player/PlayerManager.h"

using ZIRK::Math::Vector2;
using namespace PickupRules;
namespace Calls = PickupPlayerCalls;

namespace {

constexpr int32_t kTouchCooldownFrames = 10;
constexpr uint32_t kSpikedChestDamageFlags = 0x100000;
constexpr int32_t kSpikedChestCountdown = 30;
constexpr uint32_t kDealDamageFlag = 0x400;
constexpr int32_t kJarCapacity = 8;
constexpr int32_t kEventDevilDeals = 16;
constexpr int32_t kEventShopPurchases = 197;
constexpr int32_t kEventBatteries = 195;
constexpr int32_t kStatePickupTaken = 41;
constexpr uint32_t kSackShiftIdx = 35;
constexpr uint32_t kSackDirectionShiftIdx = 23;

struct SackRow
{
    int32_t Variant;
    int32_t Weight;
};
constexpr SackRow kSackRows[] = {
    {PickupBomb, 15}, {PickupKey, 20}, {PickupCoin, 15}, {PickupBattery, 4}, {PickupCard, 4}};

// Walks the rows, taking each weight off the roll until the rest fits. The weights add up to 58,
// so the roll is 0 to 57: a roll of 40 becomes 25 after the bombs and 5 after the keys, which is
// under 15 and gives a coin. The roll is below the total, so some row matches and the last return
// is only a fallback.
int32_t PickSackVariant(uint32_t seed)
{
    RNG rng;
    rng.SetSeed(seed, kSackShiftIdx);
    int32_t total = 0;
    for (const SackRow& row : kSackRows)
        total += row.Weight;
    int32_t roll = static_cast<int32_t>(rng.RandomInt(static_cast<uint32_t>(total)));
    for (const SackRow& row : kSackRows)
    {
        if (roll < row.Weight)
            return row.Variant;
        roll -= row.Weight;
    }
    return kSackRows[0].Variant;
}

// Kinds that a player may still collect while CanPickupItem says no. They skip only that check;
// the wait and the price still apply.
bool MayTakeWhileBlocked(int32_t variant, int32_t subtype)
{
    switch (variant)
    {
    case PickupHeart: return subtype != HeartEternal;
    case PickupBomb: return subtype != BombTroll && subtype != BombMegaTroll;
    case PickupCoin: case PickupSack: case PickupKey: return true;
    default: return false;
    }
}

} // namespace

bool Entity_Pickup::HandleCollision(Entity* other, bool first)
{
    // 0 lets the game go on. A positive answer returns true and a negative one false, and either
    // way nothing below runs.
    if (const int32_t answer = LuaCallbacks::PrePickupCollision(this, other, first); answer != 0)
        return answer > 0;
    auto* player = Entity_Player::From(other);
    if (player != nullptr)
    {
        if (TouchCooldown > 0)
        {
            TouchCooldown = kTouchCooldownFrames;
            return true;
        }
        if (CurrentStepFacts().HasSeedEffect(SeedFleetingPickups))
            ResetColor();
    }
    // Has to come before the coin eater and familiar branches, which would otherwise collect this
    // coin. The cooldown keeps the animation and sound from starting again on each frame of
    // contact.
    if (Variant == PickupCoin && SubType == CoinSticky)
    {
        if (player != nullptr)
        {
            m_sprite.Play("Touched", true);
            TouchCooldown = kTouchCooldownFrames;
            Run::PlaySound(SoundNickelDrop, 0.5f, 2, false, 1.0f);
        }
        return true;
    }
    // Checked before the first flag, so the coin is eaten on either call. The eater is handed the
    // coin before FinishTaken removes it.
    if (other->Type == NpcCoinEater && Variant == PickupCoin)
    {
        if (auto* eater = Entity_NPC::From(other))
            AI_Type406_CollectCoin(*eater, *this);
        FinishTaken(nullptr, Price);
        return ResultNotTaken(other, true, false);
    }
    // Players and familiars collect only when this flag is false; otherwise one contact reported
    // both ways could reach the collecting code twice.
    if (first)
        return ResultNotTaken(other, false, false);
    if (player != nullptr)
    {
        bool ambush = false;
        Entity_Player* taker = player;
        bool stopped = false;
        // A blocked player is turned away here unless dead or after one of the exempt kinds. The
        // answer is true only for a pickup with a price.
        if (!Calls::CanPickupItem(*player) && !player->IsDead() && !MayTakeWhileBlocked(Variant, SubType))
            return Price != 0;
        // Such a player cannot collect. Clearing the taker also skips the price check, and stopped
        // keeps ResultNotTaken from nudging the pickup.
        if (player->Variant != 0)
        {
            stopped = true;
            taker = nullptr;
        }
        if (Wait > 0)
            stopped = true;
        // Tested even while Wait is running, so a price that cannot be paid gives the same answer
        // at any time.
        if (taker != nullptr && Price != 0 && (taker->Look.IsHoldingItem() || !CanPay(*taker)))
            return true;
        bool taken = false;
        // Noted now because collecting can rewrite both, and the record must count the kind that
        // was touched.
        const int32_t variant = Variant;
        const int32_t subType = SubType;
        if (taker != nullptr && !stopped)
            taken = CollectByPlayer(*taker, ambush);
        if (taken)
            Records().CountPickup(variant, subType);
        // Does not depend on taken: an opened chest is not taken but still starts the fight.
        if (ambush && (CurrentStepFacts().RoomType == ROOM_CHALLENGE || CurrentStepFacts().RoomType == ROOM_BOSSRUSH))
            FloorActions().StartRoomAmbush();
        // FinishTaken leaves a collectible in the room, so it is answered as not taken although
        // the player has it.
        return ResultNotTaken(other, taken && !IsCollectibleVariant(Variant), stopped);
    }
    if (other->Type == EntFamiliar)
        return ResultNotTaken(other, CollectByFamiliar(*other), false);
    return ResultNotTaken(other, false, false);
}

bool Entity_Pickup::ResultNotTaken(const Entity* other, bool taken, bool stopped)
{
    if (!taken && !stopped && CanReroll() && !IsCollectibleVariant(Variant) && CollidesWithGrid())
    {
        const Vector2 n = GetGridCollisionNormal();
        // Turns the wall normal by a quarter so the pickup slides along the wall rather than into
        // it: a normal of (1, 0) adds (0, -0.1).
        Velocity += Vector2(n.Y, -n.X) * 0.1f;
    }
    const bool coinEaterOnBigChest = Variant == PickupBigChest && other->Type == NpcCoinEater;
    const bool babyToucher = other->Type == EntPlayer && other->Variant != 0;
    // False needs every one of these: not the dungeon room, not the coin eater on the big chest,
    // not taken, free, and not touched by a player of another variant. One miss makes it true, so
    // an untaken item with a price answers true.
    return !(CurrentStepFacts().RoomType != ROOM_DUNGEON && !coinEaterOnBigChest && !taken && Price == 0 && !babyToucher);
}

// Only a coin price is checked in full. A heart price asks for at least some of the right kind,
// and for soul hearts PayPrice takes the shortfall from the containers. Free and given-away
// pickups pass.
bool Entity_Pickup::CanPay(const Entity_Player& player) const
{
    if (Price > 0)
        return player.GetNumCoins() >= Price;
    if (Price == PriceThreeSoulHearts)
        return player.Health.SoulHearts > 0;
    if (Price == PriceOneContainer || Price == PriceTwoContainers)
        return player.Health.MaxHearts > 0;
    return true;
}

bool Entity_Pickup::CollectByPlayer(Entity_Player& player, bool& ambush)
{
    // Copied first so that FinishTaken charges the price as it stood at the touch, whatever
    // collecting does to the pickup.
    const int32_t price = Price;
    bool taken = false;
    switch (Variant)
    {
    case PickupHeart:
        taken = CollectHeart(player);
        if (taken)
            Floor().SetHeartPicked();
        break;
    case PickupCoin:
        CollectCoin(player);
        taken = true;
        break;
    case PickupKey:
        if (SubType == KeyOne || SubType == KeyDouble || SubType == KeyCharged)
        {
            player.AddKeys(SubType == KeyDouble ? 2 : 1);
            if (SubType == KeyCharged)
                Calls::FullCharge(player);
            taken = true;
        }
        else if (SubType == KeyGolden)
        {
            player.AddGoldenKey();
            taken = true;
        }
        break;
    case PickupBomb:
        if (SubType == BombOne || SubType == BombDouble)
        {
            Calls::AddBombs(player, SubType == BombDouble ? 2 : 1);
            taken = true;
        }
        else if (SubType == BombGolden)
        {
            Calls::AddGoldenBomb(player);
            taken = true;
        }
        break;
    case PickupSack:
        SpillSack();
        ambush = true;
        taken = true;
        break;
    case PickupPill:
        // With hands full the pill stays on the floor, since taken is still false.
        if (!player.Look.IsHoldingItem())
        {
            Calls::AddPill(player, SubType);
            player.Look.AnimatePill(SubType, "UseItem");
            taken = true;
        }
        break;
    case PickupBattery:
        taken = Calls::FullCharge(player);
        if (taken)
            Records().IncreaseEventCounter(kEventBatteries, 1);
        break;
    case PickupCollectible: case PickupFixedCollectible:
        taken = TakeCollectible(player);
        ambush = taken;
        break;
    case PickupCard:
        if (!player.Look.IsHoldingItem())
        {
            Calls::AddCard(player, SubType);
            player.Look.AnimateCard(SubType, "UseItem");
            taken = true;
        }
        break;
    case PickupTrinket:
        if (!player.Look.IsHoldingItem() && !player.Inventory.HasTrinket(SubType) && Calls::TryHoldTrinket(player, SubType))
            taken = true;
        break;
    case PickupBigChest: case PickupTrophy:
        // Touching starts the ending sequence at step 1 and leaves taken false, so the object
        // stays in place. In that one challenge the big chest does nothing, but the trophy still
        // works.
        if (CurrentStepFacts().Challenge != ChallengeBossRoomStart || Variant == PickupTrophy)
            EndSequenceState = 1;
        break;
    case PickupBed:
        // The bed reacts only to a player who is missing red hearts or has no containers at all.
        if (!Touched && (player.Health.MaxHearts == 0 || player.Health.Hearts < player.Health.MaxHearts))
            Touched = true;
        break;
    default:
        if (!IsChest(Variant))
            break;
        if (Variant == PickupCountingChest || Variant == PickupLockedChest)
        {
            // The trinket is tested first so that no key is spent, and a key is tried only on a
            // closed chest, so touching an open one costs nothing. Bomb chests do not open by
            // touch.
            if (!player.Inventory.HasTrinket(TrinketChestKey) && !(SubType == ChestClosed && player.TryUseKey()))
                break;
        }
        else if (Variant == PickupBombChest)
            break;
        if (TryOpenChest())
        {
            ambush = true;
            // Variant is read after opening, so a chest that has turned into a collectible does
            // not hurt the player.
            if (Variant == PickupSpikedChest && player.Position.Distance(Position) <= player.Size + Size)
                player.TakeDamage(1.0f, kSpikedChestDamageFlags, EntityRef::FromEntity(this), kSpikedChestCountdown);
        }
        break;
    }
    if (!taken)
        return false;
    // An item taken at the given-away price uses up the trinket. It is cleared from each slot of
    // the first player, even when another player took the item.
    if (price == PriceGivenAway)
        if (Entity_Player* first = FirstPlayer(); first != nullptr)
            for (int32_t& trinket : first->Inventory.Trinkets)
                if (trinket == TrinketFreeShop)
                    trinket = 0;
    FinishTaken(&player, price);
    return true;
}

bool Entity_Pickup::CollectHeart(Entity_Player& player)
{
    using namespace PickupPlayerCalls;
    switch (SubType)
    {
    case HeartFull: case HeartHalf: case HeartDouble: case HeartScared:
    {
        // Counted in halves: 1, 2 or 4, doubled by the collectible, so a double heart can give 8.
        int32_t halves = SubType == HeartHalf ? 1 : SubType == HeartDouble ? 4 : 2;
        if (FirstHasCollectible(CollectibleDoubleHearts))
            halves *= 2;
        return ShareRedHearts(player, halves);
    }
    case HeartSoul: case HeartHalfSoul:
        if (!CanPickSoulHearts(player))
            return false;
        AddSoulHearts(player, SubType == HeartSoul ? 2 : 1);
        CountHeartPickup(player);
        return true;
    case HeartEternal:
        // Refused only when the containers are at the limit and an eternal heart is already held;
        // either one alone still lets the heart be taken.
        if (player.Health.MaxHearts >= player.Health.GetHeartLimit() && player.Health.EternalHearts > 0)
            return false;
        AddEternalHearts(player, 1);
        CountHeartPickup(player);
        return true;
    case HeartBlack:
        if (!CanPickBlackHearts(player))
            return false;
        AddBlackHearts(player, 2);
        CountHeartPickup(player);
        return true;
    case HeartGolden:
        if (!CanPickGoldenHearts(player))
            return false;
        AddGoldenHearts(player, 1);
        return true;
    case HeartMixed:
    {
        int32_t left = 2;
        bool red = false;
        // Adds one half at a time and checks for room before each. With room for one red half, the
        // player gets 1 red and 1 soul half. If soul hearts have no room, the second half is lost
        // but the heart still counts as taken.
        while (left > 0 && CanPickRedHearts(player))
        {
            player.Health.AddHearts(1);
            --left;
            red = true;
        }
        const bool soul = left > 0 && CanPickSoulHearts(player);
        if (soul)
            AddSoulHearts(player, left);
        if (red)
            Run::PlaySound(SoundHeartCollect, 1.0f, 2, false, 1.0f);
        if (soul)
            Run::PlaySound(SoundSoulCollect, 1.0f, 2, false, 1.0f);
        if (red || soul)
            CountHeartPickup(player);
        return red || soul;
    }
    case HeartBone:
        if (!CanPickBoneHearts(player))
            return false;
        AddBoneHearts(player, 1);
        CountHeartPickup(player);
        return true;
    default:
        return false;
    }
}

// Red hearts go to the players in list order, whoever touched them; what is left fills the
// toucher's jar.
bool Entity_Pickup::ShareRedHearts(Entity_Player& toucher, int32_t halves)
{
    PlayerManager* players = Run::Players();
    bool anyRoom = false;
    const int32_t count = players != nullptr ? players->GetNumPlayers() : 0;
    // Looks for room before giving anything, so that the heart stays on the floor when neither a
    // player nor the jar can use it.
    for (int32_t i = 0; i < count; ++i)
        anyRoom = anyRoom || (!players->GetPlayerAt(i)->IsDead() && Calls::CanPickRedHearts(*players->GetPlayerAt(i)));
    // Without a player list the toucher stands in for it here and again after the loop.
    if (count == 0)
        anyRoom = Calls::CanPickRedHearts(toucher);
    const bool jar = toucher.GetActiveItem(0) == CollectibleHeartJar && toucher.Health.JarHearts < kJarCapacity;
    if (!anyRoom && !jar)
        return false;
    for (int32_t i = 0; i < count && halves > 0; ++i)
    {
        Entity_Player& player = *players->GetPlayerAt(i);
        if (player.IsDead() || !Calls::CanPickRedHearts(player))
            continue;
        // Each player gets no more than fits, and the rest moves on. With 4 halves, room for 1 in
        // the first player and for 2 in the second, 1 half is left for the jar; without a jar it
        // is lost.
        const int32_t given = std::min(halves, Calls::RedHeartRoom(player));
        player.Health.AddHearts(given);
        Calls::CountHeartPickup(player);
        halves -= given;
    }
    if (count == 0 && halves > 0 && Calls::CanPickRedHearts(toucher))
    {
        const int32_t given = std::min(halves, Calls::RedHeartRoom(toucher));
        toucher.Health.AddHearts(given);
        halves -= given;
    }
    if (halves > 0 && jar)
        Calls::AddJarHearts(toucher, halves);
    return true;
}

void Entity_Pickup::CollectCoin(Entity_Player& player)
{
    // The coins go to whoever touched, while the trinkets below are looked up on the first player
    // only.
    player.AddCoins(GetCoinValue());
    Entity_Player* first = FirstPlayer();
    if (first != nullptr)
    {
        auto spawnNear = [&](int32_t variant, int32_t subtype) {
            const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(player.Position, 40.0f, true);
            ActiveRoom().Spawn(EntPickup, variant, spot, Vector2(), nullptr, subtype, Random());
        };
        if (first->Inventory.HasTrinket(TrinketBombPerCoin) && first->GetTrinketRNG(TrinketBombPerCoin).RandomInt(2) == 0)
            spawnNear(PickupBomb, 0);
        if (first->Inventory.HasTrinket(TrinketKeyPerCoin) && first->GetTrinketRNG(TrinketKeyPerCoin).RandomInt(2) == 0)
            spawnNear(PickupKey, KeyOne);
        // Certain with the trinket alone, but one in five when the first player also holds the one
        // for fewer hearts. The bomb, key and coin trinkets work one time in two.
        if (first->Inventory.HasTrinket(TrinketHalfHeartPerCoin) &&
            (!first->Inventory.HasTrinket(TrinketFewerHearts) || first->GetTrinketRNG(TrinketFewerHearts).RandomInt(5) == 0))
            spawnNear(PickupHeart, HeartHalf);
        if (first->Inventory.HasTrinket(TrinketCoinPerCoin) && first->GetTrinketRNG(TrinketCoinPerCoin).RandomInt(2) == 0)
            player.AddCoins(1);
        if (first->Inventory.HasTrinket(TrinketFlyPerCoin))
            first->AddBlueFlies(1, player.Position, nullptr);
    }
    if (SubType == CoinLucky)
    {
        Calls::DonateLuck(player, 1);
        Feedback().ShowHudText("Luck Up");
        player.Look.AnimateHappy();
    }
}

void Entity_Pickup::SpillSack()
{
    const int32_t count = m_dropRNG.RandomInt(2) == 0 ? 3 : 2;
    RNG directions;
    // Directions come from their own stream seeded by InitSeed, so they do not disturb the rolls
    // for the contents.
    directions.SetSeed(InitSeed, kSackDirectionShiftIdx);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t variant = PickSackVariant(m_dropRNG.Next());
        // Drawn in a statement of its own, because C++ does not fix the order in which call
        // arguments are evaluated and both values come from m_dropRNG.
        const uint32_t seed = m_dropRNG.Next();
        // The factor runs from 2 to 5 and is not taken from the two seeded streams, so the same
        // sack may throw its contents at other speeds.
        const Vector2 velocity = RandomVectorFromSeed(directions.Next()) * (2.0f + 3.0f * RandomFloat());
        ActiveRoom().Spawn(EntPickup, variant, Position, velocity, this, 0, seed);
    }
}

namespace {

// What a heart or a key is worth to the familiar that collects it.
int32_t HeartWorth(int32_t subType)
{
    switch (subType)
    {
    case HeartFull:
    case HeartScared:
        return 2;
    case HeartHalf:
        return 1;
    case HeartDouble:
        return 4;
    default:
        return 0;
    }
}

int32_t KeyWorth(int32_t subType)
{
    if (subType == KeyOne)
        return 1;
    return subType == KeyDouble ? 2 : 0;
}

} // namespace

bool Entity_Pickup::CollectByFamiliar(Entity& familiar)
{
    Entity_Familiar* collector = Entity_Familiar::FromEntity(&familiar);
    if (collector == nullptr)
        return false;
    const int32_t variant = familiar.Variant;
    const bool coins = Variant == PickupCoin &&
                       (variant == FamiliarCoinCollector || variant == FamiliarCoinEater || variant == FamiliarAllCollector);
    // A worth of 0 marks the hearts that familiars leave alone, such as soul or eternal hearts.
    const bool hearts = Variant == PickupHeart &&
                        (variant == FamiliarHeartCollector || variant == FamiliarAllCollector) && HeartWorth(SubType) > 0;
    const bool keys = Variant == PickupKey && (variant == FamiliarKeyCollector || variant == FamiliarAllCollector) &&
                      SubType != KeyGolden;
    if (coins)
        collector->AddCoins(GetCoinValue());
    else if (hearts)
        collector->AddHearts(HeartWorth(SubType));
    else if (keys)
        collector->AddKeys(KeyWorth(SubType));
    else
        return false;
    FinishTaken(nullptr, Price);
    return true;
}

void Entity_Pickup::PayPrice(Entity_Player& player, int32_t price)
{
    PriceSprite.Reset();
    if (price > 0)
        player.AddCoins(-price);
    else if (price == PriceOneContainer || price == PriceTwoContainers)
        Calls::AddMaxHearts(player, price == PriceOneContainer ? -2 : -4);
    else if (price == PriceThreeSoulHearts)
    {
        // Soul hearts are stored in halves and an odd half counts as a whole one. With 3 halves,
        // whole is 2: one container (2 halves) is taken for the missing heart, and up to 4 soul
        // halves go. It is worked out before either change, so both lines use the same count.
        const int32_t whole = (player.Health.SoulHearts + 1) / 2;
        Calls::AddMaxHearts(player, -2 * std::max(0, 3 - whole));
        Calls::AddSoulHearts(player, -2 * std::min(whole, 3));
    }
    // A given-away item is not counted as a deal, yet its price is negative too, so the flag below
    // is still set for it.
    if (price < 0 && price != PriceGivenAway)
        Records().IncreaseEventCounter(kEventDevilDeals, 1);
    if (price < 0)
        player.LastDamageFlags |= static_cast<int32_t>(kDealDamageFlag);
}

// Ends a pickup in one of three ways. One that was paid for, or a trinket, is shown over the
// player and removed at once; another free one plays its own animation while it dies; a
// collectible is charged for but left in place. Without a player nothing is paid.
void Entity_Pickup::FinishTaken(Entity_Player* player, int32_t paidPrice)
{
    if (!IsCollectibleVariant(Variant))
        PlayPickupSound();
    const bool collectible = IsCollectibleVariant(Variant) || (Variant == PickupCollectible);
    if (paidPrice != 0 || Variant == PickupTrinket)
    {
        // Played first, so AnimatePickup is given the sprite already on this animation.
        if (Variant == PickupTrinket)
            m_sprite.Play("PlayerPickupSparkle", true);
        if (!collectible && player != nullptr)
            player->Look.AnimatePickup(m_sprite, false);
        if (paidPrice != 0 && player != nullptr)
            PayPrice(*player, paidPrice);
        if (!collectible)
        {
            // Queued before Remove, while the position and shop slot still describe the item that
            // was sold.
            if (paidPrice != 0 && FirstHasCollectible(CollectibleRestockShop) && CurrentStepFacts().RoomType == ROOM_SHOP)
                if (const RoomGrid* grid = CurrentStepFacts().Grid; grid != nullptr)
                    ActiveRoom().QueueRoomShopRestock(grid->GetGridIndex(Position), ShopItemId);
            Remove();
        }
    }
    else if (!collectible)
    {
        // Stops the pickup and switches off entity contact, so it cannot be collected again while
        // its animation plays.
        Velocity = Vector2();
        m_entityCollisionClass = EntityCollisionClass::None;
        m_gridCollisionClass = EntityGridCollisionClass::Walls;
        m_sprite.Play("Collect", true);
        Die();
    }
    // Set for these three kinds whoever took them, a familiar included.
    if (Variant == PickupHeart || Variant == PickupCoin || Variant == PickupBomb)
        RunState().SetGameStateFlag(kStatePickupTaken);
    if (paidPrice != 0)
        Records().IncreaseEventCounter(kEventShopPurchases, 1);
}
