/*
 * Decides what a familiar's touch does to enemies and shots, how it takes damage itself, how it is
 * drawn, and how its pickup counters grow. A collision passes the script callback and the
 * variants' own rules before it reaches the enemy or the projectile handler. Enemy hits are
 * limited by HitSet and scaled by DamageMultiplier, and the same multiplier then sets the strength
 * of the blasts that some variants end in. Rendering lays out the chain links before the sprite is
 * drawn and adds the charge bar last.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>
#include <iterator>

#include "Math/Random.h"
#include "Math/SaturatingAdd.h"
#include "animation/AnmLayerState.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/WindowLayout.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "familiars/FamiliarVariantTable.h"

using ZIRK::Math::Vector2;

namespace {

// Familiars that kill the listed enemy kinds outright instead of hurting them.
constexpr int32_t kInstantKillVariants[] = {3, 14, 15, 32, 33, 44, 45, 46, 47, 60, 77, 79, 83, 104, 121, 126};
constexpr int32_t kInstantKillTypes[] = {13, 14, 18, 80, 222, 256, 296};
// Familiars that destroy the enemy shots they touch.
constexpr int32_t kShotBlockers[] = {17, 32, 33, 35, 42, 44, 45, 51,  65,  67,  68,
                                     69, 70, 75, 83, 95, 103, 121, 128, 900};
// These reach the enemy handler even with a CollisionDamage of zero.
constexpr int32_t kPassiveToucherVariants[] = {33, 126};
// These deal no touch damage, but AfterEnemyHit still runs for them.
constexpr int32_t kHarmlessToucherVariants[] = {33, 117};
constexpr int32_t kTouchHitCountdown = 30;
constexpr float kPowerFactor = 2.0f;
// The dasher hurts by its speed only while it dashes: 15 units a step is the plain hit.
constexpr int32_t kDasherDashing = 1;
constexpr float kDasherPlainSpeed = 15.0f;
constexpr float kDasherMostFactor = 2.0f;
constexpr int32_t kFlyPoisonFrames = 40;
constexpr int32_t kFlySlowFrames = 300;
constexpr float kStatusDamage = 2.0f;
// Contact explosions wait until the room is more than this many frames old, so a familiar that
// enters beside an enemy does not go off at once.
constexpr int32_t kExplodeAfterRoomFrames = 20;
constexpr float kBlastBase = 60.0f;
constexpr float kBlastPerPower = 25.0f;
constexpr float kBlastRadius = 75.0f;
constexpr uint32_t kBlastDamageFlags = 4;
constexpr uint32_t kFamiliarDamageFlags = 0x40;
// The chains drawn from a familiar to its player: the links (sprite layers 1 on) and the sag
// of the chain's middle.
struct ChainLook
{
    int32_t Variant;
    int32_t Links;
    // Vertical offset of the last link, at the player's end; the links nearer the familiar are
    // shifted further by kChainSagGrowth.
    float Sag;
};
constexpr ChainLook kChainLooks[] = {{75, 8, -5.0f}, {79, 9, -9.0f}};
constexpr float kChainSagGrowth = 7.0f;
// The decoy standing in for its player in the fearful challenge blinks with the player's
// invulnerability: hidden for three frames of every six, tinted on the others.
constexpr int32_t kBlinkPeriod = 6;
constexpr int32_t kBlinkHidden = 3;
constexpr int32_t kDecoyGoneSubType = 0xDEAD;
// A hit a familiar hands on to its player.
constexpr uint32_t kPassedOnDamageFlags = 0x800;

template <size_t N>
bool Contains(const int32_t (&list)[N], int32_t value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

ColorMod SlowingColor()
{
    return ColorMod(1.0f, 1.0f, 1.3f, 1.0f, 40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
}

// Besides the listed variants, three block only in a certain state, so the answer can change
// during a familiar's life.
bool BlocksShots(const Entity_Familiar& familiar)
{
    if (Contains(kShotBlockers, familiar.Variant))
        return true;
    if (familiar.Variant == FamiliarLayerZeroCharger)
        return familiar.SubType == 0;
    if (familiar.Variant == FamiliarThrownFlyer)
        return familiar.FireCooldown < 0;
    return familiar.Variant == FamiliarStandingWanderer && familiar.SubType == FamiliarStandingSubType;
}

bool KillsOutright(const Entity_Familiar& familiar)
{
    // This alone does not kill: the enemy's type must also be in kInstantKillTypes. For the thrown
    // collector -1 means its hit is still to be given; a damaging hit moves it to -2.
    return Contains(kInstantKillVariants, familiar.Variant) ||
           (familiar.Variant == FamiliarThrownCollector && familiar.FireCooldown == -1);
}

// True on the frames the blinking decoy hides, which draw nothing at all.
bool BlinksOut(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    if (familiar.Variant != FamiliarDecoy || CurrentStepFacts().Challenge != ChallengeFear ||
        familiar.SubType == kDecoyGoneSubType || player == nullptr)
        return false;
    const int32_t cooldown = player->GetDamageCooldown();
    // Needed before the remainder test: a cooldown of 0 would give remainder 0 and hide the decoy
    // for good.
    if (cooldown <= 0)
        return false;
    // Counting down from 11, the values 11, 10 and 9 leave 5, 4 and 3 and are tinted; 8, 7 and 6
    // leave 2, 1 and 0 and are hidden.
    if (cooldown % kBlinkPeriod < kBlinkHidden)
        return true;
    familiar.SetColor(ColorMod::FromRGBAByteOffset(0.5f, 0.5f, 0.5f, 1.0f, 100, 0, 0), kBlinkPeriod, 255, false, true);
    return false;
}

} // namespace

float Entity_Familiar::DamageMultiplier() const
{
    // Allied flies and spiders answer to their own collectible, held or as an effect, and ignore
    // the general familiar power.
    if (Variant == FamiliarAllyFly || Variant == FamiliarAllySpider)
    {
        const Entity* player = GetPlayer();
        const bool power = player != nullptr && (player->HoldsCollectible(CollectibleSwarmPower) ||
                                                 player->HoldsCollectibleEffect(CollectibleSwarmPower));
        return power ? kPowerFactor : 1.0f;
    }
    const float multiplier = PlayerHolds(CollectibleFamiliarPower) ? kPowerFactor : 1.0f;
    if (Variant != FamiliarRuleDasher)
        return multiplier;
    if (State != kDasherDashing)
        return 0.0f;
    // At speed 7.5 the factor is 0.5, and from 30 on it stays at 2; with the familiar power the
    // most is therefore 4.
    return multiplier * std::clamp(Velocity.Length() / kDasherPlainSpeed, 0.0f, kDasherMostFactor);
}

bool Entity_Familiar::HandleCollision(Entity* other, bool first)
{
    if (other == nullptr || !FamiliarVariantTable::IsCatalogued(Variant))
        return false;
    // Any nonzero answer from the script ends the handling before damage or variant rules: 1
    // returns true, every other value false.
    if (const int32_t answer = LuaCallbacks::PreFamiliarCollision(this, other, first); answer != 0)
        return answer == 1;
    if (other->IsEnemy() && other->HasEntityFlags(EntityFlag::Friendly))
        return true;
    // The variant rules run whatever first is; contact damage and shot blocking below need it set.
    TouchWithOwnRule(*other);
    if (Variant == FamiliarSpinner)
        HitAsSpinner(*other, DamageMultiplier());
    if (TouchAsReroller(*other))
        return true;
    if (first)
    {
        if (other->IsVulnerableEnemy() && (CollisionDamage > 0.0f || Contains(kPassiveToucherVariants, Variant)))
            HandleEnemyContact(*other);
        else if (other->Type == EntProjectile)
            HandleProjectileContact(*other);
    }
    // These two give true for players only; the other variants reaching this point give true for
    // whatever they touch.
    if (Variant == FamiliarDecoy || Variant == FamiliarAnchoredBlocker)
        return other->IsPlayer();
    return true;
}

bool Entity_Familiar::HandleEnemyContact(Entity& enemy)
{
    const float multiplier = DamageMultiplier();
    // The stomper hurts only while its collision class includes enemies.
    const bool canTouch = Variant != FamiliarStomper || m_entityCollisionClass == EntityCollisionClass::Enemies ||
                          m_entityCollisionClass == EntityCollisionClass::All;
    if (canTouch && !HitSet.Contains(enemy.Index))
    {
        // Entered before the outcome is known, so a kill or a withheld hit also uses up this
        // enemy's turn in the window.
        HitSet.Insert(enemy.Index);
        if (KillsOutright(*this) && Contains(kInstantKillTypes, enemy.Type))
            enemy.Kill();
        else if (Variant != FamiliarThrownCollector || FireCooldown == -1)
        {
            const Entity_NPC* npc = enemy.ToNPC();
            // Allied flies and spiders must also pass the NPC's velocity test; an enemy that is no
            // NPC skips it.
            const bool needsVelocity = Variant == FamiliarAllyFly || Variant == FamiliarAllySpider;
            if (!Contains(kHarmlessToucherVariants, Variant) &&
                (!needsVelocity || npc == nullptr || npc->CanBeDamagedFromVelocity(Velocity)))
                enemy.TakeDamage(CollisionDamage * multiplier, 0, EntityRef::FromEntity(this), kTouchHitCountdown);
            // Runs even when no damage was dealt above, and gets the computed amount rather than
            // what the enemy really lost.
            AfterEnemyHit(enemy, CollisionDamage * multiplier);
            if (Variant == FamiliarThrownCollector)
                FireCooldown = -2;
        }
    }
    // These endings stand outside the HitSet test, so a fly or spider is used up by the touch even
    // if the hit above was withheld.
    if (Variant == FamiliarAllyFly)
        BlowUpAsBlueFly(enemy, multiplier);
    else if (Variant == FamiliarAllySpider)
    {
        if (Entity* burst =
                ActiveRoom().Spawn(EntEffect, EffectSpiderBurst, Position, Vector2(), nullptr, 0, Random()))
            burst->Update();
        Remove();
    }
    else if ((Variant == FamiliarHidingBouncer || Variant == FamiliarExplodingThrower) && SubType == 0 &&
             ActiveRoom().RoomFrameCount() > kExplodeAfterRoomFrames)
        ExplodeOnContact(enemy, multiplier);
    return true;
}

// Called after the ordinary contact hit, so the subtype's effect comes on top of it.
void Entity_Familiar::BlowUpAsBlueFly(Entity& enemy, float multiplier)
{
    if (Entity* burst = ActiveRoom().Spawn(EntEffect, EffectVerminBurst, Position, Vector2(), nullptr, 0, Random()))
        burst->Update();
    // Position, SubType and the pointer to this familiar are still used below, so Remove must not
    // free the object at once.
    Remove();
    const EntityRef source = EntityRef::FromEntity(this);
    switch (SubType)
    {
    case BlueFlyBlast:
        // The strength is 60 at multiplier 1 and 85 at multiplier 2; the radius does not grow.
        ActiveRoom().BombDamageFrom(Position, (multiplier - 1.0f) * kBlastPerPower + kBlastBase, kBlastRadius, this,
                                    kBlastDamageFlags);
        if (Entity* blast = ActiveRoom().Spawn(EntEffect, EffectExplosion, Position, Vector2(), nullptr, 0, Random()))
            blast->Update();
        break;
    case BlueFlyPoison:
        enemy.AddPoison(source, kFlyPoisonFrames, kStatusDamage);
        break;
    case BlueFlySlow:
        enemy.AddSlowing(source, kFlySlowFrames, 0.9f, SlowingColor());
        break;
    case BlueFlyDouble:
        // A second hit of the same size as the contact hit.
        enemy.TakeDamage(CollisionDamage * multiplier, 0, source, kTouchHitCountdown);
        break;
    default:
        break;
    }
}

void Entity_Familiar::ExplodeOnContact(Entity& enemy, float multiplier)
{
    const float extra = PlayerHolds(CollectibleBiggerBlasts) ? 50.0f : 0.0f;
    // With multiplier 2 and the bigger blasts this is 25 + 60 + 50 = 135.
    ActiveRoom().BombDamageFrom(Position, (multiplier - 1.0f) * kBlastPerPower + kBlastBase + extra, kBlastRadius,
                                this, kBlastDamageFlags);
    // The caller explodes only at SubType 0, so this prevents another blast until the subtype is
    // set back.
    SubType = 1;
    if (Variant == FamiliarHidingBouncer)
        Timer = 300;
    else
    {
        // The poison lasts 80 frames at multiplier 1 and 160 at multiplier 2.
        enemy.AddPoison(EntityRef::FromEntity(this), static_cast<int32_t>(multiplier * 80.0f), kStatusDamage);
        State = 0;
    }
}

void Entity_Familiar::HandleProjectileContact(Entity& shot)
{
    // A shot turned to the players' side passes the blockers.
    if (shot.IsPlayerSide())
        return;
    // Tested before the blockers, so a deflector never destroys the shot here.
    if (Variant == FamiliarDeflector)
    {
        DeflectShot(shot);
        return;
    }
    if (!BlocksShots(*this))
        return;
    shot.Die();
    AfterShotBlocked();
}

// A familiar that passes hits on loses nothing itself; the player takes them with an extra flag.
// If its player is gone, the hit is dropped and the result is false.
bool Entity_Familiar::TakeDamage(float amount, uint32_t flags, EntityRef source, int32_t countdown)
{
    if (!FamiliarVariantTable::IsCatalogued(Variant))
        return Entity::TakeDamage(amount, flags, source, countdown);
    const bool passesOn = Variant == FamiliarShotBlocker ||
                          (Variant == FamiliarDecoy && CurrentStepFacts().Challenge == ChallengeFear);
    Entity* player = GetPlayer();
    bool taken = false;
    if (passesOn && player != nullptr)
        taken = player->TakeDamage(amount, flags | kPassedOnDamageFlags, source, countdown);
    else if (!passesOn)
        taken = Entity::TakeDamage(amount, flags | kFamiliarDamageFlags, source, countdown);
    // The decoy is pushed away from the source. Dividing by Friction makes the push 5 at friction
    // 1 and 10 at 0.5, and the zero test guards the division.
    if (taken && Variant == FamiliarDecoy && Friction != 0.0f)
        Velocity += (Position - source.Position).Normalized() * 5.0f / Friction;
    return taken;
}

void Entity_Familiar::Render(const Vector2& offset)
{
    // Leaving here also skips the script callback and the charge bar.
    if (BlinksOut(*this))
        return;
    // Must come before the drawing, because it only sets the layer offsets that the sprite is then
    // drawn with.
    HangChainTowardPlayer();
    if (FamiliarVariantTable::Drawing drawing = FamiliarVariantTable::FindDrawing(Variant))
    {
        // A variant with its own drawing bypasses Entity::Render, so the position that the charge
        // bar reads below is stored here.
        m_lastRenderPosition = WorldToScreenPoint(Position + PositionOffset, true) + offset;
        drawing(*this, m_lastRenderPosition);
    }
    else
        Entity::Render(offset);
    LuaCallbacks::PostFamiliarRender(this, offset);
    RenderChargeBar(GetLastRenderPosition());
}

void Entity_Familiar::HangChainTowardPlayer()
{
    const ChainLook* look = nullptr;
    for (const ChainLook& row : kChainLooks)
        if (row.Variant == Variant)
            look = &row;
    const Entity* player = GetPlayer();
    if (look == nullptr || player == nullptr)
        return;
    const Vector2 from = WorldToScreenPoint(Position, true);
    const Vector2 span = WorldToScreenPoint(player->Position, true) - from;
    // A scale of zero is replaced by 1, since the offsets are divided by it.
    const float scale = m_sprite.Scale.X != 0.0f ? m_sprite.Scale.X : 1.0f;
    for (int32_t i = 1; i <= look->Links; ++i)
    {
        AnmLayerState* layer = m_sprite.GetLayer(i);
        if (layer == nullptr)
            continue;
        // Runs from 1/Links up to 1, so the last link lies at the player.
        const float t = static_cast<float>(i) / static_cast<float>(look->Links);
        // For the eight-link chain the first link has t = 0.125 and gets -5 - 0.766 * 7, about
        // -10.4; the last gets just -5.
        const float sag = look->Sag - (1.0f - t) * (1.0f - t) * kChainSagGrowth;
        // Layer offsets are scaled along with the sprite; dividing by the scale first keeps the
        // links at their screen distances.
        layer->Offset = (span * t + Vector2(0.0f, sag)) * (1.0f / scale);
    }
}

void Entity_Familiar::AddHearts(int32_t amount)
{
    // Stops at the limit of the integer instead of wrapping round.
    Hearts = ZIRK::Math::SaturatingAdd(Hearts, amount);
}

void Entity_Familiar::AddKeys(int32_t amount)
{
    Keys = ZIRK::Math::SaturatingAdd(Keys, amount);
}

void Entity_Familiar::AddCoins(int32_t amount)
{
    Coins = ZIRK::Math::SaturatingAdd(Coins, amount);
    // The top-level coin eater earns a pending payout for some of the coins it eats.
    if (Variant != FamiliarCoinHoarder || State != 3)
        return;
    // The odds depend on the first player's collectibles, whoever owns the familiar.
    const Entity* first = Run::Player(0);
    const bool power = first != nullptr && first->HoldsCollectible(CollectibleFamiliarPower);
    for (int32_t i = 0; i < amount; ++i)
    {
        // One roll for each coin, so the amount also decides how far the drop generator advances;
        // zero or a negative amount rolls nothing.
        const uint32_t roll = GetDropRNG().Next();
        // The chance is one in four with the power and one in five without. A roll of 12 pays with
        // it (12 & 3 is 0) but not without (12 % 5 is 2). Timer holds the number of payouts owed.
        if (power ? (roll & 3) == 0 : roll % 5 == 0)
            ++Timer;
    }
}
