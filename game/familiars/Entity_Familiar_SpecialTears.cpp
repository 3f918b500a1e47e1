/*
 * Turns one request to shoot into finished tears, and holds two small rules for familiars that
 * copy their player. FireProjectile works out a velocity and a damage factor, fills a ShotRecord
 * from the first matching row of kShotRules or, when no row matches, from a branch for the
 * variant, and then spawns one or two tears from that record. AdvanceCopiedEffect chooses the
 * SubType that FireProjectile later reads as t, so the two share the order of kCopiedEffects.
 * HasWeaponType answers for the player, save for two kinds that the weapon copier refuses.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>
#include <array>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Tear_Outside.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kShotSpeed = 10.0f;
constexpr float kPlayerSpeedShare = 0.6f * 2.0f;
constexpr float kMinShotScale = 0.01f;
constexpr float kDoubleShotSkew = 0.2f;
constexpr float kFallJitter = 0.2f;
constexpr float kHeavyHomingFriction = 0.7f;
constexpr float kTrailFallAcceleration = 1.3f;
constexpr float kTrailFallSpeed = -17.8125f;
// The flags of the player's tear that a familiar's copy drops.
constexpr uint64_t kFlagsCopiesDrop =
    TearFlagBit(TearFlagInert) | TearFlagBit(TearFlagDropOnLethalHit) | TearFlagBit(TearFlagGuided);
// The charmer that also drops a pickup when its shot kills.
constexpr int32_t kDroppingCharmer = 72;

// The collectibles whose effects the changing shooter copies, by its subtype.
constexpr int32_t kCopiedEffects[] = {8, 113, 99, 100, 95, 67, 163, 167, 174, 268, 435};
// Ts in kShotRules holds positions in the list above, not collectible numbers: t 7 is the eighth
// entry, 167. Inserting or reordering entries therefore moves effects to other rules.
constexpr int32_t kCopiedEffectCount = static_cast<int32_t>(std::size(kCopiedEffects));

// What one familiar shot is: everything but the velocity starts as the plain tear.
struct ShotRecord
{
    int32_t TearVariant = TearRegular;
    float Damage = 3.5f;
    float Scale = 0.8f;
    float FallingSpeed = 0.0f;
    float FallingAcceleration = 0.0f;
    uint64_t Flags = 0;
    ColorMod Color;
};

ColorMod Tint(float r, float g, float b, float a)
{
    ColorMod color;
    color.SetTint(r, g, b, a);
    return color;
}

const ColorMod kPurpleShot(0.4f, 0.15f, 0.38f, 1.0f, 55.0f / 255.0f, 5.0f / 255.0f, 95.0f / 255.0f);

// The shot rules met by variant, by the random rule k of the random shooters (0 none) or by
// the copied effect t of the changing shooter (-1 none); the first row that matches applies.
struct ShotRule
{
    // A row that names fewer than three variants has its remaining places filled with zero, which
    // is why Matches never looks up variant 0.
    std::array<int32_t, 3> Variants;
    int32_t K;
    std::array<int32_t, 2> Ts;
    void (*Apply)(ShotRecord& shot, int32_t variant, int32_t k);
};

constexpr ShotRule kShotRules[] = {
    {{12}, 0, {-1, -1}, [](ShotRecord& s, int32_t, int32_t) { s.Flags = TearFlagBit(TearFlagPassEnemies); }},
    {{9}, 1, {6, -1},
     [](ShotRecord& s, int32_t, int32_t) {
         s.Flags = TearFlagBit(TearFlagPassObstacles);
         s.Color = Tint(1.5f, 2.0f, 2.0f, 0.5f);
     }},
    {{FamiliarDoubleShooter}, 2, {7, -1},
     [](ShotRecord& s, int32_t, int32_t) {
         // A random shooter that rolls k 2 gets this blood drop but a single tear; the second tear
         // is decided in FireProjectile by the variant, k 9 or t 7.
         s.TearVariant = TearBlood;
         s.Damage = 4.0f;
         s.Scale = 0.72f;
     }},
    {{}, 3, {8, -1},
     [](ShotRecord& s, int32_t, int32_t) {
         s.TearVariant = TearBlood;
         s.Damage = 3.0f;
         s.Scale = 0.64f;
         s.FallingSpeed = 1.2f;
     }},
    {{6}, 4, {4, -1},
     [](ShotRecord& s, int32_t, int32_t) {
         s.TearVariant = TearBlood;
         s.Damage = 5.0f;
         s.Scale = 0.848f;
     }},
    {{4}, 5, {2, -1},
     [](ShotRecord& s, int32_t, int32_t) {
         s.Flags = TearFlagBit(TearFlagSlow) | TearFlagBit(TearFlagDarkSlowTint);
         s.Color = ColorMod(0.95f, 0.8f, 0.6f, 1.0f, -150.0f / 255.0f, -150.0f / 255.0f, -150.0f / 255.0f);
     }},
    {{5}, 6, {3, -1},
     [](ShotRecord& s, int32_t, int32_t) {
         s.Flags = TearFlagBit(TearFlagSeekTarget);
         s.FallingSpeed = -3.0f;
         s.Color = ColorMod(0.4f, 0.15f, 0.38f, 1.0f, 90.0f / 255.0f, 0.0f, 180.0f / 255.0f);
     }},
    {{13}, 7, {-1, -1},
     [](ShotRecord& s, int32_t, int32_t) {
         s.Flags = TearFlagBit(TearFlagPassObstacles) | TearFlagBit(TearFlagSeekTarget);
         s.FallingSpeed = -3.0f;
         s.Color = Tint(1.5f, 2.0f, 2.0f, 0.5f);
     }},
    {{45}, 0, {-1, -1}, [](ShotRecord& s, int32_t, int32_t) { s.TearVariant = TearBlood; }},
    {{70, 71, 72}, 8, {-1, -1},
     [](ShotRecord& s, int32_t variant, int32_t k) {
         const bool charm = Random() % 10 == 0 || k == 8;
         s.Flags = charm ? TearFlagBit(TearFlagCharm) : 0;
         if (variant == kDroppingCharmer)
             s.Flags |= TearFlagBit(TearFlagDropOnLethalHit);
         s.Color = ColorMod(1.0f, 0.0f, 1.0f, 1.0f, 50.0f / 255.0f, 0.0f, 0.0f);
     }},
    {{7, FamiliarFourWayShooter}, 10, {5, 10}, [](ShotRecord& s, int32_t, int32_t) { s.Color = Tint(0.9f, 0.0f, 0.0f, 1.0f); }},
};

// One agreeing column is enough. Each test first rules out its own filler value, zero for the
// variant and k and a negative t, so padding in a row can never count as a match.
bool Matches(const ShotRule& rule, int32_t variant, int32_t k, int32_t t)
{
    const bool byVariant = variant != 0 && std::find(rule.Variants.begin(), rule.Variants.end(), variant) !=
                                               rule.Variants.end();
    const bool byK = rule.K != 0 && rule.K == k;
    const bool byT = t >= 0 && std::find(rule.Ts.begin(), rule.Ts.end(), t) != rule.Ts.end();
    return byVariant || byK || byT;
}

// The weapon copiers' shot: the first player's own tear, its look included, without the flags
// a familiar's tear cannot carry.
void CopyPlayerTear(ShotRecord& shot, float damageScale)
{
    Entity* first = Run::Player(0);
    if (first == nullptr)
        return;
    const TearOutside::TearParams own = TearOutside::GetTearHitParams(*first, WeaponTypeTears, damageScale);
    const Entity::ShotStats stats = first->ShotStatsNow();
    shot.TearVariant = own.TearVariant;
    shot.Color = own.TearColor;
    shot.Damage = own.TearDamage;
    shot.Scale = own.TearScale;
    shot.Flags = own.TearFlags & ~kFlagsCopiesDrop;
    if (first->HoldsCollectible(CollectibleExplodingTears))
        shot.Flags |= TearFlagBit(TearFlagDetonate);
    shot.FallingSpeed = -stats.TearFallingSpeed;
    shot.FallingAcceleration = stats.TearFallingAcceleration;
}

// The fan charger's tear: a loose spray of blood drops thrown up high.
void SprayShot(ShotRecord& shot, Vector2& velocity)
{
    shot.TearVariant = TearBlood;
    const float spread = RandomFloat();
    // The velocity is changed in place, after FireProjectile has applied its minimum speed, so the
    // scatter is not evened out again.
    velocity += RandomVector() * (spread * 2.0f);
    const float jitter = RandomFloat() * 0.05f;
    shot.Scale = 0.8f * (jitter + static_cast<float>(Random() & 1) * 0.4f + 0.9f);
    shot.FallingAcceleration = 0.5f;
    shot.FallingSpeed = -(RandomFloat() * 15.0f + 5.0f);
}

} // namespace

// Gives back the last tear spawned, so for a pair the caller sees only one of the two; null means
// no living player or no tear spawned. The direction is a multiple of kShotSpeed, not a velocity:
// length 1 flies at 10 units before the player's run is added.
Entity* Entity_Familiar::FireProjectile(const Vector2& direction, bool charged)
{
    Entity* player = GetPlayer();
    if (player == nullptr || player->IsDead())
        return nullptr;
    const Vector2 playerShare = player->Velocity * kPlayerSpeedShare;
    // The shot carries 1.2 times the player's velocity; the guardian takes it with the opposite
    // sign. A player moving at (5, 0) adds 6 to a shot to the right, which then flies at 16.
    Vector2 velocity = direction * kShotSpeed + (Variant == FamiliarGuardian ? playerShare * -1.0f : playerShare);
    // A shot against the player's run would otherwise come out slow: to the left the same run
    // gives -4, raised here to -10. The fan charger passes a direction of length 0.7 and keeps its
    // slower spray.
    if (velocity.LengthSquared() < kShotSpeed * kShotSpeed && Variant != FamiliarFanCharger)
        velocity = velocity.Normalized() * kShotSpeed;

    float factor = PlayerHolds(CollectibleFamiliarPower) ? 2.0f : 1.0f;
    if (Variant == FamiliarQuickShooter)
        factor *= 2.0f;
    if (Variant == FamiliarWeaponCopier && charged)
    {
        const auto fullCharge = static_cast<float>(std::max(player->ShotStatsNow().MaxFireDelay, 1));
        // FireCooldown counts down while charging, so the factor rises with the charge. With
        // MaxFireDelay 10, a cooldown of 5 gives (1 - 0.5) * 4 = 2, zero or less gives 4, and 10
        // falls to the floor of 0.1.
        factor *= std::max(0.1f, (1.0f - static_cast<float>(std::max(FireCooldown, 0)) / fullCharge) * 4.0f);
    }
    const int32_t t = Variant == FamiliarQuickShooter ? SubType : -1;
    // The roll runs from 1 to 10, leaving 0 for shots without a roll. No row answers to 9; that
    // number asks for a pair further down.
    const int32_t k =
        Variant == FamiliarRandomShooter || (Variant == FamiliarQuickShooter && t == 8) ? static_cast<int32_t>(Random() % 10) + 1 : 0;

    ShotRecord shot;
    bool matched = false;
    for (const ShotRule& rule : kShotRules)
    {
        if (Matches(rule, Variant, k, t))
        {
            rule.Apply(shot, Variant, k);
            matched = true;
            break;
        }
    }
    if (!matched)
    {
        if (Variant == FamiliarWeaponCopier || Variant == FamiliarSlowShooter)
            CopyPlayerTear(shot, factor);
        else if (Variant == FamiliarCoinHoarder && State == 2 && Random() % 10 == 0)
            shot.Flags = TearFlagBit(TearFlagPickupOnHit);
        else if (Variant == FamiliarHeavyShooter)
        {
            shot.Flags = TearFlagBit(TearFlagSeekTarget);
            shot.Color = Tint(1.5f, 2.0f, 2.0f, 1.0f);
            shot.Damage = 10.0f;
            shot.Scale = 1.1f;
            velocity *= 0.75f;
            shot.FallingSpeed = -0.75f;
        }
        else if (Variant == FamiliarShotBouncer)
        {
            if (const Entity* first = Run::Player(0))
                shot.Damage = first->ShotStatsNow().Damage;
        }
        else if (Variant == FamiliarFanCharger)
            SprayShot(shot, velocity);
    }
    // This comes after the rules because they assign Flags outright and would wipe it. A shot that
    // already seeks keeps its own colour.
    if (PlayerHoldsTrinket(TrinketPurpleShots) && !HasTearFlag(shot.Flags, TearFlagSeekTarget))
    {
        shot.Flags |= TearFlagBit(TearFlagSeekTarget);
        shot.Color = kPurpleShot;
    }
    if (shot.TearVariant == TearTrailRed && !PlayerHolds(CollectibleLongReach))
    {
        shot.FallingAcceleration = kTrailFallAcceleration;
        // The lower bound keeps a shot speed of zero from dividing by zero. At shot speed 2 the
        // tear starts with -8.90625 in place of -17.8125.
        shot.FallingSpeed = kTrailFallSpeed / std::max(player->ShotStatsNow().ShotSpeed, 0.01f);
    }

    const bool twin = Variant == FamiliarDoubleShooter || k == 9 || t == 7;
    Entity* last = nullptr;
    for (int32_t i = 0; i < (twin ? 2 : 1); ++i)
    {
        Vector2 v = velocity;
        if (twin)
        {
            const float side = i == 0 ? -kDoubleShotSkew : kDoubleShotSkew;
            // Adds a fifth of the velocity at right angles, one way for each tear: (10, 0) becomes
            // (10, 2) and (10, -2), about 11 degrees to either side.
            v = Vector2(velocity.X + side * velocity.Y, velocity.Y - side * velocity.X);
        }
        auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, shot.TearVariant, Position, v, this, 0, Random()));
        if (tear == nullptr)
            continue;
        tear->FallingSpeed = shot.FallingSpeed + RandomFloat() * kFallJitter;
        tear->FallingAcceleration = shot.FallingAcceleration;
        tear->CollisionDamage = tear->BaseDamage = shot.Damage * factor;
        tear->SetTearFlags(shot.Flags);
        tear->Scale = tear->BaseScale = shot.Scale <= kMinShotScale ? kMinShotScale : shot.Scale;
        tear->ResetSpriteScale();
        tear->SetColor(shot.Color, -1, 255, false, false);
        tear->SetParent(this);
        tear->TearIndex = static_cast<int32_t>(Random() & 1);
        if (!twin && Variant == FamiliarHeavyShooter)
            tear->HomingFriction = kHeavyHomingFriction;
        last = tear;
    }
    return last;
}

void Entity_Familiar::AdvanceCopiedEffect()
{
    if (Variant != FamiliarQuickShooter)
        return;
    const int32_t old = SubType;
    SubType = 0;
    const Entity* player = GetPlayer();
    if (player == nullptr)
        return;
    for (int32_t i = 1; i <= kCopiedEffectCount; ++i)
    {
        // Starting after the old place and going round, the old effect is tried last and is kept
        // if it is the only one held. From 9 the order is 10, 0, 1 and so on; the second modulo
        // keeps a negative SubType inside the list.
        const int32_t j = ((old + i) % kCopiedEffectCount + kCopiedEffectCount) % kCopiedEffectCount;
        if (player->HoldsCollectible(kCopiedEffects[j]))
        {
            SubType = j;
            return;
        }
    }
}

bool Entity_Familiar::HasWeaponType(int32_t kind) const
{
    if (Variant == FamiliarWeaponCopier && (kind == WeaponTypeTargetMark || kind == WeaponTypeGuidedTear))
        return false;
    const Entity* player = GetPlayer();
    return player != nullptr && player->UsesWeaponType(kind);
}
