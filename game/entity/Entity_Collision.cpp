/*
 * Decides whether two entities touch and pushes them apart. Collide picks the circle test when
 * both have unit size multipliers, else the capsule test; both order the pair by type, test the
 * overlap, ask HandleCollisionPair and then move positions and velocities through Push. The result
 * is true when the contact stands, even if nothing was pushed, and false when the two are apart,
 * filtered out or cancelled by a handler.
 */
#include <cmath>
#include <cstdint>
#include <utility>

#include "entity/Capsule.h"
#include "entity/CollisionGroup.h"
#include "entity/Entity.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kCoincident = 0.0001f;
constexpr float kFastSeparation = 0.5f;


// Relies on OrderPair having run, as the tests are not symmetric: a first entity of class
// PlayerObjects or PlayerOnly is skipped outright, while as the second it still meets a
// player-side entity or a player.
bool ClassFilterSkips(const Entity* a, const Entity* b)
{
    const EntityCollisionClass classA = a->GetEntityCollisionClass();
    const EntityCollisionClass classB = b->GetEntityCollisionClass();
    if (classA == EntityCollisionClass::None || classB == EntityCollisionClass::None)
        return true;
    if (classA == EntityCollisionClass::PlayerObjects ||
        (classB == EntityCollisionClass::PlayerObjects && !a->IsPlayerSide()))
        return true;
    if (classA == EntityCollisionClass::PlayerOnly || (classB == EntityCollisionClass::PlayerOnly && !a->IsPlayer()))
        return true;
    if ((classA == EntityCollisionClass::Enemies && !b->IsEnemy()) ||
        (classB == EntityCollisionClass::Enemies && !a->IsEnemy()))
        return true;
    return a->IsDead() || b->IsDead();
}

// The share of the push that b takes, a's share being the rest. Two massless entities
// (or masses that do not add up to a usable number) split the push evenly.
float PushShareOfB(const Entity* a, const Entity* b)
{
    // The heavier a is, the more b moves: masses 30 and 10 give b 0.75 of the push and a 0.25.
    const float total = a->Mass + b->Mass;
    const float share = total != 0.0f ? a->Mass / total : 0.5f;
    return std::isfinite(share) ? share : 0.5f;
}

// The entity with the smaller type goes first; equal types keep their order.
void OrderPair(Entity*& a, Entity*& b)
{
    if (b->Type < a->Type)
        std::swap(a, b);
}

// Inline: the vectors would otherwise go through memory on every pair that touches.
[[gnu::always_inline]] inline void Push(Entity* a, Entity* b, const Vector2& offset, const Vector2& exchange,
                                        float shareA, float shareB)
{
    if (!a->HasEntityFlags(EntityFlag::NoCollisionPush))
    {
        a->Position = a->Position - offset * shareA;
        a->Velocity = a->Velocity - exchange * shareA;
    }
    if (!b->HasEntityFlags(EntityFlag::NoCollisionPush))
    {
        b->Position += offset * shareB;
        b->Velocity += exchange * shareB;
    }
}

} // namespace

uint32_t Entity::GetCollisionGroups() const
{
    return IsEnemy() ? CollisionGroup::BombsAndNPCs : 0;
}

bool Entity::IsPlayerSide() const
{
    return IsEnemy() && HasEntityFlags(EntityFlag::Charmed);
}

bool Entity::Collide(Entity* a, Entity* b)
{
    const bool circles = a->HasUnitSizeMulti() && b->HasUnitSizeMulti();
    return circles ? CollideCircles(a, b) : CollideEllipses(a, b);
}

bool Entity::HandleCollisionPair(Entity* a, Entity* b)
{
    if (ClassFilterSkips(a, b))
        return true;
    bool cancelled = a->HandleCollision(b, true);
    // The call stands left of the || so that b's handler runs even when a's has already cancelled.
    cancelled = b->HandleCollision(a, false) || cancelled;
    return cancelled;
}

bool Entity::CollideCircles(Entity* a, Entity* b)
{
    OrderPair(a, b);
    Vector2 delta = b->Position - a->Position;
    const float reach = a->Size + b->Size;
    // Written so that a NaN position reads as apart.
    if (!(std::fabs(delta.X) <= reach) || !(std::fabs(delta.Y) <= reach))
        return false;
    float distance = delta.Length();
    if (!(distance < reach))
        return false;
    if (HandleCollisionPair(a, b))
        return false;
    a->m_entityContact = b->CountsAsContact();
    b->m_entityContact = a->CountsAsContact();
    if (distance < kCoincident)
        return true;

    const Vector2 closing = a->Velocity - b->Velocity;
    // closing is a's velocity relative to b, so a negative dot product with delta means the two
    // are already moving apart, as after a fast pass through each other. With a reach of 25 this
    // takes a relative speed above 12.5.
    if (closing.Length() > reach * kFastSeparation && closing.Dot(delta) < 0.0f)
    {
        const float k = delta.Normalized().Dot(closing.Normalized());
        // k is a cosine between 0 and -1. At -1 the factor is -1 and the push turns round, at
        // -0.25 delta is halved, at -0.5 nothing is left of it.
        delta = delta * (1.0f + 2.0f * k);
        distance = delta.Length();
        // Head-on at the exact speed that cancels the offset: nothing to push along.
        if (distance < kCoincident)
            return true;
    }

    const float shareB = PushShareOfB(a, b);
    float shareA = 1.0f - shareB;
    float mb = shareB;
    // Scales delta to the depth of the overlap: reach 25 and distance 20 give 0.25, a push of 5 to
    // be shared.
    const float overlap = (reach - distance) / distance;
    if (a->StaysOutOfWallsWhenPushed())
    {
        // Tries the displacement that a's mass share would give; if that runs into the grid, b
        // takes the whole push.
        if (a->WouldCollideWithGridAt(Vector2() - delta * (shareA * overlap)))
        {
            shareA = 0.0f;
            mb = 1.0f;
        }
    }
    // Applied once b's share is settled, so what a gives up here is not handed to b.
    shareA *= a->GetPushShare();
    const Vector2 exchange = delta / distance * (b->Velocity - a->Velocity).Length();
    Push(a, b, delta * overlap, exchange, shareA, mb);
    return true;
}

bool Entity::CollideEllipses(Entity* a, Entity* b)
{
    OrderPair(a, b);
    const Capsule capsuleA = MakeCapsule(a->Position, a->Size, a->SizeMulti, a->GetSpriteRotation());
    const Capsule capsuleB = MakeCapsule(b->Position, b->Size, b->SizeMulti, b->GetSpriteRotation());
    Vector2 separation;
    if (!CapsuleOverlap(capsuleA, capsuleB, separation))
        return false;
    if (HandleCollisionPair(a, b))
        return false;
    const float shareB = PushShareOfB(a, b);
    const float depth = separation.Length();
    if (depth == 0.0f)
        return true;
    const Vector2 exchange = separation / depth * (b->Velocity - a->Velocity).Length();
    Push(a, b, separation, exchange, 1.0f - shareB, shareB);
    return true;
}
