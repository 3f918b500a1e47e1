/*
 * Runs the player's weapons for one step and decides when they may fire. FireWeapon first handles
 * the item extras, then passes one WeaponStep through the block of each weapon kind held, in a
 * fixed order. The blocks share the fire delay and the charge through that step, and the results
 * go back to the player at the end. A block that sets Ended stops the step early.
 */
#include <algorithm>

#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "player/WeaponBlocks.h"
#include "player/WeaponStep.h"
#include "player/WeaponTargetMark.h"
#include "player/WeaponTears.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kHeldMarkState = 47;
constexpr int32_t kSpiderCap = 5;
constexpr int32_t kMoreSpiderCap = 10;
constexpr int32_t kZitEvery = 30;

} // namespace

bool Entity_Player::UsesFireDelayTimer() const
{
    // The order of the tests matters. Plain tears use the timer even beside one of the kinds
    // listed below; with a charge item the tears no longer decide, and any listed kind turns the
    // timer off.
    if (!CanShootFlag)
        return false;
    if (HasWeaponType(WeaponTypeTears) && !Inventory.HasCollectible(CollectibleChargedTears) && !Inventory.HasCollectible(CollectibleLowHealthCharge))
        return true;
    for (int32_t kind : {WeaponTypeBloodBeam, WeaponTypeCircleLaser, WeaponTypeChargedBurst, WeaponTypeKnife, WeaponTypeGuidedTear,
                         WeaponTypeSwingingKnife})
        if (HasWeaponType(kind))
            return false;
    return true;
}

void Entity_Player::ClearWeaponTypes()
{
    std::fill(std::begin(WeaponTypes), std::end(WeaponTypes), false);
}

void Entity_Player::RemoveWeaponEntities()
{
    // The handles themselves are not reset here, and the aura in FiringEntityA is left alone.
    for (EntityHandle* handle : {&WeaponEntity, &FiringEntityB, &AimEntity})
        if (Entity* entity = handle->Get())
            entity->Remove();
}

void Entity_Player::FireWeapon(const Vector2& aim, bool shooting)
{
    const int32_t frame = CurrentStepFacts().FrameCount;
    // Weapons without the timer get a beat from the frame count instead: with a MaxFireDelay of 10
    // they are ready on frames 0, 10, 20. The test for more than 0 also prevents a modulo by zero.
    const bool clockReady = UsesFireDelayTimer() ? Stats.FireDelay < 0
                                                 : Stats.MaxFireDelay > 0 && frame % Stats.MaxFireDelay == 0;
    // The chance is 1 in 20 at luck 0, 1 in 10 at luck 5 and certain from luck 10 on, where max
    // keeps the divisor at 1. The random number is drawn last, only when the other conditions
    // hold.
    if (Inventory.HasCollectible(CollectibleSpider) && shooting && clockReady &&
        Random() % static_cast<uint32_t>(std::max(1, 20 - static_cast<int32_t>(2.0f * Stats.Luck))) == 0)
    {
        const bool more = Inventory.HasCollectible(CollectibleSwarmPower) || m_effects.HasCollectibleEffect(CollectibleSwarmPower);
        if (NumBlueSpiders < (more ? kMoreSpiderCap : kSpiderCap))
            ThrowBlueSpiderFrom(ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, true));
    }
    // The handle allows one aura at a time; a new one is spawned only after the old one is gone.
    if (Inventory.HasCollectible(CollectibleAura) && shooting && FiringEntityA.Get() == nullptr)
        if (Entity* aura = ActiveRoom().Spawn(EntEffect, EffectFiringAura, Position, Vector2(), this, 0, Random()))
        {
            aura->GetSprite().Scale = Vector2(0.8f, 0.8f);
            SetTracked(FiringEntityA, aura);
            aura->SetParent(this);
            aura->Update();
        }
    if (Inventory.HasCollectible(CollectibleHitZit) && shooting && frame % kZitEvery == 0 && Random() % 3 == 0)
        DoZitEffect(aim);
    // FiringEntityB holds the tear that the swinging knife bats away, so it goes when that weapon
    // does.
    if (Entity* held = FiringEntityB.Get(); held != nullptr && !HasWeaponType(WeaponTypeSwingingKnife))
        held->Remove();

    // The blocks work on copies of the fire delay and the charge, so a later block sees what an
    // earlier one left there.
    WeaponStep step;
    step.Aim = aim;
    step.Shooting = shooting;
    step.Volley = GetMultiShotParams();
    step.FireDelay = Stats.FireDelay;
    step.Charge = WeaponCharge;
    if (HasWeaponType(WeaponTypeTargetMark) || Actives.ItemState == kHeldMarkState)
    {
        WeaponTargetMark::Fire(*this, step);
        if (step.Ended)
            return;
    }
    if (HasWeaponType(WeaponTypeTears))
        WeaponTears::Fire(*this, step);
    // An ended step returns before the copies are stored, so Stats.FireDelay and WeaponCharge are
    // not written from it.
    if (step.Ended)
        return;
    if (HasWeaponType(WeaponTypeBombs))
        FireBombBlock(*this, step);
    if (HasWeaponType(WeaponTypeBloodBeam))
        FireThickBeam(step);
    if (HasWeaponType(WeaponTypeKnife))
        FireKnifeBlock(*this, step);
    if (HasWeaponType(WeaponTypeTechLaser))
        FireThinBeams(step);
    if (HasWeaponType(WeaponTypeChargedBurst))
        FireChargedBurst(step);
    if (HasWeaponType(WeaponTypeGuidedTear))
        FireGuidedTear(step);
    if (HasWeaponType(WeaponTypeCircleLaser))
        FireCircleLasers(step);
    if (HasWeaponType(WeaponTypeSwingingKnife))
        FireSwingingKnife(step);
    // This overwrites both members. A block that changes one of them directly must change the step
    // as well, or its change is lost here.
    Stats.FireDelay = step.FireDelay;
    WeaponCharge = step.Charge;
}
