/*
 * Puts timed status effects on an entity, counts them down and deals their periodic damage. The
 * Add methods other than AddSlowing pass through BeginStatusEffect, which may refuse the effect,
 * scales the duration and picks the head of a segmented body. They then set a countdown and a flag
 * on that head and end in FinishStatusEffect, which can start a boss's cooldown and copies the
 * state to the child segments. UpdateStatusCountdowns later lowers the countdowns and clears a
 * flag when its countdown reaches zero. A flag whose countdown is already zero does not run out,
 * which is how a lasting charm is stored.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcTraits.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kStatusCap = 120;
constexpr int32_t kShrinkCap = 150;
constexpr int32_t kBossStatusCooldown = 240;
constexpr int32_t kFearChallengeCooldown = 90;
// With 1 instead of 2, the next UpdateStatusCountdowns would already clear the flag.
constexpr int32_t kTouchSlowingFrames = 2;
constexpr float kShrunkScale = 0.333f;
constexpr float kShrinkRate = 5.0f / 30.0f;
constexpr int32_t kTickInterval = 20;
constexpr int32_t kTickCountdown = 30;
constexpr uint32_t kDamageStatusTick = 1u << 15;
constexpr int32_t kFriendsForAchievement = 3;
// A segment chain longer than this is a cycle made by a script; sharing stops there.
constexpr int32_t kMaxSegments = 512;

// Bleeding is left out, so segments keep their own Bleeding flag when the head's status is copied
// to them.
constexpr uint64_t kSharedStatusFlags = EntityFlag::Frozen | EntityFlag::Poisoned | EntityFlag::Slowed |
                                        EntityFlag::Charmed | EntityFlag::Confused | EntityFlag::GoldFrozen |
                                        EntityFlag::Feared | EntityFlag::Burning | EntityFlag::Shrunk |
                                        EntityFlag::Friendly;

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A positive duration adds up to the cap; a negative one keeps at least its length.
int32_t CappedCountdown(int32_t countdown, int32_t duration, int32_t cap)
{
    // With a cap of 120, 100 left plus 50 gives 120, while a duration of -200 lifts the same 100
    // to 200, past the cap. The arithmetic is done in 64 bits, so neither the sum nor the negated
    // duration can overflow.
    if (duration > 0)
        return ClampToInt32(std::min<int64_t>(static_cast<int64_t>(countdown) + duration, cap));
    return ClampToInt32(std::max<int64_t>(countdown, -static_cast<int64_t>(duration)));
}

int32_t AddedCountdown(int32_t countdown, int32_t duration)
{
    return ClampToInt32(static_cast<int64_t>(countdown) + duration);
}

void CountDown(int32_t& countdown)
{
    if (countdown > 0)
        --countdown;
}

// The status flag when its countdown runs out this frame, none otherwise.
uint64_t RunOut(int32_t& countdown, EntityFlag flag)
{
    // Only the step from 1 to 0 reports the flag. A countdown already at zero reports nothing, so
    // a flag held without a countdown stays set.
    if (countdown <= 0 || --countdown != 0)
        return 0;
    return static_cast<uint64_t>(flag);
}

ColorMod StatusColor(float r, float g, float b, float offset)
{
    return ColorMod(r, g, b, 1.0f, offset, offset, offset);
}

constexpr float kStatusOffset = 40.0f / 255.0f;

// The tint is strongest while 60 or more frames are left, where f rests at its floor of 0.6, and
// fades as the poison runs out. With 10 left, f is 190/200 - 0.1 = 0.85 and the green offset is
// 13/255, as 13.5 is truncated.
ColorMod PoisonColor(int32_t countdown)
{
    const float f = std::max((200.0f - static_cast<float>(countdown)) / 200.0f - 0.1f, 0.6f);
    const float green = static_cast<float>(static_cast<int32_t>((1.0f - f) * 90.0f)) / 255.0f;
    return ColorMod(f, 1.0f, f, 1.0f, 0.0f, green, 0.0f);
}

// The flicker of a burning entity, one colour a frame.
ColorMod BurnFlicker(int32_t step)
{
    static const uint8_t kColors[6][5] = {
        {255, 255, 255, 0, 0},  {255, 255, 205, 45, 0}, {255, 255, 155, 90, 0},
        {255, 255, 205, 70, 25}, {255, 255, 255, 50, 50}, {255, 255, 255, 25, 25},
    };
    // The step indexes the table unchecked, so the caller must pass 0 to 5.
    const uint8_t* c = kColors[step];
    return ColorMod(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f, c[3] / 255.0f, c[4] / 255.0f, 0.0f);
}

// A segmented body counts as one friend: only its part without a parent passes.
bool IsFriendlyNPC(const Entity* entity)
{
    return entity->IsEnemy() && entity->HasEntityFlags(EntityFlag::Friendly) &&
           (!entity->IsSegmentedType() || entity->GetParent() == nullptr);
}

void CheckFriendsAchievement()
{
    const EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr || !Run::CanUnlockAchievement(AchievementThreeFriends))
        return;
    const EntityList::EL& entities = list->GetUpdateList();
    if (std::count_if(entities.begin(), entities.end(), IsFriendlyNPC) >= kFriendsForAchievement)
        Run::UnlockAchievement(AchievementThreeFriends);
}

} // namespace

// The sign matters to the callers, as a negative duration has its own meaning there; a positive
// factor keeps it. The product is formed in 64 bits and clamped, so a large factor cannot wrap it
// round.
int32_t Entity::ScaleStatusDuration(int32_t duration) const
{
    const int64_t factor = FirstPlayer::StatusDurationFactor();
    return factor == 1 ? duration : ClampToInt32(duration * factor);
}

// Returns the entity that must carry the effect, or null when nothing may be applied. The caller's
// duration is scaled in place, so it must not be scaled again before use. Immunity and cooldown
// are read from the head, which makes one segment's refusal hold for the whole body. A null source
// skips the friendly-fire test.
Entity* Entity::BeginStatusEffect(const EntityRef* source, int32_t& duration, bool ignoreCooldown)
{
    if (source != nullptr && IsFriendlyFire(*source))
        return nullptr;
    duration = ScaleStatusDuration(duration);
    Entity* head = IsSegmentedType() ? GetLastParent() : this;
    if (duration == 0 || head->HasEntityFlags(EntityFlag::StatusImmune))
        return nullptr;
    if (!ignoreCooldown && head->m_statusEffectCooldown > 0)
        return nullptr;
    return head;
}

// Must be called on the head after its countdowns and flags are set, since sharing copies what the
// head holds at that moment. The cooldown also has to be set before sharing, so that boss segments
// receive it.
void Entity::FinishStatusEffect(bool tookHold, int32_t bossCooldown)
{
    if (tookHold && IsBoss())
        m_statusEffectCooldown = bossCooldown;
    ShareStatusWithSegments();
}

void Entity::AddFreeze(const EntityRef& source, int32_t duration)
{
    Entity* head = BeginStatusEffect(&source, duration, false);
    if (head == nullptr)
        return;
    // Comes before SetColor, which is given the new countdown as its length.
    head->m_freezeCountdown = CappedCountdown(head->m_freezeCountdown, duration, kStatusCap);
    head->AddEntityFlags(EntityFlag::Frozen);
    head->SetColor(StatusColor(0.22f, 0.22f, 0.22f, kStatusOffset), head->m_freezeCountdown, 255, false, true);
    head->FinishStatusEffect(true, kBossStatusCooldown);
}

void Entity::AddPoison(const EntityRef& source, int32_t duration, float damage)
{
    Entity* head = BeginStatusEffect(&source, duration, false);
    if (head == nullptr)
        return;
    head->m_poisonCountdown = CappedCountdown(head->m_poisonCountdown, duration, kStatusCap);
    head->AddEntityFlags(EntityFlag::Poisoned);
    head->m_poisonDamage = damage;
    head->SetColor(PoisonColor(head->m_poisonCountdown), head->m_poisonCountdown, 255, false, true);
    head->FinishStatusEffect(true, kBossStatusCooldown);
}

void Entity::AddSlowing(const EntityRef& source, int32_t duration, float slowValue, const ColorMod& color)
{
    if (IsFriendlyFire(source))
        return;
    // A touch of -1 (creep underfoot) keeps the entity slowed for as long as it lasts.
    const bool touch = duration == -1;
    // The touch was recognised from the unscaled value, because a factor of 2 would turn -1 into
    // -2.
    const int32_t frames = ScaleStatusDuration(duration);
    Entity* head = IsSegmentedType() ? GetLastParent() : this;
    const bool immune = head->HasEntityFlags(EntityFlag::StatusImmune);
    bool tookHold = false;
    if (touch && !immune)
    {
        // Set rather than added, so repeated touches hold the countdown at 2 and the slowing ends
        // soon after contact stops. A touch also ignores a running cooldown.
        head->m_slowingCountdown = kTouchSlowingFrames;
        head->AddEntityFlags(EntityFlag::Slowed);
        tookHold = true;
    }
    else if (!touch && frames > 0 && !immune && head->m_statusEffectCooldown <= 0)
    {
        // Unlike the capped effects, slowing adds up without a limit other than the int32 range:
        // 100 left plus 100 gives 200.
        head->m_slowingCountdown = AddedCountdown(head->m_slowingCountdown, frames);
        head->AddEntityFlags(EntityFlag::Slowed);
        head->SetColor(color, frames, 255, false, true);
        tookHold = true;
    }
    head->m_slowingFactor = slowValue;
    head->FinishStatusEffect(tookHold, kBossStatusCooldown);
}

// A positive duration charms for a time; a negative one makes the entity a lasting friend. Zero is
// refused by BeginStatusEffect, so ApplyCharm can treat everything below 1 as lasting.
void Entity::AddCharmed(int32_t duration)
{
    if (HasEntityFlags(EntityFlag::Friendly))
        return;
    Entity* head = BeginStatusEffect(nullptr, duration, false);
    if (head == nullptr)
        return;
    const bool tookHold = head->ApplyCharm(duration);
    head->FinishStatusEffect(tookHold, kBossStatusCooldown);
    if (head->m_charmedCountdown != 0)
        head->ResetPathFinderTarget();
}

bool Entity::ApplyCharm(int32_t duration)
{
    if (duration >= 1)
    {
        // The longer time wins instead of the sum: with 60 frames left, a charm of 30 changes
        // nothing and one of 90 gives 90.
        m_charmedCountdown = std::max(m_charmedCountdown, duration);
        AddEntityFlags(EntityFlag::Charmed);
        SetColor(StatusColor(1.0f, 0.0f, 0.8f, kStatusOffset), m_charmedCountdown, 255, false, true);
        return true;
    }
    AddEntityFlags(EntityFlag::Charmed | EntityFlag::Friendly);
    // Zero keeps RunOut from ever reporting the charm as ended, even if a timed charm was running
    // before.
    m_charmedCountdown = 0;
    EntityList* list = ActiveRoom().RoomEntities();
    // Bosses, non-enemies, inactive types and dead entities become friendly too, but are not made
    // persistent.
    if (list != nullptr && !IsBoss() && IsEnemy() && !NpcTraits::Has(Type, Variant, NpcTrait::Inactive) && !m_dead)
        list->AddPersistentEntity(this);
    // Has to follow the flag change above, so that this entity can be counted among the friends.
    CheckFriendsAchievement();
    return true;
}

void Entity::AddConfusion(const EntityRef& source, int32_t duration, bool ignoreBossCooldown)
{
    Entity* head = BeginStatusEffect(&source, duration, ignoreBossCooldown);
    if (head == nullptr)
        return;
    int32_t& countdown = head->m_confusionCountdown;
    // The outer max keeps a countdown that is already above the cap. With 300 left from a negative
    // duration, adding 30 gives 120 from CappedCountdown, yet 300 stays.
    countdown = duration > 0 ? std::max(countdown, CappedCountdown(countdown, duration, kStatusCap))
                             : CappedCountdown(countdown, duration, kStatusCap);
    head->AddEntityFlags(EntityFlag::Confused);
    head->SetColor(StatusColor(0.5f, 0.5f, 0.5f, kStatusOffset), countdown, 255, false, true);
    // A call that ignores the cooldown does not start one either.
    head->FinishStatusEffect(!ignoreBossCooldown, kBossStatusCooldown);
    if (countdown > 0)
        head->ResetPathFinderTarget();
}

void Entity::AddGoldFreeze(const EntityRef& source, int32_t duration)
{
    Entity* head = BeginStatusEffect(&source, duration, false);
    if (head == nullptr)
        return;
    bool tookHold = false;
    // Gold freeze does not stack: a running one must end first. The cooldown is tested before
    // AddFreeze, because on a boss that call starts the same cooldown.
    if (duration > 0 && head->m_goldFreezeCountdown == 0 && head->m_statusEffectCooldown == 0)
    {
        if (!head->TakeGoldTouch())
        {
            head->AddFreeze(source, duration);
            head->m_goldFreezeCountdown = AddedCountdown(head->m_goldFreezeCountdown, duration);
            head->AddEntityFlags(EntityFlag::GoldFrozen);
            // Follows AddFreeze, which sets its own grey colour on the same head.
            head->SetColor(StatusColor(1.5f, 1.5f, 0.3f, kStatusOffset), head->m_goldFreezeCountdown, 255, false,
                           true);
            tookHold = true;
        }
    }
    head->FinishStatusEffect(tookHold, kBossStatusCooldown);
}

void Entity::AddFear(const EntityRef& source, int32_t duration)
{
    Entity* head = BeginStatusEffect(&source, duration, false);
    if (head == nullptr)
        return;
    head->m_fearCountdown = CappedCountdown(head->m_fearCountdown, duration, kStatusCap);
    head->SetColor(ColorMod(0.5f, 0.1f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f), head->m_fearCountdown, 255, false, true);
    head->AddEntityFlags(EntityFlag::Feared);
    // In this challenge, fear caused by a player of variant 0 blocks a boss's next status for 90
    // frames instead of 240.
    const bool challengeFromPlayer = CurrentStepFacts().Challenge == ChallengeFear &&
                                     source.Type == EntPlayer && source.Variant == 0;
    head->FinishStatusEffect(true, challengeFromPlayer ? kFearChallengeCooldown : kBossStatusCooldown);
    if (head->m_fearCountdown > 0)
        head->ResetPathFinderTarget();
}

// Sets no colour here, because UpdateStatusCountdowns gives a burning entity a new flicker colour
// every frame.
void Entity::AddBurn(const EntityRef& source, int32_t duration, float damage)
{
    Entity* head = BeginStatusEffect(&source, duration, false);
    if (head == nullptr)
        return;
    head->m_burnCountdown = CappedCountdown(head->m_burnCountdown, duration, kStatusCap);
    head->AddEntityFlags(EntityFlag::Burning);
    head->m_burnDamage = damage;
    head->FinishStatusEffect(true, kBossStatusCooldown);
}

void Entity::AddShrink(const EntityRef& source, int32_t duration)
{
    if (IsBoss())
        return;
    Entity* head = BeginStatusEffect(&source, duration, false);
    if (head == nullptr)
        return;
    head->m_shrinkCountdown = CappedCountdown(head->m_shrinkCountdown, duration, kShrinkCap);
    StartShrink();
    head->FinishStatusEffect(true, kBossStatusCooldown);
    if (head->m_shrinkCountdown > 0)
        head->ResetPathFinderTarget();
}

// Once the head is flagged Shrunk, further calls change nothing, so a repeated shrink only affects
// the countdown. The visible scale is not set at once; UpdateStatusCountdowns moves it towards the
// target.
void Entity::StartShrink()
{
    Entity* head = IsSegmentedType() ? GetLastParent() : this;
    if (head->HasEntityFlags(EntityFlag::Shrunk))
        return;
    head->AddEntityFlags(EntityFlag::Shrunk);
    m_targetSizeScale = kShrunkScale;
    if (m_config != nullptr)
        SetSize(m_config->CollisionRadius * m_sizeScale,
                Vector2(m_config->CollisionRadiusXMulti, m_config->CollisionRadiusYMulti),
                m_config->NumGridCollisionPoints);
}

// The configured collision size returns immediately, while m_sizeScale eases back to 1 in later
// updates.
void Entity::EndShrink()
{
    ClearEntityFlags(EntityFlag::Shrunk);
    ResetConfiguredSize();
    m_targetSizeScale = 1.0f;
}

void Entity::ResetConfiguredSize()
{
    if (m_config != nullptr)
        SetSize(m_config->CollisionRadius, Vector2(m_config->CollisionRadiusXMulti, m_config->CollisionRadiusYMulti),
                m_config->NumGridCollisionPoints);
}

// The boss cooldown is not among these, so removing a boss's effects does not open it to new ones
// early.
void Entity::ClearStatusCountdowns()
{
    m_freezeCountdown = 0;
    m_poisonCountdown = 0;
    m_slowingCountdown = 0;
    m_charmedCountdown = 0;
    m_confusionCountdown = 0;
    m_goldFreezeCountdown = 0;
    m_fearCountdown = 0;
    m_burnCountdown = 0;
    m_shrinkCountdown = 0;
    m_pointStatusCountdown = 0;
}

void Entity::SetFrozenTime(int32_t frames)
{
    m_frozenTime = frames;
    m_frozenPosition = Position;
}

// Pins the entity to the position saved by SetFrozenTime, undoing any movement since, and damps
// its velocity. A negative time is not counted down, so it holds until the time is set anew.
void Entity::HoldFrozenTime()
{
    if (m_frozenTime == 0)
        return;
    Position = m_frozenPosition;
    Velocity *= 0.6f;
    if (m_frozenTime > 0)
        --m_frozenTime;
}

void Entity::RemoveStatusEffects()
{
    m_timedColors.clear();
    ClearEntityFlags(kSharedStatusFlags | EntityFlag::Bleeding);
    ClearStatusCountdowns();
    ResetConfiguredSize();
    m_targetSizeScale = 1.0f;
    ResetColor();
    // Comes last so that the segments receive the cleared state.
    ShareStatusWithSegments();
}

// Walks from this entity down through its children, so it must start at the head to reach the
// whole body. The walk also ends if the chain leads back to its start.
void Entity::ShareStatusWithSegments()
{
    if (!IsSegmentedType())
        return;
    Entity* segment = GetChild();
    for (int32_t steps = 0; segment != nullptr && segment != this && steps < kMaxSegments; ++steps)
    {
        segment->m_freezeCountdown = m_freezeCountdown;
        // Replaces just the shared status bits; the segment's other flags stay its own.
        segment->m_entityFlags = (segment->m_entityFlags & ~kSharedStatusFlags) | (m_entityFlags & kSharedStatusFlags);
        segment->m_poisonCountdown = m_poisonCountdown;
        segment->m_slowingCountdown = m_slowingCountdown;
        segment->m_charmedCountdown = m_charmedCountdown;
        segment->m_confusionCountdown = m_confusionCountdown;
        segment->m_goldFreezeCountdown = m_goldFreezeCountdown;
        segment->m_fearCountdown = m_fearCountdown;
        segment->m_burnCountdown = m_burnCountdown;
        segment->m_shrinkCountdown = m_shrinkCountdown;
        segment->m_sizeScale = m_sizeScale;
        segment->m_targetSizeScale = m_targetSizeScale;
        if (IsBoss() && segment->IsBoss())
            segment->m_statusEffectCooldown = m_statusEffectCooldown;
        segment = segment->GetChild();
    }
}

// Expects a single flag. Zero does not prove the effect absent, as a lasting charm also has a zero
// countdown; test the flag for that.
int32_t Entity::GetStatusCountdown(EntityFlag effect) const
{
    switch (effect)
    {
    case EntityFlag::Frozen:
        return m_freezeCountdown;
    case EntityFlag::Poisoned:
        return m_poisonCountdown;
    case EntityFlag::Slowed:
        return m_slowingCountdown;
    case EntityFlag::Charmed:
        return m_charmedCountdown;
    case EntityFlag::Confused:
        return m_confusionCountdown;
    case EntityFlag::GoldFrozen:
        return m_goldFreezeCountdown;
    case EntityFlag::Feared:
        return m_fearCountdown;
    case EntityFlag::Burning:
        return m_burnCountdown;
    case EntityFlag::Shrunk:
        return m_shrinkCountdown;
    default:
        return 0;
    }
}

void Entity::UpdateStatusCountdowns()
{
    CountDown(m_damageCooldown);
    CountDown(m_damageCountdown);

    // Written out rather than walked from a table of references, which the compiler built on
    // the stack for every entity every frame.
    const uint64_t ended = RunOut(m_freezeCountdown, EntityFlag::Frozen) |
                           RunOut(m_poisonCountdown, EntityFlag::Poisoned) |
                           RunOut(m_slowingCountdown, EntityFlag::Slowed) |
                           RunOut(m_charmedCountdown, EntityFlag::Charmed) |
                           RunOut(m_confusionCountdown, EntityFlag::Confused) |
                           RunOut(m_fearCountdown, EntityFlag::Feared);
    ClearEntityFlags(ended);
    const bool charmEnded = (ended & static_cast<uint64_t>(EntityFlag::Charmed)) != 0;
    // The charmed entity was aiming at its former friends.
    if (charmEnded && GetTarget() != nullptr)
        SetTarget(nullptr);

    // Covers a sixth of the remaining distance per call: from 1 towards 0.333 the scale goes to
    // about 0.889, then 0.796.
    m_sizeScale += (m_targetSizeScale - m_sizeScale) * kShrinkRate;
    if (m_shrinkCountdown > 0 && --m_shrinkCountdown == 0)
        EndShrink();

    if (m_burnCountdown > 0)
    {
        if (--m_burnCountdown == 0)
            ClearEntityFlags(EntityFlag::Burning);
        const int32_t frame = CurrentStepFacts().FrameCount - m_spawnFrame;
        // The double modulo keeps the step in 0 to 5 even if the frame difference is negative: -1
        // gives 5.
        SetColor(BurnFlicker(((frame % 6) + 6) % 6), 1, 255, false, true);
    }

    if (m_goldFreezeCountdown > 0 && --m_goldFreezeCountdown == 0)
        ClearEntityFlags(EntityFlag::GoldFrozen);
    CountDown(m_statusEffectCooldown);
    CountDown(m_animationHold);
    CountDown(m_pointStatusCountdown);
}

// The longer countdown is kept, but the point is always the latest one given.
void Entity::RaisePointStatus(const ZIRK::Math::Vector2& point, int32_t frames)
{
    m_pointStatusCountdown = std::max(m_pointStatusCountdown, frames);
    m_pointStatusPoint = point;
}

void Entity::ApplyStatusTicks()
{
    // A countdown falling from 120 ticks at 101, 81, 61, 41, 21 and 1. Testing for remainder 1
    // instead of 0 lets the last tick land while the flag is still set, since the flag is cleared
    // at zero.
    const bool poisonTick = HasEntityFlags(EntityFlag::Poisoned) && m_poisonCountdown % kTickInterval == 1;
    const bool burnTick = HasEntityFlags(EntityFlag::Burning) && m_burnCountdown % kTickInterval == 1;
    if (!poisonTick && !burnTick)
        return;
    const float damage = FirstPlayer::StatusTickDamage();
    if (poisonTick)
    {
        SetColor(ColorMod(0.1f, 0.5f, 0.1f, 1.0f, 0.0f, 0.5f, 0.0f), 2, 255, false, true);
        TakeDamage(damage, kDamageStatusTick, EntityRef(), kTickCountdown);
    }
    if (burnTick)
    {
        SetColor(ColorMod(0.5f, 0.3f, 0.1f, 1.0f, 0.5f, 0.3f, 0.0f), 2, 255, false, true);
        TakeDamage(damage, kDamageStatusTick, EntityRef(), kTickCountdown);
    }
}
