/*
 * Drives the swinging knife: it keeps the knife and its extras in place, then swings, charges or
 * throws them. FireSwingingKnife runs each step and picks the action from the shooting input, the
 * fire delay and the charge; SwingKnife and ThrowSwingingKnife carry it out. WeaponEntity tracks
 * the main knife and FiringEntityB the tear it can bat. Charge and delay pass through the
 * WeaponStep, which the caller stores afterwards, so changes meant to last have to reach the step
 * too.
 */
#include <algorithm>
#include <cmath>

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
#include "player/Entity_Player.h"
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

// Folds an angle into -180 to 180: 270 gives -90, and 800 first becomes 80 through fmod.
float FoldAngle(float degrees)
{
    if (std::fabs(degrees) > 360.0f)
        degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f)
        return degrees - 360.0f;
    if (degrees < -180.0f)
        return degrees + 360.0f;
    return degrees;
}

} // namespace

void Entity_Player::FireSwingingKnife(WeaponStep& step)
{
    bool charged = HoldsSwingChargeItems(*this);
    const int32_t variant = Inventory.HasCollectible(CollectibleKnife) ? kHeavyClub : kLightClub;
    // A shrunken player still gets a full-sized club. The big club wins over the spear, so the two
    // factors never multiply.
    float scale = std::max(m_sprite.Scale.X, 1.0f);
    if (Inventory.HasCollectible(CollectibleBigClub))
        scale *= 2.0f;
    else if (Inventory.HasCollectible(CollectibleSpear))
        scale *= 1.5f;
    SteerSwingSeekerMark(*this, step);

    // With the steering item a guided tear waits at the player for the swing to bat it away.
    Entity* batted = FiringEntityB.Get();
    // Anything in the handle that is not a tear is replaced. The target mark item rules the batted
    // tear out.
    if (Inventory.HasCollectible(CollectibleTearChain) && !Inventory.HasCollectible(CollectibleTargetMark) && (batted == nullptr || batted->Type != EntTear))
    {
        if (batted != nullptr)
            batted->Remove();
        Entity_Tear* tear =
            SpawnGuidedTear(TearSubTypeBattedGuided, TearFlagBit(TearFlagPassObstacles) | TearFlagBit(TearFlagGuided));
        SetTracked(FiringEntityB, tear);
    }
    Entity* held = WeaponEntity.Get();
    // A change of items can change the variant, and the old knife must go before a new one is
    // made. The extra knives go with it, so that the call below can build them again in the new
    // variant.
    if (held != nullptr && (held->Type != EntKnife || held->Variant != variant))
    {
        held->Remove();
        held = nullptr;
        SetTracked(WeaponEntity, nullptr);
        RemoveExtraSwingingKnives(*this);
    }
    KeepExtraSwingingKnives(*this, variant);
    if (held == nullptr)
    {
        held = SpawnKnife(this, variant, true, 0.0f);
        if (held == nullptr)
            return;
        SetTracked(WeaponEntity, held);
        held->Update();
    }
    // The cast relies on the type check above: a held entity of another type was dropped, and a
    // fresh one comes from SpawnKnife.
    auto& knife = static_cast<Entity_Knife&>(*held);
    Vector2 aim = step.Aim;
    // Without aim input the knife follows the head. This comes before the snap to an axis, so that
    // the snap never sees a zero vector.
    if (aim.X == 0.0f && aim.Y == 0.0f)
        aim = DirectionToVector(HeadDirection);
    if (!Inventory.HasCollectible(CollectibleFreeAim))
        aim = MajorAxisWithSign(aim);
    // The slant follows EyeSide, which SwingKnife negates, so successive swings lean 45 degrees to
    // opposite sides.
    if (ItemTimerA > 0)
        aim = aim.Rotated(static_cast<float>(EyeSide) * 45.0f);
    const float aimAngle = aim.GetAngleDegrees();
    // The knife follows the aim only at rest; a swing or a flight keeps the angle it started with.
    if (!knife.IsSwinging && !knife.IsFlying())
    {
        knife.Rotation = aimAngle;
        AimExtraSwingingKnives(*this, aimAngle);
        if (!knife.ReadyToThrow)
            knife.RotationOffset = 0.0f;
        if (WeaponCharge < 1)
        {
            knife.SetColor(Stats.TearColor, -1, 255, false, true);
            knife.TearFlags = Stats.TearFlags;
            knife.SetCollisionDamage(Stats.Damage);
            const float x = knife.GetSprite().Scale.X;
            // The size closes half the gap on each pass: from 1 towards 2 it goes 1.5, 1.75 and so
            // on. Colour, flags and damage are refreshed at once.
            const float s = x + 0.5f * (scale - x);
            knife.GetSprite().Scale = Vector2(s, s);
            DressExtraSwingingKnives(*this, s);
        }
    }
    Vector2 offset(0.0f, -10.0f);
    if (Stats.CanFly)
        offset = GetFlyingOffset() * (1.0f / 0.65f) + Vector2(0.0f, -10.0f);
    // The offset is scaled with the player's sprite so that the knife stays at the same spot on a
    // larger or smaller body.
    knife.PositionOffset = Vector2(offset.X * m_sprite.Scale.X, offset.Y * m_sprite.Scale.Y);
    PlaceExtraSwingingKnives(*this, knife.PositionOffset);

    const bool frozen = HasEntityFlags(EntityFlag::InterpolationUpdate);
    if (!step.Shooting)
    {
        PutAwaySwingChargeCostumes(*this);
        // Without a charge item or something to hurl, letting go ends the step here. A charge
        // above 1 throws the knife first; a charge of 1 or less is just dropped.
        if (!charged && !HoldsSwingThrowable(*this))
        {
            if (WeaponCharge > 1)
                ThrowSwingingKnife(knife);
            knife.ReadyToThrow = false;
            DisarmExtraSwingingKnives(*this);
            step.Charge = 0;
            return;
        }
        // Only the step's copy is cleared. WeaponCharge keeps its value for the release checks
        // further down, unless the rapid-fire timer clears it.
        if (WeaponCharge > 0)
        {
            step.Charge = 0;
            if (Stats.FireDelay >= 0)
                ChargeReleaseFrames = 0;
        }
    }
    // The rapid-fire timer holds the charge items back.
    if (ChargeTimer > 0)
    {
        charged = false;
        WeaponCharge = 0;
        step.Charge = 0;
    }
    // Charging starts at 1 without a swing first. Both copies are set: the member for the checks
    // below, the step because the caller stores it.
    if (!frozen && step.Shooting && !knife.IsSwinging && charged && WeaponCharge < 1)
        WeaponCharge = step.Charge = 1;
    // A plain swing needs a fire delay below 0 and no charge, so a knife that is being charged
    // does not swing again.
    const bool plainSwing =
        !charged && step.Shooting && Stats.FireDelay < 0 && WeaponCharge <= 0 && !knife.IsFlying();
    // Letting go with something held hurls it with a swing at once.
    const bool hurl = HoldsSwingThrowable(*this) && !step.Shooting;
    if (plainSwing || hurl || SwingChargeReleases(*this, step.Shooting))
        SwingKnife(knife, step, variant, aimAngle, scale);
    // What follows builds up the charge, so it needs the button held, the knife out of its swing
    // and a charge already begun.
    if (frozen || !step.Shooting || knife.IsSwinging || WeaponCharge < 1)
        return;
    PickUpSwingThrowable(*this, charged);
    CarrySwingThrowable(*this);
    ChargeSwingingKnife(*this, knife, step, aim, scale);
}

void Entity_Player::ThrowSwingingKnife(Entity_Knife& knife)
{
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetRoomList())
        {
            if (entity->Type != EntKnife || !entity->Exists())
                continue;
            const Entity* parent = entity->GetParent();
            // Takes in the knives that hang on the player and those that hang on one of the
            // player's own, such as volley copies. Halving the offset narrows the fan for the
            // throw: 40 degrees become 20.
            if (parent == this || (parent != nullptr && parent->GetParent() == this))
            {
                auto& other = static_cast<Entity_Knife&>(*entity);
                other.SetRotationOffset(other.RotationOffset * 0.5f);
            }
        }
    // The cast cuts towards zero: a MaxFireDelay of 10 gives -4.5, then -4, and so 11 frames.
    HeadFrameDelay = 7 - static_cast<int32_t>(-0.45f * static_cast<float>(Stats.MaxFireDelay));
    // Uses the member and not the step's copy. The caller sets the copy to 0 only after this
    // throw.
    const float fraction = SwingingKnifeThrowFraction(WeaponCharge, Stats.MaxFireDelay);
    const float range = SwingingKnifeThrowRange(Stats.TearHeight, Inventory.HasCollectible(CollectibleLongReach));
    knife.Shoot(fraction, range);
    ThrowArmedExtraSwingingKnives(*this, fraction, range);
}

void Entity_Player::SwingKnife(Entity_Knife& knife, WeaponStep& step, int32_t variant, float aimAngle, float scale)
{
    // The extra knives swing along only when the items' luck draw comes up.
    const bool extras = ExtraSwingingKnivesDrawn(*this);
    // The delay goes into the step, because FireWeapon overwrites Stats.FireDelay from it at the
    // end.
    step.FireDelay = Stats.MaxFireDelay;
    EyeSide = static_cast<int8_t>(-EyeSide);
    HeadFrameDelay = 7 - static_cast<int32_t>(-0.45f * static_cast<float>(Stats.MaxFireDelay));
    // Bigger clubs sound deeper: scale 1 gives 1, scale 2 gives about 0.67, and from scale 3 on
    // the pitch stays at 0.5.
    const float pitch = std::max(1.0f / (0.5f * scale + 0.5f), 0.5f);
    HurlSwingThrowable(*this, knife, step, Vector2::FromAngle(aimAngle));
    const ChargedSwing release = StartChargedSwing(*this, knife, step, Vector2::FromAngle(aimAngle), extras);
    const float factor = release.DamageFactor;
    const auto repeats = static_cast<int16_t>(release.Repeats);
    const TearParams q = GetTearHitParams(WeaponTypeSwingingKnife, 1.0f, 1);
    knife.SetColor(q.TearColor, -1, 255, false, true);
    knife.TearFlags = q.TearFlags;
    // The charged swing's factor is applied on top of the normal hit damage, and again for each
    // copy below.
    knife.SetCollisionDamage(q.TearDamage * factor);
    knife.Rotation = aimAngle;
    knife.SwingCopies = repeats;
    knife.SwingTick = 0;
    knife.Swing();
    if (extras)
        SwingExtraSwingingKnives(*this, aimAngle, factor, repeats, !(HoldsSwingChargeItems(*this) && ChargeTimer <= 0));
    // The swing knives of the last swing go first.
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetRoomList())
            if (entity->Type == EntKnife && entity->GetParent() == &knife)
                entity->Remove();
    // The copies are children of the knife as well, so this loop must come after the removal above
    // or they would be deleted at once.
    for (int32_t i = 0; i < step.Volley.NumTears; ++i)
    {
        // The volley is laid out around the direction (1, 0), so the angle of each velocity is
        // directly the offset from the swing's own angle.
        const PosVel pv = GetMultiShotPositionVelocity(i, WeaponTypeSwingingKnife, Vector2(1.0f, 0.0f), Stats.ShotSpeed,
                                                       step.Volley);
        const float a = pv.Velocity.GetAngleDegrees();
        // The main knife takes the middle place itself: with three shots it is number 1, and
        // copies are made for 0 and 2. With one shot no copy is made.
        if (i == step.Volley.NumTears / 2)
        {
            knife.RotationOffset = FoldAngle(a);
            continue;
        }
        const TearParams q2 = GetTearHitParams(WeaponTypeSwingingKnife, 1.0f, 1);
        Entity_Knife* copy = SpawnKnife(&knife, variant, false, a);
        if (copy == nullptr)
            continue;
        copy->SetRotationOffset(FoldAngle(a));
        copy->SetColor(q2.TearColor, -1, 255, false, true);
        copy->TearFlags = q2.TearFlags;
        copy->SetCollisionDamage(q2.TearDamage * factor);
        copy->GetSprite().Scale = knife.GetSprite().Scale;
        copy->SwingCopies = repeats;
        copy->SwingTick = 0;
        copy->Swing();
        copy->Update();
    }
    // The pitch varies by up to a tenth either way around the value for the club's size.
    Run::PlaySound(kSwingSound, 1.0f, 1, false, (0.9f + 0.2f * RandomFloat()) * pitch);
    // Both limits must be exceeded. A spear at scale 1.5 does not shake the screen; a big club at
    // scale 2 does so with strength 10 if its damage is above 20.
    if (q.TearDamage * factor > kShakingDamage && scale > kShakingScale)
        Run::ShakeScreen(static_cast<int32_t>(5.0f * scale));
    ChargeReleaseFrames = 0;
    EndChargedSwing(*this, knife, step);
}
