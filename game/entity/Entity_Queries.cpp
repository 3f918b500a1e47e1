/*
 * Answers small questions about an entity, such as whether it can be hurt, flies or is due on a
 * given frame, and offers a few simple setters. The targeting and update code builds on these, so
 * a changed condition here alters who is chosen, poisoned or pushed.
 */
#include "core/Run.h"
#include "entity/Entity.h"
#include "entity/NpcTraits.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"

bool Entity::IsActiveEnemy(bool includeDead) const
{
    return IsEnemy() && !NpcTraits::Has(Type, Variant, NpcTrait::Inactive) && (!m_dead || includeDead);
}

// Stricter than IsActiveEnemy, which ignores collision class and invincibility and can accept the
// dead.
bool Entity::IsVulnerableEnemy() const
{
    return IsEnemy() && m_entityCollisionClass != EntityCollisionClass::None &&
           m_entityCollisionClass != EntityCollisionClass::PlayerOnly && !m_invincible && !m_dead &&
           !HasEntityFlags(EntityFlag::NotTargetable);
}

bool Entity::IsFlying() const
{
    return m_gridCollisionClass == EntityGridCollisionClass::None ||
           m_gridCollisionClass == EntityGridCollisionClass::WallsX ||
           m_gridCollisionClass == EntityGridCollisionClass::WallsY ||
           m_gridCollisionClass == EntityGridCollisionClass::Walls;
}

bool Entity::IsFrame(int32_t frequency, int32_t offset) const
{
    // A frequency of 0 never matches rather than dividing by zero.
    if (frequency == 0 || HasEntityFlags(EntityFlag::InterpolationUpdate))
        return false;
    if (Run::IsPaused())
        return false;
    // Widened to 64 bits so that a large offset cannot overflow the sum.
    const int64_t frame = static_cast<int64_t>(CurrentStepFacts().FrameCount) + offset;
    return frame % frequency == 0;
}

int32_t Entity::GetFrameCount() const
{
    return CurrentStepFacts().FrameCount - m_spawnFrame;
}

bool Entity::MatchesVariantSubType(int32_t variant, int32_t subtype) const
{
    // -1 matches anything, so (-1, 3) accepts each variant with subtype 3.
    return (variant == -1 || Variant == variant) && (subtype == -1 || SubType == subtype);
}

int32_t Entity::GetVelocityDirection() const
{
    return Vector::ToDirection(Velocity);
}

void Entity::AddVelocity(const ZIRK::Math::Vector2& velocity)
{
    // Dividing cancels a later multiplication by the same Friction: adding 2 at Friction 0.5
    // stores 4. At zero Friction nothing is added.
    if (Friction != 0.0f)
        Velocity += velocity / Friction;
}

void Entity::SetDropSeed(uint32_t seed)
{
    m_dropRNG.SetSeed(seed, 30);
}

void Entity::SetSpriteFrame(const char* animation, int32_t frame)
{
    if (!m_sprite.SetAnimation(animation))
        return;
    m_sprite.SetFrame(static_cast<float>(frame));
    m_sprite.Stop();
}
