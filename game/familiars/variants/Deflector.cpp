/*
 * Mirrors an enemy shot off the familiar's face. The face normal combines a turn picked by orbit
 * layer with the rotation of sprite layer 0, and a shot moving along or away from it is left
 * alone. A reflected shot has its steering flags swapped for enemy-hitting ones and loses its
 * parent.
 */
#include <algorithm>
#include <numbers>

#include "System/Log.h"
#include "familiars/Entity_Familiar.h"
#include "weapons/Entity_Projectile.h"

// The deflecting orbital: it turns enemy shots back against the enemies.
using ZIRK::Math::Vector2;

namespace {

// The deflector's turn per orbit layer, and the projectile behaviours a deflection ends.
constexpr float kDeflectTurns[] = {1.5f, 0.5f, 2.0f, 1.2f, 0.8f};
constexpr eProjectileFlag kDeflectClearedFlags[] = {
    ProjectileHomeOnPlayer,          ProjectileSpiralClockwise, ProjectileSpiralCounterClockwise,
    ProjectileCurveCounterClockwise, ProjectileCurveClockwise,  ProjectileTurnLevelToPlayer,
    ProjectileReturnToParent,        ProjectileChangeFlagsOnTimeout};

} // namespace

void Entity_Familiar::DeflectShot(Entity& shot)
{
    auto* projectile = shot.ToProjectile();
    if (projectile == nullptr || (projectile->ProjectileFlags & ProjectileFlag(ProjectileSparesPlayers)) != 0)
        return;
    const AnmLayerState* layer = m_sprite.GetLayer(0);
    if (layer == nullptr)
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_sprite.GetFilename().c_str(), 0);
    // The table holds radians, so layer 0 gives 1.5 * 180 / pi, about 85.9 degrees. Clamping lets
    // layers outside 0 to 4 use the end entries.
    const float turn = kDeflectTurns[std::clamp(OrbitLayer, 0, 4)] * 180.0f / std::numbers::pi_v<float>;
    const Vector2 normal = Vector2::FromAngle(turn + (layer != nullptr ? layer->Rotation : 0.0f));
    Vector2 velocity = projectile->Velocity;
    const float along = velocity.Dot(normal);
    if (along >= 0.0f)
        return;
    uint64_t cleared = 0;
    for (eProjectileFlag bit : kDeflectClearedFlags)
        cleared |= ProjectileFlag(bit);
    const uint64_t added = ProjectileFlag(ProjectileHitsEnemies) | ProjectileFlag(ProjectileSparesPlayers);
    projectile->ProjectileFlags = (projectile->ProjectileFlags & ~cleared) | added;
    projectile->ChangeFlags = (projectile->ChangeFlags & ~cleared) | added;
    const float speedBefore = velocity.Length();
    // Velocity (3, -4) on normal (0, 1) has along = -4 and becomes (3, 4), with its speed still 5.
    velocity = velocity - normal * (2.0f * along);
    const Entity* player = GetPlayer();
    const Vector2 push = player != nullptr ? player->Velocity : Vector2();
    const float pushAlong = push.Dot(normal);
    if (pushAlong > 0.0f)
        velocity += push * pushAlong;
    // The player's push can bend the shot, but speeds it up only when the player is the faster of
    // the two.
    const float limit = std::max(push.Length(), speedBefore);
    if (velocity.Length() > limit)
        velocity = velocity.Resized(limit);
    projectile->Velocity = velocity;
    projectile->SetParent(nullptr);
}
