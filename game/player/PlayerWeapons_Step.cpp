/*
 * Runs the weapon part of a player's step. FireWeapon first handles item side effects tied to
 * shooting, then passes one WeaponStep through a block for each weapon type held, in a fixed
 * order. The blocks work on the step's copies of fire delay and charge, which go back to the
 * player's own fields only at the end.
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
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"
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

// Tears are tested first, so plain tears keep the timer even alongside a listed weapon such as the
// knife. With the charge items, tears no longer decide and the list does.
bool PlayerWeapons::UsesFireDelayTimer() const
{
    if (!m_owner.CanShoot())
        return false;
    if (HasWeaponType(WeaponTypeTears) && !m_inventory.HasCollectible(CollectibleChargedTears) && !m_inventory.HasCollectible(CollectibleLowHealthCharge))
        return true;
    for (int32_t kind : {WeaponTypeBloodBeam, WeaponTypeCircleLaser, WeaponTypeChargedBurst, WeaponTypeKnife, WeaponTypeGuidedTear,
                         WeaponTypeSwingingKnife})
        if (HasWeaponType(kind))
            return false;
    return true;
}

void PlayerWeapons::ClearWeaponTypes()
{
    std::fill(std::begin(WeaponTypes), std::end(WeaponTypes), false);
}

// Empty handles are skipped. FiringEntityA, which holds the aura, is not among those removed here.
void PlayerWeapons::RemoveWeaponEntities()
{
    for (EntityHandle* handle : {&WeaponEntity, &FiringEntityB, &AimEntity})
        if (Entity* entity = handle->Get())
            entity->Remove();
}

void PlayerWeapons::FireWeapon(const Vector2& aim, bool shooting)
{
    const int32_t frame = CurrentStepFacts().FrameCount;
    // Weapons without the timer use the frame count instead, ready once every MaxFireDelay frames.
    // The test for a delay above 0 guards the modulo against zero.
    const bool clockReady = UsesFireDelayTimer() ? m_stats.FireDelay < 0
                                                 : m_stats.MaxFireDelay > 0 && frame % m_stats.MaxFireDelay == 0;
    // The odds are 1 in 20 at luck 0, 1 in 10 at luck 5 and certain from luck 9.5; the floor of 1
    // keeps the modulo valid. This must come before the weapon blocks, which set the fire delay
    // again when they fire.
    if (m_inventory.HasCollectible(CollectibleSpider) && shooting && clockReady &&
        Random() % static_cast<uint32_t>(std::max(1, 20 - static_cast<int32_t>(2.0f * m_stats.Luck))) == 0)
    {
        const bool more = m_inventory.HasCollectible(CollectibleSwarmPower) || m_effects.HasCollectibleEffect(CollectibleSwarmPower);
        if (m_owner.GetNumBlueSpiders() < (more ? kMoreSpiderCap : kSpiderCap))
            m_owner.ThrowBlueSpiderFrom(ActiveRoom().FreePickupSpawnPosition(m_owner.Position, 0.0f, true));
    }
    // The tracked handle limits this to one aura: another spawns only after the handle has become
    // empty.
    if (m_inventory.HasCollectible(CollectibleAura) && shooting && FiringEntityA.Get() == nullptr)
        if (Entity* aura = ActiveRoom().Spawn(EntEffect, EffectFiringAura, m_owner.Position, Vector2(), &m_owner, 0, Random()))
        {
            aura->GetSprite().Scale = Vector2(0.8f, 0.8f);
            Entity::SetTracked(FiringEntityA, aura);
            aura->SetParent(&m_owner);
            aura->Update();
        }
    if (m_inventory.HasCollectible(CollectibleHitZit) && shooting && frame % kZitEvery == 0 && Random() % 3 == 0)
        DoZitEffect(aim);
    // The swinging knife keeps its waiting guided tear in this handle, so the entity is removed
    // only when that weapon is not held.
    if (Entity* held = FiringEntityB.Get(); held != nullptr && !HasWeaponType(WeaponTypeSwingingKnife))
        held->Remove();

    WeaponStep step;
    step.Aim = aim;
    step.Shooting = shooting;
    step.Volley = GetMultiShotParams();
    step.FireDelay = m_stats.FireDelay;
    step.Charge = WeaponCharge;
    if (HasWeaponType(WeaponTypeTargetMark) || m_actives.ItemState == kHeldMarkState)
    {
        WeaponTargetMark::Fire(Shooter(), step);
        // An ended step returns before the copy back, so the step's fire delay and charge are
        // dropped and the player's fields stay as they are.
        if (step.Ended)
            return;
    }
    if (HasWeaponType(WeaponTypeTears))
        WeaponTears::Fire(Shooter(), step);
    if (step.Ended)
        return;
    if (HasWeaponType(WeaponTypeBombs))
        FireBombBlock(Shooter(), step);
    if (HasWeaponType(WeaponTypeBloodBeam))
        FireThickBeam(step);
    if (HasWeaponType(WeaponTypeKnife))
        FireKnifeBlock(Shooter(), step);
    if (HasWeaponType(WeaponTypeTechLaser))
        FireThinBeams(step);
    if (HasWeaponType(WeaponTypeChargedBurst))
        FireChargedBurst(step);
    if (HasWeaponType(WeaponTypeGuidedTear))
        FireGuidedTear(step);
    // With ring lasers and the swinging knife both held, the knife runs later, so its values for
    // delay and charge win.
    if (HasWeaponType(WeaponTypeCircleLaser))
        FireCircleLasers(step);
    if (HasWeaponType(WeaponTypeSwingingKnife))
        FireSwingingKnife(step);
    m_stats.FireDelay = step.FireDelay;
    WeaponCharge = step.Charge;
}
