/*
 * Two effects a knife has on the room around it: creep left where it is, and a pull that draws
 * enemies and pickups towards it. Both skip interpolated half steps, so their rates count logic
 * steps. Both go through the active room, for spawning and for the entity list.
 */
#include <algorithm>

#include "Math/Random.h"
#include "core/StepFacts.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kCreepMargin = 15.0f;
constexpr float kCreepScale = 0.4f;
constexpr int32_t kCreepLife = 30;
constexpr float kPullRadius = 250.0f;
constexpr float kPullLeastDistance = 5.0f;
constexpr float kPullOnMonsters = 300.0f;
constexpr float kPullOnOthers = 75.0f;
// A knife in hand pulls a tenth as hard as one thrown.
constexpr float kHeldPull = 0.1f;
constexpr uint32_t kAllPartitions = 0x7f;

} // namespace

void Entity_Knife::DropCreep()
{
    // Once per logic step: the half step between runs the same update on the same frame.
    if (IsInterpolated() || !IsFrame(2, 0) || Random() % 2 != 0)
        return;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const Vector2 at =
        grid != nullptr ? grid->ClampPosition(Position, kCreepMargin, kCreepMargin, kCreepMargin, kCreepMargin) : Position;
    Entity* creep = ActiveRoom().Spawn(EntEffect, EffectCreep, at, Vector2(), nullptr, 0, Random());
    if (creep == nullptr)
        return;
    // The creep follows the knife's horizontal scale alone: a knife at scale 2 leaves creep at 0.8
    // on both axes.
    const float size = kCreepScale * m_sprite.Scale.X;
    creep->GetSprite().Scale = Vector2(size, size);
    creep->SetTimeout(kCreepLife);
    creep->Update();
}

void Entity_Knife::PullAround()
{
    if (IsInterpolated())
        return;
    // A swing leaves the pull to the room's attractor; the loop below serves the other subtypes.
    if (SubType == KnifeSwing)
    {
        ActiveRoom().UpdateStrangeAttractor(Position);
        return;
    }
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryRadius(Position, kPullRadius, kAllPartitions))
    {
        // Friction divides the force below, so entities with none are left out.
        if (entity == this || !entity->Exists() || (!entity->IsVulnerableEnemy() && entity->Type != EntPickup) ||
            entity->Friction == 0.0f)
            continue;
        const Vector2 d = Position - entity->Position;
        // The floor of 5 keeps the force from growing without bound as an entity nears the knife.
        const float length = std::max(d.Length(), kPullLeastDistance);
        const float mass = entity->Mass == 0.0f ? 1.0f : entity->Mass;
        const bool monster = entity->Type >= EntNpcFirst && entity->Type <= EntNpcLast;
        float force = monster ? kPullOnMonsters : kPullOnOthers;
        if (!m_flying)
            force *= kHeldPull;
        // An entity exactly on the knife has no direction, so it gets a zero vector and no pull.
        const Vector2 unit = d.LengthSquared() > 0.0f ? d.Normalized() : d;
        // A monster of mass 10 and friction 1, 100 away from a thrown knife, gains 300 / 10 / 100
        // = 0.3 of speed each logic step.
        entity->Velocity += unit * (force / mass / length / entity->Friction);
    }
}
