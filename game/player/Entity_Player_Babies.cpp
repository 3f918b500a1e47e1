/*
 * Gives each baby skin its gift on joining, its effect during play and its parting act on death.
 * ApplyBabyJoinBonus and ApplyBabyLeavePenalty are counterparts for the skins that lend hearts.
 * UpdateBabySkinEffects tries the boost table, then the grant table, then the switch in
 * UpdateOtherSkinEffect, and stops at the first match. Timed gifts share one pattern: a check on
 * set frames, a roll of the dice, and a timer raised to 150 frames on the players concerned.
 * BabyFamiliar tracks the familiar a baby keeps, and TriggerBabyDeath removes it.
 */
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CoopIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kBoostFrames = 150;
// Together with kBoostOdds this sets the pace of the gifts: one chance in 50 every 30 frames comes
// to one gift in about 1500 frames on average.
constexpr int32_t kBoostCheckFrames = 30;
constexpr uint32_t kBoostOdds = 50;
// One chance in 30 every 120 frames, so about one spider in 3600 frames while enemies are alive.
constexpr int32_t kSpiderCheckFrames = 120;
constexpr uint32_t kSpiderOdds = 30;
constexpr int32_t kBomberFrames = 900;
constexpr int32_t kBomberFirstFrames = 5;
constexpr uint32_t kSparkOdds = 80;
constexpr float kPullReach = 300.0f;
constexpr float kPullStrength = 0.9f;
constexpr int32_t kAuraFrames = 7;
constexpr float kAuraReach = 150.0f;
constexpr float kAuraDamageShare = 0.3f;
constexpr int32_t kAuraCountdown = 30;
constexpr uint32_t kEnemyPartition = 8;
constexpr float kTetherScale = 120.0f;
constexpr int32_t kDeathTearCount = 8;
constexpr float kDeathTearSpeed = 10.0f;
constexpr int32_t kDeathTearFlags = 2;
constexpr float kSpiderThrowReach = 100.0f;
constexpr float kSpiderThrowLift = -30.0f;
constexpr float kCoinScatter = 40.0f;
// Scales a 32-bit random number to the range from 0 to 1.
constexpr float kTwoToMinus32 = 1.0f / 4294967296.0f;

// Timer must name the same timer that Start fills, since UpdateBabySkinEffects reads it to see
// whether the boost is still running.
struct BoostRow
{
    int32_t Skin;
    int32_t Timer;
    void (Entity_Player::*Start)();
};

const BoostRow kBoostRows[] = {
    {BabySkinDamageBoost, PlayerStats::kDamageTimer, &Entity_Player::StartDamageBoost},
    {BabySkinFireDelayBoost, PlayerStats::kFireDelayTimer, &Entity_Player::StartFireDelayBoost},
    {BabySkinSpeedBoost, PlayerStats::kSpeedTimer, &Entity_Player::StartSpeedBoost},
    {BabySkinShotBoost, PlayerStats::kShotSpeedTimer, &Entity_Player::StartShotBoost},
    {BabySkinLuckBoost, PlayerStats::kLuckTimer, &Entity_Player::StartLuckBoost},
};

// Pairs a skin with the collectible whose effect the first player gets for a while.
struct GrantRow
{
    int32_t Skin;
    int32_t Collectible;
};

const GrantRow kGrantRows[] = {
    {BabySkinGrantA, BabyGrantA}, {BabySkinGrantB, BabyGrantB}, {BabySkinGrantC, BabyGrantC},
    {BabySkinGrantD, BabyGrantD}, {BabySkinGrantE, BabyGrantE}, {BabySkinGrantF, BabyGrantF},
    {BabySkinGrantG, BabyGrantG}, {BabySkinGrantH, BabyGrantH}, {BabySkinGrantI, BabyGrantI},
};

bool OneIn(uint32_t odds)
{
    return Random() % odds == 0;
}

float UnitDraw()
{
    // The largest draws round up to 2 to the 32nd as floats, so 1 itself can come out as well as
    // 0.
    return static_cast<float>(Random()) * kTwoToMinus32;
}

// Null when the run has no first player or that entity is not a player; callers have to test for
// it.
Entity_Player* FirstPlayer()
{
    Entity* first = Run::FirstPlayerIfAny();
    return first != nullptr && first->IsPlayer() ? static_cast<Entity_Player*>(first) : nullptr;
}

template <class Action>
void ForEveryPlayer(Entity_Player& self, const Action& action)
{
    PlayerManager* players = Run::Players();
    // Without a player manager the action still reaches the baby itself.
    if (players == nullptr)
    {
        action(self);
        return;
    }
    for (int32_t i = 0; i < players->GetNumPlayers(); ++i)
        action(*players->GetPlayerAt(i));
}

} // namespace

void Entity_Player::StartStatBoost(int32_t timer, uint32_t cacheFlags)
{
    // Raises the timer to 150 but never shortens it: 40 becomes 150, while 200 stays 200. Repeated
    // boosts therefore do not add up.
    Stats.StatTimers[timer] = std::max(Stats.StatTimers[timer], kBoostFrames);
    Stats.AddCacheFlags(cacheFlags);
    // Must come after the timer and the flags are set, so that the stats are worked out with the
    // boost in force.
    EvaluateItems();
}

void Entity_Player::StartDamageBoost()
{
    StartStatBoost(PlayerStats::kDamageTimer, CacheDamage);
}

void Entity_Player::StartFireDelayBoost()
{
    StartStatBoost(PlayerStats::kFireDelayTimer, CacheFireDelay);
}

void Entity_Player::StartSpeedBoost()
{
    StartStatBoost(PlayerStats::kSpeedTimer, CacheSpeed);
}

void Entity_Player::StartShotBoost()
{
    // This boost covers two stats, so both have to be marked for recalculation although they share
    // one timer.
    StartStatBoost(PlayerStats::kShotSpeedTimer, CacheShotSpeed | CacheRange);
}

void Entity_Player::StartLuckBoost()
{
    StartStatBoost(PlayerStats::kLuckTimer, CacheLuck);
}

// Some gifts go to the baby's own health and others to the first player; the latter are skipped
// when there is no first player. What is lent here and taken back on leaving must be kept equal in
// ApplyBabyLeavePenalty.
void Entity_Player::ApplyBabyJoinBonus()
{
    Entity_Player* first = FirstPlayer();
    switch (BabySkin)
    {
    case BabySkinShadowHearts:
        Health.AddBlackHearts(2);
        break;
    case BabySkinSharedContainer:
        Health.AddMaxHearts(2, false);
        Health.AddHearts(2);
        break;
    case BabySkinEternalGift:
        if (first != nullptr)
            first->Health.AddEternalHearts(1);
        break;
    case BabySkinSoulHeart:
        Health.AddSoulHearts(2);
        break;
    case BabySkinFullHeal:
        if (first != nullptr)
            first->Health.SetFullHearts();
        break;
    case BabySkinTethered:
        if (first != nullptr)
            SpawnTether(*first, first->Position);
        break;
    default:
        break;
    }
}

// Takes back the lent hearts. The full heal and the tether have no counterpart here.
void Entity_Player::ApplyBabyLeavePenalty()
{
    Entity_Player* first = FirstPlayer();
    switch (BabySkin)
    {
    case BabySkinShadowHearts:
        // Every black heart goes, also those the baby got by other means.
        for (int32_t half = Health.SoulHearts - 1; half >= 1; --half)
        {
            if (half % 2 == 1 && half <= Health.SoulHearts && Health.IsBlackHeart(half))
            {
                Health.RemoveBlackHeart(half);
                Health.AddSoulHearts(-2);
            }
        }
        break;
    case BabySkinSharedContainer:
        Health.AddMaxHearts(-2, false);
        break;
    case BabySkinEternalGift:
        if (first != nullptr)
            first->Health.AddEternalHearts(-1);
        break;
    case BabySkinSoulHeart:
        Health.AddSoulHearts(-2);
        break;
    default:
        break;
    }
}

// The tether from the first player to this baby: child the first player, target the baby.
void Entity_Player::SpawnTether(Entity& child, const Vector2& position)
{
    Entity* tether = ActiveRoom().Spawn(EntEffect, CoopEffectTether, position, Vector2(), nullptr, 0, Random());
    if (tether != nullptr)
        tether->TieBetween(&child, this, kTetherScale);
}

void Entity_Player::UpdateBabySkinEffects()
{
    // A dead baby gives nothing more; its last act belongs to TriggerBabyDeath.
    if (IsDead())
        return;
    for (const BoostRow& row : kBoostRows)
    {
        if (row.Skin != BabySkin)
            continue;
        // The baby's own timer decides whether a new roll is allowed, whatever the timers of the
        // others say. OneIn stands last, so a random number is drawn only on a check frame with
        // the timer run out.
        if (Stats.StatTimers[row.Timer] <= 0 && IsFrame(kBoostCheckFrames, 0) && OneIn(kBoostOdds))
            ForEveryPlayer(*this, [&row](Entity_Player& player) { (player.*row.Start)(); });
        return;
    }
    for (const GrantRow& row : kGrantRows)
    {
        if (row.Skin == BabySkin)
        {
            GrantFirstPlayerEffect(row.Collectible);
            return;
        }
    }
    UpdateOtherSkinEffect();
}

void Entity_Player::GrantFirstPlayerEffect(int32_t collectible)
{
    Entity_Player* first = FirstPlayer();
    // A first player who still has the effect gets no second one, so the gift neither stacks nor
    // starts afresh.
    if (first == nullptr || first->GetEffects().HasCollectibleEffect(collectible))
        return;
    if (!IsFrame(kBoostCheckFrames, 0) || !OneIn(kBoostOdds))
        return;
    const ItemConfig* items = Items();
    // The effect is put together by hand so that it can carry the 150-frame cooldown of the other
    // gifts.
    TemporaryEffect effect;
    effect.Item = items != nullptr ? items->GetCollectible(collectible) : nullptr;
    effect.Kind = ItemConfig::ITEM_PASSIVE;
    effect.ID = collectible;
    effect.Cooldown = kBoostFrames;
    first->GetEffects().AddEffect(effect, true);
}

void Entity_Player::UpdateOtherSkinEffect()
{
    switch (BabySkin)
    {
    case BabySkinSpiderNest:
        // Index shifts the check frame, so babies with different indexes need not all check at
        // once. The room's enemies are counted only after the roll succeeds.
        if (IsFrame(kSpiderCheckFrames, Index) && OneIn(kSpiderOdds) && RoomAliveEnemies() > 0)
        {
            // The spider is thrown directly and not through AddBlueSpider, so the player's count
            // is raised here by hand.
            ++NumBlueSpiders;
            const Vector2 at = ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, true);
            Entity_Familiar::ThrowBlueSpider(this, at, Vector2());
        }
        break;
    case BabySkinPull:
        PullNearbyEnemies();
        break;
    case BabySkinBomber:
    {
        const int32_t age = CurrentStepFacts().FrameCount - GetSpawnFrame();
        // An age of 0 also divides evenly by 900; the last test rules it out, so the first bomb
        // can fall at age 900 at the earliest. From then on it is an even chance every 900 frames.
        if (age % kBomberFrames == 0 && Random() % 2 == 0 && age > kBomberFirstFrames)
            DropBabyBomb();
        break;
    }
    case BabySkinSparks:
        if (OneIn(kSparkOdds))
            if (Entity* spark = ActiveRoom().Spawn(EntEffect, CoopEffectSparkle, Position, Vector2(), this, 0, Random()))
            {
                // Gives sizes from 0.2 to 0.7; a draw of 0.5 gives 0.45.
                const float scale = 0.2f + 0.5f * UnitDraw();
                spark->GetSprite().Scale = Vector2(scale, scale);
                spark->Update();
            }
        break;
    case BabySkinDripping:
        if (m_sprite.GetAnimationData("Dripping") != nullptr)
            PlayDripping();
        break;
    case BabySkinTethered:
        PlayDripping();
        break;
    case BabySkinShrink:
    case BabySkinGrow:
        // The timer's index picks the gift: 0 shrinks, 1 enlarges.
        UpdateSizeGift(BabySkin == BabySkinShrink ? 0 : 1);
        break;
    case BabySkinLentTrinketA:
        if (Inventory.Trinket24Timer <= 0 && IsFrame(kBoostCheckFrames, 0) && OneIn(kBoostOdds))
            ForEveryPlayer(*this, [](Entity_Player& player) {
                player.Inventory.Trinket24Timer = std::max(player.Inventory.Trinket24Timer, kBoostFrames);
            });
        break;
    case BabySkinAura:
        if (IsFrame(kAuraFrames, Index))
            HurtNearbyEnemies();
        break;
    case BabySkinAllBoosts:
        // One successful roll starts all five boosts for every player. No timer is asked first, so
        // boosts still running are brought back up to 150 frames.
        if (IsFrame(kBoostCheckFrames, 0) && OneIn(kBoostOdds))
            ForEveryPlayer(*this, [](Entity_Player& player) {
                for (const BoostRow& row : kBoostRows)
                    (player.*row.Start)();
            });
        break;
    case BabySkinLentTrinketB:
        // No roll here: the timer is filled again as soon as it is found empty, so the first
        // player has the trinket's effect for as long as the baby is there to update.
        if (Entity_Player* first = FirstPlayer(); first != nullptr && first->Inventory.Trinket19Timer <= 0)
            first->Inventory.Trinket19Timer = kBoostFrames;
        break;
    case BabySkinFlyKeeper:
        // A new fly comes only when the tracked one is gone, which keeps the baby at one fly of
        // its own.
        if (const Entity* fly = BabyFamiliar.Get(); fly == nullptr || !fly->Exists())
            KeepBlueFly();
        break;
    default:
        break;
    }
}

int32_t Entity_Player::RoomAliveEnemies() const
{
    const EntityList* entities = ActiveRoom().RoomEntities();
    return entities != nullptr ? entities->GetAliveEnemiesCount() : 0;
}

void Entity_Player::PlayDripping()
{
    // Waits for any extra animation to end before laying the overlay on the sprite.
    if (!IsExtraAnimationFinished())
        return;
    m_sprite.PlayOverlay("Dripping", false);
    m_sprite.SetOverlayRenderPriority(true);
}

void Entity_Player::UpdateSizeGift(int32_t timer)
{
    if (SizeTimers[timer] > 0 || !IsFrame(kBoostCheckFrames, 0) || !OneIn(kBoostOdds))
        return;
    // The factors are reciprocals, 0.8 times 1.25 being 1, so a player under both gifts has the
    // usual size.
    const float factor = timer == 0 ? 0.8f : 1.25f;
    ForEveryPlayer(*this, [timer, factor](Entity_Player& player) {
        // The factor is applied only if the player's timer is not running. Otherwise a second gift
        // would multiply again, 0.8 times 0.8 giving 0.64, while the timer was merely prolonged.
        if (player.SizeTimers[timer] <= 0)
            player.MultiplySpriteScale(factor);
        player.SizeTimers[timer] = std::max(player.SizeTimers[timer], kBoostFrames);
    });
}

void Entity_Player::PullNearbyEnemies()
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    // The query has no limit of distance; PullToward supplies it by returning a zero vector out of
    // reach.
    for (Entity* entity : entities->QueryRoomWhere([](const Entity* e) {
             // Projectiles are drawn in along with the enemies.
             return e->Type == EntProjectile || (e->Type >= EntNpcFirst && e->Type <= EntNpcLast);
         }))
        entity->AddVelocity(PullToward(Position, entity->Position));
}

Vector2 Entity_Player::PullToward(const Vector2& center, const Vector2& from)
{
    const Vector2 delta = center - from;
    const float distance = delta.Length();
    // At the centre itself there is no direction, and the division below would be by zero.
    if (distance <= 0.0f)
        return Vector2();
    // The pull weakens evenly with distance: 0.9 close by, 0.6 at 100 units, 0 at 300. The clamp
    // keeps it from turning into a push farther out.
    const float strength = std::clamp(kPullStrength * (kPullReach - distance) / kPullReach, 0.0f, kPullStrength);
    // Dividing by the distance brings the vector to length 1 before the strength is applied.
    return delta * (strength / distance);
}

void Entity_Player::DropBabyBomb()
{
    Entity* spawned = ActiveRoom().Spawn(EntBomb, CoopBombTroll, Position, Vector2(), this, 0, Random());
    // The bomb takes over the bomb flags of the baby's own weapons.
    if (auto* bomb = Entity_Bomb::From(spawned))
        bomb->SetFlags(Weapons.GetBombFlags());
}

void Entity_Player::HurtNearbyEnemies()
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    for (Entity* entity : entities->QueryRadius(Position, kAuraReach, kEnemyPartition))
    {
        if (!entity->IsVulnerableEnemy())
            continue;
        // Each enemy gets its own toss for the side the hit parameters are worked out for.
        const int32_t displacement = Random() % 2 == 1 ? 1 : -1;
        const PlayerWeapons::TearParams params = Weapons.GetTearHitParams(1, 1.0f, displacement);
        // Deals three tenths of the tear damage: 3.5 gives 1.05.
        entity->TakeDamage(kAuraDamageShare * params.TearDamage, 0, EntityRef::FromEntity(this), kAuraCountdown);
    }
}

// Adds a fly and then looks for it in the room, so that it can be bound to this baby.
void Entity_Player::KeepBlueFly()
{
    AddBlueFlies(1, Position, nullptr);
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    // The room's own list holds the fly from its spawn on, last; the update lists take it later.
    Entity* newest = nullptr;
    for (Entity* fly : entities->QueryRoomWhere([](const Entity* e) {
             return e->Type == EntFamiliar && e->Variant == FamiliarAllyFly && e->Exists();
         }))
        newest = fly;
    if (Entity_Familiar* familiar = Entity_Familiar::FromEntity(newest))
    {
        familiar->SetPlayer(this);
        // Without this the handle would stay empty, and UpdateOtherSkinEffect would add another
        // fly at every update.
        SetTracked(BabyFamiliar, familiar);
    }
}

// Does the parting act of the skin once per call. Skins without a case leave nothing behind.
void Entity_Player::TriggerBabyDeath()
{
    switch (BabySkin)
    {
    case BabySkinSpiderNest:
        for (uint32_t n = Random() % 3 + 1; n > 0; --n)
        {
            // Radius and angle are drawn separately, so each of the one to three spiders lands
            // within 40 units of the baby, more densely towards the middle.
            const float radius = 40.0f * UnitDraw();
            const float angle = 2.0f * std::numbers::pi_v<float> * UnitDraw();
            ++NumBlueSpiders;
            Entity_Familiar::ThrowBlueSpider(this, Position + Vector2(std::cos(angle), std::sin(angle)) * radius,
                                             Vector2());
        }
        break;
    case BabySkinHeartGift:
        SpawnDeathPickup(CoopPickupHeart, 0, true, this);
        break;
    case BabySkinDripping:
        for (int32_t i = 0; i < kDeathTearCount; ++i)
        {
            // Eight tears at steps of 45 degrees close the circle; the third, i being 2, flies at
            // 90 degrees.
            const float angle = static_cast<float>(i) * 45.0f * std::numbers::pi_v<float> / 180.0f;
            Weapons.FireTearInternal(Position, kDeathTearFlags, this,
                             Vector2(std::cos(angle), std::sin(angle)) * kDeathTearSpeed);
        }
        break;
    case BabySkinBomber:
        DropBabyBomb();
        break;
    case BabySkinSpiderBurst:
        // One to three spiders, thrown as NPCs and so not added to NumBlueSpiders.
        for (uint32_t n = Random() % 3 + 1; n > 0; --n)
            Entity_NPC::ThrowSpider(Position, this, ActiveRoom().FreePickupSpawnPosition(Position, kSpiderThrowReach, false),
                                    false, kSpiderThrowLift);
        break;
    case BabySkinSparks:
        if (Entity* creep = ActiveRoom().Spawn(EntEffect, CoopEffectRedCreep, Position, Vector2(), this, 0, Random()))
        {
            creep->SetColor(ColorMod::FromRGB(0.9f, 0.0f, 0.0f), -1, 255, false, true);
            creep->Update();
        }
        break;
    case BabySkinAnyGift:
        ActiveRoom().Spawn(EntPickup, PickupRandom, Position, Vector2(), nullptr, 0, Random());
        break;
    case BabySkinCoinGift:
        for (uint32_t n = Random() % 3 + 1; n > 0; --n)
        {
            // Drawn in a statement of its own, because C++ does not fix the order in which a
            // call's arguments are evaluated. This way the seed is always drawn before the search
            // for a free position.
            const uint32_t seed = Random();
            ActiveRoom().Spawn(EntPickup, CoopPickupCoin, ActiveRoom().FreePickupSpawnPosition(Position, kCoinScatter, false),
                               Vector2(), this, 0, seed);
        }
        break;
    case BabySkinBombGift:
        SpawnDeathPickup(CoopPickupBomb, 0, true, nullptr);
        break;
    case BabySkinFlyGift:
        AddBlueFlies(static_cast<int32_t>(Random() % 3 + 1), Position, nullptr);
        break;
    case BabySkinSoulGift:
        SpawnDeathPickup(CoopPickupHeart, CoopHeartSoulSubtype, true, this);
        break;
    case BabySkinCardGift:
        Pocket.UseCard(*this, CoopCardGift);
        break;
    case BabySkinKeptFamiliarA:
    case BabySkinFlyKeeper:
        RemoveBabyFamiliar(false);
        break;
    case BabySkinKeptFamiliarB:
        RemoveBabyFamiliar(true);
        break;
    default:
        break;
    }
}

// Leaves one pickup at the baby's place, or at a free spot near it if onFreeTile is set. The seed
// is drawn first, as for the coins above.
void Entity_Player::SpawnDeathPickup(int32_t variant, int32_t subtype, bool onFreeTile, Entity* spawner)
{
    const uint32_t seed = Random();
    const Vector2 at = onFreeTile ? ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, true) : Position;
    ActiveRoom().Spawn(EntPickup, variant, at, Vector2(), spawner, subtype, seed);
}

void Entity_Player::RemoveBabyFamiliar(bool withChild)
{
    Entity* familiar = BabyFamiliar.Get();
    if (familiar == nullptr)
        return;
    // The child is fetched before the familiar is removed, while the link between them is sure to
    // be intact.
    Entity* child = familiar->GetChild();
    familiar->Remove();
    // The handle is emptied so that nothing later takes the removed familiar for one still kept.
    SetTracked(BabyFamiliar, nullptr);
    // Only a child of the expected kind goes too; anything else attached to the familiar stays.
    if (withChild && child != nullptr && child->Type == EntFamiliar && child->Variant == CoopFamiliarKeptChild)
        child->Remove();
}
