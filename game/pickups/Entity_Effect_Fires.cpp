/*
 * Steps the effects that hurt what stands near them, among them flames, the spotlight, the aura,
 * the summoning circle and the pentagram. UpdateFire picks the handler by Variant and returns
 * false once the effect is gone. The damaging handlers gather entities around Position, mostly by
 * asking the room's list with a partition mask, filter them and call TakeDamage with a source
 * reference. State is a phase for some variants, an age for the blue flame and a count of hits for
 * the orange one.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>

#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kAllPartitions = 255;
constexpr uint32_t kEnemyPartition = static_cast<uint32_t>(EntityPartition::BombOrEnemy);
// The countdown given with each hit here except the pentagram's, which passes 10.
constexpr uint32_t kFireDamageCountdown = 30;
constexpr uint32_t kAuraFlags = 2;
constexpr uint32_t kCircleFlags = 0x80;
constexpr uint32_t kPentagramFlags = 0x50;
constexpr int32_t kPentagramFadeSteps = 10;

const char* FireStage(float ratio)
{
    if (ratio < 0.25f)
        return "FireStage00";
    if (ratio < 0.5f)
        return "FireStage01";
    if (ratio < 0.75f)
        return "FireStage02";
    return "FireStage03";
}

// An NPC a fire burns: alive, collidable, of an NPC type and not an effect.
bool IsBurnable(const Entity& entity)
{
    return entity.Type >= EntNpcFirst && entity.Type != EntEffect && !entity.IsDead() &&
           entity.GetEntityCollisionClass() != EntityCollisionClass::None;
}

// Half volume plus 0.05 per hit point, capped at full: 4 hit points give 0.7, and 10 or more give
// 1.
float BurnVolume(const Entity& entity)
{
    return std::min(1.0f, 0.5f + entity.HitPoints * 0.05f);
}

} // namespace

bool Entity_Effect::UpdateFire()
{
    switch (Variant)
    {
    case EffectBlueFlame:
        return UpdateFirePlayerSide();
    case EffectOrangeFlame:
        Friction *= 0.95f;
        SetLayerAdditive(0);
        if (IsFrame(5, Index))
            BurnAround(kEnemyPartition | EntityPartition::EnemyProjectile | EntityPartition::TearOrKnife, true);
        // BurnAround can put this flame out through WeakenFire, so whether it still exists is
        // asked only afterwards.
        return Exists();
    case EffectSpotlight:
        return UpdateSpotlight();
    case EffectFire:
        return UpdateAura();
    case EffectSummoningCircle:
        return UpdateSummoningCircle();
    case EffectPentagram:
        return UpdatePentagram();
    case EffectBeamSwirl:
        return UpdateBeamSwirl();
    case EffectLaserCross:
        return UpdateLaserCross();
    case EffectHomingTrail:
        return UpdateHomingTrail();
    case EffectStillLoop:
        return UpdateLoopStages();
    case EffectCloudOfPlayer:
        return UpdatePlayerCloud();
    case EffectPoisonCloud:
        return UpdatePoisonCloud();
    default:
        return true;
    }
}

// A fire only a player's shot or bomb lit burns and shrinks; any other just counts.
bool Entity_Effect::UpdateFirePlayerSide()
{
    Friction *= 0.95f;
    if (SpawnerType == EntPlayer)
    {
        if (IsFrame(5, Index))
            BurnAround(kEnemyPartition | EntityPartition::EnemyProjectile, false);
        // Age as a share of the life span. Init starts m_lifeSpan at 1, so the divisor is not zero
        // by default.
        const float r = static_cast<float>(State) / static_cast<float>(m_lifeSpan);
        // The frame is carried over to the next stage, so the flicker goes on instead of starting
        // again at each change.
        const int32_t frame = m_sprite.GetFrame();
        const char* stage = FireStage(r);
        if (!m_sprite.IsPlaying(stage))
        {
            PlayIfPresent(stage, true);
            m_sprite.SetFrame(static_cast<float>(frame));
        }
        // Within each of the first three stages the scale falls from about 1 to 0.75, then jumps
        // back as the next stage's picture takes over. At r = 0.3 it is 1.25 - 0.3 = 0.95. The
        // last stage sets no scale and keeps the one it finds.
        if (r < 0.25f)
            m_sprite.Scale = Vector2(1.0f - r, 1.0f - r);
        else if (r < 0.5f)
            m_sprite.Scale = Vector2(1.25f - r, 1.25f - r);
        else if (r < 0.75f)
            m_sprite.Scale = Vector2(1.5f - r, 1.5f - r);
        // Fades over the last ten counts of the timeout: 4 left gives an alpha of 0.4.
        if (m_timeout < 10)
            m_sprite.Color.SetA(static_cast<float>(m_timeout) / 10.0f);
        SetLayerAdditive(0);
    }
    ++State;
    if (m_dead)
    {
        Remove();
        return false;
    }
    return true;
}

// Burns the NPCs in reach and destroys enemy projectiles. With douseByTears, tears are destroyed
// too, and both a tear and a burn that did damage cost the fire a stage.
void Entity_Effect::BurnAround(uint32_t partitions, bool douseByTears)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityRef source = EntityRef::FromEntity(this);
    for (Entity* entity : list->QueryRadius(Position, Size, partitions))
    {
        if (entity->Type == EntProjectile || (douseByTears && entity->Type == EntTear))
        {
            // Shots have to touch the fire's circle, and dead ones are passed over, so a tear that
            // is already dying does not weaken the fire again.
            const float reach = entity->Size + Size;
            if (!entity->IsDead() && entity->Position.DistanceSquared(Position) < reach * reach)
            {
                entity->Die();
                if (entity->Type == EntTear)
                    WeakenFire();
            }
            continue;
        }
        if (!IsBurnable(*entity))
            continue;
        const bool taken = entity->TakeDamage(CollisionDamage, 0, source, kFireDamageCountdown);
        // The blue flame sounds for each burnable NPC it strikes; the orange one only when the
        // damage was taken.
        if (!douseByTears || taken)
            Run::PlaySound(SoundBurn, BurnVolume(*entity), 10, false, 1.0f);
        if (douseByTears && taken)
            WeakenFire();
    }
}

// Each hit shows the next stage; the fifth puts the fire out.
void Entity_Effect::WeakenFire()
{
    // One pass of BurnAround can call this several times, and the loop goes on after the fire has
    // been removed; later calls must then do nothing.
    if (!Exists())
        return;
    // State counts earlier hits. Hits one to four give 0, 0.25, 0.5 and 0.75, showing FireStage00
    // to FireStage03; the fifth gives 1 and kills the fire.
    const float r = static_cast<float>(State) * 0.25f;
    if (r >= 1.0f)
        Die();
    else
        PlayIfPresent(FireStage(r), true);
    ++State;
    if (m_dead)
        Remove();
}

bool Entity_Effect::UpdateSpotlight()
{
    if (State == 0)
    {
        PlayIfPresent("Spotlight", true);
        State = 1;
    }
    if (IsFrame(3, Index) && SubType < SpotlightSpent)
    {
        // The parent owns the light and gets the credit for its damage. A light without a parent
        // stands as its own owner and, not being a player, counts as hostile.
        Entity* owner = GetParent() != nullptr ? GetParent() : this;
        const bool hostile = owner->Type != EntPlayer;
        const EntityRef source = EntityRef::FromEntity(owner);
        // A friendly light adds the first player's tear damage to its own.
        const float friendlyDamage = hostile ? 0.0f : CollisionDamage + FirstPlayerTearDamage();
        if (EntityList* list = ActiveRoom().RoomEntities())
            for (Entity* entity : list->QueryRadius(Position, Size, kAllPartitions))
            {
                // Entities of the owner's own type are spared, so a player's light hurts no player
                // and an enemy's light does not hurt its own kind.
                if (entity == owner || entity->IsDead() ||
                    entity->GetEntityCollisionClass() == EntityCollisionClass::None || entity->MaxHitPoints <= 0.0f ||
                    entity->Type == owner->Type)
                    continue;
                if (entity->Type == EntPlayer)
                {
                    if (hostile)
                        entity->TakeDamage(2.0f, 0, source, kFireDamageCountdown);
                }
                else if (entity->Type >= EntNpcFirst)
                    entity->TakeDamage(hostile ? 2.0f : friendlyDamage, 0, source, kFireDamageCountdown);
            }
        // A light of this kind gets a single damage pass, whether or not it hit anything; the look
        // still plays to its end before the effect is removed.
        if (SubType == SpotlightOnce)
            SubType = SpotlightSpent;
    }
    if (m_sprite.IsFinished(""))
    {
        Remove();
        return false;
    }
    return true;
}

bool Entity_Effect::UpdateAura()
{
    if (m_dead)
    {
        Remove();
        return false;
    }
    SetLayerAdditive(0);
    const EntityRef source = EntityRef::FromEntity(this);
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->QueryRadius(Position, Size, kEnemyPartition))
            if (entity->IsVulnerableEnemy())
                entity->TakeDamage(CollisionDamage, kAuraFlags, source, kFireDamageCountdown);
    // Enemies are burnt by any aura, players only by this subtype.
    if (SubType != AuraHurtsPlayers)
        return true;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr)
            continue;
        // Players are caught 10 units before the circles touch: sizes 10 and 60 give a reach of
        // 80.
        const float reach = player->Size + Size + 10.0f;
        if (player->Position.DistanceSquared(Position) < reach * reach)
            player->TakeDamage(1.0f, kAuraFlags, source, kFireDamageCountdown);
    }
    return true;
}

// Init starts this at state 1 with the summoning look. State 2 is the one that hurts, and state 3
// plays the farewell before removal.
bool Entity_Effect::UpdateSummoningCircle()
{
    if (State == 1 && m_sprite.IsFinished(""))
        State = 2;
    else if (State == 2)
    {
        const EntityRef source = EntityRef::FromEntity(this);
        for (int32_t i = Run::NumPlayers() - 1; i >= 0; --i)
        {
            Entity* player = Run::Player(i);
            // The circle works through the ground, so flying players and holders of this trinket
            // are passed over.
            if (player == nullptr || player->IsFlying() || player->HoldsTrinket(TrinketCreepProof))
                continue;
            const float reach = player->Size + Size;
            if (player->Position.DistanceSquared(Position) < reach * reach)
                player->TakeDamage(CollisionDamage, kCircleFlags, source, kFireDamageCountdown);
        }
        if (m_sprite.IsFinished(""))
        {
            PlayIfPresent("UnsummonFlesh", true);
            State = 3;
        }
    }
    else if (State == 3 && m_sprite.IsFinished(""))
    {
        Remove();
        return false;
    }
    return true;
}

bool Entity_Effect::UpdatePentagram()
{
    if (State == 0)
    {
        State = 1;
        // Size is taken from the sprite scale before the next line replaces that scale, so the
        // order matters. With a sprite scale of 1 and Scale 200, Size is 140 and the new sprite
        // scale about 0.78.
        Size = GetSpriteScale().X * Scale * 0.7f;
        m_sprite.Scale = Vector2(Scale / 256.0f, Scale / 256.0f);
        PlayIfPresent("Pentagram", true);
    }
    if (!m_dead)
    {
        const EntityRef source = EntityRef::FromEntity(this);
        if (EntityList* list = ActiveRoom().RoomEntities())
            for (Entity* entity : list->QueryRadius(Position, Size, kEnemyPartition))
            {
                // Only grounded enemies whose own circle touches the pentagram are hurt.
                const float reach = entity->Size + Size;
                if (entity->IsVulnerableEnemy() && !entity->IsFlying() &&
                    entity->Position.DistanceSquared(Position) < reach * reach)
                    entity->TakeDamage(10.0f, kPentagramFlags, source, 10);
            }
        return true;
    }
    // Once dead it stops hurting and loses a fifth of its alpha per update. State starts at 1, so
    // the tenth fading update brings it to 11 and removes the effect at roughly a tenth of its
    // alpha.
    m_sprite.Color.SetA(m_sprite.Color.Tint[3] * 0.8f);
    ++State;
    if (State > kPentagramFadeSteps)
    {
        Remove();
        return false;
    }
    return true;
}
