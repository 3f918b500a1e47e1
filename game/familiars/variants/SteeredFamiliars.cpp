/*
 * Moves two familiars by the player's fire input, with both routines ending their movement in
 * Thrust and then KeepInside. SteeredLaser also looks for an enemy at a fixed interval, fires
 * towards it and holds a pose through HeadFrameDelay. SteeredPusher has no attack of its own and
 * gains thrust from the speed it already has. Velocity carries over between updates, so the
 * damping factors set how fast each can get.
 */
#include <algorithm>
#include <cmath>

#include "Math/Directions.h"
#include "core/ids/SteeredFamiliarIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

// The familiars the player steers with its fire inputs instead of shooting: one that lasers the
// enemies it comes near, and one that pushes whatever it runs into.
using ZIRK::Math::Vector2;

namespace {

constexpr float kLaserSteerBoost = 1.25f;
constexpr float kSideDecay = 0.8f;
constexpr float kBrakeShare = -0.2f;
constexpr float kBaseThrust = 3.0f;
constexpr float kLaserThrustScale = 0.425f;
constexpr float kPusherThrustScale = 0.8f;
constexpr float kPusherSpeedThrust = 0.03f;
constexpr float kThrustDamping = 0.775f;
constexpr float kKeepInsidePull = 0.5f;
constexpr float kGridDamping = 0.88f;
constexpr float kCrossAxisDamping = 0.5f;
constexpr int32_t kLaserInterval = 10;
constexpr float kLaserRange = 200.0f;
constexpr int32_t kLineModeShots = 3;
constexpr int32_t kLaserPoseFrames = 13;
constexpr int32_t kFacingPoseFrames = 20;

// (right - left, down - up) of the player's shooting actions, each as a mod or the device
// answers it.
Vector2 FireInput(Entity_Player& player)
{
    return Vector2(player.GetActionValue(SteerActionRight) - player.GetActionValue(SteerActionLeft),
                   player.GetActionValue(SteerActionDown) - player.GetActionValue(SteerActionUp));
}

// Adds thrust along the input and damps the whole; a familiar running against its input brakes
// harder.
void Thrust(Entity_Familiar& familiar, const Vector2& input, float extra, float scale)
{
    // The dot product is negative when the familiar runs against its input, which makes braking
    // positive. With velocity (-10, 0), input (1, 0), no extra and scale 0.8, braking is 2, thrust
    // is (2 + 3) * 0.8 = 4, and the velocity becomes -6 * 0.775 = -4.65.
    const float braking = kBrakeShare * familiar.Velocity.Dot(input);
    const float thrust = (extra + std::max(braking, 0.0f) + kBaseThrust) * scale;
    familiar.Velocity = (familiar.Velocity + input * thrust) * kThrustDamping;
}

void KeepInside(Entity_Familiar& familiar)
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return;
    // Inside the room the clamped position equals the position and nothing is added; 20 units
    // outside, the pull back is 10.
    familiar.Velocity += (grid->ClampPosition(familiar.Position, 0.0f, 0.0f, 0.0f, 0.0f) - familiar.Position) *
                         kKeepInsidePull;
}

Entity* NearestEnemyInSight(const Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (list == nullptr)
        return nullptr;
    Entity* nearest = nullptr;
    // Starting from the squared range also drops enemies the query returns whose centre lies 200
    // or more away.
    float best = kLaserRange * kLaserRange;
    for (Entity* enemy :
         list->QueryRadius(familiar.Position, kLaserRange, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        const float distance = enemy->Position.DistanceSquared(familiar.Position);
        if (!enemy->IsVulnerableEnemy() || enemy->HasEntityFlags(EntityFlag::Friendly) || distance >= best)
            continue;
        // The line test comes after the cheaper distance test, so it runs just for enemies that
        // would become the nearest. Without a grid, sight is not tested.
        if (grid != nullptr && !grid->CheckLine(familiar.Position, enemy->Position, kLineModeShots, 0))
            continue;
        best = distance;
        nearest = enemy;
    }
    return nearest;
}

void ShowLaserPose(Entity_Familiar& familiar)
{
    // Zero shows the movement direction, 1 to 20 the float animation in the firing direction, and
    // larger values the shoot animation.
    if (familiar.HeadFrameDelay <= 0)
    {
        familiar.PlayFloatAnim(familiar.MoveDirection);
        return;
    }
    if (familiar.HeadFrameDelay <= kFacingPoseFrames)
        familiar.PlayFloatAnim(familiar.ShootingDirection);
    else
        familiar.PlayShootAnim(familiar.ShootingDirection);
    --familiar.HeadFrameDelay;
}

void SteeredLaser(Entity_Familiar& familiar)
{
    auto* player = Entity_Player::From(familiar.GetPlayer());
    Vector2 input;
    // A player without control steers nothing, but the familiar still fires.
    if (player != nullptr && player->AreControlsEnabled())
    {
        input = FireInput(*player);
        // Shortens diagonals to length 1 but leaves a half-pressed stick its smaller value; the
        // boost then allows up to 1.25.
        if (input.LengthSquared() > 1.0f)
            input = input.Normalized();
        input = input * kLaserSteerBoost;
        familiar.MoveDirection = Vector::ToDirection(input);
    }
    if (input != Vector2())
    {
        const float along = familiar.Velocity.Dot(input);
        // Sideways speed keeps 0.8 of itself. Speed along the input is scaled by 0.8 plus 0.2
        // times the squared input length, which is 1.1125 at the full 1.25.
        familiar.Velocity = (familiar.Velocity - input * along) * kSideDecay + input * along;
    }
    Thrust(familiar, input, 0.0f, kLaserThrustScale);
    KeepInside(familiar);
    if (familiar.IsFrame(kLaserInterval, 0))
    {
        if (const Entity* enemy = NearestEnemyInSight(familiar))
        {
            familiar.ShootingDirection = Vector::ToDirection(enemy->Position - familiar.Position);
            // Longer than the firing interval, so the pose does not drop back to the movement
            // direction between shots at a lasting target.
            familiar.HeadFrameDelay = kLaserPoseFrames;
            // The laser follows the direction the pose shows, not the exact line to the enemy.
            familiar.FireLaser(DirectionToVector(familiar.ShootingDirection));
        }
    }
    ShowLaserPose(familiar);
}

void SteeredPusher(Entity_Familiar& familiar)
{
    auto* player = Entity_Player::From(familiar.GetPlayer());
    const Vector2 input = player != nullptr ? FireInput(*player) : Vector2();
    if (familiar.CollidesWithGrid())
        familiar.Velocity *= kGridDamping;
    // Input along one axis only runs straighter and faster the faster the familiar goes.
    float speed = 0.0f;
    // On a diagonal neither branch applies: speed stays 0 and both axes keep their velocity.
    if (input.X != 0.0f && input.Y == 0.0f)
    {
        familiar.Velocity.Y *= kCrossAxisDamping;
        speed = std::abs(familiar.Velocity.X);
    }
    else if (input.Y != 0.0f && input.X == 0.0f)
    {
        familiar.Velocity.X *= kCrossAxisDamping;
        speed = std::abs(familiar.Velocity.Y);
    }
    // Running at 10 along the input's axis adds 0.3 to the thrust before it is scaled.
    Thrust(familiar, input, kPusherSpeedThrust * speed, kPusherThrustScale);
    KeepInside(familiar);
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(FamiliarSteeredLaser, &SteeredLaser);
    ok = FamiliarVariantTable::Register(FamiliarSteeredPusher, &SteeredPusher) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
