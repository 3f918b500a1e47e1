/*
 * Drives the swinging club from spawn to swing, throw and charge. FireSwingingKnife keeps one main
 * knife in WeaponEntity, sets its pose and looks, then decides from the input, the charge and the
 * fire delay what it does. ThrowSwingingKnife sends it flying on release, and SwingKnife starts a
 * swing and spawns copies for a multi-shot volley. The charge exists twice, in WeaponCharge for
 * tests within the step and in step.Charge, which FireWeapon stores afterwards, so code that
 * resets it for good must set the latter.
 */
#include <algorithm>

#include "Math/Angles.h"
#include "Math/Directions.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "player/AimAxis.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"
#include "player/WeaponBlocks.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kLightClub = 1;
constexpr int32_t kHeavyClub = 2;
constexpr int32_t kSwingSound = 252;
// A heavy swing of a big club shakes the screen.
constexpr float kShakingDamage = 20.0f;
constexpr float kShakingScale = 1.5f;

} // namespace

void PlayerWeapons::FireSwingingKnife(WeaponStep& step)
{
    bool charged = HoldsSwingChargeItems(Shooter());
    const int32_t variant = m_inventory.HasCollectible(CollectibleKnife) ? kHeavyClub : kLightClub;
    // The size never starts below 1, and the big club's factor shuts out the spear's: with both
    // items a sprite scale of 1 gives 2, not 3.
    float scale = std::max(m_owner.GetSprite().Scale.X, 1.0f);
    if (m_inventory.HasCollectible(CollectibleBigClub))
        scale *= 2.0f;
    else if (m_inventory.HasCollectible(CollectibleSpear))
        scale *= 1.5f;
    SteerSwingSeekerMark(Shooter(), step);

    // With the steering item a guided tear waits at the player for the swing to bat it away.
    Entity* batted = FiringEntityB.Get();
    if (m_inventory.HasCollectible(CollectibleTearChain) && !m_inventory.HasCollectible(CollectibleTargetMark) && (batted == nullptr || batted->Type != EntTear))
    {
        if (batted != nullptr)
            batted->Remove();
        Entity_Tear* tear =
            SpawnGuidedTear(TearSubTypeBattedGuided, TearFlagBit(TearFlagPassObstacles) | TearFlagBit(TearFlagGuided));
        Entity::SetTracked(FiringEntityB, tear);
    }
    Entity* held = WeaponEntity.Get();
    // A change of club variant, for example from 1 to 2 when the knife item arrives, needs a new
    // entity. The extra knives go too, so that they are rebuilt to match.
    if (held != nullptr && (held->Type != EntKnife || held->Variant != variant))
    {
        held->Remove();
        held = nullptr;
        Entity::SetTracked(WeaponEntity, nullptr);
        RemoveExtraSwingingKnives(Shooter());
    }
    KeepExtraSwingingKnives(Shooter(), variant);
    if (held == nullptr)
    {
        held = SpawnKnife(&m_owner, variant, true, 0.0f);
        // Without a knife there is nothing to pose or swing, so the rest of the step is skipped.
        if (held == nullptr)
            return;
        Entity::SetTracked(WeaponEntity, held);
        held->Update();
    }
    // The cast holds because a kept entity was checked to be of type EntKnife above, and otherwise
    // it was just made by SpawnKnife.
    auto& knife = static_cast<Entity_Knife&>(*held);
    Vector2 aim = step.Aim;
    if (aim.X == 0.0f && aim.Y == 0.0f)
        aim = DirectionToVector(HeadDirection);
    if (!m_inventory.HasCollectible(CollectibleFreeAim))
        aim = MajorAxisWithSign(aim);
    // EyeSide changes sign with each swing, so slanted shots lean 45 degrees to one side and then
    // to the other.
    if (m_owner.AreShotsSlanted())
        aim = aim.Rotated(static_cast<float>(EyeSide) * 45.0f);
    const float aimAngle = aim.GetAngleDegrees();
    // The knife follows the aim only at rest; during a swing or flight its rotation is left alone.
    if (!knife.IsSwinging && !knife.IsFlying())
    {
        knife.Rotation = aimAngle;
        AimExtraSwingingKnives(Shooter(), aimAngle);
        if (!knife.ReadyToThrow)
            knife.RotationOffset = 0.0f;
        // An uncharged knife takes the current stats and closes half the gap to its target size
        // each step: from 1 towards 2 it goes 1.5, 1.75, 1.875. Once charging has begun, these
        // values stay as they are.
        if (WeaponCharge < 1)
        {
            knife.SetColor(m_stats.TearColor, -1, 255, false, true);
            knife.TearFlags = m_stats.TearFlags;
            knife.SetCollisionDamage(m_stats.Damage);
            const float x = knife.GetSprite().Scale.X;
            const float s = x + 0.5f * (scale - x);
            knife.GetSprite().Scale = Vector2(s, s);
            DressExtraSwingingKnives(Shooter(), s);
        }
    }
    Vector2 offset(0.0f, -10.0f);
    if (m_stats.CanFly)
        offset = m_owner.GetFlyingOffset() * (1.0f / 0.65f) + Vector2(0.0f, -10.0f);
    knife.PositionOffset = Vector2(offset.X * m_owner.GetSprite().Scale.X, offset.Y * m_owner.GetSprite().Scale.Y);
    PlaceExtraSwingingKnives(Shooter(), knife.PositionOffset);

    const bool frozen = m_owner.HasEntityFlags(EntityFlag::InterpolationUpdate);
    if (!step.Shooting)
    {
        PutAwaySwingChargeCostumes(Shooter());
        // Without charge items or a throwable, letting go throws the knife if the charge is above
        // 1. A charge of 1 or less is dropped without a throw.
        if (!charged && !HoldsSwingThrowable(Shooter()))
        {
            if (WeaponCharge > 1)
                ThrowSwingingKnife(knife);
            knife.ReadyToThrow = false;
            DisarmExtraSwingingKnives(Shooter());
            step.Charge = 0;
            return;
        }
        if (WeaponCharge > 0)
        {
            // Only the step's copy is cleared. WeaponCharge keeps its value, so the release checks
            // further down can still see the charge.
            step.Charge = 0;
            if (m_stats.FireDelay >= 0)
                ChargeReleaseFrames = 0;
        }
    }
    // The rapid-fire timer holds the charge items back.
    if (ChargeTimer > 0)
    {
        charged = false;
        // Both copies are cleared: the tests below read WeaponCharge, and step.Charge would
        // otherwise bring the old value back at the end of FireWeapon.
        WeaponCharge = 0;
        step.Charge = 0;
    }
    // Charge items start at 1 as soon as shooting begins; below 1 the charging code at the end is
    // never reached.
    if (!frozen && step.Shooting && !knife.IsSwinging && charged && WeaponCharge < 1)
        WeaponCharge = step.Charge = 1;
    const bool plainSwing =
        !charged && step.Shooting && m_stats.FireDelay < 0 && WeaponCharge <= 0 && !knife.IsFlying();
    // Letting go with something held hurls it with a swing at once.
    const bool hurl = HoldsSwingThrowable(Shooter()) && !step.Shooting;
    if (plainSwing || hurl || SwingChargeReleases(Shooter(), step.Shooting))
        SwingKnife(knife, step, variant, aimAngle, scale);
    // What follows builds up the charge, so it needs a held input, a resting knife and a charge
    // already begun.
    if (frozen || !step.Shooting || knife.IsSwinging || WeaponCharge < 1)
        return;
    PickUpSwingThrowable(Shooter(), charged);
    CarrySwingThrowable(Shooter());
    ChargeSwingingKnife(Shooter(), knife, step, aim, scale);
}

// Throws the main knife and the armed extra ones by the current charge. WeaponCharge must still be
// set here; the caller clears the step's copy only afterwards.
void PlayerWeapons::ThrowSwingingKnife(Entity_Knife& knife)
{
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetRoomList())
        {
            if (entity->Type != EntKnife || !entity->Exists())
                continue;
            const Entity* parent = entity->GetParent();
            // Matches knives parented to the player or to something the player parents, such as
            // the volley copies under the main knife. Halving their offsets narrows the fan: 30
            // degrees becomes 15.
            if (parent == &m_owner || (parent != nullptr && parent->GetParent() == &m_owner))
            {
                auto& other = static_cast<Entity_Knife&>(*entity);
                other.SetRotationOffset(other.RotationOffset * 0.5f);
            }
        }
    HeadFrameDelay = 7 - static_cast<int32_t>(-0.45f * static_cast<float>(m_stats.MaxFireDelay));
    const float fraction = SwingingKnifeThrowFraction(WeaponCharge, m_stats.MaxFireDelay);
    const float range = SwingingKnifeThrowRange(m_stats.TearHeight, m_inventory.HasCollectible(CollectibleLongReach));
    knife.Shoot(fraction, range);
    ThrowArmedExtraSwingingKnives(Shooter(), fraction, range);
}

// Starts one swing of the main knife, the extras and the volley copies. The angle comes from the
// caller, worked out before EyeSide flips here, so the flip affects the next swing.
void PlayerWeapons::SwingKnife(Entity_Knife& knife, WeaponStep& step, int32_t variant, float aimAngle, float scale)
{
    // The extra knives swing along only when the items' luck draw comes up.
    const bool extras = ExtraSwingingKnivesDrawn(Shooter());
    step.FireDelay = m_stats.MaxFireDelay;
    EyeSide = static_cast<int8_t>(-EyeSide);
    HeadFrameDelay = 7 - static_cast<int32_t>(-0.45f * static_cast<float>(m_stats.MaxFireDelay));
    // Bigger clubs sound deeper: scale 1 gives 1, scale 2 about 0.67, and from scale 3 on the
    // floor of 0.5 holds.
    const float pitch = std::max(1.0f / (0.5f * scale + 0.5f), 0.5f);
    HurlSwingThrowable(Shooter(), knife, step, Vector2::FromAngle(aimAngle));
    const ChargedSwing release = StartChargedSwing(Shooter(), knife, step, Vector2::FromAngle(aimAngle), extras);
    const float factor = release.DamageFactor;
    const auto repeats = static_cast<int16_t>(release.Repeats);
    // The hit values are drawn for the main knife here and again for each copy below, so chance
    // effects may differ between them. The charge's damage factor applies to all of them alike.
    const TearParams q = GetTearHitParams(WeaponTypeSwingingKnife, 1.0f, 1);
    knife.SetColor(q.TearColor, -1, 255, false, true);
    knife.TearFlags = q.TearFlags;
    knife.SetCollisionDamage(q.TearDamage * factor);
    knife.Rotation = aimAngle;
    knife.SwingCopies = repeats;
    knife.SwingTick = 0;
    knife.Swing();
    // The last argument is true for a swing that is not charged, meaning no charge items are held
    // or the rapid-fire timer is running.
    if (extras)
        SwingExtraSwingingKnives(Shooter(), aimAngle, factor, repeats, !(HoldsSwingChargeItems(Shooter()) && ChargeTimer <= 0));
    // The swing knives of the last swing go first.
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetRoomList())
            if (entity->Type == EntKnife && entity->GetParent() == &knife)
                entity->Remove();
    // The volley is laid out along (1, 0), so each angle is an offset from the swing's own
    // direction. The old copies must be gone by now, because the new ones get the same parent and
    // would be removed with them.
    for (int32_t i = 0; i < step.Volley.NumTears; ++i)
    {
        const PosVel pv = GetMultiShotPositionVelocity(i, WeaponTypeSwingingKnife, Vector2(1.0f, 0.0f), m_stats.ShotSpeed,
                                                       step.Volley);
        const float a = pv.Velocity.GetAngleDegrees();
        // The main knife fills the slot at NumTears / 2 and copies fill the others: with 3 tears
        // it takes index 1, with 1 tear no copy is spawned.
        if (i == step.Volley.NumTears / 2)
        {
            knife.RotationOffset = NormalizeAngle(a);
            continue;
        }
        const TearParams q2 = GetTearHitParams(WeaponTypeSwingingKnife, 1.0f, 1);
        Entity_Knife* copy = SpawnKnife(&knife, variant, false, a);
        if (copy == nullptr)
            continue;
        copy->SetRotationOffset(NormalizeAngle(a));
        copy->SetColor(q2.TearColor, -1, 255, false, true);
        copy->TearFlags = q2.TearFlags;
        copy->SetCollisionDamage(q2.TearDamage * factor);
        copy->GetSprite().Scale = knife.GetSprite().Scale;
        copy->SwingCopies = repeats;
        copy->SwingTick = 0;
        copy->Swing();
        copy->Update();
    }
    Run::PlaySound(kSwingSound, 1.0f, 1, false, (0.9f + 0.2f * RandomFloat()) * pitch);
    // Both limits are strict. At sprite scale 1 the spear's 1.5 does not shake the screen, while
    // the big club's 2 does, with a strength of 10, if the damage is above 20.
    if (q.TearDamage * factor > kShakingDamage && scale > kShakingScale)
        Run::ShakeScreen(static_cast<int32_t>(5.0f * scale));
    ChargeReleaseFrames = 0;
    EndChargedSwing(Shooter(), knife, step);
}
