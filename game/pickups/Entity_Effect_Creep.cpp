/*
 * Runs the pools of creep. An ordinary pool spends its first update in StartCreep, which picks its
 * picture and sets its Size, then acts on players or on enemies by variant until it dies and
 * fades. Growing pools bypass those stages and take their size from the countdown. Players are
 * tested against the drawn picture, enemies against a flattened ellipse. RunChainStep stands apart
 * from this and lets a link of a chain lay its successor.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kEnemyPartition = static_cast<uint32_t>(EntityPartition::BombOrEnemy);
// Pools lie flat: the vertical distance counts this much more.
constexpr float kEllipseSqueeze = 1.75f;
constexpr float kOpaqueThreshold = 0.5f;
constexpr int32_t kFadeFrames = 40;
constexpr int32_t kGrowFrames = 15;
constexpr int32_t kShrinkFrames = 65;
constexpr uint32_t kCreepHitFlags = 0x10;
constexpr uint32_t kBurningCreepFlags = 0x50;
constexpr uint32_t kGrowingCreepFlags = 0x40;

const ColorMod& SlowingColor()
{
    static const ColorMod color(1.0f, 1.0f, 1.3f, 1.0f, 40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
    return color;
}

bool HurtsFirstPlayerOnly(int32_t variant)
{
    // Relies on the hostile variants having consecutive numbers: whatever lies between the two
    // ends counts as hostile.
    return variant >= EffectHostileCreepFirst && variant <= EffectHostileCreepLast;
}

bool SlowsPlayers(int32_t variant)
{
    return variant == EffectSlowCreep || variant == EffectSlowCreepAlt || variant == EffectBrownCreep;
}

bool IsGrowing(int32_t variant)
{
    return variant == EffectGrowingCreep || variant == EffectGrowingCreepAlt || variant == EffectGrowingCreepThird ||
           variant == EffectHarmlessCreep;
}

// A player creep can touch: alive, collidable, walking, not protected by its trinket.
bool IsExposedToCreep(const Entity& player)
{
    return !player.IsDead() && player.GetEntityCollisionClass() != EntityCollisionClass::None &&
           player.GetGridCollisionClass() == EntityGridCollisionClass::Ground &&
           !player.HoldsTrinket(TrinketCreepProof);
}

// Whether the entity stands inside the flattened ellipse of the given reach.
bool IsInsideEllipse(const Vector2& center, const Entity& other, float reach)
{
    // With a reach of 20 and an entity of size 10 the radius is 30. An offset of 25 sideways is
    // inside, but 20 up or down counts as 35 and is outside; the vertical limit is about 17.
    const float dx = other.Position.X - center.X;
    const float dy = (other.Position.Y - center.Y) * kEllipseSqueeze;
    const float radius = reach + other.Size;
    return dx * dx + dy * dy < radius * radius;
}

} // namespace

bool Entity_Effect::UpdateCreep()
{
    if (IsGrowing(Variant))
        return UpdateGrowingCreep();
    // The set-up takes the whole first update, so a new pool touches nobody until the next one.
    if (State == 0)
    {
        StartCreep();
        return true;
    }
    // A dead pool only fades and no longer hurts or slows.
    if (m_dead)
        FadeCreep();
    else if (HurtsFirstPlayerOnly(Variant) || SlowsPlayers(Variant) || Variant == EffectSlipperyCreep)
        ActOnPlayersFromCreep(GetSpriteScale().X);
    else
        ActOnEnemiesFromCreep(GetSpriteScale().X * Size);
    // State doubles as the fade counter. StartCreep leaves it at 1 and FadeCreep adds 1 per
    // update, so 40 fading updates bring it to 41 and the pool is removed.
    if (State > kFadeFrames)
    {
        Remove();
        return false;
    }
    DieWithClearedRoom();
    return true;
}

void Entity_Effect::StartCreep()
{
    State = 1;
    // Read before the sprite's scale is replaced by Scale further down; both the choice of picture
    // and Size depend on the earlier value.
    const float s = GetSpriteScale().X;
    const char* format = "BiggestBlood%02u";
    if (s < 0.99f || Variant == EffectSmallCreep)
        format = "SmallBlood%02u";
    else if (s < 1.3f)
        format = "Blood%02u";
    else if (s < 2.1f)
        format = "BigBlood%02u";
    char name[32];
    // Picks one of six pictures, numbered 01 to 06, so a scale of 1 may give "Blood03".
    std::snprintf(name, sizeof(name), format, 1u + Random() % 6u);
    // A sprite scale of 1.5 with a Scale of 1 gives a Size of 30.
    Size = s * 20.0f * Scale;
    m_sprite.Scale = Vector2(Scale, Scale);
    PlayIfPresent(name, true);
    const int32_t frames = CurrentFrameCount();
    // The check on the count avoids a modulo by zero when the sprite has no animation to show.
    if (frames > 0)
        m_sprite.SetFrame(static_cast<float>(CurrentStepFacts().FrameCount % frames));
    // These variants show one still picture, so they are set to a fixed frame and stopped, which
    // overrides the frame chosen above.
    switch (Variant)
    {
    case EffectSlowingCreep:
    case EffectBurningCreep:
    case EffectCreep:
    case EffectIceCreep:
    case EffectBrownCreep:
        m_sprite.SetFrame(0.0f);
        m_sprite.Stop();
        break;
    case EffectSlowingCreepAlt:
    case EffectSmallCreep:
        m_sprite.SetFrame(2.0f);
        m_sprite.Stop();
        break;
    default:
        break;
    }
    if (Variant == EffectIceCreep)
    {
        m_sprite.Color = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 135.0f / 255.0f, 165.0f / 255.0f, 201.0f / 255.0f);
        // Ice creep gets half the countdown it was given, for example 45 for 90.
        m_timeout /= 2;
    }
    else if (Variant == EffectBrownCreep)
        m_sprite.Color = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 166.0f / 255.0f, 104.0f / 255.0f, 41.0f / 255.0f);
    else if (Variant == EffectSlipperyCreep)
        m_sprite.Color = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.6f, 0.4f, 0.0f);
}

bool Entity_Effect::IsOverCreep(const Entity& other, ZIRK::Graphics::Color& under) const
{
    // Both points go through the same conversion to the screen, because the texel is looked up in
    // the picture as it is drawn.
    const Vector2 at = WorldToScreenPoint(Position, true);
    const Vector2 point = WorldToScreenPoint(other.Position, true);
    under = m_sprite.GetTexel(point, at, kOpaqueThreshold);
    // Clear gaps and faint edges of the picture do not count as creep, even when they lie within
    // the pool's radius.
    return under.A > kOpaqueThreshold;
}

void Entity_Effect::ActOnPlayersFromCreep(float sizeFactor)
{
    Entity* parent = GetParent();
    const EntityRef source = EntityRef::FromEntity(parent != nullptr ? parent : this);
    if (!HurtsFirstPlayerOnly(Variant) && m_timeout == 0 && parent == nullptr)
        m_timeout = static_cast<int32_t>(Random() % 30);
    // Hostile pools look at player 0 only, while slowing and slippery ones affect all players.
    const int32_t count = HurtsFirstPlayerOnly(Variant) ? 1 : Run::NumPlayers();
    for (int32_t i = 0; i < count; ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr || !IsExposedToCreep(*player))
            continue;
        const float reach = sizeFactor * Size + player->Size;
        ZIRK::Graphics::Color under;
        // The distance test comes first, so the texel is looked up only for a player who is near
        // enough to touch the pool.
        if ((player->Position - Position).LengthSquared() >= reach * reach || !IsOverCreep(*player, under))
            continue;
        // The feet take the creep's colour; a hurting pool marks them at once.
        if (player->IsPlayer())
        {
            ColorMod stain;
            stain.SetTint(under.R, under.G, under.B, under.A);
            static_cast<Entity_Player*>(player)->SetTrailColor(stain, HurtsFirstPlayerOnly(Variant));
        }
        if (HurtsFirstPlayerOnly(Variant))
            player->TakeDamage(1.0f, kCreepHitFlags, source, 30);
        else if (Variant == EffectSlipperyCreep)
            player->AddEntityFlags(EntityFlag::SlipperyGround);
        else
            player->AddSlowing(EntityRef::FromEntity(this), -1, Variant == EffectBrownCreep ? 0.8f : 0.9f,
                               SlowingColor());
    }
}

void Entity_Effect::ActOnEnemiesFromCreep(float radius)
{
    const bool slows = Variant == EffectSlowingCreep || Variant == EffectSlowingCreepAlt;
    const bool burns = Variant == EffectBurningCreep || Variant == EffectIceCreep;
    if (!slows && !burns && Variant != EffectCreep)
        return;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityRef source = EntityRef::FromEntity(this);
    for (Entity* entity : list->QueryRadius(Position, radius, kEnemyPartition))
    {
        // Plain creep reaches flying enemies too, while the slowing and burning kinds pass beneath
        // them. The query only gathers candidates, and the ellipse makes the final choice.
        if (!entity->IsVulnerableEnemy() || (Variant != EffectCreep && entity->IsFlying()) ||
            !IsInsideEllipse(Position, *entity, radius))
            continue;
        if (slows)
            entity->AddSlowing(source, -1, 0.9f, SlowingColor());
        else if (burns)
            entity->TakeDamage(CollisionDamage, kBurningCreepFlags, source, 10);
        else
            entity->TakeDamage(CollisionDamage, 0, source, 30);
    }
}

bool Entity_Effect::UpdateGrowingCreep()
{
    // The size follows the countdown. With a life span of 200 it starts at 0, is 7/15 at 193, full
    // from 185 down to 65, and 13/65, or 0.2, at 13.
    float f = 1.0f;
    if (m_timeout > m_lifeSpan - kGrowFrames)
        f = static_cast<float>(m_lifeSpan - m_timeout) / static_cast<float>(kGrowFrames);
    else if (m_timeout < kShrinkFrames)
        f = static_cast<float>(m_timeout) / static_cast<float>(kShrinkFrames);
    m_sprite.Scale = Vector2(Scale * f, Scale * f);
    if (Variant != EffectHarmlessCreep && !m_dead)
    {
        // The reach grows and shrinks by the same factor as the picture, so a pool does not hurt
        // beyond what it shows.
        const float radius = f * Size * Scale;
        if (EntityList* list = ActiveRoom().RoomEntities())
        {
            const EntityRef source = EntityRef::FromEntity(this);
            for (Entity* entity : list->QueryRadius(Position, radius, kEnemyPartition))
                if (entity->IsVulnerableEnemy() && !entity->IsFlying() && IsInsideEllipse(Position, *entity, radius))
                    entity->TakeDamage(CollisionDamage, kGrowingCreepFlags, source, 10);
        }
    }
    // There is no fade as for ordinary pools, because the countdown already shrinks these; a dead
    // one is removed at once.
    if (m_dead)
    {
        Remove();
        return false;
    }
    return true;
}

void Entity_Effect::FadeCreep()
{
    // The factors build up over the 40 updates: the pool ends at about 0.45 of its size and 0.13
    // of its opacity, so its removal is hardly seen.
    m_sprite.Scale *= 0.98f;
    m_sprite.Color.SetA(m_sprite.Color.Tint[3] * 0.95f);
    ++State;
}

// Enemy creep dries up once the room is cleared and empty of enemies.
void Entity_Effect::DieWithClearedRoom()
{
    // Friendly pools and those of the players outlast the fight, and a dead pool must not die a
    // second time.
    if (HasEntityFlags(EntityFlag::Friendly) || IsPlayerCreep(Variant) || m_dead)
        return;
    RoomServices& room = ActiveRoom();
    const EntityList* list = room.RoomEntities();
    // Both conditions are needed, as enemies can still be alive in a room marked clear. Having no
    // entity list counts as having no enemies.
    if (room.IsRoomClear() && (list == nullptr || list->GetAliveEnemiesCount() < 1))
        Die();
}

void Entity_Effect::RunChainStep()
{
    // Tests for equality, so a link lays its successor at one age only and not again on each later
    // update.
    if (GetFrameCount() != Chain.Delay)
        return;
    // The changes are handed on to the next link. In mode 4 a damage of 10 becomes 15 and then 20,
    // where the cap holds back 22.5; mode 2 enlarges the link laid when Remaining is 1; mode 1
    // turns the direction by Angle each time, which bends the chain into a curve.
    if (Chain.Mode == 4)
    {
        Chain.Damage = std::min(Chain.Damage * 1.5f, 20.0f);
        Chain.Scale += 0.1f;
    }
    else if (Chain.Mode == 2 && Chain.Remaining == 1)
    {
        Chain.Scale = 1.75f;
        Chain.Timeout = 60;
    }
    else if (Chain.Mode == 1)
        Chain.Direction = Chain.Direction.Rotated(Chain.Angle);
    Vector2 next = Position;
    // A zero direction has no length to resize, so the next link is then laid on the same spot.
    if (Chain.Direction.LengthSquared() > 0.0f)
        next += Chain.Direction.Resized(Chain.Step);
    // Remaining is passed on as it stands; this method neither lowers it nor stops the chain by
    // it.
    Entity_Familiar::SpawnEffectChainStep(next, Chain.Direction, Chain.Remaining, Chain.Step, Chain.Damage, Chain.Scale,
                                          Chain.Delay, Chain.Timeout, Chain.Familiar.Get(), Chain.Angle, Variant,
                                          Chain.Mode);
}
