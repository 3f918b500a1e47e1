/*
 * Runs an NPC's step from its entrance through normal life to its death. Update branches on State:
 * a held NPC usually stops early, a living one that is appearing or frozen skips UpdateNormal, and
 * one that has just died bursts and then either finishes at once or plays its death through
 * UpdateDeath. UpdateAlways follows in each case but the hold, applying auras and slowdowns to
 * Friction before it calls the base Entity::Update. State, StateFrame, m_nextState and
 * m_appearFrame carry progress from one step to the next, and FinishDeath settles drops, room
 * records and callbacks.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RunRuleIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcRoutineTable.h"
#include "entity/NpcTraits.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kAppearPoofFrame = 1;
constexpr int32_t kAppearShowFrame = 4;
constexpr int32_t kAppearMinFrames = 20;
constexpr int32_t kDecoyLimit = 180;
constexpr int32_t kPathCheckFrames = 60;
constexpr int32_t kPathCheckRoomAge = 900;
constexpr float kSlowedFriction = 0.7f;
constexpr float kStillFriction = 0.01f;
// The gas cloud a finished death leaves under the gas chain item.
constexpr float kGasRadius = 85.0f;
// The dying NPC's blood spurts: how far from the guide null, drawn above the NPC, and how
// long the chunks that some kinds shed stay.
constexpr float kBloodSpread = 4.0f;
constexpr float kBloodDepthOffset = 50.0f;
constexpr int32_t kChunkTimeoutFrames = 20;
constexpr float kTwoPi = 6.2831855f;

// The players' belongings that act on every NPC each step, asked in one call; bit i answers
// query i.
constexpr PlayerItemQuery kAuraQueries[] = {
    {PlayerItemQuery::FirstPlayerCollectible, CollectiblePoisonAura},
    {PlayerItemQuery::FirstPlayerCollectibleEffect, CollectibleConfusingAura},
    {PlayerItemQuery::FirstPlayerCollectible, CollectibleFreezer},
    {PlayerItemQuery::AnyPlayerCollectibleEffect, CollectibleFearAura},
    {PlayerItemQuery::FirstPlayerCollectibleEffect, CollectibleSlowTimeA},
    {PlayerItemQuery::FirstPlayerCollectibleEffect, CollectibleSlowTimeB},
};
// Each mask is tied to a position in kAuraQueries, so reordering or inserting a query means
// changing these too. The last mask joins bits 4 and 5 because either of the two slow-time items
// slows the room.
constexpr uint32_t kAuraPoison = 1u << 0;
constexpr uint32_t kAuraConfusing = 1u << 1;
constexpr uint32_t kAuraFreezer = 1u << 2;
constexpr uint32_t kAuraFear = 1u << 3;
constexpr uint32_t kAuraSlowRoom = 1u << 4 | 1u << 5;

bool HasAnimation(const ANM2& sprite, const char* name)
{
    return sprite.GetAnimationData(name) != nullptr;
}

// The size subtype of the poof and burst effects: 1 small, 2 medium, 3 large, 4 huge.
int32_t BurstSize(float size, float shadow, bool allowHuge)
{
    // Either measure alone can raise the result: size 15 with shadow 35 gives 3, though the size
    // by itself would give 2. Without allowHuge the largest answer is 3.
    if (allowHuge && (size >= 40.0f || shadow > 50.0f))
        return 4;
    if (size >= 18.0f || shadow > 30.0f)
        return 3;
    return size < 13.0f ? 1 : 2;
}

// A slowing aura of the players, or the broken watch's slow state outside the fast-room challenge.
bool IsRoomSlowed(const StepFacts& facts, uint32_t auras)
{
    // The fast-music challenge cancels the watch state alone; a slowing aura still counts there.
    return (auras & kAuraSlowRoom) != 0 || (facts.Challenge != ChallengeFastMusic && facts.RoomWatchState == 1);
}

} // namespace

float Entity_NPC::DamageLimitFactor(float maxHitPoints, float limitSeconds, float meanDamage)
{
    // No damage yet: nothing to scale (and no 0/0).
    if (!(meanDamage > 0.0f) || !(limitSeconds > 0.0f))
        return 1.0f;
    // Compares the damage rate that would empty maxHitPoints in limitSeconds with the actual rate,
    // taking 30 updates to a second. With 300 hit points, 10 seconds and a mean of 10 per update,
    // f is 30 / 300 = 0.1 and the factor 0.1 + 0.072 = 0.172. The extra term fades out at f = 0.5,
    // and for tiny f it keeps the factor near 0.09, so huge hits still do some damage.
    const float f = (maxHitPoints / limitSeconds) / (meanDamage * 30.0f);
    return std::min(f + std::max(0.09f - 0.18f * f, 0.0f), 1.0f);
}

void Entity_NPC::Update()
{
    if (UpdateHold())
        return;
    // If the Appearing flag was cleared from elsewhere, the entrance is cut short and the state
    // saved on its first frame takes over.
    if (!HasEntityFlags(EntityFlag::Appearing) && State == kStateAppear)
        State = m_nextState;
    else if (State == kStateAppear)
        UpdateAppear();
    if (State == kStateSpecialDeath || State == kStateDeath)
        UpdateDeath();
    if (DamageLimitSeconds > 0.0f)
        ApplyDamageLimit();

    // Read after UpdateDeath and the appear step, since both can change State. An NPC that is dead
    // but not yet in a death state goes to UpdateNormal even when frozen or appearing, because the
    // burst that starts its death is in that branch.
    const bool dying = State == kStateSpecialDeath || State == kStateDeath;
    const bool frozen = HasEntityFlags(EntityFlag::Frozen);
    if (dying || (!m_dead && (frozen || State == kStateAppear)))
    {
        if (frozen)
            Friction *= kStillFriction;
    }
    else
    {
        UpdateNormal();
        // A room without a player (a test or a benchmark room) is no broken rule to report,
        // and nothing there acts without one.
        Entity* player = !m_dead && Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
        if (player != nullptr)
            UpdateLivingEffects(*player);
        // Tested again rather than joined to the check above, because the AI or the living effects
        // may have killed the NPC in this same step.
        if (m_dead && m_exists)
            UpdateDeathBurst();
    }
    UpdateAlways();
    HoldFrozenTime();
}

bool Entity_NPC::UpdateHold()
{
    if (m_animationHold == 0)
        return false;
    // The zero vector stands for no stored place, so the current position is taken. From then on
    // the NPC is put back there on each held step, whatever its velocity did.
    if (m_animationHoldVector == Vector2())
        m_animationHoldVector = Position;
    Position = m_animationHoldVector;
    Velocity *= 0.6f;
    const bool wasDead = m_dead;
    // The base update runs without advancing the sprite; the flag word is restored after.
    const bool hadFlag = HasEntityFlags(EntityFlag::NoSpriteUpdate);
    AddEntityFlags(EntityFlag::NoSpriteUpdate);
    Entity::Update();
    if (!hadFlag)
        ClearEntityFlags(EntityFlag::NoSpriteUpdate);
    // True makes Update stop here. If the base update changed the death status, false lets the
    // rest of the step run, so a death during a hold is handled at once.
    return m_dead == wasDead;
}

void Entity_NPC::UpdateAppear()
{
    Friction *= kStillFriction;
    if (m_appearFrame == 0)
    {
        // The AI runs once from the initial state so that it can set the NPC up and choose its
        // first real state. That state is then parked in m_nextState while the entrance plays. If
        // the AI clears Appearing, the entrance is skipped and the NPC stays visible.
        State = kStateInit;
        if (m_isChampion && m_championColor == 6)
        {
            AddEntityFlags(EntityFlag::StatusImmune);
            m_invincible = true;
        }
        UpdateAI();
        if (m_isChampion && m_championColor == 17)
        {
            if (Entity* guard = ActiveRoom().Spawn(NpcCornFly, 0, Position, Vector2(), this, 0, Random()))
                guard->SetParent(this);
        }
        if (HasEntityFlags(EntityFlag::Appearing))
        {
            Visible = false;
            m_nextState = State;
            State = kStateAppear;
        }
        if (IsBoss() && GetParent() == nullptr)
            Records().AddEncounteredBoss(Type, Variant);
    }
    else if (m_appearFrame == kAppearPoofFrame)
    {
        // Unlike BurstSize, a small Size wins over a large shadow here: size 10 with shadow 35
        // gives 1, where BurstSize would give 3.
        const int32_t size = Size < 13.0f ? 1 : (Size >= 18.0f || ShadowSize > 30.0f ? 3 : 2);
        if (Entity* poof = ActiveRoom().Spawn(EntEffect, EffectPoof, Position, Vector2(), this, size, Random()))
        {
            poof->PositionOffset = PositionOffset;
            poof->DepthOffset = PositionOffset.Y + 1.0f;
        }
    }
    else if (m_appearFrame == kAppearShowFrame)
    {
        if (Type != NpcHiddenOnAppear)
            Visible = true;
        if (HasAnimation(m_sprite, "Appear"))
        {
            if (Type != NpcKeepsOverlayOnAppear)
                m_sprite.RemoveOverlay();
            m_sprite.Play("Appear", true);
        }
    }
    else if (m_appearFrame >= kAppearMinFrames)
    {
        // Covers three ways out: no such animation, one that has finished, and one replaced by
        // another animation. Without the last the NPC could wait forever for an end that never
        // comes.
        if (!HasAnimation(m_sprite, "Appear") || m_sprite.IsFinished("Appear") || !m_sprite.IsPlaying("Appear"))
        {
            State = m_nextState;
            // Friction was cut to a hundredth at the top of this call, so it is restored here for
            // the NPC to move normally from now on.
            Friction = m_baseFriction;
        }
    }
    ++m_appearFrame;
}

void Entity_NPC::UpdateDeath()
{
    Friction *= kStillFriction;
    // The death animation is started on frame 0 alone, so whoever enters a death state must also
    // reset StateFrame, as UpdateDeathBurst does.
    if (StateFrame == 0)
    {
        if (State == kStateSpecialDeath && NpcTraits::Has(Type, Variant, NpcTrait::FlushesOnDeath))
        {
            if (HasAnimation(m_sprite, "Flush"))
            {
                m_sprite.Play("Flush", true);
                RenderZOffset = 5000;
            }
            else
            {
                // Falls back to an ordinary death within the same call; the next test is a
                // separate if so that it sees the changed State.
                State = kStateDeath;
            }
        }
        if (State == kStateDeath)
        {
            if (HasAnimation(m_sprite, "Death"))
            {
                m_sprite.Play("Death", true);
            }
            else if (!NpcTraits::Has(Type, Variant, NpcTrait::DiesWithBody))
            {
                // With no animation to wait for, the NPC bursts and is finished now. Kinds with
                // DiesWithBody skip this and wait for whatever animation is already playing.
                BloodExplode();
                FinishDeath();
                return;
            }
        }
    }
    ++StateFrame;
    UpdateBloodGuide();
    // The existence check keeps FinishDeath, with its drops and records, from running for an NPC
    // that is already gone.
    if (m_exists && m_sprite.IsFinished(m_sprite.MainAnimation.GetName()))
        FinishDeath();
}

// A dying NPC whose animation carries the guide null bleeds from it between the start and stop
// events, and bursts there when the animation says it explodes.
void Entity_NPC::UpdateBloodGuide()
{
    const bool exploding = m_sprite.IsEventTriggered("Explosion");
    if (const AnmFrame* guide = m_sprite.GetCurrentNullFrame("BloodGuide"))
    {
        // Inside the bleeding window a spurt comes on about half of the steps, and the explosion
        // ends it even if no stop event was reached.
        if (m_sprite.WasEventTriggered("BloodStart") && !m_sprite.WasEventTriggered("BloodStop") &&
            !m_sprite.WasEventTriggered("Explosion") && Random() % 2 == 0)
            SpurtBlood(*guide);
        if (exploding && !HasEntityFlags(EntityFlag::NoBloodSplat))
            BurstAtGuide(*guide);
    }
    if (exploding)
    {
        ShadowSize = 0.0f;
        BloodExplode();
    }
}

void Entity_NPC::SpurtBlood(const AnmFrame& guide)
{
    const Vector2 guidePosition(guide.XPosition, guide.YPosition);
    const float angle = RandomFloat() * kTwoPi;
    const float reach = RandomFloat() * kBloodSpread;
    // The guide's scale stretches the random circle into an ellipse: with scales 2 and 1, a reach
    // of 3 at angle 0 lands 6 to the side, while at a quarter turn it lands 3 down.
    const Vector2 spread(guide.XScale * std::cos(angle) * reach, guide.YScale * std::sin(angle) * reach);
    if (Entity* blood = ActiveRoom().Spawn(EntEffect, EffectBloodGush, Position, Vector2(), this, 0, Random()))
    {
        blood->GetSprite().Offset = guidePosition + spread;
        blood->DepthOffset = kBloodDepthOffset;
        blood->GetSprite().Rotation = static_cast<float>(Random() & 3) * 90.0f;
        const float signX = (Random() & 1) != 0 ? 1.0f : -1.0f;
        const float signY = (Random() & 1) != 0 ? 1.0f : -1.0f;
        blood->GetSprite().Scale = Vector2(signX, signY) * (1.0f - RandomFloat() * 0.4f);
        blood->SetColor(SplatColor, -1, 255, false, false);
    }
    Run::PlaySound(SoundBloodSpurt, RandomFloat() * 0.2f + 0.5f, 2, false, 1.0f);
    // Kinds that shed chunks do so on about one spurt in five, and the chunk shares the spurt's
    // offset so that both leave the same spot.
    if (!NpcTraits::Has(Type, Variant, NpcTrait::ShedsChunks) || Random() % 5 != 0)
        return;
    if (Entity* chunk = ActiveRoom().Spawn(EntEffect, EffectBloodChunk, Position, Vector2(), this, 0, Random()))
    {
        chunk->GetSprite().Offset = guidePosition + spread;
        chunk->SetParent(this);
        chunk->SetTimeout(kChunkTimeoutFrames);
        chunk->GetSprite().FlipX = (Random() & 1) != 0;
        chunk->GetSprite().Scale = Vector2(1.0f, 1.0f) * (1.0f - RandomFloat() * 0.4f);
    }
}

void Entity_NPC::BurstAtGuide(const AnmFrame& guide)
{
    const Vector2 guidePosition(guide.XPosition, guide.YPosition);
    const int32_t size = BurstSize(Size, ShadowSize, true);
    if (Entity* burst = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, Position, Vector2(), this, size, Random()))
    {
        burst->PositionOffset = guidePosition;
        burst->SetColor(SplatColor, -1, 255, false, false);
    }
    if (IsBoss() && m_config != nullptr && (m_config->GibFlags & EntityConfig::kGibLarge) != 0)
        ActiveRoom().Spawn(EntEffect, EffectLargeBloodBurst, Position, Vector2(), this, 0, Random());
    if (NpcTraits::Has(Type, Variant, NpcTrait::ShowersOnBurst))
    {
        ProjectileParams params;
        params.HeightModifier = 5.0f;
        params.FallingSpeedModifier = -2.0f;
        params.FallingAccelModifier = -0.06f;
        params.Scale = 1.5f;
        FireProjectiles(Position, Vector2(5.0f, 14.0f), 9, params);
    }
}

void Entity_NPC::ApplyDamageLimit()
{
    // The history is a ring: once the window is full the oldest entry is dropped before the new
    // one is written. With a window of 3 and start 0, start becomes 1 and the new total goes to
    // slot 3. The window must not exceed kDamageHistoryCapacity, or new entries would overwrite
    // ones still being summed.
    if (m_damageHistoryCount >= m_damageHistoryFrames)
    {
        m_damageHistoryStart = (m_damageHistoryStart + 1) % kDamageHistoryCapacity;
        --m_damageHistoryCount;
    }
    m_damageHistory[static_cast<size_t>((m_damageHistoryStart + m_damageHistoryCount) % kDamageHistoryCapacity)] =
        m_pendingDamageTotal;
    ++m_damageHistoryCount;
    float sum = 0.0f;
    for (int32_t i = 0; i < m_damageHistoryCount; ++i)
        sum += m_damageHistory[static_cast<size_t>((m_damageHistoryStart + i) % kDamageHistoryCapacity)];
    const float factor =
        DamageLimitFactor(MaxHitPoints, DamageLimitSeconds, sum / static_cast<float>(m_damageHistoryCount));
    // The total is rebuilt from the scaled records so that the two agree. The history keeps the
    // unscaled amount, so the limiter measures incoming damage and not its own output.
    m_pendingDamageTotal = 0.0f;
    for (DamageRecord& record : m_pendingDamage)
    {
        record.Amount *= factor;
        m_pendingDamageTotal += record.Amount;
    }
}

void Entity_NPC::UpdateNormal()
{
    if (!HasEntityFlags(EntityFlag::Charmed))
    {
        // One counter holds both chase and cooldown. It climbs while a decoy is the target, and
        // past 180 it jumps to -1, which makes NearestPlayerOrDecoy ignore decoys; it then sinks
        // below -180 and returns to 0, when decoys count again. A chase broken off early counts
        // back down to 0 without a cooldown.
        if (m_decoyFrames > kDecoyLimit)
            m_decoyFrames = -1;
        else if (m_decoyFrames < -kDecoyLimit)
            m_decoyFrames = 0;
        const Entity* target = GetPlayerTarget();
        if (target != nullptr && target->Type == EntFamiliar && target->Variant == FamiliarDecoy)
            ++m_decoyFrames;
        else if (m_decoyFrames != 0)
            --m_decoyFrames;
    }
    // An NPC killed during its entrance may still be hidden, so it is shown and given its real
    // state before its death plays out.
    if (m_dead && State == kStateAppear)
    {
        Friction = m_baseFriction;
        State = m_nextState;
        Visible = true;
    }
    if (m_regenFrame == 0)
        UpdateAI();
    UpdateChampionBehaviour();
}

void Entity_NPC::UpdateLivingEffects(Entity& player)
{
    if (IsVulnerableEnemy())
    {
        const Vector2 away = Position - player.Position;
        const float distance = away.Length();
        // The push grows with closeness and with the NPC's own speed: at distance 40, speed 5 and
        // a draw of 0.5 it is 40 * 0.5 * 0.1 * 5 * 0.2 + 0.05 = 2.05. Requiring a positive
        // distance also avoids dividing by zero when both stand on one spot.
        if (FirstPlayer::HasCollectible(CollectibleRepelAura) && distance > 0.0f && distance < 80.0f &&
            Random() % 3 == 0)
            Velocity += away * ((80.0f - distance) * RandomFloat() * 0.1f * Velocity.Length() * 0.2f + 0.05f) /
                        distance;
        if (FirstPlayer::HasTrinket(TrinketLure) && distance > 0.0f)
            Velocity += away * (-0.5f / distance);
    }
    const bool walking = static_cast<int32_t>(m_gridCollisionClass) > 3;
    const StepFacts facts = CurrentStepFacts();
    if (!walking || IsBoss() || (facts.FrameCount + Index) % kPathCheckFrames != 0)
        return;
    if (!ActiveRoom().IsRoomInitialized() || facts.FrameCount <= kPathCheckRoomAge ||
        facts.RoomType != ROOM_DEFAULT || ActiveRoom().IsRoomClear() || player.IsFlying())
        return;
    if (Pathfinder.HasPathToPos(player.Position, false))
        return;
    // The first failed check just leaves a mark; a second one stops the NPC from shutting doors,
    // so a player who cannot reach it is not locked in. A successful check does not clear the
    // mark, so the failures need not follow each other.
    if (!m_noPathToPlayer)
        m_noPathToPlayer = true;
    else
        m_canShutDoors = false;
}

void Entity_NPC::UpdateDeathBurst()
{
    // The first matching case wins, so an NPC with a special burst gets that instead of the blood
    // burst, never both.
    if (NpcTraits::Has(Type, Variant, NpcTrait::VerminBurst))
    {
        if (Entity* burst = ActiveRoom().Spawn(EntEffect, EffectVerminBurst, Position, Vector2(), this, 0, Random()))
            burst->SetColor(SplatColor, -1, 255, false, false);
    }
    else if (NpcTraits::Has(Type, Variant, NpcTrait::SpiderBurst))
    {
        if (Entity* burst = ActiveRoom().Spawn(EntEffect, EffectSpiderBurst, Position, Vector2(), this, 0, Random()))
            burst->SetColor(SplatColor, -1, 255, false, false);
    }
    else if (m_config != nullptr && (m_config->GibFlags & EntityConfig::kGibPoop) != 0)
    {
        Run::PlaySound(SoundPoopBurst, 0.9f, 2, false, 1.0f);
        ActiveRoom().Spawn(EntEffect, EffectPoopBurst, Position, Vector2(), this, 0, Random());
    }
    else if (!HasEntityFlags(EntityFlag::NoBloodSplat))
    {
        const int32_t size = BurstSize(Size, ShadowSize, true);
        if (Entity* burst = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, Position, Vector2(), this, size, Random()))
        {
            burst->SetColor(SplatColor, -1, 255, false, false);
            burst->DepthOffset = 10.0f;
        }
    }
    if (HasEntityFlags(EntityFlag::GoldFrozen))
    {
        for (uint32_t i = Random() % 3 + 1; i > 0; --i)
        {
            const float angle = RandomFloat() * 6.2831855f;
            const Vector2 velocity = Vector2(std::cos(angle), std::sin(angle)) * (RandomFloat() * 3.0f);
            ActiveRoom().Spawn(EntPickup, 20, Position, velocity, this, 1, Random());
        }
    }
    if (!HasEntityFlags(EntityFlag::NoKillNotify))
        Records().TellPlayersOfEnemyDeath(*this);
    // These kinds do not finish here: they enter the death state at frame 0, and from the next
    // step UpdateDeath plays the animation and calls FinishDeath at its end.
    if (IsBoss() || Type == NpcSwallower)
    {
        State = kStateDeath;
        StateFrame = 0;
        return;
    }
    FinishDeath();
}

void Entity_NPC::UpdateAlways()
{
    const StepFacts facts = CurrentStepFacts();
    const uint32_t auras = AskPlayerItems(kAuraQueries, static_cast<int32_t>(std::size(kAuraQueries)));
    ApplyItemEffects(auras);
    if (HasEntityFlags(EntityFlag::Slowed))
        Friction *= kSlowedFriction;
    if (IsRoomSlowed(facts, auras))
        ApplyRoomSlowdown();
    // Uses Friction after the slowdowns above, so it must follow them. With a speed multiplier of
    // 0.5 and Friction 0.8 velocity is scaled by 1 - 0.5 * 0.2 = 0.9; a multiplier of 1 changes
    // nothing.
    if (m_isChampion)
        Velocity *= 1.0f - (1.0f - m_speedMultiplier) * (1.0f - Friction);
    // No event this frame, no poof: the event's name is looked up only when some event fired.
    if (m_sprite.MainAnimation.EventsThisFrame != 0)
        SpawnPoofAtEvent();
    Entity::Update();
    if (facts.Challenge == ChallengeFastMusic || facts.RoomWatchState == 2)
        ApplyRoomTimeShift(facts);
    // Without a special seed and the drain flag the seed rules change nothing.
    if (facts.AnySeedEffect || facts.HasDebugFlag(DebugFlagDrain))
        ApplySeedEffects(facts);
    // The sprite's scale is rewritten from m_scale on each pass, so a lasting size change has to
    // go through m_scale.
    m_sprite.Scale = Vector2(1.0f, 1.0f) * m_scale;
    SpawnWaterRipple(facts);
    // Remembers where this step ended, so a hold that begins later pins the NPC to that place.
    m_animationHoldVector = Position;
    if (m_config != nullptr && m_config->Bestiary)
        m_encounterRecorded = true;
}

void Entity_NPC::ApplyItemEffects(uint32_t auras)
{
    if (auras == 0)
        return;
    // Limited to the room's frame 0, so this aura poisons the enemies present at the start and not
    // those that arrive later.
    if ((auras & kAuraPoison) != 0 && ActiveRoom().IsRoomInitialized() && ActiveRoom().RoomFrameCount() == 0 && IsVulnerableEnemy())
        AddPoison(EntityRef::FromEntity(this), 40, 2.0f);
    if ((auras & kAuraConfusing) != 0)
        AddConfusion(EntityRef::FromEntity(this), -2, false);
    if ((auras & kAuraFreezer) != 0)
        ApplyFreezer();
    if ((auras & kAuraFear) != 0 && !HasEntityFlags(EntityFlag::NotTargetable))
    {
        SetColor(ColorMod(0.3f, 0.5f, 1.2f, 1.0f, 0, 0, 0), 2, 1, false, false);
        AddFear(EntityRef::FromEntity(this), -2);
    }
}

void Entity_NPC::ApplyRoomSlowdown()
{
    // AlwaysSlowed outranks both exemptions, so even a friendly or status-immune NPC of such a
    // kind is slowed. This stacks with the Slowed flag: 0.7 * 0.7 leaves 0.49 of the friction
    // value.
    const bool exempt = !NpcTraits::Has(Type, Variant, NpcTrait::AlwaysSlowed) &&
                        (HasEntityFlags(EntityFlag::StatusImmune) || HasEntityFlags(EntityFlag::Friendly));
    if (exempt)
        return;
    Friction *= kSlowedFriction;
    constexpr float kOffset = 40.0f / 255.0f;
    SetColor(ColorMod(1.0f, 1.0f, 1.3f, 1.0f, kOffset, kOffset, kOffset), 2, 250, false, false);
}

bool Entity_NPC::UpdateAI()
{
    // A script that returns true replaces the whole update: neither the kind's routine nor the
    // post-update callback runs.
    if (LuaCallbacks::PreNPCUpdate(this))
        return true;
    if (Type == NpcSleeper)
    {
        if (State != kStateInit)
        {
            if (NpcRoutineTable::Routine routine = NpcRoutineTable::Find(NpcSleeperWakes))
                routine(*this);
        }
        else
        {
            State = 4;
        }
    }
    else if (NpcRoutineTable::Routine routine = NpcRoutineTable::Find(Type))
    {
        routine(*this);
    }
    // Has to happen before UpdateDeathBurst tests the flag, or the players would not be told of
    // this death.
    if (m_dead && NpcTraits::Has(Type, Variant, NpcTrait::NotifiesKillWhenDead))
        ClearEntityFlags(EntityFlag::NoKillNotify);
    LuaCallbacks::PostNPCUpdate(this);
    return false;
}

void Entity_NPC::FinishDeath()
{
    const StepFacts facts = CurrentStepFacts();
    // A boss that is also a champion takes the boss path and gets no champion death effects.
    if (IsBoss())
        ActiveRoom().TriggerRoomBossDeath(this);
    else if (m_isChampion)
        ChampionDeathEffects();
    if (HasEntityFlags(EntityFlag::SpidersOnDeath))
        for (uint32_t i = Random() % 5 + 2; i > 0; --i)
            FirstPlayer::ThrowBlueSpider(Position);
    // A one in five chance drawn from the NPC's own generator, which SetDropSeed seeds, and not
    // from the shared Random().
    if (HasEntityFlags(EntityFlag::Marked) && m_dropRNG.Next() % 5 == 0)
    {
        const RoomGrid* grid = facts.Grid;
        const Vector2 position = grid != nullptr ? grid->FindFreeTilePosition(Position, 0.0f) : Position;
        ActiveRoom().Spawn(EntPickup, 10, position, Vector2(), nullptr, 6, Random());
    }
    if (HasEntityFlags(EntityFlag::CountsForKillStreak) && FirstPlayer::CarriesItem(CollectibleKillJar))
        FirstPlayer::AddJarKill();
    if (Type == NpcDarkBoss)
        AddEntityFlags(EntityFlag::FloorDecal);
    else
        Remove();
    // Must come before SetRoomFirstEnemyDead below: the room's first death releases gas without a
    // mark, and setting the flag earlier would make that test fail. Later deaths need the
    // GasOnDeath mark that an earlier cloud left on them.
    if (FirstPlayer::CarriesItem(CollectibleGasChain) &&
        (HasEntityFlags(EntityFlag::GasOnDeath) || !ActiveRoom().IsRoomFirstEnemyDead()))
        SpreadGasOnDeath();
    if (HasEntityFlags(EntityFlag::Friendly) && facts.Challenge == ChallengeFriendsCharge &&
        (SpawnerType == EntPlayer || SpawnerType == EntFamiliar) && FirstPlayer::CarriesItem(CollectibleFriendsCharge))
        FirstPlayer::FullChargeActiveItem();
    ActiveRoom().SetRoomFirstEnemyDead();
    ActiveRoom().RecordRoomDeath(*this);
    SetEntityRef(nullptr);
    LuaCallbacks::PostNPCDeath(this);
}

// The cloud spreads the mark, so the NPCs it reaches release their own cloud when they die.
void Entity_NPC::SpreadGasOnDeath()
{
    ActiveRoom().FartFrom(Position, kGasRadius, this);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* other : list->QueryRadius(Position, kGasRadius, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        if (other != this && Entity_NPC::From(other) != nullptr &&
            static_cast<int32_t>(other->GetEntityCollisionClass()) > 1 && !other->IsInvincible() &&
            !other->IsDead() && !other->HasEntityFlags(EntityFlag::NotTargetable))
            other->AddEntityFlags(EntityFlag::GasOnDeath);
    }
}
