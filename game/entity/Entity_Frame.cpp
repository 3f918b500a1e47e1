/*
 * Advances an entity by one step, keeps its dead and existing flags, and computes the depth key
 * the render list compares. Update runs the sprite first, then friction, then movement. Kill only
 * marks the entity dead, while Remove also ends its existence. The empty methods, and those that
 * just return false, are defaults for kinds that need nothing there.
 */
#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kDepthByIndexBase = 100;
constexpr uint32_t kDepthByIndexRaisedBase = 5100;
constexpr uint32_t kIndexMask = 1023;
constexpr float kDepthScale = 100.0f;
constexpr float kDepthBase = 10030.0f;

// A depth far outside any room would overflow the conversion; such keys wrap as the
// unsigned comparison of the render list expects, and a non-finite one sorts first.
uint32_t DepthKey(float depth)
{
    // Adding 0.5 before floor rounds to the nearest key: a depth of 1 gives 100 + 10030 = 10130.
    const float key = std::floor(depth * kDepthScale + kDepthBase + 0.5f);
    // Written as a negated comparison so that NaN, which fails every ordering test, is caught
    // along with infinities and values too large for int64_t.
    if (!(std::fabs(key) < 9.0e18f))
        return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(key));
}

} // namespace

void Entity::Update()
{
    const bool held = HasEntityFlags(EntityFlag::Frozen) || m_AnimationHold > 0;
    // A dead entity keeps animating even while frozen or held, so its death animation can still
    // play out.
    if (!HasEntityFlags(EntityFlag::InterpolationUpdate) && m_Sprite.Loaded &&
        !HasEntityFlags(EntityFlag::NoSpriteUpdate) && (m_Dead || !held))
        m_Sprite.Update();

    Velocity *= Friction;
    Position += Velocity;
    // A friction changed from outside therefore lasts for one update only.
    Friction = m_BaseFriction;
}

void Entity::UpdateMovement()
{
}

void Entity::Render(const Vector2&)
{
}

bool Entity::RenderShadowLayer(const Vector2&)
{
    return false;
}

void Entity::PostRender()
{
}

bool Entity::TakeDamage(float, uint32_t, EntityRef, int32_t)
{
    return false;
}

void Entity::Kill()
{
    if (m_Dead)
        return;
    m_Dead = true;
}

void Entity::Remove()
{
    m_Exists = false;
    m_Dead = true;
}

uint32_t Entity::GetRenderZ() const
{
    // A negative offset wraps to a large unsigned value, and the wrapping additions below still
    // subtract it correctly.
    const uint32_t zOffset = static_cast<uint32_t>(RenderZOffset);
    // Limits the index to 0 to 1023, so before the offset the two index modes span 100 to 1123 and
    // 5100 to 6123.
    const uint32_t index = static_cast<uint32_t>(Index) & kIndexMask;
    switch (m_RenderDepthMode)
    {
    case kDepthByIndex:
        return zOffset + index + kDepthByIndexBase;
    case kDepthByIndexRaised:
        return zOffset + index + kDepthByIndexRaisedBase;
    default:
        return DepthKey(DepthOffset + Position.Y) + zOffset;
    }
}

void Entity::SetColor(const ColorMod&, int32_t, int32_t, bool, bool)
{
}

// A negative duration charms for good, zero does nothing, and a positive one counts down. An
// entity that is already friendly is left alone.
void Entity::AddCharmed(int32_t duration)
{
    if (HasEntityFlags(EntityFlag::Friendly))
        return;
    if (duration < 0)
    {
        AddEntityFlags(EntityFlag::Charmed | EntityFlag::Friendly);
        m_CharmedCountdown = 0;
        // A friend for good follows the players from room to room.
        Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
        if (room != nullptr && !IsBoss() && IsActiveEnemy(false))
            room->GetEntities()->AddPersistentEntity(this);
        return;
    }
    if (duration >= 1)
    {
        // The longer charm wins: 30 frames added while 50 remain leaves 50.
        m_CharmedCountdown = std::max(m_CharmedCountdown, duration);
        AddEntityFlags(EntityFlag::Charmed);
    }
}
