// The champions' behaviour in play: the colour pulse and its powers (the guarded champion, the pull
// and push of the pulsing ones), the fading champion and the regenerating champion's revival.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcColorTable.h"
#include "entity/NpcTraits.h"
#include "roomgrid/RoomGrid.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// The regenerating champion's revival, counted from its death: it shrinks to a knot of flesh,
// swaps its sprite for the knot's, and grows back into itself for the last frames.
constexpr int32_t kRegrowthShrinkEnd = 6;
// The sprite is swapped on the last shrinking frame, when the NPC is at its smallest.
constexpr int32_t kRegrowthKnotFrame = 5;
constexpr int32_t kRegrowthGrowEnd = 10;
constexpr int32_t kRegrowthReshrinkFirst = 81;
constexpr int32_t kRegrowthRegrowFirst = 86;
constexpr int32_t kRegrowthEndFrame = 90;
constexpr float kRegrowthHitPoints = 10.0f;
constexpr float kRegrowthFriction = 0.8f;
constexpr const char* kRegrowthSprite = "gfx/monsters/regrowth.anm2";
constexpr const char* kRegrowthAnimation = "ReGenChamp";

} // namespace

// The fade is not tied to being a champion: an NpcFader fades whatever its colour, so it is
// handled ahead of the champion test.
void Entity_NPC::UpdateChampionBehaviour()
{
    if (m_championColor == 9 || Type == NpcFader)
        UpdateFade();
    if (m_isChampion)
        UpdateChampionColor();
}

void Entity_NPC::UpdateChampionColor()
{
    switch (m_championColor)
    {
    case 2:
        if (IsFrame(7, 0))
        {
            if (Entity* creep = ActiveRoom().Spawn(EntEffect, EffectGreenCreep, Position, Vector2(), this, 0, Random()))
            {
                creep->SetTimeout(30);
                creep->Update();
            }
        }
        break;
    case 6:
        UpdateGuardedChampion();
        break;
    case 8:
        // Set again on each update, so a change made elsewhere does not last.
        m_gridCollisionClass = EntityGridCollisionClass::Walls;
        break;
    case 11:
        PullPlayersAndTears();
        break;
    case 10:
        // The timer runs on below zero while the NPC stands still, so an overdue shot leaves on
        // the first update in which it moves. The shot needs a direction, and a zero velocity has
        // none.
        if (--m_championTimer <= 0 && Velocity.LengthSquared() > 0.0f)
        {
            m_championTimer = static_cast<int32_t>(Random() % 20) + 40;
            ProjectileParams params;
            params.FallingSpeedModifier = -5.0f;
            params.FallingAccelModifier = 0.3f;
            FireProjectiles(Position, Velocity.Normalized() * 5.0f, 0, params);
            PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
        }
        break;
    case 12:
        UpdateRegeneration();
        break;
    case 14:
        TakeFloorColor();
        break;
    case 15:
    case 16:
    case 20: {
        const ColorMod row = NpcColorTable::Champion(m_championColor);
        const float frame = static_cast<float>(CurrentStepFacts().FrameCount);
        // The clamp makes the pulse rest at both ends: it stays 1 while the sine is above 0.5 and
        // 0 while it is below -0.5. At 0 the tint is the colour's own, at 1 it is white. A full
        // cycle takes about 63 frames.
        const float t = std::clamp(std::sin(frame * 0.1f) + 0.5f, 0.0f, 1.0f);
        for (int i = 0; i < 3; ++i)
            m_sprite.Color.Tint[i] = row.Tint[i] + (1.0f - row.Tint[i]) * t;
        m_sprite.Color.Tint[3] = 1.0f;
        if (m_championColor == 16 && t < 0.4f)
            PushTearsAway(t);
        // Passing Index shifts the beat, so healers with different indices need not all act on the
        // same frame. Other champions of colour 20 are left out and so cannot keep each other
        // alive. Healing stops at the maximum: 15 of 30 points become 30, not 35.
        if (m_championColor == 20 && IsFrame(30, Index))
        {
            if (EntityList* list = ActiveRoom().RoomEntities())
            {
                const EntityList::EL& all = list->GetRoomList();
                for (uint32_t i = 0; i < all.Count; ++i)
                {
                    auto* other = Entity_NPC::From(all.Data[i]);
                    if (other != nullptr && other != this && other->IsActiveEnemy(false) &&
                        !(other->m_isChampion && other->m_championColor == 20))
                        other->HitPoints = std::min(other->HitPoints + 20.0f, other->MaxHitPoints);
                }
            }
        }
        break;
    }
    case 21:
        if (m_championTimer > 0)
            --m_championTimer;
        break;
    case 22:
        if (IsFrame(30, 0))
        {
            if (EntityList* list = ActiveRoom().RoomEntities())
            {
                const EntityList::EL& all = list->GetRoomList();
                for (uint32_t i = 0; i < all.Count; ++i)
                {
                    auto* other = Entity_NPC::From(all.Data[i]);
                    if (other == nullptr || other == this || !other->IsActiveEnemy(false) || other->IsBoss() ||
                        other->m_isChampion)
                        continue;
                    // Only the flag and the look change here. The champion set-up is not run, so
                    // health, damage and scale stay as they were. The flag also keeps this NPC
                    // from being picked again.
                    other->m_isChampion = true;
                    other->m_championColor = 1;
                    other->ResetColor();
                }
            }
        }
        break;
    default:
        break;
    }
}

// Protection is dropped first and given back only if a guard is found, so it ends on the first
// update after the last guard is gone. Other champions of colour 6 do not count, or two of them
// would shield each other for good; the same test rules out this NPC itself.
void Entity_NPC::UpdateGuardedChampion()
{
    ClearEntityFlags(EntityFlag::StatusImmune);
    m_invincible = false;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityList::EL& all = list->GetRoomList();
    for (uint32_t i = 0; i < all.Count; ++i)
    {
        const auto* other = Entity_NPC::From(all.Data[i]);
        if (other == nullptr || !other->Exists() || other->Type < EntNpcFirst || other->Type > EntNpcLast ||
            !other->CanShutDoors() || (other->m_isChampion && other->m_championColor == 6))
            continue;
        AddEntityFlags(EntityFlag::StatusImmune);
        m_invincible = true;
        return;
    }
}

// The pull weakens evenly with distance and reaches zero at 300 units. At 150 units a player gains
// 0.4 of speed per update and a tear 0.45.
void Entity_NPC::PullPlayersAndTears()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityList::EL& all = list->GetRoomList();
    for (uint32_t i = 0; i < all.Count; ++i)
    {
        Entity* other = all.Data[i];
        if (other->Type != EntPlayer && other->Type != EntTear)
            continue;
        const float pull = other->Type == EntPlayer ? 0.8f : 0.9f;
        const Vector2 toward = Position - other->Position;
        const float distance = toward.Length();
        // At the very same spot there is no direction, and the division below would be by zero.
        if (distance <= 0.0f)
            continue;
        // Dividing by the distance turns the offset into a unit vector, so the clamped value alone
        // sets the strength.
        other->AddVelocity(toward * (std::min(std::max((300.0f - distance) * pull / 300.0f, 0.0f), pull) / distance));
    }
}

// The push fades out as the pulse brightens from 0.2 to 0.4, and with the distance.
void Entity_NPC::PushTearsAway(float pulse)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const float strength = 1.0f - std::clamp((pulse - 0.2f) / 0.2f, 0.0f, 1.0f);
    const EntityList::EL near = list->QueryRadius(Position, 100.0f, static_cast<uint32_t>(EntityPartition::TearOrKnife));
    for (uint32_t i = 0; i < near.Count; ++i)
    {
        Entity* tear = near.Data[i];
        if (tear->Type != EntTear)
            continue;
        const Vector2 away = tear->Position - Position;
        const float distanceSquared = away.LengthSquared();
        if (distanceSquared <= 0.0f)
            continue;
        // At full strength a tear 50 units away gains 1.5, as 2500 / 10000 takes a quarter off the
        // 2.0; at 100 units nothing is left.
        const float length = 2.0f * (1.0f - distanceSquared / 10000.0f) * strength;
        tear->AddVelocity(away * (length / std::sqrt(distanceSquared)));
    }
}

// The states run 0, 1, 3, 2 and back to 0: wait in view, fade out, wait hidden, fade in. State 2
// is the default case. Each fade takes about 20 updates at 0.05 a step, and each wait gets a fresh
// timer of 60 to 89. The timer is tested before it is lowered, so a wait lasts two updates longer
// than its number.
void Entity_NPC::UpdateFade()
{
    switch (m_fadeState)
    {
    case 0:
        if (m_fadeTimer-- < 0)
            m_fadeState = 1;
        break;
    case 1:
        if (m_fadeAlpha > 0.0f)
            m_fadeAlpha -= 0.05f;
        else
        {
            m_fadeState = 3;
            m_fadeTimer = static_cast<int32_t>(Random() % 30) + 60;
        }
        break;
    case 3:
        Visible = false;
        if (m_fadeTimer-- < 0)
        {
            Visible = true;
            m_fadeState = 2;
        }
        break;
    default:
        if (m_fadeAlpha < 1.0f)
            m_fadeAlpha += 0.05f;
        else
        {
            m_fadeState = 0;
            m_fadeTimer = static_cast<int32_t>(Random() % 30) + 60;
        }
        break;
    }
    // Written on each update, since other code such as ResetColor sets the whole colour anew.
    m_sprite.Color.Tint[3] = m_fadeAlpha;
}

// Cancels the death by clearing the dead flag and giving back a few hit points, then plays the
// regrowth by frame count. The frame must be 0 for that, so a second death during the regrowth is
// not cancelled.
void Entity_NPC::UpdateRegeneration()
{
    if (m_dead && m_regenFrame == 0)
    {
        m_regenFrame = 1;
        m_dead = false;
        HitPoints = kRegrowthHitPoints;
    }
    if (m_regenFrame <= 0)
        return;
    Friction *= kRegrowthFriction;
    // The count is 1 at death and raised at once, so the first step is 2. Frames 2 to 5 halve the
    // scale to 1/16 and 6 to 9 double it back. Frames 81 to 85 halve it to 1/32 and 86 to 90
    // restore it. Halvings and doublings must match in number, or the NPC ends at another size.
    const int32_t n = ++m_regenFrame;
    if (n < kRegrowthShrinkEnd || (n >= kRegrowthReshrinkFirst && n < kRegrowthRegrowFirst))
        m_scale *= 0.5f;
    if ((n >= kRegrowthShrinkEnd && n < kRegrowthGrowEnd) || n >= kRegrowthRegrowFirst)
        m_scale *= 2.0f;
    m_sprite.Scale = Vector2(1.0f, 1.0f) * m_scale;
    if (n == kRegrowthKnotFrame)
        ShowRegrowthKnot();
    if (n >= kRegrowthEndFrame)
        FinishRegrowth();
}

void Entity_NPC::ShowRegrowthKnot()
{
    m_sprite.Load(kRegrowthSprite, true);
    if (m_sprite.GetAnimationData(kRegrowthAnimation) != nullptr)
        m_sprite.Play(kRegrowthAnimation, true);
}

// Undoes what the regrowth changed: the sprite file, and the friction that was cut by a fifth on
// each update. Setting the frame to 0 also lets the next death start a new revival.
void Entity_NPC::FinishRegrowth()
{
    if (m_config != nullptr && !m_config->Anm2Path.empty())
        m_sprite.Load(m_config->Anm2Path, true);
    Friction = m_baseFriction;
    m_regenFrame = 0;
    State = kStateAppear;
    if (NpcTraits::Has(Type, Variant, NpcTrait::ForgetsTargetOnRevival))
        TargetPosition = Vector2();
    Pathfinder.Reset();
}
