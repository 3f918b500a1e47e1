/*
 * Moves and reshapes a tear in flight: turning, circling, chasing, returning, swaying, growing,
 * shrinking, knocking and wrapping are separate steps. They edit the same position, velocity,
 * damage and scale fields in place, so effects add up when several run on one tear. Steps read the
 * room through ActiveRoom() and CurrentStepFacts(), and most of their work is skipped when the
 * parent, entity list or grid they need is null. TearFlagGuided often switches a step from rules
 * based on flight to rules based on the distance to a player.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Tear.h"
#include "weapons/Entity_Tear_Outside.h"

using ZIRK::Math::Vector2;

namespace {

// Distance from the centre at which the unguided circling pull is zero.
constexpr float kCircleRadius = 150.0f;
constexpr float kGuidedGrowthReach = 700.0f;
// Larger than the 700 cap put on the distance, so the dwindling factor stops at 1 - 700 / 900,
// about 0.22, and cannot reach zero.
constexpr float kGuidedDwindleReach = 900.0f;
// 100 units, squared so that it compares with LengthSquared().
constexpr float kSeekReachSquared = 10000.0f;
constexpr int32_t kSeekLineMode = 3;
constexpr int32_t kSeekLineThreshold = 0;
// The turn schedule of right-angle turns: after the first turn at age 3, a cycle of 22 frames.
constexpr int32_t kTurnCycle = 22;
// A child chain is walked no further than the pool of tears is long.
constexpr int32_t kMaxChainLength = 128;
// Every partition of the room's cell spaces.
constexpr uint32_t kAllPartitions = 0x7Fu;

// (vx, vy) becomes (vy, -vx).
Vector2 TurnLeft(const Vector2& v)
{
    return Vector2(v.Y, -v.X);
}

// (vx, vy) becomes (-vy, vx).
Vector2 TurnRight(const Vector2& v)
{
    return Vector2(-v.Y, v.X);
}

// The nine colours a wrapping tear cycles through: a colorize, or a black tint in row 5.
ColorMod WrapColor(int32_t row)
{
    // The row is not checked and must be 0 to 8; the caller's % 9 keeps it there.
    static constexpr float kColorize[9][4] = {{1.0f, 0.33f, 1.0f, 1.0f}, {1.0f, 0.66f, 1.0f, 1.0f},
                                              {1.0f, 1.0f, 1.0f, 1.0f},  {0.66f, 0.66f, 0.66f, 1.0f},
                                              {0.33f, 0.33f, 0.33f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                                              {0.33f, 0.0f, 0.33f, 1.0f}, {0.66f, 0.0f, 0.66f, 1.0f},
                                              {1.0f, 0.0f, 1.0f, 1.0f}};
    ColorMod color;
    if (row == 5)
    {
        color.SetTint(0.0f, 0.0f, 0.0f, 1.0f);
        return color;
    }
    const float* c = kColorize[row];
    color.SetColorize(c[0], c[1], c[2], c[3]);
    return color;
}

// The tear's age for the interpolated offsets: half a frame more on the in-between frame.
float OffsetAge(int32_t age)
{
    return static_cast<float>(age) + (Run::ManagerFrameCount() % 2 != 0 ? 0.5f : 0.0f);
}

} // namespace

// Turns left at age 3, right at 5 and 12, left at 15 and 24, then right again at 27. The two right
// and two left turns of a cycle cancel out, so the tear zigzags around a steady course instead of
// spiralling.
void Entity_Tear::UpdateRightAngleTurns()
{
    const int32_t age = GetFrameCount();
    if (age == 3)
    {
        Velocity = TurnLeft(Velocity);
        return;
    }
    // Keeps age - 5 from going negative in the remainder below.
    if (age <= 4)
        return;
    const int32_t r = (age - 5) % kTurnCycle;
    if (r == 0 || r == 7)
        Velocity = TurnRight(Velocity);
    else if (r == 10 || r == 19)
        Velocity = TurnLeft(Velocity);
}

void Entity_Tear::UpdateCircling()
{
    Entity* parent = GetParent();
    if (parent == nullptr)
        return;
    if (HasTearFlag(TearFlagGuided))
    {
        if (parent->Type != EntPlayer)
            return;
        const Vector2 d = Position - parent->Position;
        // At the parent's exact position this avoids a division by zero; n and tangent are then
        // zero and no push is added.
        float length = d.Length();
        if (length == 0.0f)
            length = 0.1f;
        const Vector2 n = d / length;
        // The tangent is flipped to the side the tear already moves towards, so the push does not
        // reverse its orbit.
        Vector2 tangent(n.Y, -n.X);
        if (Velocity.Dot(tangent) < 0.0f)
            tangent = tangent * -1.0f;
        // The radial part is zero at 100 units: at 200 it is -1, inwards, and at 50 it is +0.5,
        // outwards.
        AddVelocity(tangent + n * ((100.0f - length) * 0.01f));
        return;
    }
    if (HasTearFlag(TearFlagReturnToOwner) && HasTearFlag(TearFlagRideOwnerBeam))
        return;
    // Tears with an odd TearIndex circle the other way round.
    const float side = TearIndex % 2 != 0 ? -1.0f : 1.0f;
    // A TargetPosition of (0, 0) counts as unset, and the parent becomes the centre.
    const bool hasTargetPosition = !(TargetPosition == Vector2());
    const Vector2 d = Position - (hasTargetPosition ? TargetPosition : parent->Position);
    const float length = d.Length();
    if (length == 0.0f)
        return;
    const Vector2 n = d / length;
    // Positive inside the circle and negative outside: at 250 units it is (150 - 250) * 0.05 = -5,
    // inwards.
    const float pull = (kCircleRadius - length) * 0.05f;
    const float speed = Velocity.Length();
    const Vector2 w = Vector2(n.Y, -n.X) * (side * speed) + n * pull;
    // Normalizing and scaling back to the old speed changes only the direction, so a tear at rest
    // stays at rest.
    Velocity = w.Normalized() * speed;
}

// Works in two phases: without a target a call only searches, and steering begins on a later call
// once GetTarget() returns something.
void Entity_Tear::UpdateSeeking()
{
    if (GetTarget() == nullptr)
    {
        EntityList* list = ActiveRoom().RoomEntities();
        const RoomGrid* grid = CurrentStepFacts().Grid;
        if (list == nullptr)
            return;
        // The loop does not stop at a match, so the last matching enemy in list order becomes the
        // target, not the nearest.
        for (Entity* entity : list->GetRoomList())
        {
            if (!entity->IsVulnerableEnemy() || entity->HasEntityFlags(EntityFlag::Friendly))
                continue;
            // Reach is measured from where the tear will be after five steps of its velocity,
            // while the line check starts at its current position.
            const Vector2 d = Position + Velocity * 5.0f - entity->Position;
            // Drawn before the frame test, so an eligible enemy uses up one roll even on frames
            // that cannot pick it. Reordering the two would change the random sequence.
            const bool bit = (Random() & 1u) != 0;
            if (!bit || !IsFrame(5, Index))
                continue;
            // Without a grid the line counts as clear.
            const bool clear = grid == nullptr ||
                               grid->CheckLine(Position, entity->Position, kSeekLineMode, kSeekLineThreshold);
            if (clear && d.LengthSquared() < kSeekReachSquared && !HitIndices.Contains(entity->Index))
                SetTarget(entity);
        }
        return;
    }
    // About half of the calls leave the velocity alone, friction included.
    if ((Random() & 1u) != 0)
        return;
    // The normalized vector points away from the target, so subtracting it adds 2 units of speed
    // towards the target.
    Velocity = Velocity - (Position - GetTarget()->Position).Normalized() * 2.0f;
    Velocity *= HomingFriction;
}

void Entity_Tear::UpdateGrowth()
{
    if (HasTearFlag(TearFlagGuided))
    {
        if (Entity* player = GetParentPlayer())
        {
            const float distance = std::min(std::max(Position.Distance(player->Position), 1.0f), kGuidedGrowthReach);
            // Computed afresh from BaseDamage, so it falls again when the tear comes back: 350
            // units gives 1.5 times, 700 or more gives double.
            CollisionDamage = BaseDamage * (distance / kGuidedGrowthReach + 1.0f);
        }
        return;
    }
    if (WaitFrames > 0)
        return;
    // Unguided growth accumulates: a displacement of 10 adds 0.14 damage, while the scale gains a
    // fixed 0.01 per call.
    CollisionDamage += PosDisplacement.Length() * 0.014f;
    BaseScale += 0.01f;
}

void Entity_Tear::UpdateDwindling()
{
    if (HasTearFlag(TearFlagGuided))
    {
        if (Entity* player = GetParentPlayer())
        {
            const float distance = std::min(std::max(Position.Distance(player->Position), 0.0f), kGuidedGrowthReach);
            // At 450 units the factor is 0.5, and it scales both damage and size.
            const float g = 1.0f - distance / kGuidedDwindleReach;
            CollisionDamage = BaseDamage * g;
            m_sizeFactor *= g;
        }
        return;
    }
    if (WaitFrames > 0)
        return;
    BaseScale -= 0.09f;
    CollisionDamage -= 0.1f;
    // From a scale of 1.0 the ninth call reaches 0.19 and ends the tear, unless its damage runs
    // out first.
    if (BaseScale < 0.25f || CollisionDamage <= 0.1f)
    {
        // Set before Die(), so the reason is already in place when the tear dies.
        DeathFlags |= kDeathDwindled;
        Die();
    }
}

void Entity_Tear::UpdatePassObstacles()
{
    // Set ahead of the random exit, so it holds on every call, while the cell is damaged on about
    // one call in four.
    m_gridCollisionClass = EntityGridCollisionClass::None;
    if (Random() % 4 != 0)
        return;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    const int32_t index = grid->GetGridIndex(Position);
    if (ActiveRoom().GridEntityInCell(index) == nullptr)
        return;
    ActiveRoom().HurtGridInCell(index, 1);
    // The collision class is read after the damage, so the cell's state at that point decides
    // whether the impact effects play.
    if (ActiveRoom().GridCollisionInCell(index) == GridCollisionClass::Solid && !HasTearFlag(TearFlagGuided))
        TriggerImpactEffects();
}

void Entity_Tear::UpdateReturnToOwner()
{
    Entity* parent = GetParent();
    if (parent == nullptr || HasTearFlag(TearFlagGuided))
        return;
    const bool hasTargetPosition = !(TargetPosition == Vector2());
    // A set TargetPosition is aimed at 2 units lower in Y, the parent 2 units higher.
    const Vector2 home = hasTargetPosition ? TargetPosition - Vector2(0.0f, 2.0f) : parent->Position + Vector2(0.0f, 2.0f);
    const Vector2 n = (Position - home).Normalized();
    // Pull and drag together limit the speed of a straight return: 0.6 with 0.98 levels off near
    // 29.4, and 0.3 with 0.995 near 59.7.
    const StepFacts facts = CurrentStepFacts();
    if (facts.Challenge != 0 && facts.ChallengeRules.MinShotSpeed)
        Velocity = (Velocity - n * 0.3f) * 0.995f;
    else
        Velocity = (Velocity - n * 0.6f) * 0.98f;
    if (!HasTearFlag(TearFlagBounceOffFloor))
        return;
    if (GetFrameCount() == 0)
        FallingSpeed *= 1.5f;
    else
        FallingAcceleration = HasTearFlag(TearFlagDetonate) ? 0.15f : -0.045f;
}

// Shifts Position across the flight and leaves Velocity alone, so the heading holds. One sway
// takes about 9 frames, and the amplitude is half the speed up to 5, reached at speed 10.
void Entity_Tear::UpdateSideWave()
{
    const float speed = Velocity.Length();
    if (speed == 0.0f)
        return;
    const Vector2 p = Vector2(Velocity.Y, -Velocity.X) / speed;
    const float amplitude = std::min(speed * 0.5f, 5.0f);
    Position += p * (amplitude * std::sin(static_cast<float>(GetFrameCount()) * 0.7f));
}

// Adds a point on an ellipse, 20 units along the flight and 10 across it for flight along an axis.
// The offset depends on age and velocity alone and is not taken back here.
void Entity_Tear::ApplyLoopOffset()
{
    const float t = OffsetAge(GetFrameCount());
    const Vector2 n = Velocity.Normalized();
    // Starting a quarter turn on and running backwards swaps sine and cosine for mostly horizontal
    // flight. At t = 0 the offset is therefore sideways both for flight along X, (0, -10), and
    // along Y, (10, 0).
    const float a = std::fabs(Velocity.X) > std::fabs(Velocity.Y) ? std::numbers::pi_v<float> / 2 - 0.7f * t : 0.7f * t;
    Position.X += std::cos(a) * (20.0f * n.X + 10.0f * n.Y);
    Position.Y += std::sin(a) * (20.0f * n.Y - 10.0f * n.X);
}

// Same scheme as ApplyLoopOffset() but slower, about 31 frames a round. Flight along an axis
// traces a circle of radius 15; on an exact diagonal one component vanishes and the circle
// flattens to a line.
void Entity_Tear::ApplyBroadWaveOffset()
{
    const float t = OffsetAge(GetFrameCount());
    const Vector2 n = Velocity.Normalized();
    const float a = std::fabs(Velocity.X) > std::fabs(Velocity.Y) ? std::numbers::pi_v<float> / 2 - 0.2f * t : 0.2f * t;
    Position.X += std::cos(a) * 15.0f * (n.X + n.Y);
    Position.Y += std::sin(a) * 15.0f * (n.Y - n.X);
}

void Entity_Tear::UpdateSizeThrob()
{
    // The factor swings between 1.0 and 1.6, so the throb does not shrink the tear below its
    // normal size.
    const float age = static_cast<float>(GetFrameCount());
    if (HasTearFlag(TearFlagGuided))
    {
        if (GetParentPlayer() != nullptr)
            m_sizeFactor *= 1.3f + 0.3f * std::sin(age * 0.2f);
        return;
    }
    m_sizeFactor *= 1.3f + 0.3f * std::sin(age * 0.7f);
}

// Damages enemies in a ring around the tear and leaves out those already overlapping it. With Size
// 10 and an enemy of size 20, the ring covers centre distances between 30 and 60.
void Entity_Tear::UpdateHaloAura()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const float outer = Size * 4.0f;
    // A wide first pass; the squared distances below make the exact choice.
    for (Entity* entity : list->QueryRadius(Position, Size * 3.0f + 100.0f, kAllPartitions))
    {
        if (!entity->IsVulnerableEnemy())
            continue;
        const float d2 = Position.DistanceSquared(entity->Position);
        const float far = outer + entity->Size;
        const float near = entity->Size + Size;
        if (far * far > d2 && d2 > near * near)
            entity->TakeDamage(CollisionDamage * 0.3f, 0, EntityRef::FromEntity(this), 30);
    }
}

void Entity_Tear::UpdateTearBounces()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryRadius(Position, Size * 4.0f, static_cast<uint32_t>(EntityPartition::TearOrKnife)))
    {
        // Skipping higher indices leaves each pair to the tear with the higher Index, so a knock
        // is not applied twice.
        if (entity->Type != EntTear || entity->Index > Index || entity == this)
            continue;
        const Vector2 d = Position - entity->Position;
        const float reach = (Size + entity->Size) * 0.9f;
        const float d2 = d.LengthSquared();
        // A distance of zero gives no direction to push along.
        if (!(d2 > 0.0f && d2 <= reach * reach))
            continue;
        const Vector2 n = d.Normalized();
        // Both speeds along n are read before either velocity changes. With va = -5 and vb = 5 the
        // results are 6 and -6: the tears swap these speeds and part slightly faster than they
        // met.
        const float va = Velocity.Dot(n);
        const float vb = entity->Velocity.Dot(n);
        Velocity += n * ((vb - va) * 1.1f);
        entity->Velocity += n * ((va - vb) * 1.1f);
        // Each tear moves by half the overlap, which leaves the pair exactly reach apart.
        const float push = (reach - std::sqrt(d2)) * 0.5f;
        Position += n * push;
        entity->Position = entity->Position - n * push;
        Run::PlaySound(SoundTearKnock, 1.0f, 2, false, 1.0f);
    }
    // Applies once per call even when nothing was touched.
    Friction *= 0.96f;
}

void Entity_Tear::UpdateWrapAround()
{
    Entity* parent = GetParent();
    const bool playerParent = parent != nullptr && parent->Type == EntPlayer;
    if (HasTearFlag(TearFlagGuided) && !playerParent)
        return;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid != nullptr)
    {
        const Vector2 old = Position;
        const Vector2 wrapped = grid->WrapPosition(Position, -100.0f, -100.0f, -100.0f, -100.0f);
        // A tear riding its owner's beam goes back to the parent instead of appearing at the
        // opposite side.
        if (!(wrapped == Position) && HasTearFlag(TearFlagRideOwnerBeam) && parent != nullptr)
            Position = parent->Position;
        else
            Position = wrapped;
        if (HasTearFlag(TearFlagGuided) && playerParent)
        {
            Entity* child = GetChild();
            // The children get the same jump, which keeps the chain's spacing. The count and the
            // test against this stop the walk if the chain loops.
            for (int32_t i = 0; i < kMaxChainLength && child != nullptr && child != this; ++i)
            {
                child->Position += wrapped - old;
                child = child->GetChild();
            }
        }
    }
    if (IsFrame(2, Index))
        SetColor(WrapColor((GetFrameCount() / 2) % 9), -1, 255, false, true);
}
