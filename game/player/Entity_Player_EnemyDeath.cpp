/*
 * Works out what the player's items and trinkets give when an enemy dies. TriggerEnemyDeath goes
 * through them one after another: some add a temporary effect at once or on a draw weighted by
 * luck, and two keep a running kill counter that pays out a heart or a charge. The payouts of the
 * counters are shown by a short-lived marker spawned over the player. Recording the kill comes
 * last and depends on no item.
 */
#include <algorithm>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerHookIds.h"
#include "entity/EntityFlag.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "player/Entity_Player.h"

namespace {

constexpr int32_t kKillsPerHeal = 13;
constexpr int32_t kKillsPerCharge = 15;
constexpr uint32_t kKillCostumeChance = 20;

// One in the larger of floor and start less the luck's share, on the global generator.
bool LuckyDraw(int32_t start, float luckShare, int32_t floor)
{
    // The cast drops the fraction: with luck 4 and a factor of 1.5 the share is 6, so a start of
    // 15 gives one in 9. Negative luck makes the odds longer. The floor must be at least 1, since
    // the result is used as a divisor; at 1 the draw always succeeds.
    const int32_t odds = std::max(start - static_cast<int32_t>(luckShare), floor);
    return Random() % static_cast<uint32_t>(odds) == 0;
}

// The heal or charge glow over the player's head.
void SpawnHeadMarker(const Entity_Player& player, int32_t variant)
{
    Entity* marker =
        ActiveRoom().Spawn(EntEffect, variant, player.Position, ZIRK::Math::Vector2(), nullptr, 0, Random());
    if (marker == nullptr)
        return;
    marker->GetSprite().SetOffset(ZIRK::Math::Vector2(0.0f, -24.0f));
    marker->DepthOffset = 1.0f;
}

} // namespace

void Entity_Player::TriggerEnemyDeath(const Entity& npc)
{
    const StepFacts facts = CurrentStepFacts();
    // The heal from this effect is tied to even frames, so kills on odd frames give nothing.
    if (m_effects.HasCollectibleEffect(CollectibleKillHealEffect) &&
        !HasEntityFlags(EntityFlag::InterpolationUpdate) && !Run::IsPaused() && facts.FrameCount % 2 == 0 &&
        facts.Challenge != ChallengeNoItemHearts)
        Health.AddHearts(1);
    if (Inventory.HasCollectible(CollectibleKillEffect))
        m_effects.AddCollectibleEffect(CollectibleKillEffect);
    const float luck = LuckStat();
    // The trinket is asked for first, so the global generator is not drawn from for a player
    // without it.
    if (Inventory.HasTrinket(TrinketKillEffectA) && LuckyDraw(15, luck * 1.5f, 1))
        m_effects.AddTrinketEffect(TrinketKillEffectA, true);
    if (Inventory.HasTrinket(TrinketKillEffectB) && LuckyDraw(20, luck * 2.5f, 1))
        m_effects.AddTrinketEffect(TrinketKillEffectB, true);
    // The counter grows only while the item is held. Taking off 13 instead of setting it to zero
    // keeps any surplus for the next heart.
    if (Inventory.HasCollectible(CollectibleKillHeals) && ++KillHealCounter >= kKillsPerHeal)
    {
        Run::PlaySound(SoundKillHeal, 1.0f, 2, false, 1.0f);
        Health.AddHearts(1);
        KillHealCounter -= kKillsPerHeal;
        SpawnHeadMarker(*this, EffectHealMarker);
    }
    if (Inventory.HasCollectible(CollectibleKillCharges) && ++KillChargeCounter >= kKillsPerCharge)
    {
        Run::PlaySound(SoundKillCharge, 1.0f, 2, false, 1.0f);
        SpawnHeadMarker(*this, EffectFrameChargeMarker);
        Actives.SetActiveCharge(*this, Actives.ActiveCharge + 1);
        KillChargeCounter -= kKillsPerCharge;
    }
    // This chance comes from the trinket's own generator, which stays where it is while the effect
    // is already running.
    if (Inventory.HasTrinket(TrinketKillEffectC) && !m_effects.HasTrinketEffect(TrinketKillEffectC) &&
        GetTrinketRNG(TrinketKillEffectC).Next() % kKillCostumeChance == 0)
    {
        m_effects.AddTrinketEffect(TrinketKillEffectC, true);
        Costumes.AddNull(NullItemKillCostume);
    }
    // The world books the kill points beside this call.
    if (Inventory.HasCollectible(CollectibleDeathMark))
        ActiveRoom().RecordMarkedKill(npc);
    Records().RecordBestiaryKill(npc.Type, npc.Variant);
}
