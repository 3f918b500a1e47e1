/*
 * Gives co-op baby skins their effects in play: what they add on joining and take back on leaving,
 * what they do each frame, and what they leave at death. The frame update looks for the skin in
 * the boost table, then in the grant table, and falls back to a switch for the rest. Timed gifts
 * live in timers on the players, which this code raises but does not count down. Many gifts need
 * both a due frame and a lucky draw, and the frame is tested first so that no random number is
 * spent on other frames.
 */
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/CoopIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/PlayerCoOp.h"
#include "player/PlayerHealth.h"
#include "player/PlayerInventory.h"
#include "player/PlayerLook.h"
#include "player/PlayerPocket.h"
#include "player/PlayerStats.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kBoostFrames = 150;
constexpr int32_t kBoostCheckFrames = 30;
// With one check in 30 frames and odds of 1 in 50, a gift that is free to start comes about once
// in 1500 frames on average.
constexpr uint32_t kBoostOdds = 50;
constexpr int32_t kSpiderCheckFrames = 120;
// One check in 120 frames at 1 in 30 makes about one spider in 3600 frames, as long as enemies are
// alive.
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
// Scales a 32-bit draw to a share of one. The highest draws round up when turned into a float, so
// the share can be exactly 1.
constexpr float kTwoToMinus32 = 1.0f / 4294967296.0f;

// Ties a skin to the stat timer that holds back its next draw and to the method that starts the
// boost on a player.
struct BoostRow
{
    int32_t Skin;
    int32_t Timer;
    void (PlayerCoOp::*Start)();
};

const BoostRow kBoostRows[] = {
    {BabySkinDamageBoost, PlayerStats::kDamageTimer, &PlayerCoOp::StartDamageBoost},
    {BabySkinFireDelayBoost, PlayerStats::kFireDelayTimer, &PlayerCoOp::StartFireDelayBoost},
    {BabySkinSpeedBoost, PlayerStats::kSpeedTimer, &PlayerCoOp::StartSpeedBoost},
    {BabySkinShotBoost, PlayerStats::kShotSpeedTimer, &PlayerCoOp::StartShotBoost},
    {BabySkinLuckBoost, PlayerStats::kLuckTimer, &PlayerCoOp::StartLuckBoost},
};

// Ties a skin to the collectible whose effect it lends to the first player for a while.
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

// The odds must not be zero, since they are the divisor.
bool OneIn(uint32_t odds)
{
    return Random() % odds == 0;
}

float UnitDraw()
{
    return static_cast<float>(Random()) * kTwoToMinus32;
}

// Gives null when there is no first player or when that entity is not a player; the type test is
// what the cast rests on. Callers have to handle null.
PlayerView* FirstPlayer()
{
    Entity* first = Run::FirstPlayerIfAny();
    return first != nullptr && first->IsPlayer() ? static_cast<PlayerView*>(first) : nullptr;
}

// Without a player list the action still runs on the given player, so a baby's gift reaches at
// least the baby itself. With a list, each slot below the player count must hold a player, as it
// is used without a test.
template <class Action>
void ForEveryPlayer(PlayerView& self, const Action& action)
{
    if (Run::Players() == nullptr)
    {
        action(self);
        return;
    }
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        action(*static_cast<PlayerView*>(Run::Player(i)));
}

int32_t RoomAliveEnemies()
{
    const EntityList* entities = ActiveRoom().RoomEntities();
    return entities != nullptr ? entities->GetAliveEnemiesCount() : 0;
}

} // namespace

void PlayerCoOp::StartStatBoost(int32_t timer, uint32_t cacheFlags)
{
    // The longer time wins: a timer at 90 rises to 150, one at 400 stays. Timer and flags are both
    // set before the evaluation, so that it works with the new state.
    m_owner.GetStats().StatTimers[timer] = std::max(m_owner.GetStats().StatTimers[timer], kBoostFrames);
    m_owner.GetStats().AddCacheFlags(cacheFlags);
    m_owner.EvaluateItems();
}

void PlayerCoOp::StartDamageBoost()
{
    StartStatBoost(PlayerStats::kDamageTimer, CacheDamage);
}

void PlayerCoOp::StartFireDelayBoost()
{
    StartStatBoost(PlayerStats::kFireDelayTimer, CacheFireDelay);
}

void PlayerCoOp::StartSpeedBoost()
{
    StartStatBoost(PlayerStats::kSpeedTimer, CacheSpeed);
}

void PlayerCoOp::StartShotBoost()
{
    // One timer stands behind two stats here, so both have to be marked for evaluation.
    StartStatBoost(PlayerStats::kShotSpeedTimer, CacheShotSpeed | CacheRange);
}

void PlayerCoOp::StartLuckBoost()
{
    StartStatBoost(PlayerStats::kLuckTimer, CacheLuck);
}

// Some gifts go to the baby and some to the first player, and the latter are skipped when there is
// none. The heart gifts have a counterpart in ApplyBabyLeavePenalty, so a change to an amount
// belongs in both; the full heal and the tether have none.
void PlayerCoOp::ApplyBabyJoinBonus()
{
    PlayerView* first = FirstPlayer();
    switch (BabySkin)
    {
    case BabySkinShadowHearts:
        m_owner.GetHealth().AddBlackHearts(2);
        break;
    case BabySkinSharedContainer:
        // The container comes first, so that there is room for the hearts that fill it.
        m_owner.GetHealth().AddMaxHearts(2, false);
        m_owner.GetHealth().AddHearts(2);
        break;
    case BabySkinEternalGift:
        if (first != nullptr)
            first->GetHealth().AddEternalHearts(1);
        break;
    case BabySkinSoulHeart:
        m_owner.GetHealth().AddSoulHearts(2);
        break;
    case BabySkinFullHeal:
        if (first != nullptr)
            first->GetHealth().SetFullHearts();
        break;
    case BabySkinTethered:
        if (first != nullptr)
            SpawnTether(*first, first->Position);
        break;
    default:
        break;
    }
}

void PlayerCoOp::ApplyBabyLeavePenalty()
{
    PlayerView* first = FirstPlayer();
    switch (BabySkin)
    {
    case BabySkinShadowHearts:
        // Every black heart goes, also those the baby got by other means.
        for (int32_t half = m_owner.GetHealth().SoulHearts - 1; half >= 1; --half)
        {
            // Only odd positions are tested, one for each heart: with 6 soul halves these are 5, 3
            // and 1. Each black heart found takes 2 halves away, so the count is read afresh to
            // keep the position within what is left.
            if (half % 2 == 1 && half <= m_owner.GetHealth().SoulHearts && m_owner.GetHealth().IsBlackHeart(half))
            {
                m_owner.GetHealth().RemoveBlackHeart(half);
                m_owner.GetHealth().AddSoulHearts(-2);
            }
        }
        break;
    case BabySkinSharedContainer:
        m_owner.GetHealth().AddMaxHearts(-2, false);
        break;
    case BabySkinEternalGift:
        if (first != nullptr)
            first->GetHealth().AddEternalHearts(-1);
        break;
    case BabySkinSoulHeart:
        m_owner.GetHealth().AddSoulHearts(-2);
        break;
    default:
        break;
    }
}

// The tether from the first player to this baby: child the first player, target the baby.
void PlayerCoOp::SpawnTether(Entity& child, const Vector2& position)
{
    Entity* tether = ActiveRoom().Spawn(EntEffect, CoopEffectTether, position, Vector2(), nullptr, 0, Random());
    if (tether != nullptr)
        tether->TieBetween(&child, &m_owner, kTetherScale);
}

// A skin found in one of the two tables ends the update there, so a case for it in
// UpdateOtherSkinEffect would not be reached.
void PlayerCoOp::UpdateBabySkinEffects()
{
    // A dead baby gives nothing more here; its parting gift comes from TriggerBabyDeath.
    if (m_owner.IsDead())
        return;
    for (const BoostRow& row : kBoostRows)
    {
        if (row.Skin != BabySkin)
            continue;
        // The baby's own timer is the gate, so no new draw is made while its boost runs. The row's
        // method is called on each player's own co-op part, which raises that player's timer.
        if (m_owner.GetStats().StatTimers[row.Timer] <= 0 && m_owner.IsFrame(kBoostCheckFrames, 0) &&
            OneIn(kBoostOdds))
            ForEveryPlayer(m_owner, [&row](PlayerView& player) { (player.GetCoOp().*row.Start)(); });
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

void PlayerCoOp::GrantFirstPlayerEffect(int32_t collectible)
{
    PlayerView* first = FirstPlayer();
    // An effect that is still active blocks a new grant, so this gift does not pile up on the
    // first player.
    if (first == nullptr || first->GetEffects().HasCollectibleEffect(collectible))
        return;
    if (!m_owner.IsFrame(kBoostCheckFrames, 0) || !OneIn(kBoostOdds))
        return;
    const ItemConfig* items = m_owner.Items();
    TemporaryEffect effect;
    // The item may be null when there is no item table; kind and id are filled in by hand, so the
    // effect still names its collectible.
    effect.Item = items != nullptr ? items->GetCollectible(collectible) : nullptr;
    effect.Kind = ItemConfig::ITEM_PASSIVE;
    effect.ID = collectible;
    effect.Cooldown = kBoostFrames;
    first->GetEffects().AddEffect(effect, true);
}

void PlayerCoOp::UpdateOtherSkinEffect()
{
    switch (BabySkin)
    {
    case BabySkinSpiderNest:
        // The baby's index shifts the frame of the check, which keeps several babies from all
        // checking at once. The enemies are counted last, after the cheaper tests have passed.
        if (m_owner.IsFrame(kSpiderCheckFrames, m_owner.Index) && OneIn(kSpiderOdds) && RoomAliveEnemies() > 0)
        {
            // Each thrown spider is counted just before the throw, here and in TriggerBabyDeath,
            // so the two calls belong together.
            m_owner.CountBlueSpider();
            const Vector2 at = ActiveRoom().FreePickupSpawnPosition(m_owner.Position, 0.0f, true);
            Entity_Familiar::ThrowBlueSpider(&m_owner, at, Vector2());
        }
        break;
    case BabySkinPull:
        PullNearbyEnemies();
        break;
    case BabySkinBomber:
    {
        const int32_t age = CurrentStepFacts().FrameCount - m_owner.GetSpawnFrame();
        // Age 0 also divides evenly, and the last test rules it out. The first chance is therefore
        // at age 900, the next at 1800, each with even odds.
        if (age % kBomberFrames == 0 && Random() % 2 == 0 && age > kBomberFirstFrames)
            DropBabyBomb();
        break;
    }
    case BabySkinSparks:
        if (OneIn(kSparkOdds))
            if (Entity* spark = ActiveRoom().Spawn(EntEffect, CoopEffectSparkle, m_owner.Position, Vector2(),
                                                   &m_owner, 0, Random()))
            {
                // The size runs from 0.2 to 0.7; a draw of 0.5 gives 0.45.
                const float scale = 0.2f + 0.5f * UnitDraw();
                spark->GetSprite().Scale = Vector2(scale, scale);
                spark->Update();
            }
        break;
    case BabySkinDripping:
        if (m_owner.GetSprite().GetAnimationData("Dripping") != nullptr)
            PlayDripping();
        break;
    case BabySkinTethered:
        PlayDripping();
        break;
    case BabySkinShrink:
    case BabySkinGrow:
        // The index picks the slot in SizeTimers, 0 for shrinking and 1 for growing.
        UpdateSizeGift(BabySkin == BabySkinShrink ? 0 : 1);
        break;
    case BabySkinLentTrinketA:
        // As with the stat boosts, the baby's own timer gates the draw while the gift goes to all
        // players.
        if (m_owner.GetInventory().Trinket24Timer <= 0 && m_owner.IsFrame(kBoostCheckFrames, 0) && OneIn(kBoostOdds))
            ForEveryPlayer(m_owner, [](PlayerView& player) {
                player.GetInventory().Trinket24Timer = std::max(player.GetInventory().Trinket24Timer, kBoostFrames);
            });
        break;
    case BabySkinAura:
        if (m_owner.IsFrame(kAuraFrames, m_owner.Index))
            HurtNearbyEnemies();
        break;
    case BabySkinAllBoosts:
        // No timer is tested here, so a lucky draw can renew boosts that are still running. Every
        // row is started in turn, and each start evaluates the player's items again.
        if (m_owner.IsFrame(kBoostCheckFrames, 0) && OneIn(kBoostOdds))
            ForEveryPlayer(m_owner, [](PlayerView& player) {
                for (const BoostRow& row : kBoostRows)
                    (player.GetCoOp().*row.Start)();
            });
        break;
    case BabySkinLentTrinketB:
        // There is no draw here: as soon as the first player's timer has run out, it is set to 150
        // again.
        if (PlayerView* first = FirstPlayer(); first != nullptr && first->GetInventory().Trinket19Timer <= 0)
            first->GetInventory().Trinket19Timer = kBoostFrames;
        break;
    case BabySkinFlyKeeper:
        // A new fly is made when the reference is empty or its fly is gone, which keeps the baby
        // at one tracked fly.
        if (const Entity* fly = BabyFamiliar.Get(); fly == nullptr || !fly->Exists())
            KeepBlueFly();
        break;
    default:
        break;
    }
}

void PlayerCoOp::PlayDripping()
{
    // The overlay waits until an extra animation such as the arrival has ended.
    if (!m_owner.GetLook().IsExtraAnimationFinished())
        return;
    m_owner.GetSprite().PlayOverlay("Dripping", false);
    m_owner.GetSprite().SetOverlayRenderPriority(true);
}

void PlayerCoOp::UpdateSizeGift(int32_t timer)
{
    if (SizeTimers[timer] > 0 || !m_owner.IsFrame(kBoostCheckFrames, 0) || !OneIn(kBoostOdds))
        return;
    // The two factors cancel out: 0.8 times 1.25 is 1, so a player under both gifts has its usual
    // size.
    const float factor = timer == 0 ? 0.8f : 1.25f;
    ForEveryPlayer(m_owner, [timer, factor](PlayerView& player) {
        int32_t& sizeTimer = player.GetCoOp().SizeTimers[timer];
        // The scale changes only when no gift of this kind is running. A renewal just extends the
        // time; multiplying again would take 0.8 down to 0.64.
        if (sizeTimer <= 0)
            player.MultiplySpriteScale(factor);
        sizeTimer = std::max(sizeTimer, kBoostFrames);
    });
}

void PlayerCoOp::PullNearbyEnemies()
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    // Shots and the whole range of monster types are drawn in. The pull is added to their velocity
    // on each update, so it builds up while they stay in reach.
    for (Entity* entity : entities->QueryRoomWhere([](const Entity* e) {
             return e->Type == EntProjectile || (e->Type >= EntNpcFirst && e->Type <= EntNpcLast);
         }))
        entity->AddVelocity(PullToward(m_owner.Position, entity->Position));
}

Vector2 PlayerCoOp::PullToward(const Vector2& center, const Vector2& from)
{
    const Vector2 delta = center - from;
    const float distance = delta.Length();
    // At the very centre there is no direction, and the division below would be by zero.
    if (distance <= 0.0f)
        return Vector2();
    // The pull falls evenly with distance: 0.9 close to the centre, 0.6 at 100 units, 0.3 at 200.
    // Past 300 the value would turn negative and push away, so it is clamped to 0.
    const float strength = std::clamp(kPullStrength * (kPullReach - distance) / kPullReach, 0.0f, kPullStrength);
    return delta * (strength / distance);
}

void PlayerCoOp::DropBabyBomb()
{
    Entity* spawned = ActiveRoom().Spawn(EntBomb, CoopBombTroll, m_owner.Position, Vector2(), &m_owner, 0, Random());
    // The bomb takes on the baby's own bomb flags.
    if (auto* bomb = Entity_Bomb::From(spawned))
        bomb->SetFlags(m_owner.BombFlags());
}

void PlayerCoOp::HurtNearbyEnemies()
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    for (Entity* entity : entities->QueryRadius(m_owner.Position, kAuraReach, kEnemyPartition))
    {
        if (!entity->IsVulnerableEnemy())
            continue;
        // The tear damage is worked out for one of two displacements, 1 or -1, picked anew for
        // each enemy.
        const int32_t displacement = Random() % 2 == 1 ? 1 : -1;
        // Three tenths of a tear hit: one of 10 would deal 3 here.
        entity->TakeDamage(kAuraDamageShare * m_owner.TearHitDamage(displacement), 0, EntityRef::FromEntity(&m_owner),
                           kAuraCountdown);
    }
}

void PlayerCoOp::KeepBlueFly()
{
    m_owner.AddBlueFliesAt(1, m_owner.Position, nullptr);
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    // The room's own list holds the fly from its spawn on, last; the update lists take it later.
    Entity* newest = nullptr;
    for (Entity* fly : entities->QueryRoomWhere([](const Entity* e) {
             return e->Type == EntFamiliar && e->Variant == FamiliarAllyFly && e->Exists();
         }))
        newest = fly;
    // Bound to the baby and tracked, so that the next update finds the fly and does not add
    // another.
    if (Entity_Familiar* familiar = Entity_Familiar::FromEntity(newest))
    {
        familiar->SetPlayer(&m_owner);
        Entity::SetTracked(BabyFamiliar, familiar);
    }
}

// Leaves one gift chosen by the skin, or takes away the familiar that the baby kept. A skin
// without a case leaves nothing.
void PlayerCoOp::TriggerBabyDeath()
{
    switch (BabySkin)
    {
    case BabySkinSpiderNest:
        // The remainder plus one gives 1 to 3 spiders; a draw of 7 gives 2.
        for (uint32_t n = Random() % 3 + 1; n > 0; --n)
        {
            // A random point at most 40 units away. The radius is drawn evenly, so the points
            // crowd towards the middle.
            const float radius = 40.0f * UnitDraw();
            const float angle = 2.0f * std::numbers::pi_v<float> * UnitDraw();
            m_owner.CountBlueSpider();
            Entity_Familiar::ThrowBlueSpider(&m_owner,
                                             m_owner.Position + Vector2(std::cos(angle), std::sin(angle)) * radius,
                                             Vector2());
        }
        break;
    case BabySkinHeartGift:
        SpawnDeathPickup(CoopPickupHeart, 0, true, &m_owner);
        break;
    case BabySkinDripping:
        for (int32_t i = 0; i < kDeathTearCount; ++i)
        {
            // Eight steps of 45 degrees make a full ring, from 0 to 315. The third tear, at 90
            // degrees, flies along the y axis at speed 10.
            const float angle = static_cast<float>(i) * 45.0f * std::numbers::pi_v<float> / 180.0f;
            m_owner.FireTearFrom(m_owner.Position, kDeathTearFlags,
                                 Vector2(std::cos(angle), std::sin(angle)) * kDeathTearSpeed);
        }
        break;
    case BabySkinBomber:
        DropBabyBomb();
        break;
    case BabySkinSpiderBurst:
        // Again 1 to 3 spiders, and each one gets a landing place of its own.
        for (uint32_t n = Random() % 3 + 1; n > 0; --n)
            Entity_NPC::ThrowSpider(m_owner.Position, &m_owner,
                                    ActiveRoom().FreePickupSpawnPosition(m_owner.Position, kSpiderThrowReach, false),
                                    false, kSpiderThrowLift);
        break;
    case BabySkinSparks:
        if (Entity* creep =
                ActiveRoom().Spawn(EntEffect, CoopEffectRedCreep, m_owner.Position, Vector2(), &m_owner, 0, Random()))
        {
            creep->SetColor(ColorMod::FromRGB(0.9f, 0.0f, 0.0f), -1, 255, false, true);
            creep->Update();
        }
        break;
    case BabySkinAnyGift:
        ActiveRoom().Spawn(EntPickup, PickupRandom, m_owner.Position, Vector2(), nullptr, 0, Random());
        break;
    case BabySkinCoinGift:
        for (uint32_t n = Random() % 3 + 1; n > 0; --n)
        {
            // Drawn in its own statement, so it comes before the search for a place; C++ leaves
            // the order in which arguments are evaluated open.
            const uint32_t seed = Random();
            ActiveRoom().Spawn(EntPickup, CoopPickupCoin,
                               ActiveRoom().FreePickupSpawnPosition(m_owner.Position, kCoinScatter, false),
                               Vector2(), &m_owner, 0, seed);
        }
        break;
    case BabySkinBombGift:
        SpawnDeathPickup(CoopPickupBomb, 0, true, nullptr);
        break;
    case BabySkinFlyGift:
        m_owner.AddBlueFliesAt(static_cast<int32_t>(Random() % 3 + 1), m_owner.Position, nullptr);
        break;
    case BabySkinSoulGift:
        SpawnDeathPickup(CoopPickupHeart, CoopHeartSoulSubtype, true, &m_owner);
        break;
    case BabySkinCardGift:
        m_owner.GetPocket().UseCard(m_owner, CoopCardGift);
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

void PlayerCoOp::SpawnDeathPickup(int32_t variant, int32_t subtype, bool onFreeTile, Entity* spawner)
{
    const uint32_t seed = Random();
    // Without the free tile the pickup appears right where the baby is.
    const Vector2 at =
        onFreeTile ? ActiveRoom().FreePickupSpawnPosition(m_owner.Position, 0.0f, true) : m_owner.Position;
    ActiveRoom().Spawn(EntPickup, variant, at, Vector2(), spawner, subtype, seed);
}

void PlayerCoOp::RemoveBabyFamiliar(bool withChild)
{
    Entity* familiar = BabyFamiliar.Get();
    if (familiar == nullptr)
        return;
    // The child is read while the familiar is still there, since it is reached through it.
    Entity* child = familiar->GetChild();
    familiar->Remove();
    Entity::SetTracked(BabyFamiliar, nullptr);
    // The child goes too only if it is the kept kind of familiar; anything else attached to the
    // familiar stays.
    if (withChild && child != nullptr && child->Type == EntFamiliar && child->Variant == CoopFamiliarKeptChild)
        child->Remove();
}
