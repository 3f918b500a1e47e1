/*
 * Decides what a hit does to a player, from the first refusal to the rumble of the controller.
 * TakeDamage leads: it turns the amount into half hearts, lets immunities, shield, dodge and
 * script refuse the hit in that order, then records it, takes the hearts and settles death or the
 * answers to low health. It returns false for a refused hit and true for one that went through,
 * even if it cost nothing. The refusals are not all free of side effects, so their order matters.
 * They share m_damageCooldown, which blocks further hits while it is at least 1, unless a hit is
 * flagged as free.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Input/Manager.h"
#include "Math/Random.h"
#include "audio/Music.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kHitNoKill = 1u << 0;
constexpr uint32_t kHitExplosion = 1u << 2;
// Paid with red hearts first, past the heavy item and the shield, and left off the records.
constexpr uint32_t kHitRedHearts = 1u << 5;
// Gets a hit past the immunity collectible in IgnoresHit, but not past the invincibility tests
// that come later.
constexpr uint32_t kHitPastImmunity = 1u << 11;
// Switches off the invincibility that comes from items and effects; a baby's own protection still
// holds.
constexpr uint32_t kHitPastInvincibility = 1u << 13;
// Keeps the hit out of TotalDamageTaken, though the floor is still marked as one where damage was
// taken.
constexpr uint32_t kHitUncounted = 1u << 16;
// Costs nothing but passes every invincibility.
constexpr uint32_t kHitFree = 1u << 21;

constexpr int32_t kInvincibilityFramesPerHalf = 60;
constexpr int32_t kStageOfFullHeartHits = 7;
constexpr int32_t kKillingSeedHearts = 24;
constexpr int32_t kDamageTextFlag = 7;
constexpr int32_t kInfiniteHealthFlag = 3;
constexpr int32_t kHitRecordStateFlag = 5;
constexpr int32_t kShieldBabySkin = 11;
constexpr int32_t kUntouchableBabySkin = 24;
constexpr int32_t kDodgeFrames = 8;
constexpr int32_t kShieldBrokenForFloorFlag = 15;
constexpr int32_t kTimedDodgeFrames = 15;
constexpr int32_t kTopColorPriority = 255;
constexpr int32_t kLastHeartDropsBeforeBreak = 3;
constexpr float kDropRadius = 40.0f;
constexpr float kMinRumbleStrength = 0.4f;
constexpr float kMaxRumbleStrength = 2.0f;
constexpr float kRumbleStrengthPerHalf = 0.2f;
constexpr float kMinRumbleSeconds = 0.6f;
constexpr float kMaxRumbleSeconds = 1.0f;
constexpr float kRumbleSecondsPerHalf = 0.6f;

// Amounts are half hearts; a hit rounds half up.
int32_t RoundedAmount(float amount)
{
    // An amount of 0.4 becomes 0, 0.5 becomes 1 and 1.5 becomes 2. The bound of one million also
    // leaves room for the later multiplication by 60 frames, since 60 million still fits in 32
    // bits.
    const float rounded = std::trunc(amount + 0.5f);
    // Script amounts may be anything; a float beyond the int range is undefined to convert.
    return static_cast<int32_t>(std::clamp(rounded, -1.0e6f, 1.0e6f));
}

// Dying in the blast of one's own exploding tear of the two marks earns its achievement.
void UnlockOwnBlastDeath(uint32_t flags, const EntityRef& source)
{
    if ((flags & kHitExplosion) == 0 || source.Type != EntTear)
        return;
    // The type stored in the reference is not enough for the cast below: the entity may be gone,
    // so the pointer and its own type are checked as well.
    const Entity* entity = source.GetEntity();
    if (entity == nullptr || entity->Type != EntTear)
        return;
    const Entity_Tear& tear = static_cast<const Entity_Tear&>(*entity);
    if (tear.HasTearFlag(TearFlagPoison) && tear.HasTearFlag(TearFlagDetonate))
        Run::UnlockAchievement(AchievementOwnBlastDeath);
}

bool OneIn(RNG& rng, uint32_t odds)
{
    return rng.RandomInt(odds) == 0;
}

// The effect of a collectible for as long as another item's record says.
void AddEffectFor(Entity_Player& player, int32_t id, int32_t durationOf)
{
    // The timing item lends only its MaxCooldown; the effect itself is that of the other
    // collectible. If the timing item cannot be found, the cooldown is 0.
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* timing = items != nullptr ? items->GetCollectible(durationOf) : nullptr;
    TemporaryEffect effect;
    effect.Kind = ItemConfig::ITEM_PASSIVE;
    effect.ID = id;
    effect.Item = items != nullptr ? items->GetCollectible(id) : nullptr;
    effect.Cooldown = timing != nullptr ? timing->MaxCooldown : 0;
    player.GetEffects().AddEffect(effect, false);
}

void DropNear(Entity_Player& player, int32_t variant, int32_t subtype, uint32_t seed)
{
    RoomServices& room = ActiveRoom();
    // The free spot is searched around the player's position, and the player is passed to Spawn
    // along with the drop.
    const Vector2 at = room.FreePickupSpawnPosition(player.Position, kDropRadius, true);
    room.Spawn(EntPickup, variant, at, Vector2(), &player, subtype, seed);
}

// The generator is taken by reference, so each throw advances the random sequence of the item that
// caused it.
void ThrowIntoRandomRoom(RNG& rng)
{
    FloorActions().MoveToRandomRoom(false, rng.Next());
}

// The answers of a player left on its last red half heart.
void AnswerLastHeart(Entity_Player& player)
{
    TemporaryEffects& effects = player.GetEffects();
    // The blink and the book look at red hearts alone, so they also answer when soul hearts
    // remain. The answers below the next check are stricter.
    if (player.Inventory.HasCollectible(CollectibleLastHeartBlink))
        AddEffectFor(player, CollectibleHitInvincibility, CollectibleLastHeartBlink);
    if (player.Inventory.HasCollectible(CollectibleLastHeartBook))
        player.Actives.UseActiveItem(player, CollectibleBookUse, false, true, true, false);
    const PlayerHealth& health = player.Health;
    // Goes on only if a single half heart is left, counting red and soul but not bone hearts. One
    // red half alone or one soul half alone passes; one of both, or two soul halves, stops here.
    // The health is read through a reference after the book was used, so its changes count.
    if (health.SoulHearts >= 1 && !(health.Hearts == 0 && health.SoulHearts == 1))
        return;
    if (player.Inventory.HasTrinket(TrinketLastHeartThrow))
        ThrowIntoRandomRoom(player.GetTrinketRNG(TrinketLastHeartThrow));
    if (player.Inventory.HasTrinket(TrinketLastHeartShield) && !effects.HasCollectibleEffect(CollectibleLastHeartShield))
        effects.AddCollectibleEffect(CollectibleLastHeartShield);
    // The item must be held and its effect still running. One copy of the effect pays for two soul
    // half hearts, and the costume goes once no copy is left.
    if (player.Inventory.HasCollectible(CollectibleLastHeartSoul) && effects.HasCollectibleEffect(CollectibleLastHeartSoul))
    {
        player.Health.AddSoulHearts(2);
        effects.RemoveCollectibleEffect(CollectibleLastHeartSoul);
        if (!effects.HasCollectibleEffect(CollectibleLastHeartSoul))
            player.Costumes.TryRemoveCollectible(CollectibleLastHeartSoul, false);
    }
    if (player.Inventory.HasTrinket(TrinketWornByHits) && player.Variant == PlayerMain)
    {
        DropNear(player, PickupHeart, HeartBlended, Random());
        // The heart drops before the count goes down, so the hit that wears the trinket out still
        // gives one. From 3, the third drop removes the trinket, and the count returns to 3 for a
        // later one.
        if (--player.Trinket20Hits <= 0)
        {
            player.Inventory.TryRemoveTrinket(TrinketWornByHits);
            player.Trinket20Hits = kLastHeartDropsBeforeBreak;
        }
    }
}

// While the dodging countdown runs, every other hit slips by with a glow.
bool Dodges(Entity_Player& player)
{
    // The draw is made only while the countdown runs, so the generator is otherwise left alone.
    // Each hit is drawn separately with odds of one in two, so two in a row may both slip by or
    // both land.
    if (player.Stats.ItemTimerD <= 0 || !OneIn(player.GetCollectibleRNG(CollectibleTimedDodge), 2))
        return false;
    const ColorMod glow(1.0f, 1.0f, 1.0f, 1.0f, 64.0f / 255.0f, 64.0f / 255.0f, 128.0f / 255.0f);
    player.SetColor(glow, kTimedDodgeFrames, kTopColorPriority, true, false);
    // The flag stays on after the dodge and is taken off by the next hit that lands or is stopped
    // by the shield.
    player.AddEntityFlags(EntityFlag::DrawDuringDamageBlink);
    return true;
}

// The charge item throws a hurt player into another room while its shot is half charged.
bool ThrowsOnCharge(const Entity_Player& player)
{
    // With a MaxFireDelay of 10, a charge from 1 to 19 throws the player, while 0 and 20 do not.
    // This is a plain test without side effects, which lets TakeDamage ask it before
    // AnswerLowHealth makes the throw.
    const int32_t charge = player.Weapons.WeaponCharge;
    return player.Inventory.HasCollectible(CollectibleLowHealthCharge) &&
           (player.HasWeaponType(WeaponTypeTears) || player.HasWeaponType(WeaponTypeSwingingKnife)) && charge >= 1 &&
           charge <= 2 * player.Stats.MaxFireDelay - 1 && !player.Inventory.HasCollectible(CollectibleChargeKeeperA) &&
           !player.Inventory.HasCollectible(CollectibleChargeKeeperB);
}

// The bestiary keeps the kind that killed the player: the hit's source, or the one that made it.
void RecordKiller(const EntityRef& source)
{
    // At most one kind is recorded. A source outside the monster range, such as a shot, falls back
    // to its spawner, and if that is no monster either, nothing is written.
    if (source.Type >= EntNpcFirst && source.Type < EntEffect)
        Records().RecordBestiaryDeath(source.Type, source.Variant);
    else if (source.SpawnerType >= EntNpcFirst && source.SpawnerType < EntEffect)
        Records().RecordBestiaryDeath(source.SpawnerType, source.SpawnerVariant);
}

// The harder the hit, the stronger and longer the rumble, within bounds.
void RumbleForHit(int32_t controller, int32_t hearts)
{
    if (!Feedback().ControllersRumble())
        return;
    const float half = static_cast<float>(hearts);
    // One or two half hearts give strength 0.4, three give 0.6 and ten or more give 2.0. The
    // duration is 0.6 seconds for one half heart and 1.0 from two on. A hit that costs nothing
    // still gets both minimum values.
    const float strength = std::min(kMaxRumbleStrength, std::max(kMinRumbleStrength, kRumbleStrengthPerHalf * half));
    const float duration = std::min(kMaxRumbleSeconds, std::max(kMinRumbleSeconds, kRumbleSecondsPerHalf * half));
    ZIRK::Input::g_InputManager.Vibrate(duration, strength, controller);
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
        // The blink is 60 frames per half heart of the rounded amount, so an amount of 2 gives
        // 120. Neither the minimum nor the trinket of InvincibilityFrames applies here.
        m_damageCooldown = kInvincibilityFramesPerHalf * rounded;
        return false;
    }
    int32_t hearts = HeartsToLose(rounded, flags);
    // This is worked out ahead of the condition because the call can use up a baby's shield. Moved
    // into the condition, it would be skipped during a running cooldown and the shield would then
    // survive hits that now spend it.
    const bool invincible = IsInvincibleTo(flags);
    const bool free = (flags & kHitFree) != 0;
    // The raw amount is tested, not the rounded one. An amount of 0.3 gets through although it
    // rounds to 0, and can still cost 2 where HeartsToLose sets a minimum. A free hit passes all
    // three tests.
    if (!free && (m_damageCooldown >= 1 || !(amount > 0.0f) || invincible))
        return false;
    // This starts before the shield, the dodge and the script have had their say, so a hit they
    // stop has already slowed the time.
    if (Inventory.HasCollectible(CollectibleHitSlowsTime) && Variant == PlayerMain &&
        !m_effects.HasCollectibleEffect(CollectibleHitSlowsTime))
    {
        m_effects.AddCollectibleEffect(CollectibleHitSlowsTime);
        if (Music* music = Run::RunningMusic())
            music->PitchSlide(GetMusicPitch());
    }
    // The shield comes before the dodge, so it is used up without a dodge being drawn. A dodge
    // leaves 8 frames, far fewer than a hit that lands.
    if (ShieldAbsorbs(flags, rounded))
        return false;
    if (Dodges(*this))
    {
        m_damageCooldown = kDodgeFrames;
        return false;
    }
    // A script sees the final number of half hearts, not the amount passed in. If it refuses,
    // nothing is recorded and no cooldown is set, but a shield spent by the hit has already gone.
    if (!LuaCallbacks::PreEntityTakeDamage(this, static_cast<float>(hearts), flags, source, countdown))
        return false;
    // Recording comes before the reactions and the death, because DieOfHit reads the killer from
    // LastDamageSource.
    RecordHit(hearts, flags, source);
    // The hit trinket's blink is the one answer that starts this effect, and it keeps the
    // player from flinching.
    const bool blinkedBefore = m_effects.HasCollectibleEffect(CollectibleBlinkUse);
    ReactToHit(hearts, source);
    bool stayStill = !blinkedBefore && m_effects.HasCollectibleEffect(CollectibleBlinkUse);
    if ((flags & kHitRedHearts) == 0)
    {
        Floor().SetLevelStateFlag(kHitRecordStateFlag, true);
        Run::SetLastLevelWithDamage(facts.Stage);
    }
    // The loss is cancelled only now, so a hit under the debug flag is still recorded and
    // answered, and still makes the player blink.
    if (facts.HasDebugFlag(kInfiniteHealthFlag))
        hearts = 0;
    if (hearts > 0)
        Health.LoseHearts(hearts, flags);
    if (Health.Hearts < 1 && Health.SoulHearts < 1 && Health.BoneHearts < 1)
    {
        DieOfHit(flags);
        // DieOfHit may spare the player, so death is asked for again here. A spared player goes on
        // to the answers to low health below.
        if (IsDead())
            UnlockOwnBlastDeath(flags, source);
    }
    if (!IsDead())
    {
        // Asked before AnswerLowHealth, which makes the throw and could change the charge this
        // test reads.
        stayStill = stayStill || ThrowsOnCharge(*this);
        AnswerLowHealth();
    }
    ClearEntityFlags(EntityFlag::DrawDuringDamageBlink);
    // The frames follow the rounded amount, not the hearts lost: an amount of 1 that a late stage
    // raises to 2 still gives the frames of one half heart.
    m_damageCooldown = InvincibilityFrames(rounded);
    // The chance is one in 50. The death check is already over, so the new bone heart cannot
    // prevent a death from this hit.
    if (Inventory.HasTrinket(TrinketHitBoneHeart) && GetTrinketRNG(TrinketHitBoneHeart).RandomInt(50) == 0)
        Health.AddBoneHearts(1);
    if (facts.Challenge != ChallengeFear && m_pitFallState == 0 && !stayStill)
    {
        Look.PlayExtraAnimation("Hit");
        ResetItemState();
    }
    RumbleForHit(ControllerIndex, hearts);
    // The hearts are put in order last, after the losses, the answers and the possible bone heart
    // have all changed the counts.
    Health.NormaliseBlackHearts();
    Health.NormaliseBoneHearts(Health.GetHeartLimit());
    return true;
}

bool Entity_Player::IgnoresHit(uint32_t flags, const EntityRef& source) const
{
    if (source.Type == EntEffect && source.Variant == EffectLightBeamHit && source.SpawnerType == EntPlayer)
        return true;
    if (source.IsFriendly)
        return true;
    // The immunity collectible stops whatever lacks its bypass flag, before any amount is looked
    // at. Nothing in this method changes the player.
    if (Inventory.HasCollectible(CollectibleHitImmune) && (flags & kHitPastImmunity) == 0)
        return true;
    return Variant == PlayerCoopBaby && (m_sprite.IsPlaying("Appear") || m_sprite.IsPlaying("Glitch"));
}

// The rules apply in order and later ones override earlier ones. A hit of 1 on stage 8 becomes 2,
// the half heart item brings it down to 1, and the null item lifts it to 2 again. The unlucky type
// pays exactly 2 whatever came before, so a hit of 4 gets cheaper. The free flag comes last and
// beats even the killing seed.
int32_t Entity_Player::HeartsToLose(int32_t rounded, uint32_t flags) const
{
    const StepFacts facts = CurrentStepFacts();
    int32_t hearts = rounded;
    if ((facts.Stage >= kStageOfFullHeartHits || Run::VictoryLap() >= 1) &&
        facts.StageType != StageTypeAlternative)
        hearts = std::max(hearts, 2);
    if (Inventory.HasCollectible(CollectibleHalfHeartHits) || m_effects.HasCollectibleEffect(CollectibleHalfHeartHits))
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
    if (CoOp.BabySkin == kShieldBabySkin && BabyShieldReady)
    {
        BabyShieldReady = false;
        return true;
    }
    // The untouchable skin is tested apart from the items, so it also holds against hits flagged
    // to pass invincibility.
    return invincible || CoOp.BabySkin == kUntouchableBabySkin;
}

bool Entity_Player::HasItemInvincibility(uint32_t flags) const
{
    constexpr int32_t kShieldEffects[] = {58, 93, 77, 298, 44};
    constexpr int32_t kHeldActiveState = 130;
    constexpr float kHeavyMass = 1000.0f;
    constexpr int32_t kChargeShieldEffect = 326;
    constexpr int32_t kCooldownShieldEffect = 299;
    for (int32_t effect : kShieldEffects)
        if (m_effects.HasCollectibleEffect(effect))
            return true;
    // The mass is compared for exact equality, so the heavy item protects only while Mass is set
    // to precisely 1000. This is also the only test here that reads the flags.
    return (Actives.ItemState == kHeldActiveState && Actives.ActiveItemTimer != 0) ||
           (Inventory.HasCollectible(CollectibleHeavyStill) && Mass == kHeavyMass && (flags & kHitRedHearts) == 0) ||
           (m_effects.HasCollectibleEffect(kChargeShieldEffect) && Actives.ActiveCharge < 1) ||
           m_effects.GetCollectibleEffectCooldown(kCooldownShieldEffect) != 0;
}

bool Entity_Player::ShieldAbsorbs(uint32_t flags, int32_t rounded)
{
    if (!m_effects.HasCollectibleEffect(CollectibleHolyShield) || (flags & kHitRedHearts) != 0)
        return false;
    // One copy of the effect is spent per hit, and the costume stays until the last copy is gone.
    // The player then blinks as long as after a hit that landed.
    m_effects.RemoveCollectibleEffect(CollectibleHolyShield);
    if (!m_effects.HasCollectibleEffect(CollectibleHolyShield))
        Costumes.TryRemoveCollectible(CollectibleHolyShield, false);
    m_damageCooldown = InvincibilityFrames(rounded);
    // With the floor trinket, the break is noted on the level; otherwise it is noted on the
    // player.
    if (Inventory.HasTrinket(TrinketFloorShield))
        Floor().SetLevelStateFlag(kShieldBrokenForFloorFlag, true);
    else
        ShieldStoppedHit = true;
    ClearEntityFlags(EntityFlag::DrawDuringDamageBlink);
    return true;
}

void Entity_Player::RecordHit(int32_t hearts, uint32_t flags, const EntityRef& source)
{
    LastDamageSource = source;
    LastDamageFlags = static_cast<int32_t>(flags);
    DamagedInRoom = true;
    // Either flag keeps the hit out of the total, but the last source, the last flags and the room
    // mark are stored regardless. The total counts hearts before the debug flag cancels the loss.
    if ((flags & (kHitRedHearts | kHitUncounted)) == 0)
        TotalDamageTaken += hearts;
    // Only the direct source counts for a hit, whereas RecordKiller also falls back to the
    // spawner.
    if (source.Type >= EntNpcFirst && source.Type < EntEffect)
        Records().RecordBestiaryHit(source.Type, source.Variant);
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
        // Red hearts are set to one half if there is room for it: MaxHearts 2 gives 1, while no
        // containers and no bone hearts give 0. Kill is not called in either case.
        Health.Hearts = std::min(Health.MaxHearts + 2 * Health.BoneHearts, 1);
        return;
    }
    // Copied before Kill so that the record does not depend on what Kill leaves in
    // LastDamageSource.
    const EntityRef killer = LastDamageSource;
    Kill();
    RecordKiller(killer);
}

void Entity_Player::AnswerLowHealth()
{
    TemporaryEffects& effects = m_effects;
    // The raised limit of 2 serves the boost alone; the last heart answers below use 1 for all
    // types. A player with no red hearts at all meets both limits, even with soul hearts left.
    const int32_t low = PlayerType == PlayerTypeLightHitter ? 2 : 1;
    if (Health.Hearts <= low && Inventory.HasCollectible(CollectibleLowHealthBoost) &&
        !effects.HasCollectibleEffect(CollectibleLowHealthBoost))
    {
        Feedback().PlayGiantBook(GiantBookLowHealth, 0);
        effects.AddCollectibleEffect(CollectibleLowHealthBoost, true);
    }
    // The throw does not depend on the hearts left, so any hit survived at the right charge can
    // cause it.
    if (ThrowsOnCharge(*this))
        ThrowIntoRandomRoom(GetCollectibleRNG(CollectibleLowHealthCharge));
    if (Health.Hearts <= 1)
        AnswerLastHeart(*this);
}

int32_t Entity_Player::InvincibilityFrames(int32_t rounded) const
{
    // A hit that costs hearts always leaves the frames of at least one half heart, so a
    // rounded-down amount raised by the floor's rule does not come without any.
    int32_t frames = kInvincibilityFramesPerHalf * std::max(rounded, 1);
    if (Inventory.HasTrinket(TrinketLongerInvincibility))
    {
        // The multiplier is taken from the first player, not from the one who was hit, and counts
        // as 1 if there is no such player. A rounded amount of 1 gives 60 frames, or 120 with the
        // trinket; an amount of 2 with multiplier 2 gives 120 times 4, which is 480.
        const Entity* first = Run::FirstPlayerIfAny();
        const int32_t multiplier =
            first != nullptr && first->IsPlayer() ? static_cast<const Entity_Player*>(first)->Inventory.GetTrinketMultiplier() : 1;
        frames *= 2 * multiplier;
    }
    return frames;
}
