/*
 * Decides whether a hit costs the player anything and, once it has, runs what the held items,
 * trinkets and co-op baby skin do in return. ShrugsOffHit tries the guards in turn and stops at
 * the first that turns the hit away. ReactToHit walks the kAnswers table, handing the same player
 * and Hit to each function, then tells the familiars. The conditions live inside the answers, not
 * in the loop. Answers change the player as they go, so a later one sees the coins, trinkets and
 * timed effects an earlier one left, and reordering the table changes results.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "player/Entity_Player_EffectCalls.h"
#include "player/PlayerStats.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

// The items' answers to a hit: the guards that turn it away before it costs anything, and the
// answers once it is taken, in their fixed order.
namespace {

// Bits of the incoming damage flags. The guards test both, and the baby skin's own blast passes
// the explosion bit on.
constexpr uint32_t kHitFire = 1u << 1;
constexpr uint32_t kHitExplosion = 1u << 2;
constexpr float kDropRadius = 40.0f;
constexpr float kReturnedShotSpeed = 10.0f;
constexpr float kReturnSpreadDegrees = 15.0f;
// Radians in one degree, for the sine and cosine calls.
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr int32_t kMaxBonusFamiliars = 3;
constexpr int32_t kGiftOfHitsHeld = 2;
constexpr int32_t kGiftOfHitsRestart = 12;
constexpr uint32_t kGiftOfHitsSpread = 9;
constexpr int32_t kHitSpeedAuraFrames = 60;
constexpr int32_t kFlashDodgeFrames = 10;
constexpr int32_t kConceptionBits = 6;
constexpr uint64_t kReturnedTearFlags = TearFlagBit(TearFlagSeekTarget) | TearFlagBit(TearFlagConfuse);
constexpr uint32_t kHitDropRandomizedChance = 5;
// The pickups the drop item throws, by a draw of 0 to 3.
constexpr int32_t kHitDropVariants[] = {PickupHeart, PickupCoin, PickupKey, PickupBomb};
// The active items the trinket that answers hits picks from.
constexpr int32_t kTrinketHitUses[] = {105, 166, 386, 406};
constexpr uint32_t kCrackRingChance = 5;
constexpr float kCrackRingOuterRadius = 90.0f;
constexpr int32_t kCrackRingFrames = 10;
constexpr int32_t kHitVoidRingFrames = 60;
constexpr float kHitVoidRingBlackHeartChance = 0.15f;

// Source is borrowed: ReactToHit points it at its own parameter, so the answers may read it
// without a null test but must not keep it after the call.
struct Hit
{
    int32_t Hearts = 0;
    const EntityRef* Source = nullptr;
};

// One in the larger of least and start less the luck's share, rounded down.
uint32_t LuckOdds(const Entity_Player& player, int32_t start, float share, int32_t least)
{
    // With start 5, share 0.5 and luck 3, floor(1.5) is 1 and the odds are one in 4. Luck -3
    // floors to -2 and gives one in 7. The lower bound of least keeps high luck from driving the
    // odds to zero or below.
    const int32_t luck = static_cast<int32_t>(std::floor(share * player.Stats.Luck));
    return static_cast<uint32_t>(std::max(least, start - luck));
}

// Draws from the global generator. Odds of 1 succeed on every call, as 0 is then the sole possible
// draw.
bool OneIn(uint32_t odds)
{
    return RandomInt(odds) == 0;
}

// Draws from the generator passed in, so an item's own sequence moves on and the global one does
// not.
bool OneIn(RNG& rng, uint32_t odds)
{
    return rng.RandomInt(odds) == 0;
}

// Reads the first player's multiplier, which need not be that of the player who was hit. It falls
// back to 1, so a product with it stays unscaled when there is no first player.
int32_t FirstPlayerTrinketMultiplier()
{
    const Entity* first = Run::FirstPlayerIfAny();
    return first != nullptr && first->IsPlayer() ? static_cast<const Entity_Player*>(first)->Inventory.GetTrinketMultiplier()
                                                 : 1;
}

// The effect of a collectible that lasts frames, whatever its record says.
void AddTimedEffect(Entity_Player& player, int32_t id, int32_t frames)
{
    // With no item config the effect is still added, only with a null Item. The cooldown comes
    // from the caller in either case.
    const ItemConfig* items = player.Items();
    TemporaryEffect effect;
    effect.Kind = ItemConfig::ITEM_PASSIVE;
    effect.ID = id;
    effect.Item = items != nullptr ? items->GetCollectible(id) : nullptr;
    effect.Cooldown = frames;
    player.GetEffects().AddEffect(effect, false);
}

// Gives 0 when the config or the item is missing, so a timed effect built from it then gets a
// cooldown of 0.
int32_t CooldownOf(const Entity_Player& player, int32_t id)
{
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    return item != nullptr ? item->MaxCooldown : 0;
}

// The caller supplies the seed, so a drop can follow either an item's own generator or the global
// one.
void DropNear(Entity_Player& player, int32_t variant, int32_t subtype, uint32_t seed)
{
    RoomServices& room = ActiveRoom();
    const Vector2 at = room.FreePickupSpawnPosition(player.Position, kDropRadius, true);
    room.Spawn(EntPickup, variant, at, Vector2(), &player, subtype, seed);
}

// A unit vector at an evenly drawn angle; callers scale it to the speed they want.
Vector2 RandomDirection()
{
    const float angle = RandomFloat() * 360.0f * kDegrees;
    return Vector2(std::cos(angle), std::sin(angle));
}

// A coin thrown out of the player at a speed of 2 to 7.
void ThrowCoin(Entity_Player& player, int32_t subtype)
{
    const Vector2 velocity = RandomDirection() * (2.0f + 5.0f * RandomFloat());
    ActiveRoom().Spawn(EntPickup, PickupCoin, player.Position, velocity, &player, subtype, Random());
}

// The caller chooses just the animation. The item used is the same for both books.
void UseBook(Entity_Player& player, int32_t giantBook)
{
    Run::PlaySound(SoundHitBook, 1.0f, 2, false, 1.0f);
    Feedback().PlayGiantBook(giantBook, 0);
    player.Actives.UseActiveItem(player, CollectibleBookUse, false, true, true, false);
}

Vector2 AwayFromMovement(const Entity_Player& player)
{
    const Vector2 moving = player.MovementVector;
    // A player standing still has no direction to reverse, so a fixed one is used in place of a
    // zero vector.
    return moving.X == 0.0f && moving.Y == 0.0f ? Vector2(0.0f, -1.0f) : Vector2() - moving;
}

// Plain rotation that keeps the length: (1, 0) turned by 15 degrees becomes about (0.97, 0.26).
Vector2 Turned(const Vector2& v, float degrees)
{
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    return Vector2(v.X * c - v.Y * s, v.X * s + v.Y * c);
}

// The reversed velocity of the shot that hit, at the returned shots' speed.
Vector2 ReturnedVelocity(const EntityRef& source)
{
    const Vector2 back = Vector2() - source.Velocity;
    const float length = std::sqrt(back.X * back.X + back.Y * back.Y);
    // A shot at (3, 4) has length 5, so its reverse is scaled by 10 / 5 to (-6, -8). A shot
    // without velocity would divide by zero, hence the fixed direction.
    return length > 0.0f ? back * (kReturnedShotSpeed / length) : Vector2(0.0f, -kReturnedShotSpeed);
}

const std::string& ByHeadDirection(const Entity_Player& player, const std::string (&names)[4])
{
    // The name arrays run left, up, right, down. The clamp keeps a head direction outside 0 to 3,
    // such as -1, from reading past the array.
    return names[std::clamp(player.Weapons.HeadDirection, 0, 3)];
}

// The thieves and their shots knock coins out of the player.
bool StealsCoins(const EntityRef& source)
{
    constexpr int32_t kThieves[] = {50, 86, 90, 294, 406};
    constexpr int32_t kThiefSpawners[] = {294, 406};
    constexpr int32_t kShootingThieves[] = {50, 86, 90};
    constexpr int32_t kThievingBosses[] = {62, 71};
    const auto in = [](const auto& list, int32_t value) {
        return std::find(std::begin(list), std::end(list), value) != std::end(list);
    };
    // The first three tests look at who hit: the thief itself, anything spawned by 294 or 406, or
    // a projectile from 50, 86 or 90. The challenge and the room's boss count whatever the source
    // was.
    return in(kThieves, source.Type) || in(kThiefSpawners, source.SpawnerType) ||
           (source.Type == EntProjectile && in(kShootingThieves, source.SpawnerType)) ||
           CurrentStepFacts().Challenge == ChallengeCoinsOnHit || in(kThievingBosses, ActiveRoom().RoomBossID());
}

void LoseCoins(Entity_Player& player, Hit& hit)
{
    // Having at least one coin here keeps the first subtraction from going below zero.
    if (player.GetNumCoins() < 1 || !StealsCoins(*hit.Source))
        return;
    // One coin is simply lost, and the throw is then capped by what remains. With 3 coins and a
    // draw of 2, 2 remain, min(2, 3) = 2 are thrown and the player ends at 0. With 1 coin nothing
    // is thrown.
    player.AddCoins(-1);
    const int32_t thrown = std::min(player.GetNumCoins(), 1 + static_cast<int32_t>(RandomInt(3)));
    for (int32_t i = 0; i < thrown; ++i)
        ThrowCoin(player, CoinDouble);
    player.AddCoins(-thrown);
}

void BabySkinOnHit(Entity_Player& player, Hit&)
{
    constexpr int32_t kFartingSkin = 17;
    constexpr int32_t kBlastingSkin = 20;
    constexpr int32_t kRerollingSkin = 44;
    // BabySkin counts only for the co-op baby variant, so other players leave before it is read.
    if (player.Variant != PlayerCoopBaby)
        return;
    if (player.CoOp.BabySkin == kFartingSkin)
    {
        // Even odds between the stronger fart and the plain one. The candle shot below follows
        // either.
        if (OneIn(2))
            ActiveRoom().ButterBeanFart(player.Position, 120.0f, &player, true);
        else
            ActiveRoom().FartFrom(player.Position, 85.0f, &player);
        if (player.Inventory.HasCollectible(CollectibleCandleFart))
            player.Weapons.ShootRedCandle(AwayFromMovement(player));
    }
    else if (player.CoOp.BabySkin == kBlastingSkin)
    {
        // The blast goes off at the baby's own position with the explosion bit set. ShrugsOffHit
        // turns explosions away for this same skin number, so the two constants must stay equal.
        ActiveRoom().BombDamage(player.Position, 40.0f, 60.0f, true, 0, kHitExplosion);
        ActiveRoom().Spawn(EntEffect, EffectExplosion, player.Position, Vector2(), &player, 0, Random());
    }
    else if (player.CoOp.BabySkin == kRerollingSkin)
        player.Actives.UseActiveItem(player, CollectibleCardReroll, false, true, true, false);
}

// The answers once the hit is taken, in the order the table keeps.
void EatTrinket(Entity_Player& player, Hit&)
{
    // An empty first trinket slot ends the answer before the draw, so the item's generator does
    // not advance when there is nothing to eat.
    if (!player.Inventory.HasCollectible(CollectibleTrinketEater) || player.Inventory.Trinkets[0] == 0)
        return;
    if (!OneIn(player.GetCollectibleRNG(CollectibleTrinketEater), 10))
        return;
    player.Actives.UseActiveItem(player, CollectibleTrinketEaterUse, false, true, true, false);
    Run::PlaySound(SoundTrinketEaten, 1.0f, 2, false, 1.0f);
}

void CryOut(Entity_Player& player, Hit& hit)
{
    const bool slowPitch = player.GetEffects().HasCollectibleEffect(CollectibleSlowVoice);
    // The slow voice picks evenly between two sounds. The pitch is asked of the player either way.
    const int sound = slowPitch ? (Random() % 2 == 0 ? 104 : 106) : SoundPlayerHurt;
    Run::PlaySound(sound, 1.0f, 2, false, player.GetVoicePitch());
    const int32_t sourceType = hit.Source->Type;
    const int extra = sourceType == EntHurtsWithFlySound     ? SoundHurtByFly
                      : sourceType == EntHurtsWithLeechSound ? SoundHurtByLeech
                                                             : 0;
    // The third argument is redrawn for each hit, from 50 to 179, where the other sounds here pass
    // 2.
    if (extra != 0)
        Run::PlaySound(extra, 1.0f, 50 + static_cast<int>(RandomInt(130)), false, 1.0f);
}

void TrinketEffectOnHit(Entity_Player& player, Hit&)
{
    // Starts at one in 5 with luck 0 and becomes certain at luck 8, where 5 - 4 reaches the lower
    // bound of 1.
    if (player.Inventory.HasTrinket(TrinketHitEffect) && OneIn(LuckOdds(player, 5, 0.5f, 1)))
        player.GetEffects().AddTrinketEffect(TrinketHitEffect);
}

void TrinketBookOnHit(Entity_Player& player, Hit&)
{
    // Luck 7 gives floor(2.1) = 2 and so one in 18. The lower bound of 2 means even extreme luck
    // leaves this at one in two.
    if (player.Inventory.HasTrinket(TrinketHitBook) && OneIn(LuckOdds(player, 20, 0.3f, 2)))
        UseBook(player, GiantBookHitBook);
}

void FliesOnHit(Entity_Player& player, Hit&)
{
    // The trinket gives 1 or 2 flies times the first player's multiplier, the collectible 1 to 3
    // unscaled. A player holding both gets both.
    if (player.Inventory.HasTrinket(TrinketHitFlies))
        player.AddBlueFlies(FirstPlayerTrinketMultiplier() * static_cast<int32_t>(1 + RandomInt(2)),
                            player.Position, nullptr);
    if (player.Inventory.HasCollectible(CollectibleHitFlies))
        player.AddBlueFlies(static_cast<int32_t>(RandomInt(3)) + 1, player.Position, nullptr);
}

void FamiliarBoostOnHit(Entity_Player& player, Hit&)
{
    if (!player.Inventory.HasCollectible(CollectibleHitFamiliarBoost))
        return;
    // The count grows by one per hit and stops at 3. The familiar cache flag has to be set before
    // EvaluateItems, which is what brings the new count into play.
    player.BonusFamiliars = std::min(player.BonusFamiliars + 1, kMaxBonusFamiliars);
    player.AddCacheFlags(CacheFamiliars);
    player.EvaluateItems();
}

// The grown form sometimes leaves a short ring of cracks around the hurt player.
void CrackRingOnHit(Entity_Player& player)
{
    if (!player.HasPlayerForm(PlayerFormGrown) || !OneIn(kCrackRingChance))
        return;
    Entity* ring = ActiveRoom().Spawn(EntEffect, EffectCrackRing, player.Position, Vector2(), nullptr, 0, Random());
    if (ring == nullptr)
        return;
    // The ring is spawned without a spawner and tied to the player here through its parent. Its
    // inner radius is the player's size, its outer one 90.
    ring->SetParent(&player);
    PlayerEffectCalls::SetEffectRadii(*ring, player.Size, kCrackRingOuterRadius);
    ring->SetTimeout(kCrackRingFrames);
}

void EffectsOnHit(Entity_Player& player, Hit&)
{
    CrackRingOnHit(player);
    TemporaryEffects& effects = player.GetEffects();
    // Two items meet here: the one held sets the chance and the length, while the effect added is
    // that of the invincibility item.
    if (player.Inventory.HasCollectible(CollectibleHitBlinkChance) && OneIn(LuckOdds(player, 5, 0.15f, 1)))
        AddTimedEffect(player, CollectibleHitInvincibility, CooldownOf(player, CollectibleHitBlinkChance));
    if (player.Inventory.HasCollectible(CollectibleHitCostumeEffect))
    {
        // The costume is removed after the effect is added, so one that the addition put on comes
        // off again while the effect stays.
        effects.AddCollectibleEffect(CollectibleHitCostumeEffect);
        player.Costumes.TryRemoveCollectible(CollectibleHitCostumeEffect, false);
    }
    if (player.Inventory.HasCollectible(CollectibleHitEffect))
        effects.AddCollectibleEffect(CollectibleHitEffect);
    if (player.Inventory.HasCollectible(CollectibleHitCharges))
        player.Actives.SetActiveCharge(player, player.Actives.ActiveCharge + 1);
    // This is separate from the baby skin's fart, so a baby with that skin and this item gives
    // both.
    if (player.Inventory.HasCollectible(CollectibleHitFart))
    {
        ActiveRoom().FartFrom(player.Position, 85.0f, &player);
        if (player.Inventory.HasCollectible(CollectibleCandleFart))
            player.Weapons.ShootRedCandle(AwayFromMovement(player));
    }
    // LateItemsOnHit looks for this effect before it starts its own timed one, so this has to come
    // earlier in the table.
    if (player.Inventory.HasCollectible(CollectibleHitSpeedAura))
        effects.AddCollectibleEffect(CollectibleHitSpeedAura);
}

void DropsOnHit(Entity_Player& player, Hit&)
{
    // One coin per point of the hurt player's own multiplier, unlike the flies, which go by the
    // first player's.
    if (player.Inventory.HasTrinket(TrinketHitCoin))
        for (int32_t i = 0; i < player.Inventory.GetTrinketMultiplier(); ++i)
            ThrowCoin(player, 0);
    if (player.Inventory.HasCollectible(CollectibleHitDrops) && OneIn(2))
    {
        uint32_t kind = RandomInt(4);
        // With the trinket, a drawn heart stands only one time in five and is otherwise redrawn
        // among coin, key and bomb. Hearts fall from 25% of the drops to 5%.
        if (kind == 0 && player.Inventory.HasTrinket(TrinketLuckyDrops) && !OneIn(kHitDropRandomizedChance))
            kind = 1 + RandomInt(3);
        DropNear(player, kHitDropVariants[kind], 0, Random());
    }
    // Shared by the two heart items, each with its own generator and luck share. At share 0.4 and
    // luck 6, floor(2.4) = 2 gives one in 8; one in two is the best possible.
    const auto heartDrop = [&](int32_t id, float share, int32_t subtype) {
        RNG& rng = player.GetCollectibleRNG(id);
        if (!player.Inventory.HasCollectible(id) || !OneIn(rng, LuckOdds(player, 10, share, 2)))
            return;
        // The trinket withholds four of five hearts that have already won their draw. The item's
        // generator has moved on by then, whether or not a heart falls.
        if (player.Inventory.HasTrinket(TrinketLuckyDrops) && !OneIn(player.GetTrinketRNG(TrinketLuckyDrops), 5))
            return;
        DropNear(player, PickupHeart, subtype, rng.Next());
    };
    heartDrop(CollectibleHitHeart, 0.3f, HeartFull);
    heartDrop(CollectibleHitSoulHeart, 0.4f, HeartSoul);
    if (player.Inventory.HasCollectible(CollectibleHitCoins))
    {
        // This character type gets 0 or 1 coins where the others get 1 or 2.
        const int32_t fewer = player.PlayerType == PlayerTypeUnlucky ? 1 : 0;
        const int32_t coins = static_cast<int32_t>(1 + RandomInt(2)) - fewer;
        for (int32_t i = 0; i < coins; ++i)
            ActiveRoom().Spawn(EntPickup, PickupCoin, player.Position, RandomDirection() * 2.0f, &player, CoinDouble,
                               Random());
    }
}

void BlinkOnHit(Entity_Player& player, Hit&)
{
    // A blink already running ends the answer, so a second hit neither draws nor uses the item
    // again.
    if (!player.Inventory.HasTrinket(TrinketHitBlink) || player.GetEffects().HasCollectibleEffect(CollectibleBlinkUse))
        return;
    if (!OneIn(player.GetTrinketRNG(TrinketHitBlink), LuckOdds(player, 20, 0.5f, 1)))
        return;
    player.Actives.UseActiveItem(player, CollectibleBlinkUse, false, true, true, false);
}

void SpidersAndBooksOnHit(Entity_Player& player, Hit& hit)
{
    // The loop bound is drawn once, in the initializer: one or two spiders.
    if (player.Inventory.HasCollectible(CollectibleHitSpiders))
        for (uint32_t i = 1 + RandomInt(2); i > 0; --i)
            player.AddBlueSpider(player.Position);
    const PlayerHealth& health = player.Health;
    const int32_t left = health.BoneHearts + health.SoulHearts + health.Hearts;
    // The book opens in a window as wide as the hit: with Hearts 1 only at a total of 3, with
    // Hearts 2 at 3 or 4. A total of 2 or less does not open it.
    if (player.Inventory.HasCollectible(CollectibleLastHeartsBook) && left > 2 && left <= hit.Hearts + 2)
        UseBook(player, GiantBookLastHearts);
}

void ZodiacOnHit(Entity_Player& player, Hit&)
{
    // GetZodiacEffect yields a single item, so at most one branch runs. The first needs no draw;
    // the second starts at one in 4 and improves with luck.
    const int32_t zodiac = player.GetZodiacEffect();
    if (zodiac == CollectibleZodiacHalfHits)
        player.GetEffects().AddCollectibleEffect(CollectibleHalfHeartHits);
    if (zodiac == CollectibleZodiacBlink && OneIn(LuckOdds(player, 4, 0.3f, 1)))
        player.GetEffects().AddCollectibleEffect(CollectibleHitInvincibility);
}

void RageOnHit(Entity_Player& player, Hit& hit)
{
    TemporaryEffects& effects = player.GetEffects();
    if (player.Inventory.HasCollectible(CollectibleHitRage))
    {
        // The second argument is false for one character type alone. The hit is counted for that
        // type too.
        effects.AddCollectibleEffect(CollectibleHitRage, player.PlayerType != PlayerTypeSharpShot);
        ++player.Collectible157Hits;
    }
    // A hit whose source is itself a bomb gives no speed, though the other items in this answer
    // still respond to it.
    if (player.Inventory.HasCollectible(CollectibleHitSpeedUp) && hit.Source->Type != EntBomb)
        effects.AddCollectibleEffect(CollectibleHitSpeedEffect);
    if (player.Inventory.HasTrinket(TrinketHitUse))
    {
        // The draw is bounded by the array's own size, so the list can grow without a change here.
        const uint32_t pick = player.GetTrinketRNG(TrinketHitUse).RandomInt(std::size(kTrinketHitUses));
        player.Actives.UseActiveItem(player, kTrinketHitUses[pick], false, true, true, false);
    }
}

// The room's enemies that the charming and frightening items reach.
bool IsRoomEnemy(const Entity& entity)
{
    // IsEnemy alone also lets through kinds the items should skip, and the list may hold entities
    // that are dead or no longer exist. Both passes in CharmOnHit use this one test, so they agree
    // on whom they count.
    return entity.IsEnemy() && entity.Type != NpcShopkeeper && entity.Type != NpcFireplace && !entity.IsDead() &&
           entity.Exists();
}

void CharmOnHit(Entity_Player& player, Hit&)
{
    constexpr int32_t kCharmFrames = 150;
    EntityList* list = ActiveRoom().RoomEntities();
    if (!player.Inventory.HasCollectible(CollectibleHitCharm) || list == nullptr)
        return;
    // The first pass only counts, because the room needs at least two enemies before anyone is
    // charmed. A lone enemy is left as it is.
    int32_t enemies = 0;
    for (const Entity* entity : list->GetUpdateList())
        enemies += IsRoomEnemy(*entity) ? 1 : 0;
    if (enemies < 2)
        return;
    bool charmedAnew = false;
    for (Entity* entity : list->GetUpdateList())
    {
        if (!IsRoomEnemy(*entity))
            continue;
        // The flag has to be read before AddCharmed, or each enemy would already look charmed. If
        // all of them were charmed beforehand, their charm is applied again but the animation is
        // not shown.
        charmedAnew = charmedAnew || !entity->HasEntityFlags(EntityFlag::Charmed);
        entity->AddCharmed(kCharmFrames);
    }
    if (charmedAnew)
        Feedback().PlayGiantBook(GiantBookCharm, 0);
}

// The items whose state a hit breaks or moves on.
void StatesOnHit(Entity_Player& player, Hit&)
{
    TemporaryEffects& effects = player.GetEffects();
    // Both the item and its running effect are needed, so further hits change nothing until the
    // effect is back.
    if (player.Inventory.HasCollectible(CollectiblePurityEffect) && effects.HasCollectibleEffect(CollectiblePurityEffect))
    {
        effects.RemoveCollectibleEffect(CollectiblePurityEffect);
        // Draws a state of 0 to 3 afresh, which may turn out to be the same one as before.
        player.Stats.ItemStateWords[0] =
            static_cast<int32_t>(player.GetCollectibleRNG(CollectiblePurityEffect).RandomInt(4));
        player.Costumes.TryRemoveNull(NullItemPurityCostume);
    }
    if (player.Inventory.HasCollectible(CollectibleCrownEffect) && effects.HasCollectibleEffect(CollectibleCrownEffect))
    {
        effects.RemoveCollectibleEffect(CollectibleCrownEffect);
        player.Look.GlowCrownSprite.Play("FloatNoGlow", true);
    }
    if (!player.Inventory.HasCollectible(CollectibleConceptionA))
        return;
    // Level and stage are both worked out from the hit counter, so they are read before it goes up
    // and compared afterwards. A hit that crosses neither boundary only adds to the counter.
    const int32_t levelBefore = player.GetCollectible412Level();
    const int32_t stageBefore = player.GetCollectible412Stage();
    ++player.Stats.ItemStateWords[2];
    if (player.GetCollectible412Level() != levelBefore)
    {
        // Finds a clear bit among six, starting at a random one and wrapping round. With start 4
        // and bits 4 and 5 already set, it tries 4, 5 and 0 and sets bit 0. One bit is set per
        // level change, and none once all six are set.
        const uint32_t start = player.GetCollectibleRNG(CollectibleConceptionA).RandomInt(kConceptionBits);
        for (uint32_t step = 0; step < kConceptionBits; ++step)
        {
            const uint32_t bit = 1u << ((start + step) % kConceptionBits);
            if ((player.Stats.ItemStateWords[3] & static_cast<int32_t>(bit)) != 0)
                continue;
            player.Stats.ItemStateWords[3] |= static_cast<int32_t>(bit);
            player.AddCacheFlags(CacheFamiliars);
            player.EvaluateItems();
            break;
        }
    }
    // Checked apart from the level, so a single hit can move on both.
    if (player.GetCollectible412Stage() != stageBefore)
        player.UpdateConceptionState(true);
}

// The room's enemies flee, and a charmed fly joins the player while fewer than five do.
void FrightenRoom(Entity_Player& player)
{
    constexpr int32_t kFearFrames = -90;
    constexpr uint32_t kMostFlies = 5;
    RoomServices& room = ActiveRoom();
    EntityList* list = room.RoomEntities();
    if (list == nullptr)
        return;
    const EntityRef source = EntityRef::FromEntity(&player);
    // Enemies with a negative charm countdown are passed over. The fly that joins below is charmed
    // with -1.
    for (Entity* entity : list->GetUpdateList())
        if (entity->IsVulnerableEnemy() && entity->GetCharmedCountdown() >= 0)
            entity->AddFear(source, kFearFrames);
    // The query's variant 0 and subtype 1 match the spawn below. Changing one without the other
    // would stop the limit from counting these flies. The fear has already been handed out when
    // this returns.
    if (list->QueryType(NpcFriendlyFly, 0, 1, false, false).Count >= kMostFlies)
        return;
    const Vector2 at = room.FreePickupSpawnPosition(player.Position, kDropRadius, true);
    Entity* fly = room.Spawn(NpcFriendlyFly, 0, at, Vector2(), &player, 1,
                             player.GetCollectibleRNG(CollectibleHitFear).Next());
    if (fly == nullptr)
        return;
    // Charm and door setting both come before the first Update, so the fly never acts as a hostile
    // that holds the room shut.
    fly->AddCharmed(-1);
    if (Entity_NPC* npc = Entity_NPC::From(fly))
        npc->SetCanShutDoors(false);
    fly->Update();
}

void LateItemsOnHit(Entity_Player& player, Hit&)
{
    TemporaryEffects& effects = player.GetEffects();
    if (player.Inventory.HasCollectible(CollectibleHitVoidRing))
    {
        if (Entity_Laser* ring = player.Weapons.SpawnVoidRing(kHitVoidRingFrames))
        {
            // Set before the ring's first Update, so the chance already holds for whatever that
            // update hits.
            ring->BlackHpDropChance = kHitVoidRingBlackHeartChance;
            ring->Update();
        }
    }
    if (player.Inventory.HasCollectible(CollectibleHitFear))
        FrightenRoom(player);
    if (player.Inventory.HasCollectible(CollectibleHitHeartOrSpeed))
    {
        // Two independent draws: a hit may give the heart, the aura, both or neither.
        if (OneIn(4))
            DropNear(player, PickupHeart, HeartFull, Random());
        if (OneIn(10))
            effects.AddCollectibleEffect(CollectibleHitSpeedAura);
    }
    if (player.Inventory.HasCollectible(CollectibleHitBookUse))
    {
        player.Actives.UseActiveItem(player, CollectibleHitBookUseId, false, true, true, false);
        // An aura already running, from EffectsOnHit or the item just above, is left alone and no
        // draw is made. Otherwise one hit in five starts one of 60 frames.
        if (!effects.HasCollectibleEffect(CollectibleHitSpeedAura) && OneIn(5))
            AddTimedEffect(player, CollectibleHitSpeedAura, kHitSpeedAuraFrames);
    }
    if (player.Inventory.HasCollectible(CollectibleHitZit))
        player.Weapons.DoZitEffect(RandomDirection());
}

void TrinketsOnHit(Entity_Player& player, Hit&)
{
    // The counter goes down only while the trinket is held, as the left test is made first. Any
    // value of 0 or below triggers the gift.
    if (player.Inventory.HasTrinket(TrinketGiftAfterHits) && --player.Trinket97Hits <= 0)
    {
        if (player.GetCollectibleNum(CollectibleGiftOfHits) < kGiftOfHitsHeld)
            player.AddCollectible(CollectibleGiftOfHits);
        RNG& rng = player.GetTrinketRNG(TrinketGiftAfterHits);
        // The next gift comes after 12 to 20 hits: 12 plus a draw of 0 to 8.
        player.Trinket97Hits = kGiftOfHitsRestart + static_cast<int32_t>(rng.RandomInt(kGiftOfHitsSpread));
        // The number held is read again because the gift may just have raised it. A player going
        // from one to two loses the trinket on that same hit.
        if (player.GetCollectibleNum(CollectibleGiftOfHits) >= kGiftOfHitsHeld)
            player.Inventory.TryRemoveTrinket(TrinketGiftAfterHits);
    }
    // A one in 50 chance trades the trinket for a collectible on the floor. The second call passes
    // subtype 0 instead of a named item.
    const auto breakInto = [&](int32_t trinket, int32_t subtype) {
        if (!player.Inventory.HasTrinket(trinket) || !OneIn(50))
            return;
        DropNear(player, PickupCollectible, subtype, Random());
        player.Inventory.TryRemoveTrinket(trinket);
    };
    breakInto(TrinketHitSoulDrop, CollectibleLuckyLantern);
    breakInto(TrinketHitCollectibleDrop, 0);
}

// The poop item leaves a golden poop under the player now and then.
void PoopOnHit(Entity_Player& player, Hit&)
{
    constexpr uint32_t kGoldenPoop = 4;
    if (!player.Inventory.HasCollectible(CollectibleHitPoop))
        return;
    RNG& rng = player.GetCollectibleRNG(CollectibleHitPoop);
    if (!OneIn(rng, 20))
        return;
    RoomServices& room = ActiveRoom();
    const RoomGrid* grid = room.CurrentGrid();
    // Cell -1 stands for no grid. The type then reads as Null and would pass as free, which is why
    // the placement tests the cell as well.
    const int32_t cell = grid != nullptr ? grid->GetGridIndex(player.Position) : -1;
    const GridEntityType there = cell >= 0 ? room.GridTypeInCell(cell) : GridEntityType::Null;
    const bool free = there == GridEntityType::Null || there == GridEntityType::Decoration ||
                      there == GridEntityType::Web;
    if (cell >= 0 && free && room.RoomType() != RoomTypeNoHitPoop)
        room.SpawnGridEntityAt(cell, GridEntityType::Poop, kGoldenPoop, rng.Next(), 0);
    // The sound follows the won draw, not the placement, so it plays even when the cell is taken
    // or the room type rules the poop out.
    Run::PlaySound(SoundHitPoop, 1.0f, 2, false, 1.0f);
}

void DropHeldOnHit(Entity_Player& player, Hit&)
{
    if (!player.Inventory.HasTrinket(TrinketHitDropHeld) || !OneIn(50))
        return;
    // Each id is entered at most once, so the array cannot overflow. Several copies of an item do
    // not raise its chance, and the current active item is left out.
    int32_t held[PlayerInventory::kCollectibleCount];
    int32_t count = 0;
    for (int32_t id = 1; id < PlayerInventory::kCollectibleCount; ++id)
        if (player.Inventory.CollectibleNum[id] > 0 && id != player.GetActiveItem())
            held[count++] = id;
    // Leaves before the draw, which needs at least one candidate.
    if (count == 0)
        return;
    const int32_t id = held[RandomInt(static_cast<uint32_t>(count))];
    DropNear(player, PickupCollectible, id, Random());
    player.RemoveCollectible(id);
}

using Answer = void (*)(Entity_Player&, Hit&);

// The coins lost and the co-op baby's own answer come before the items' answers.
constexpr Answer kAnswers[] = {
    LoseCoins,    BabySkinOnHit,        EatTrinket,  CryOut,    TrinketEffectOnHit, TrinketBookOnHit,
    FliesOnHit,   FamiliarBoostOnHit,   EffectsOnHit, DropsOnHit, BlinkOnHit,       SpidersAndBooksOnHit,
    ZodiacOnHit,  RageOnHit,            CharmOnHit,  StatesOnHit, LateItemsOnHit,   TrinketsOnHit,
    PoopOnHit,    DropHeldOnHit,
};

// Hands the tear back so that a caller can alter it; ReturnsShot tests it for null before doing
// so.
Entity_Tear* FireBack(Entity_Player& player, const Vector2& velocity)
{
    return player.Weapons.FireTear(player.Position, velocity, false, true, false);
}

// The source may no longer lead to a bomb entity, in which case the answer is false. Bombs spawned
// by a familiar count like the player's own.
bool FromPlayerBomb(const EntityRef& source)
{
    if (source.Type != EntBomb || (source.SpawnerType != EntPlayer && source.SpawnerType != EntFamiliar))
        return false;
    const Entity_Bomb* bomb = Entity_Bomb::From(source.GetEntity());
    return bomb != nullptr && bomb->IsFetus;
}

// On 33 of 100 explosions the trinket breaks into a trinket, a heart, a key and a coin, and is
// used up. The drop seeds come from the trinket's own generator.
void ScatterOnBlast(Entity_Player& player, uint32_t flags)
{
    if (!player.Inventory.HasTrinket(TrinketBlastScatter) || (flags & kHitExplosion) == 0)
        return;
    RNG& rng = player.GetTrinketRNG(TrinketBlastScatter);
    if (rng.RandomInt(100) >= 33)
        return;
    for (int32_t variant : {static_cast<int32_t>(PickupTrinket), static_cast<int32_t>(PickupHeart),
                            static_cast<int32_t>(PickupKey), static_cast<int32_t>(PickupCoin)})
        DropNear(player, variant, 0, rng.Next());
    player.Inventory.TryRemoveTrinket(TrinketBlastScatter);
}

bool GuardsBlast(Entity_Player& player, uint32_t flags, const EntityRef& source)
{
    static const std::string kGuard[4] = {"GuardLeft", "GuardUp", "GuardRight", "GuardDown"};
    if ((flags & kHitExplosion) == 0)
        return false;
    // The halo stops any explosion and is asked first, so its animation plays even when the weapon
    // rule below would also apply. That rule covers only the player's own kind of blast: fetus
    // bombs with the bomb weapon, or a knife with the swinging knife.
    if (player.Inventory.HasCollectible(CollectibleGuardingHalo))
    {
        player.Costumes.PlayAnimation(CollectibleGuardingHalo, false, ByHeadDirection(player, kGuard), 0, false);
        return true;
    }
    return player.Inventory.HasCollectible(CollectibleExplodingTears) &&
           ((player.HasWeaponType(WeaponTypeBombs) && FromPlayerBomb(source)) ||
            (player.HasWeaponType(WeaponTypeSwingingKnife) && source.Type == EntKnife));
}

bool ReturnsShot(Entity_Player& player, const EntityRef& source)
{
    static const std::string kShoot[4] = {"ShootingLeft", "ShootingUp", "ShootingRight", "ShootingDown"};
    const bool projectile = source.Type == EntProjectile;
    // A guard that loses its draw passes the shot to the next. Against a projectile with all three
    // items the chance is 0.2 + 0.8 * 0.25 + 0.6 * 0.2 = 0.52.
    if (projectile && player.Inventory.HasCollectible(CollectibleGuardingHalo) && OneIn(5))
    {
        const Vector2 back = ReturnedVelocity(source);
        // One tear straight back and one 15 degrees to either side.
        for (float turn : {0.0f, -kReturnSpreadDegrees, kReturnSpreadDegrees})
            FireBack(player, Turned(back, turn));
        player.Costumes.PlayAnimation(CollectibleGuardingHalo, false, ByHeadDirection(player, kShoot), 0, false);
        return true;
    }
    if (projectile && player.Inventory.HasCollectible(CollectibleReturnTears) &&
        OneIn(player.GetCollectibleRNG(CollectibleReturnTears), 4))
    {
        if (Entity_Tear* tear = FireBack(player, ReturnedVelocity(source)))
        {
            // The flags are added to those the tear was fired with, so the player's own tear
            // effects stay.
            tear->SetTearFlags(tear->TearFlags | kReturnedTearFlags);
            tear->SetColor(ColorMod(0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f), -1, 1, false, false);
        }
        return true;
    }
    // Unlike the two above, this one does not ask for a projectile, so it can turn away a hit from
    // any source.
    if (player.Inventory.HasCollectible(CollectibleFlashDodge) && OneIn(player.GetCollectibleRNG(CollectibleFlashDodge), 5))
    {
        player.SetColor(ColorMod(0.7f, 0.7f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), kFlashDodgeFrames, 1, false, false);
        return true;
    }
    return false;
}

} // namespace

// Returns true when the hit is to cost nothing. The trinket scatter runs ahead of the guards, so
// an explosion that is turned away can still break it. ReturnsShot stands last because it makes
// draws and may fire tears, which the fixed guards before it make needless.
bool Entity_Player::ShrugsOffHit(uint32_t flags, const EntityRef& source)
{
    constexpr int32_t kBlastProofBabySkin = 20;
    ScatterOnBlast(*this, flags);
    const bool fire = (flags & kHitFire) != 0;
    const bool explosion = (flags & kHitExplosion) != 0;
    if (Inventory.HasCollectible(CollectibleFireAndBlastProof) && (fire || explosion))
    {
        // Only an explosion heals, and only when hearts are missing; fire is merely blocked. The
        // marker appears even in the challenge that withholds the two hearts.
        if (explosion && !Health.HasFullHearts())
        {
            Entity* marker =
                ActiveRoom().Spawn(EntEffect, EffectHealMarker, Position, Vector2(), nullptr, 0, Random());
            if (marker != nullptr)
                marker->GetSprite().SetOffset(Vector2(0.0f, -24.0f));
            if (CurrentStepFacts().Challenge != ChallengeNoPoopHearts)
                Health.AddHearts(2);
        }
        return true;
    }
    if (GuardsBlast(*this, flags, source))
        return true;
    if (Inventory.HasCollectible(CollectibleFireProof) && fire)
        return true;
    if (Variant == PlayerCoopBaby && CoOp.BabySkin == kBlastProofBabySkin && explosion)
        return true;
    return ReturnsShot(*this, source);
}

// Meant for a hit that has been taken. The answers all finish before the familiars are told, so
// familiars see the player's state after them.
void Entity_Player::ReactToHit(int32_t hearts, const EntityRef& source)
{
    Hit hit;
    hit.Hearts = hearts;
    hit.Source = &source;
    for (Answer answer : kAnswers)
        answer(*this, hit);
    Entity_Familiar::RunForRoom(this, &Entity_Familiar::OnPlayerDamaged);
}
