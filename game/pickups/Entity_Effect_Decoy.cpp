/*
 * Runs a stationary helper that copies its player's shots until something breaks it. UpdateDecoy
 * first asks IsDecoyHit whether it must shatter, then reads the firing direction of its parent
 * player and lets ShootWithPlayer fire with that player's stats. State is the cooldown between
 * shots, counted down once per update. The break test comes before the parent test, so a decoy
 * without a player can still break.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>

#include "Math/Random.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kDecoyBreak = 12;
// Touching something only breaks a decoy past its first ten frames.
constexpr int32_t kDecoyGraceFrames = 10;
constexpr uint32_t kDecoyPartitions = EntityPartition::Familiar | EntityPartition::BombOrEnemy;

// The unit vector of a firing direction: 0 left, 1 up, 2 right, 3 down.
Vector2 DirectionVector(int32_t direction)
{
    switch (direction)
    {
    case 0: return Vector2(-1.0f, 0.0f);
    case 1: return Vector2(0.0f, -1.0f);
    case 2: return Vector2(1.0f, 0.0f);
    default: return Vector2(0.0f, 1.0f);
    }
}

// Left and right share the side animation, and UpdateDecoy mirrors it for left.
const char* ByDirection(int32_t direction, const char* up, const char* down, const char* side)
{
    return direction == 1 ? up : (direction == 3 ? down : side);
}

} // namespace

// Shoots whenever its player shoots, and breaks on walls, rocks and, after its first frames,
// on anything it touches.
bool Entity_Effect::UpdateDecoy()
{
    if (IsDecoyHit())
    {
        if (Entity* shards = ActiveRoom().Spawn(EntEffect, kDecoyBreak, Position, Vector2(), this, 0, Random()))
            shards->GetSprite().Rotation = static_cast<float>(RandomInt(4) * 90);
        Remove();
        return false;
    }
    Entity* parent = GetParent();
    if (parent == nullptr || !parent->IsPlayer())
        return true;
    auto& player = static_cast<Entity_Player&>(*parent);
    const int32_t direction = player.Weapons.FireDirection;
    if (State > 0)
        --State;
    // A direction of -1 means that the player is not firing.
    if (direction != -1)
    {
        m_sprite.FlipX = direction == 0;
        if (State < 1)
        {
            ShootWithPlayer(player, direction);
            // State is lowered before it is tested, so with a MaxFireDelay of 10 it is set to 11
            // and the next shot comes 11 updates later.
            State = player.Stats.MaxFireDelay + 1;
            PlayIfPresent(ByDirection(direction, "ShootUp", "ShootDown", "ShootSide"), true);
        }
    }
    if (m_sprite.IsFinished(""))
    {
        const int32_t facing = direction != -1 ? direction : player.GetMovementDirection();
        PlayIfPresent(ByDirection(facing, "IdleUp", "IdleDown", "IdleSide"), true);
    }
    return true;
}

// The tests for the room's edge and the grid come before the grace period, so a decoy placed in a
// wall or rock breaks at once. Pits do not break it, and a position outside the grid counts as
// free.
bool Entity_Effect::IsDecoyHit() const
{
    if (ClampIntoRoom(Position, Size) != Position)
        return true;
    if (const RoomGrid* grid = CurrentStepFacts().Grid)
    {
        const int32_t cell = grid->GetGridIndex(Position);
        const GridCollisionClass under = cell >= 0 ? grid->GetGridCollision(cell) : GridCollisionClass::None;
        if (under != GridCollisionClass::None && under != GridCollisionClass::Pit)
            return true;
    }
    if (GetFrameCount() <= kDecoyGraceFrames)
        return false;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return false;
    for (Entity* other : list->QueryRadius(Position, Size, kDecoyPartitions))
        if (other != this)
            return true;
    return false;
}

void Entity_Effect::ShootWithPlayer(Entity_Player& player, int32_t direction)
{
    const Vector2 aim = DirectionVector(direction);
    if (SubType != DecoyShootsKnives)
    {
        player.Weapons.FireTear(Position, aim * (player.Stats.ShotSpeed * 10.0f), false, false, false);
        return;
    }
    const Entity* own = player.Weapons.WeaponEntity.Get();
    // The knife copies the player's own club when one of the two club variants is held; anything
    // else falls back to KnifeClubBone.
    const int32_t variant = own != nullptr && own->Type == EntKnife && (own->Variant == KnifeClubBone || own->Variant == KnifeClubOther)
                                ? own->Variant
                                : KnifeClubBone;
    auto* knife = Entity_Knife::From(
        ActiveRoom().Spawn(EntKnife, variant, Position, Vector2(), this, KnifeSwing, Random()));
    // Without a knife nothing is swung, but the caller still starts the cooldown.
    if (knife == nullptr)
        return;
    const PlayerWeapons::TearParams shot = player.Weapons.GetTearHitParams(WeaponTypeSwingingKnife, 1.0f, 1);
    // The swing belongs to the decoy, while its colour, flags and damage come from the player's
    // hit parameters.
    knife->SetParent(this);
    // The reach grows with how far TearHeight lies below -23.75: a height of -43.75 gives 10 plus
    // 4, so 14. The max keeps it from falling under 4.
    knife->TargetPosition = Vector2(std::max(0.0f, (-23.75f - player.Stats.TearHeight) * 0.5f) + 4.0f, 0.0f);
    knife->Rotation = aim.GetAngleDegrees();
    knife->PositionOffset = Vector2(0.0f, -14.0f);
    knife->SetColor(shot.TearColor, -1, 255, false, true);
    knife->TearFlags = shot.TearFlags;
    knife->GetSprite().Scale = m_sprite.Scale;
    knife->SetCollisionDamage(shot.TearDamage);
    // The swing starts only after aim, reach and damage are set, since the Update that follows at
    // once already works with them.
    knife->Swing();
    knife->Update();
}
