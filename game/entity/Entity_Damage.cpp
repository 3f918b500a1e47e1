/*
 * Takes an entity from hit to death, and keeps its colours. TakeDamage filters a hit and queues
 * it; ApplyPendingDamage later subtracts the queued hits from HitPoints and calls Kill when they
 * fall below zero, which bursts the entity into gibs through BloodExplode unless it is a boss.
 * Bleeding feeds the same queue. Flashes, bleeding and gib colours go through SetColor, which
 * either changes the base colour or adds to a list ordered by priority that UpdateTimedColors
 * counts down.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kDamageNoKill = 1u << 0;
constexpr uint32_t kDamageCooldown = 1u << 1;
constexpr uint32_t kDamageCountdown = 1u << 6;
constexpr uint32_t kDamageBlueFly = 1u << 14;
constexpr uint32_t kDamageStatusTick = 1u << 15;
constexpr int32_t kHitCooldownFrames = 10;
constexpr float kCoopBossDamage = 0.8f;
constexpr int32_t kMinFlash = 1;
constexpr int32_t kMaxFlash = 6;
// Past this a hit flashes for the longest time anyway; the cap keeps the rounding exact.
constexpr float kLongestFlashDamage = 100.0f;
constexpr int32_t kDebugDamageText = 7;

constexpr int32_t kBleedInterval = 150;
constexpr float kBleedShare = 0.1f;
constexpr int32_t kBleedCountdown = 30;
constexpr int32_t kBleedParticles = 3;
constexpr float kBleedSpeed = 5.0f;

constexpr float kTwoPi = 6.2831853f;
constexpr int32_t kMoreGibsFactor = 8;
// Far more gibs than any pool could show; bounds the work an odd configuration can cause.
constexpr int32_t kMaxGibAmount = 1024;
constexpr int32_t kMaxEyeGibsRange = 3;

// A timed colour share of a segment chain longer than this is a cycle; it stops there.
constexpr int32_t kMaxColorShareDepth = 512;
int32_t s_colorShareDepth = 0;

float Uniform()
{
    return RandomFloat();
}

Vector2 RandomDirection()
{
    const float angle = Uniform() * kTwoPi;
    return Vector2(std::cos(angle), std::sin(angle));
}

// Roughly one frame per three points, rounded up and held between 1 and 6: damage 0.2 gives 1, 10
// gives (10 + 2) / 3 = 4, and 16 or more gives 6.
int32_t FlashFrames(float amount)
{
    const float capped = std::clamp(amount, 0.0f, kLongestFlashDamage);
    const int32_t rounded = static_cast<int32_t>(capped + 0.5f);
    return std::clamp((rounded + 2) / 3, kMinFlash, kMaxFlash);
}

// Returns null without a game, and the room's Spawn result otherwise, so callers test the result
// before they touch it.
Entity* SpawnEffect(int32_t variant, int32_t subtype, const Vector2& position, const Vector2& velocity,
                    Entity* spawner)
{
    if (!Run::HasGame())
        return nullptr;
    const uint32_t seed = Random();
    return ActiveRoom().Spawn(EntEffect, variant, position, velocity, spawner, subtype, seed);
}

// How many gibs of each kind one burst leaves.
struct GibCounts
{
    int32_t Blood = 0;
    int32_t Bone = 0;
    int32_t Gut = 0;
    int32_t Eye = 0;
    int32_t Poop = 0;
    int32_t Worm = 0;
    int32_t Rock = 0;
    int32_t Half = 0;
};

void ShowDamageText(const Vector2& position, float amount)
{
    char text[32];
    std::snprintf(text, sizeof(text), "dmg %.2f", static_cast<double>(amount));
    ActiveRoom().SpawnText(position, ColorMod(144.0f / 255.0f, 238.0f / 255.0f, 144.0f / 255.0f, 1.0f, 0, 0, 0), text);
}

int32_t Draw(int32_t modulus)
{
    // A negative modulus becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    return static_cast<int32_t>(RandomInt(static_cast<uint32_t>(std::max(modulus, 0))));
}

GibCounts CountGibs(int32_t amount, uint32_t kinds)
{
    const uint32_t counted[] = {EntityConfig::kGibBlood, EntityConfig::kGibBone, EntityConfig::kGibGut,
                                EntityConfig::kGibPoop, EntityConfig::kGibRock};
    // Counts the kinds that divide the amount among them; eyes and worms are left out and come on
    // top of it.
    int32_t k = 0;
    for (uint32_t kind : counted)
        k += (kinds & kind) != 0 ? 1 : 0;
    // Only eyes or worms: they share the whole amount, as one counted kind would.
    k = std::max(k, 1);
    // The random bit lets an uneven share round up at times: 11 over two kinds gives 5 or 6. With
    // q = 5, d is 6 and Half is 3, so bone gets 3 + Draw(3) and blood the sum of two Draw(6). A
    // small amount over several kinds can leave q and Half at 0.
    const int32_t q = (amount + static_cast<int32_t>(Random() & 1u)) / k;
    const int32_t d = q + 1;
    GibCounts counts;
    counts.Half = d / 2;
    if ((kinds & EntityConfig::kGibBlood) != 0)
    {
        counts.Blood = Draw(d);
        counts.Blood += Draw(d);
    }
    if ((kinds & EntityConfig::kGibBone) != 0)
        counts.Bone = counts.Half + Draw(counts.Half);
    if ((kinds & EntityConfig::kGibGut) != 0)
        counts.Gut = Draw(d);
    if ((kinds & EntityConfig::kGibEye) != 0)
        counts.Eye = Draw(std::min(d, kMaxEyeGibsRange));
    if ((kinds & EntityConfig::kGibPoop) != 0)
        counts.Poop = Draw(d);
    if ((kinds & EntityConfig::kGibWorm) != 0)
        counts.Worm = Draw(d);
    if ((kinds & EntityConfig::kGibRock) != 0)
        counts.Rock = counts.Half + Draw(counts.Half);
    return counts;
}

int BurstSound(const Entity& entity, bool frozen, uint32_t kinds, int32_t amount, bool boss, float& volume)
{
    volume = 1.0f;
    // The order is the precedence: a frozen or rocky entity sounds like breaking rock even if it
    // would also burst heavily or carries the large flag.
    if (frozen || (kinds & EntityConfig::kGibRock) != 0)
        return SoundRockBreak;
    if (entity.BurstsHeavily())
    {
        volume = 1.8f;
        return SoundHeavyDeath;
    }
    if ((kinds & EntityConfig::kGibLarge) != 0)
        return entity.IsDead() && boss && entity.BurstsAsLargeBoss() ? SoundBossLargeDeath : SoundLargeDeath;
    if (amount <= 0)
        volume = 0.8f;
    return SoundGibs;
}

void SpawnRockChips(Entity& entity, int32_t chips)
{
    for (int32_t i = 0; i < chips; ++i)
    {
        const float reach = 20.0f * Uniform();
        const Vector2 position = entity.Position + RandomDirection() * reach;
        const float speed = 5.0f * Uniform();
        const Vector2 velocity = RandomDirection() * speed;
        Entity* chip = SpawnEffect(EffectRockChip, 0, position, velocity, &entity);
        if (chip == nullptr)
            continue;
        // The sign of the cross product of the chip's offset and its velocity, so the rotation
        // follows the way the chip moves around the entity. Offset (10, 0) with velocity (0, 3)
        // gives 30 and a positive side; velocity (0, -3) gives a negative one.
        const float side = (position - entity.Position).Dot(Vector2(velocity.Y, -velocity.X)) < 0.0f ? -1.0f : 1.0f;
        chip->SetRotation((10.0f * Uniform() + 2.0f) * side);
        chip->SetTimeout(15 + static_cast<int32_t>(Random() % 15u));
        ColorMod fade;
        fade.SetTint(1.0f, 1.0f, 1.0f, 0.2f + 0.5f * Uniform());
        chip->SetColor(fade, -1, 255, false, true);
        chip->Update();
    }
}

// One gib flying off the entity; the caller finishes it and updates it once.
Entity* SpawnGib(Entity& entity, int32_t variant, int32_t subtype)
{
    const float speed = 2.0f + 4.0f * Uniform();
    const Vector2 heading = RandomDirection();
    // The vertical part is halved, which flattens the burst into an ellipse; the start lies on a
    // circle of half the entity's size.
    const Vector2 velocity(speed * heading.X, 0.5f * speed * heading.Y);
    const Vector2 position = entity.Position + RandomDirection() * (entity.Size * 0.5f);
    return SpawnEffect(variant, subtype, position, velocity, &entity);
}

void SpawnGibs(Entity& entity, int32_t count, int32_t variant, int32_t subtype, bool splatColored)
{
    for (int32_t i = 0; i < count; ++i)
    {
        Entity* gib = SpawnGib(entity, variant, subtype);
        if (gib == nullptr)
            continue;
        if (splatColored)
            gib->SetColor(entity.SplatColor, -1, 255, false, true);
        // Set ahead of the Update below, so the gib's first step already runs with the flag.
        if (variant == EffectGib && subtype == GibBone)
            gib->AddEntityFlags(EntityFlag::NoBloodSplat);
        gib->Update();
    }
}

void SpawnWormGibs(Entity& entity, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        Entity* gib = SpawnGib(entity, EffectWormGib, static_cast<int32_t>(Random() & 1u));
        if (gib == nullptr)
            continue;
        gib->PositionOffset = Vector2(0.0f, -40.0f * Uniform());
        gib->Update();
    }
}

void SpawnRockGibs(Entity& entity, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        Entity* gib = SpawnGib(entity, EffectRockGib, 0);
        if (gib == nullptr)
            continue;
        ANM2& sprite = gib->GetSprite();
        const AnimationData* rubble = sprite.GetAnimationData("rubble_alt");
        // An animation without frames would make the modulo below divide by zero; the gib then
        // keeps the frame it spawned with.
        if (rubble != nullptr && rubble->FrameNum > 0)
        {
            sprite.SetFrame("rubble_alt", static_cast<float>(Random() % static_cast<uint32_t>(rubble->FrameNum)));
            sprite.Stop();
        }
        gib->SetRubble(1);
        gib->Update();
    }
}

} // namespace

ColorMod Entity::GetDamageFlashColor() const
{
    return ColorMod(0.5f, 0.5f, 0.5f, 1.0f, 200.0f / 255.0f, 0.0f, 0.0f);
}

// Protects just enemies carrying the Friendly flag. The source's spawner is looked at first, so a
// shot counts as the player's whatever its own type is.
bool Entity::IsFriendlyFire(const EntityRef& source) const
{
    if (!HasEntityFlags(EntityFlag::Friendly) || !IsEnemy())
        return false;
    if (source.SpawnerType == EntPlayer || source.SpawnerType == EntFamiliar)
        return true;
    if (source.Type == EntPlayer || source.Type == EntFamiliar || source.Type == EntKnife || source.IsFriendly)
        return true;
    return source.Type == EntEffect && IsPlayerCreepEffect(source.Variant);
}

// Returns true when the hit was queued. HitPoints stay as they are until ApplyPendingDamage runs,
// so a caller cannot read the outcome from them here.
bool Entity::TakeDamage(float amount, uint32_t flags, EntityRef source, int32_t countdown)
{
    if (IsPlayer())
        Log(LOG_ASSERT, "Entity TakeDamage should not be called for Entity Player!");
    if (IsFriendlyFire(source))
        return false;
    if ((flags & kDamageStatusTick) != 0 && IgnoresStatusTickFrom(source))
        return false;
    if ((flags & kDamageCooldown) != 0)
    {
        if (m_damageCooldown > 0)
            return false;
        // Armed before the later checks, so a hit that the countdown, the amount or the callback
        // then refuses has still started the cooldown.
        m_damageCooldown = kHitCooldownFrames;
    }
    if ((flags & kDamageCountdown) != 0)
    {
        if (m_damageCountdown > 0)
            return false;
        m_damageCountdown = countdown;
    }
    // Scaled before the callback and the queue, so both get the reduced amount: 10 becomes 8 with
    // two players.
    if (IsBoss() && Run::NumPlayers() > 1)
        amount *= kCoopBossDamage;
    // The callback stands last, so it is not asked about hits without damage or entities without
    // maximum hit points; its false drops the hit.
    if (amount <= 0.0f || MaxHitPoints <= 0.0f ||
        !LuaCallbacks::PreEntityTakeDamage(this, amount, flags, source, countdown))
        return false;
    DamageRecord record;
    record.Amount = amount;
    record.Flags = flags;
    record.Source = source;
    m_pendingDamage.push_back(record);
    m_pendingDamageTotal += amount;
    m_pendingDamageFlags |= flags;
    return true;
}

void Entity::ApplyPendingDamage()
{
    if (m_invincible)
        m_pendingDamage.clear();
    // By index: a kill callback may queue further hits on this entity meanwhile.
    for (size_t i = 0; i < m_pendingDamage.size(); ++i)
    {
        // A copy, since a hit queued during this pass may move the vector's storage and leave a
        // reference dangling.
        const DamageRecord record = m_pendingDamage[i];
        // Written this way round so that a NaN amount is skipped too and cannot spoil HitPoints.
        if (!(record.Amount > 0.0f))
            continue;
        if (CurrentStepFacts().HasDebugFlag(kDebugDamageText))
            ShowDamageText(Position, record.Amount);
        HitPoints -= record.Amount;
        // Exactly 0 does not kill. With 3 hit points, a hit of 5 leaves -2 and calls Kill, or is
        // set back to 0 under kDamageNoKill, after which the entity still flashes below.
        if (HitPoints < 0.0f)
        {
            if ((record.Flags & kDamageNoKill) != 0)
                HitPoints = 0.0f;
            else
                Kill();
        }
        if (HitPoints >= 0.0f && !HasEntityFlags(EntityFlag::NoDamageFlash))
            SetColor(GetDamageFlashColor(), FlashFrames(record.Amount), 0, false, false);
        if ((record.Flags & kDamageBlueFly) != 0)
            FirstPlayer::AddBlueFly(this);
    }
    m_pendingDamage.clear();
}

void Entity::UpdateBleeding()
{
    if (!HasEntityFlags(EntityFlag::Bleeding) || Run::IsPaused())
        return;
    // Adding Index spreads the ticks, so that bleeding entities with different indices need not
    // all lose health in the same frame.
    if ((CurrentStepFacts().FrameCount + Index) % kBleedInterval != 0)
        return;
    SetColor(ColorMod(0.5f, 0.1f, 0.1f, 1.0f, 0.5f, 0.0f, 0.0f), 2, 255, false, true);
    // A tenth of the maximum, whatever health is left. Flags of 0 pass by both the cooldown and
    // the countdown gate of TakeDamage, so a recent hit does not swallow the tick, and the tick
    // can kill.
    TakeDamage(MaxHitPoints * kBleedShare, 0, EntityRef(), kBleedCountdown);
    for (int32_t i = 0; i < kBleedParticles; ++i)
    {
        const Vector2 heading = RandomDirection();
        const Vector2 velocity(kBleedSpeed * heading.X, 0.5f * kBleedSpeed * heading.Y);
        const Vector2 position = Position + RandomDirection() * (Size * 0.5f);
        Entity* blood = SpawnEffect(EffectGib, i, position, velocity, this);
        if (blood == nullptr)
            continue;
        blood->SetColor(SplatColor, -1, 255, false, true);
        blood->Update();
    }
}

void Entity::Kill()
{
    if (m_dead)
        return;
    // Set before the burst and the callback, so a Kill called again from within either returns at
    // once and the entity bursts and reports its death a single time.
    m_dead = true;
    if (!IsBoss() && LeavesGibsOnDeath())
        BloodExplode();
    LuaCallbacks::PostEntityKill(this);
}

// Marks the entity dead without going through Kill, so there are no gibs and no kill callback. The
// script data is released last, after the remove callback has run.
void Entity::Remove()
{
    m_exists = false;
    m_dead = true;
    LuaCallbacks::PostEntityRemove(this);
    Run::ReleaseScriptData(m_scriptData);
}

void Entity::AddHealth(float amount)
{
    // Capped above but not below: a negative amount lowers HitPoints without a Kill, even past
    // zero.
    HitPoints = std::min(HitPoints + amount, MaxHitPoints);
}

void Entity::BloodExplode()
{
    // Without a config there are no gibs, but the sound and the blood splat still follow.
    const uint32_t kinds = m_config != nullptr ? m_config->GibFlags : 0;
    int32_t amount = m_config != nullptr ? std::clamp(m_config->GibAmount, 0, kMaxGibAmount) : 0;
    const bool boss = m_config != nullptr && m_config->Boss;
    float volume = 1.0f;
    const int sound = BurstSound(*this, m_freezeCountdown > 0, kinds, amount, boss, volume);
    Run::PlaySound(sound, volume, 2, false, 1.0f);

    const bool moreGibs = CurrentStepFacts().HasSeedEffect(SeedMoreGibs);
    if (amount > 0)
    {
        // The clamp above keeps the product small, at most 1024 * 8 = 8192, before it is capped
        // again: 50 becomes 400, 200 becomes 1024.
        if (moreGibs)
            amount = std::min(amount * kMoreGibsFactor, kMaxGibAmount);
        const GibCounts counts = CountGibs(amount, kinds);
        if (counts.Rock > 0)
            SpawnRockChips(*this, counts.Half + Draw(counts.Half));
        SpawnGibs(*this, counts.Blood, EffectGib, 0, true);
        SpawnGibs(*this, counts.Bone, EffectGib, 1, true);
        SpawnGibs(*this, counts.Gut, EffectGib, 2, true);
        SpawnGibs(*this, counts.Eye, EffectGib, 3, true);
        SpawnGibs(*this, counts.Poop, EffectPoopGib, 0, false);
        SpawnWormGibs(*this, counts.Worm);
        SpawnRockGibs(*this, counts.Rock);
    }

    if (!LeavesBloodSplat() || HasEntityFlags(EntityFlag::NoBloodSplat))
        return;
    Entity* splat = SpawnEffect(EffectBloodSplat, 0, Position, Vector2(), nullptr);
    if (splat == nullptr)
        return;
    splat->SetColor(SplatColor, -1, 255, false, true);
    if (moreGibs)
        splat->GetSprite().SetScale(Vector2(2.0f, 2.0f));
    splat->Update();
}

void Entity::SetColor(const ColorMod& color, int32_t duration, int32_t priority, bool fadeout, bool share)
{
    // A duration below 1, such as the -1 passed for gibs, makes the colour the new BaseColor, the
    // one a last fading colour blends into. A longer one joins the timed list.
    if (duration < 1)
    {
        BaseColor = color;
        ResetColor();
    }
    else
    {
        TimedColor entry;
        entry.Priority = priority;
        entry.Color = color;
        entry.Duration = duration;
        entry.Remaining = duration;
        entry.Fadeout = fadeout;
        entry.Share = share;
        InsertTimedColor(entry);
    }
    Entity* child = GetChild();
    if (!share || !IsSegmentedType() || child == nullptr || s_colorShareDepth >= kMaxColorShareDepth)
        return;
    // Each SetColor down the segment chain passes the colour on to its own child, so the depth
    // counts nested calls and has to be taken back after the call returns.
    ++s_colorShareDepth;
    child->SetColor(color, duration, priority, fadeout, share);
    --s_colorShareDepth;
}

void Entity::InsertTimedColor(const TimedColor& entry)
{
    // Keeps the list in ascending priority, and the front is what shows, so the lowest number
    // wins. Among equals the newest goes first: a hit flash of priority 0 lands before an older
    // flash and hides a bleeding colour of priority 255.
    const auto position = std::find_if(m_timedColors.begin(), m_timedColors.end(),
                                       [&](const TimedColor& other) { return other.Priority >= entry.Priority; });
    m_timedColors.insert(position, entry);
    m_sprite.Color = m_timedColors.front().Color;
}

void Entity::UpdateTimedColors()
{
    if (m_timedColors.empty())
        return;
    bool fading = false;
    for (TimedColor& entry : m_timedColors)
    {
        // Hidden entries count down as well, so a colour behind the front can run out without
        // having been seen.
        --entry.Remaining;
        fading = fading || (entry.Fadeout && entry.Remaining > 0);
    }
    const auto expired = std::remove_if(m_timedColors.begin(), m_timedColors.end(),
                                        [](const TimedColor& entry) { return entry.Remaining <= 0; });
    const bool erased = expired != m_timedColors.end();
    m_timedColors.erase(expired, m_timedColors.end());
    // With nothing expired and nothing fading, the sprite already has the right colour.
    if (!erased && !fading)
        return;
    if (m_timedColors.empty())
    {
        ResetColor();
        return;
    }
    const TimedColor& first = m_timedColors.front();
    if (!first.Fadeout)
    {
        m_sprite.Color = first.Color;
        return;
    }
    // Fades towards whatever shows next, the second entry or else the base colour. With Duration
    // 10 and Remaining 4, progress is 0.6. Duration is at least 1 here, as SetColor keeps shorter
    // ones out of the list.
    const ColorMod& target = m_timedColors.size() > 1 ? m_timedColors[1].Color : BaseColor;
    const float progress = 1.0f - static_cast<float>(first.Remaining) / static_cast<float>(first.Duration);
    m_sprite.Color = ColorMod::Lerp(first.Color, target, progress);
}
