#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "entity/RoomServices.h"
#include "entity/WorldServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kHitNoKill = 1u << 0;
constexpr uint32_t kHitFire = 1u << 1;
constexpr uint32_t kHitExplosion = 1u << 2;
// Paid with red hearts first, past the heavy item and the shield, and left off the records.
constexpr uint32_t kHitRedHearts = 1u << 5;
constexpr uint32_t kHitPastImmunity = 1u << 11;
constexpr uint32_t kHitPastInvincibility = 1u << 13;
constexpr uint32_t kHitUncounted = 1u << 16;
// Costs nothing but passes every invincibility.
constexpr uint32_t kHitFree = 1u << 21;

constexpr int32_t kInvincibilityFramesPerHalf = 60;
constexpr int32_t kStageOfFullHeartHits = 7;
constexpr int32_t kStageTypeWithoutFullHits = 3;
constexpr int32_t kKillingSeedHearts = 24;
constexpr int32_t kDamageTextFlag = 7;
constexpr int32_t kInfiniteHealthFlag = 3;
constexpr int32_t kHitRecordStateFlag = 5;
constexpr int32_t kNoHitAnimationChallenge = 30;
constexpr int32_t kBlastProofChallenge = 25;
constexpr int32_t kBlastProofBabySkin = 20;
constexpr int32_t kShieldBabySkin = 11;
constexpr int32_t kUntouchableBabySkin = 24;
constexpr int32_t kHitSlowPitchEffect = 83;

// Amounts are half hearts; a hit rounds half up.
int32_t RoundedAmount(float amount)
{
    const float rounded = std::trunc(amount + 0.5f);
    // Script amounts may be anything; a float beyond the int range is undefined to convert.
    return static_cast<int32_t>(std::clamp(rounded, -1.0e6f, 1.0e6f));
}

} // namespace

bool Entity_Player::TakeDamage(float amount, uint32_t flags, EntityRef source, int32_t countdown)
{
    const StepFacts facts = CurrentStepFacts();
    if (IgnoresHit(flags, source) || ShrugsOffHit(flags, source))
        return false;
    const int32_t rounded = RoundedAmount(amount);
    if (facts.HasSeedEffect(SeedHitsIgnored) ||
        (Variant == PlayerCoopBaby && facts.HasSeedEffect(SeedBabiesUntouchable)))
    {
        m_damageCooldown = kInvincibilityFramesPerHalf * rounded;
        return false;
    }
    int32_t hearts = HeartsToLose(rounded, flags);
    const bool invincible = IsInvincibleTo(flags);
    const bool free = (flags & kHitFree) != 0;
    if (!free && (m_damageCooldown >= 1 || !(amount > 0.0f) || invincible))
        return false;
    if (HasCollectible(CollectibleHitSlowsTime) && Variant == PlayerMain &&
        !m_effects.HasCollectibleEffect(CollectibleHitSlowsTime))
        m_effects.AddCollectibleEffect(CollectibleHitSlowsTime);
    if (ShieldAbsorbs(flags, rounded))
        return false;
    // Not built yet: the timed dodge of the item that blinks the player away.
    if (!LuaCallbacks::PreEntityTakeDamage(this, static_cast<float>(hearts), flags, source, countdown))
        return false;
    RecordHit(hearts, flags, source);
    ReactToHit(hearts, source);
    if ((flags & kHitRedHearts) == 0)
        World().SetLevelStateFlag(kHitRecordStateFlag, true);
    if (facts.HasDebugFlag(kInfiniteHealthFlag))
        hearts = 0;
    if (hearts > 0)
        LoseHearts(hearts, flags);
    if (Health.Hearts < 1 && Health.SoulHearts < 1 && Health.BoneHearts < 1)
        DieOfHit(flags);
    if (!IsDead())
        AnswerLowHealth();
    ClearEntityFlags(EntityFlag::DrawDuringDamageBlink);
    m_damageCooldown = InvincibilityFrames(rounded);
    if (facts.Challenge != kNoHitAnimationChallenge && m_pitFallState == 0)
    {
        PlayExtraAnimation("Hit");
        ResetItemState();
    }
    // Not built yet: the controller's rumble; the input layer has none.
    Health.NormaliseBlackHearts();
    Health.NormaliseBoneHearts(GetHeartLimit());
    return true;
}

bool Entity_Player::IgnoresHit(uint32_t flags, const EntityRef& source) const
{
    if (source.Type == EntEffect && source.Variant == EffectLightBeamHit && source.SpawnerType == EntPlayer)
        return true;
    if (source.IsFriendly)
        return true;
    if (HasCollectible(CollectibleHitImmune) && (flags & kHitPastImmunity) == 0)
        return true;
    return Variant == PlayerCoopBaby && (m_sprite.IsPlaying("Appear") || m_sprite.IsPlaying("Glitch"));
}

bool Entity_Player::ShrugsOffHit(uint32_t flags, const EntityRef&)
{
    const bool fire = (flags & kHitFire) != 0;
    const bool explosion = (flags & kHitExplosion) != 0;
    if (HasCollectible(CollectibleFireAndBlastProof) && (fire || explosion))
    {
        if (explosion && !HasFullHearts() && CurrentStepFacts().Challenge != kBlastProofChallenge)
            AddHearts(2);
        return true;
    }
    if (HasCollectible(CollectibleFireProof) && fire)
        return true;
    // Not built yet: the guards, dodges and returned shots of the items that answer a hit.
    return Variant == PlayerCoopBaby && BabySkin == kBlastProofBabySkin && explosion;
}

int32_t Entity_Player::HeartsToLose(int32_t rounded, uint32_t flags) const
{
    const StepFacts facts = CurrentStepFacts();
    int32_t hearts = rounded;
    if ((facts.Stage >= kStageOfFullHeartHits || Run::VictoryLap() >= 1) &&
        facts.StageType != kStageTypeWithoutFullHits)
        hearts = std::max(hearts, 2);
    if (HasCollectible(CollectibleHalfHeartHits) || m_effects.HasCollectibleEffect(CollectibleHalfHeartHits))
        hearts = std::min(hearts, 1);
    if (m_effects.HasNullEffect(NullItemHitsCostFull))
        hearts = std::max(hearts, 2);
    if (PlayerType == PlayerTypeUnlucky)
        hearts = 2;
    if (facts.HasSeedEffect(SeedHitsCostFull))
        hearts = std::max(hearts, 2);
    if (facts.HasSeedEffect(SeedHitsKill))
        hearts = std::max(hearts, kKillingSeedHearts);
    if ((flags & kHitFree) != 0)
        hearts = 0;
    return hearts;
}

bool Entity_Player::IsInvincibleTo(uint32_t flags)
{
    const bool invincible = (flags & kHitPastInvincibility) == 0 && HasItemInvincibility(flags);
    if (Variant != PlayerCoopBaby)
        return invincible;
    // The baby's one shield goes with the first hit that reaches here, whatever follows.
    if (BabySkin == kShieldBabySkin && BabyShieldReady)
    {
        BabyShieldReady = false;
        return true;
    }
    return invincible || BabySkin == kUntouchableBabySkin;
}

bool Entity_Player::HasItemInvincibility(uint32_t flags) const
{
    constexpr int32_t kShieldEffects[] = {58, 93, 77, 298, 44};
    constexpr int32_t kHeldActiveState = 130;
    constexpr int32_t kHeavyItem = 210;
    constexpr float kHeavyMass = 1000.0f;
    constexpr int32_t kChargeShieldEffect = 326;
    constexpr int32_t kCooldownShieldEffect = 299;
    for (int32_t effect : kShieldEffects)
        if (m_effects.HasCollectibleEffect(effect))
            return true;
    return (Actives.ItemState == kHeldActiveState && Actives.ActiveItemTimer != 0) ||
           (HasCollectible(kHeavyItem) && Mass == kHeavyMass && (flags & kHitRedHearts) == 0) ||
           (m_effects.HasCollectibleEffect(kChargeShieldEffect) && Actives.ActiveCharge < 1) ||
           m_effects.GetCollectibleEffectCooldown(kCooldownShieldEffect) != 0;
}

bool Entity_Player::ShieldAbsorbs(uint32_t flags, int32_t rounded)
{
    if (!m_effects.HasCollectibleEffect(CollectibleHolyShield) || (flags & kHitRedHearts) != 0)
        return false;
    m_effects.RemoveCollectibleEffect(CollectibleHolyShield);
    if (!m_effects.HasCollectibleEffect(CollectibleHolyShield))
        TryRemoveCollectibleCostume(CollectibleHolyShield, false);
    m_damageCooldown = InvincibilityFrames(rounded);
    // Not built yet: the trinket that keeps the shield broken for the floor.
    ShieldStoppedHit = true;
    ClearEntityFlags(EntityFlag::DrawDuringDamageBlink);
    return true;
}

void Entity_Player::RecordHit(int32_t hearts, uint32_t flags, const EntityRef& source)
{
    LastDamageSource = source;
    LastDamageFlags = static_cast<int32_t>(flags);
    DamagedInRoom = true;
    if ((flags & (kHitRedHearts | kHitUncounted)) == 0)
        TotalDamageTaken += hearts;
    // Not built yet: the bestiary's hit count of the monster, kept in the save slot.
    if (!CurrentStepFacts().HasDebugFlag(kDamageTextFlag))
        return;
    char text[32];
    std::snprintf(text, sizeof(text), "hurt %d", hearts);
    const ColorMod red(1.0f, 69.0f / 255.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    ActiveRoom().SpawnText(Position, red, text);
}

void Entity_Player::DieOfHit(uint32_t flags)
{
    if ((flags & kHitNoKill) != 0)
    {
        Health.Hearts = std::min(Health.MaxHearts + 2 * Health.BoneHearts, 1);
        return;
    }
    Kill();
    // Not built yet: the bestiary's record of the killer and the achievement of the blast.
}

void Entity_Player::AnswerLowHealth()
{
    const int32_t low = PlayerType == PlayerTypeLightHitter ? 2 : 1;
    if (Health.Hearts <= low && HasCollectible(CollectibleLowHealthBoost) &&
        !m_effects.HasCollectibleEffect(CollectibleLowHealthBoost))
        m_effects.AddCollectibleEffect(CollectibleLowHealthBoost, true);
    // Not built yet: the throws into a random room and the last-heart answers of the items.
}

int32_t Entity_Player::InvincibilityFrames(int32_t rounded) const
{
    // A hit that costs hearts always leaves the frames of at least one half heart, so a
    // rounded-down amount raised by the floor's rule does not come without any.
    int32_t frames = kInvincibilityFramesPerHalf * std::max(rounded, 1);
    if (HasTrinket(TrinketLongerInvincibility))
    {
        const Entity* first = Run::FirstPlayerIfAny();
        const int32_t multiplier =
            first != nullptr && first->IsPlayer() ? static_cast<const Entity_Player*>(first)->GetTrinketMultiplier() : 1;
        frames *= 2 * multiplier;
    }
    return frames;
}

void Entity_Player::ReactToHit(int32_t, const EntityRef&)
{
    const bool slowPitch = m_effects.HasCollectibleEffect(kHitSlowPitchEffect);
    const int sound = slowPitch ? (Random() % 2 == 0 ? 104 : 106) : SoundPlayerHurt;
    Run::PlaySound(sound, 1.0f, 2, false, GetVoicePitch());
    if (HasCollectible(CollectibleHitFlies))
        AddBlueFlies(static_cast<int32_t>(Random() % 3) + 1, Position, nullptr);
    if (HasCollectible(CollectibleHitCostumeEffect))
    {
        m_effects.AddCollectibleEffect(CollectibleHitCostumeEffect);
        TryRemoveCollectibleCostume(CollectibleHitCostumeEffect, false);
    }
    if (HasCollectible(CollectibleHitEffect))
        m_effects.AddCollectibleEffect(CollectibleHitEffect);
    if (HasCollectible(CollectibleHitCharges))
        SetActiveCharge(Actives.ActiveCharge + 1);
    if (HasCollectible(CollectibleRiseAgainGift))
        m_effects.AddCollectibleEffect(CollectibleRiseAgainGift);
    if (HasCollectible(CollectibleHitRage))
    {
        m_effects.AddCollectibleEffect(CollectibleHitRage, PlayerType != PlayerTypeSharpShot);
        ++Collectible157Hits;
    }
    // Not built yet: the other items' answers to a hit (drops, clouds, the room's enemies);
    // they come with the pickups and active items they use.
    Entity_Familiar::RunForRoom(this, &Entity_Familiar::OnPlayerDamaged);
}
