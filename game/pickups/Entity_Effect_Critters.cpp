/*
 * Moves the small creatures among the room effects and ends them when they are stepped on, shot,
 * burned or cut. UpdateCritter picks a handler by Variant, and the handler steers by adding to
 * Velocity, or for the wall crawler by moving a point on a loop around the room, then corrects
 * Position and cleans up on death. State and TargetPosition are shared fields whose meaning
 * changes with the kind. State counts down a run for the walkers and a rest for the gnat.
 * TargetPosition holds the last position, the wall loop coordinates or the gnat's goal. A handler
 * returns false only after the effect has been removed.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// Headings are kept in degrees, so they are multiplied by this before each cos or sin.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
constexpr int32_t kRenderLayerFloor = 0;
constexpr int32_t kRenderLayerTop = 1;
constexpr int32_t kRenderLayerSorted = 2;
constexpr int32_t kWhiteFlyStage = 15;

// Brings an angle into the range from -180 up to but not including 180. 190 becomes 370, leaves 10
// after fmod and ends as -170. fmod keeps the sign of its input, so -190 gives -10 and needs the
// extra 360 to end as 170.
float WrapDegrees(float angle)
{
    angle = std::fmod(angle + 180.0f, 360.0f);
    return (angle < 0.0f ? angle + 360.0f : angle) - 180.0f;
}

// Turns from towards to along the shorter way by factor.
float TurnTowards(float from, float to, float factor)
{
    // The difference is wrapped first so that the turn takes the short side. From 170 to -170 by
    // 0.5, the raw difference of -340 wraps to 20, half of it is added, and 180 wraps to -180.
    return WrapDegrees(from + WrapDegrees(to - from) * factor);
}

// True about once in oneIn calls. oneIn must not be zero, since it is the divisor.
bool Chance(uint32_t oneIn)
{
    return Random() % oneIn == 0;
}

// Returns null and leaves distance at 1.0e9 when there is no player, so callers that test distance
// alone see nobody near. Empty player slots are skipped, and on a tie the lower index wins.
const Entity* NearestPlayer(const Vector2& position, float& distance)
{
    const Entity* nearest = nullptr;
    distance = 1.0e9f;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        if (const Entity* player = Run::Player(i))
        {
            const float d = player->Position.Distance(position);
            if (d < distance)
            {
                distance = d;
                nearest = player;
            }
        }
    return nearest;
}

} // namespace

// A false result means that the handler has already called Remove. Variants without a handler here
// are left untouched and report true.
bool Entity_Effect::UpdateCritter()
{
    switch (Variant)
    {
    case EffectCrawlingInsect:
        return UpdateInsect();
    case EffectAmbientFly:
        return UpdateAmbientFly();
    case EffectWorm:
        return UpdateWorm();
    case EffectWalkingFly:
        return UpdateWalkingFly();
    case EffectWallCrawler:
        return UpdateWallCrawler();
    case EffectGnat:
        return UpdateGnat();
    default:
        return true;
    }
}

// Adds to Velocity instead of setting it, so pushes build up until friction takes them away. A
// Rotation of 0 points along positive X.
void Entity_Effect::StepAlongHeading(float step)
{
    Velocity += Vector2(std::cos(Rotation * kDegrees), std::sin(Rotation * kDegrees)) * step;
}

// State is the number of running updates left. At rest, one call in runChance starts a run of 15
// to 134 updates, which begins to push on the next call; otherwise one call in nudgeChance gives a
// small push. Both chances are divisors and must not be zero.
void Entity_Effect::WanderAndRun(float runStep, float nudgeStep, uint32_t runChance, uint32_t nudgeChance)
{
    if (State < 1)
    {
        if (Chance(runChance))
            State = 15 + static_cast<int32_t>(Random() % 120);
        else if (Chance(nudgeChance))
            StepAlongHeading(RandomFloat() * nudgeStep);
        return;
    }
    StepAlongHeading(runStep + RandomFloat() * runStep);
    --State;
}

// Clamped into the room; near a wall the heading turns back towards the room by turn.
void Entity_Effect::KeepOffWalls(float turn)
{
    Position = ClampIntoRoom(Position, -2.0f);
    // A turn of zero asks for the clamp alone, as the insect does.
    if (turn <= 0.0f)
        return;
    // If a clamp with the larger margin of 40 moves the point, the critter is close to a wall, and
    // the vector to the clamped point leads back inside.
    const Vector2 inside = ClampIntoRoom(Position, 40.0f);
    if (inside != Position)
        Rotation = TurnTowards(Rotation, (inside - Position).GetAngleDegrees(), turn);
}

// Moves a critter out of a blocked cell and then stores the result in TargetPosition as the place
// to return to next time. The callers must therefore not use TargetPosition for anything else.
void Entity_Effect::PushOutOfGrid()
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    const int32_t cell = grid->GetGridIndex(Position);
    // Worms may stay in rock cells; any other colliding cell pushes them out as well.
    if (cell >= 0 && grid->GetGridCollision(cell) != GridCollisionClass::None &&
        !(Variant == EffectWorm && ActiveRoom().GridTypeInCell(cell) == GridEntityType::Rock))
    {
        const Vector2 centre = grid->GetGridPosition(cell);
        // The critter leaves by the axis on which it is farther from the centre, which is the
        // nearer side. With the centre at X 100 and the critter 8 to the left and 3 below, X
        // becomes 80 and Y stays. Only the speed on that axis is cut to a tenth, so it can still
        // slide along the side.
        if (std::fabs(centre.X - Position.X) > std::fabs(centre.Y - Position.Y))
        {
            Position.X = centre.X + (Position.X < centre.X ? -20.0f : 20.0f);
            Velocity.X *= 0.1f;
        }
        else
        {
            Position.Y = centre.Y + (Position.Y < centre.Y ? -20.0f : 20.0f);
            Velocity.Y *= 0.1f;
        }
        const int32_t now = grid->GetGridIndex(Position);
        // Next to a pit the push can end in another blocked cell. The critter then goes back to
        // its last stored position and gets a random heading, so that it does not walk straight
        // back in.
        if (ActiveRoom().GridTypeInCell(cell) == GridEntityType::Pit && now >= 0 &&
            grid->GetGridCollision(now) != GridCollisionClass::None)
        {
            Position = TargetPosition;
            Rotation = RandomFloat() * 360.0f - 180.0f;
            // If the stored position lies over a pit too, a random offset keeps the critter from
            // being restored to the same spot each time.
            if (grid->GetGridCollision(grid->GetGridIndex(Position)) == GridCollisionClass::Pit)
                Position += RandomVector();
        }
    }
    TargetPosition = Position;
}

// Only a moving first player who does not fly squashes, whoever is nearest.
bool Entity_Effect::IsSquashed() const
{
    float distance = 0.0f;
    const Entity* nearest = NearestPlayer(Position, distance);
    const Entity* first = Run::FirstPlayerIfAny();
    // Squared values save the roots: the nearest player must be within 10 units and the first
    // player faster than 1.
    return nearest != nullptr && first != nullptr && distance * distance < 100.0f &&
           first->Velocity.LengthSquared() > 1.0f && !first->IsFlying();
}

// With onlyDeadTears set, only a tear that is ending counts, which is how critters on the floor or
// wall are hit; the flying ones pass false. A positive closer adds a tighter limit on the distance
// between centres, and zero or less turns that limit off.
bool Entity_Effect::IsHitByTear(float radius, bool onlyDeadTears, float closer) const
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return false;
    for (const Entity* tear : list->QueryRadius(Position, radius, static_cast<uint32_t>(EntityPartition::TearOrKnife)))
        if (tear->Type == EntTear && (!onlyDeadTears || tear->IsDead()) &&
            (closer <= 0.0f || tear->Position.DistanceSquared(Position) < closer * closer))
            return true;
    return false;
}

// The query radius of 80 only gathers candidates; the real reach depends on the other entity's
// Size. A knife reaches 1.5 times its Size, a fireplace its Size plus fireMargin.
bool Entity_Effect::IsBurnedOrCut(float fireMargin) const
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return false;
    for (const Entity* other : list->QueryRadius(Position, 80.0f, EntityPartition::TearOrKnife | EntityPartition::BombOrEnemy))
    {
        const float d = other->Position.Distance(Position);
        if ((other->Type == EntKnife && d < other->Size * 1.5f) ||
            (other->Type == NpcFireplace && d < other->Size + fireMargin))
            return true;
    }
    return false;
}

// Replaces the critter with a stain. Remove runs even when the spawn fails, so callers must return
// false straight afterwards.
void Entity_Effect::LeaveStain(float scale)
{
    Entity* stain = ActiveRoom().Spawn(EntEffect, EffectBloodSplat, Position, Vector2(), this, 0, Random());
    if (stain != nullptr)
    {
        stain->SetColor(SplatColor, -1, 255, false, true);
        static_cast<Entity_Effect*>(stain)->Scale = scale;
        // A wall crawler dies on the wall, so its stain is flagged as a decal there.
        if (Variant == EffectWallCrawler)
            stain->AddEntityFlags(EntityFlag::WallDecal);
        stain->Update();
    }
    Remove();
}

// Only spawns the burst and does not remove the critter, so the caller must still call Die or
// Remove. The position is a parameter because flying critters are drawn above their Position.
void Entity_Effect::SpawnSplat(const Vector2& position, float scale)
{
    Entity* splat = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, position, Vector2(), this, 0, Random());
    if (splat == nullptr)
        return;
    splat->SetColor(SplatColor, -1, 255, false, true);
    splat->GetSprite().Scale = Vector2(scale, scale);
    splat->Update();
}

bool Entity_Effect::UpdateInsect()
{
    Friction *= 0.8f;
    WanderAndRun(0.5f, 0.5f, 30, 5);
    float distance = 0.0f;
    if (const Entity* player = NearestPlayer(Position, distance); player != nullptr && distance < 100.0f && Chance(3))
    {
        // The push away fades with the square of the distance: 2 at the player, 1.5 at 50 units
        // and 0 at 100. State is then set for a run of 30 to 129 updates, so the flight goes on
        // after the player is out of range.
        Velocity += (Position - player->Position).Normalized() * ((1.0f - distance * distance / 10000.0f) * 2.0f);
        State = 30 + static_cast<int32_t>(Random() % 100);
    }
    Rotation = WrapDegrees(Rotation + RandomFloat() * 50.0f - 25.0f);
    KeepOffWalls(0.0f);
    PushOutOfGrid();
    if (m_dead || IsSquashed() || IsHitByTear(1.0f, true, 20.0f))
    {
        LeaveStain(0.3f);
        return false;
    }
    return true;
}

bool Entity_Effect::UpdateAmbientFly()
{
    if (GetFrameCount() == 0 && CurrentStepFacts().Stage == kWhiteFlyStage)
        PlayIfPresent("White", true);
    float distance = 0.0f;
    const Entity* player = NearestPlayer(Position, distance);
    // Unit vector to the player. At distance zero a tiny fixed vector stands in, which avoids a
    // division by zero.
    const Vector2 toPlayer =
        player != nullptr ? (distance > 0.0f ? (player->Position - Position) / distance : Vector2(0.01f, 0.0f)) : Vector2();
    if (!m_dead)
    {
        if (Chance(5))
        {
            if (const Entity* parent = GetParent())
            {
                const Vector2 toParent = parent->Position - Position;
                // The pull aims at the edge of the parent, not its centre. Inside the parent's
                // Size the difference would be negative and turn the vector round, hence the max
                // with zero.
                Velocity += toParent.Resized(std::max(0.0f, toParent.Length() - parent->Size)).Normalized() *
                            (RandomFloat() * 0.5f);
            }
            else
                Velocity += toPlayer * (RandomFloat() * 0.5f);
        }
        Friction *= 0.98f;
        if (IsFrame(5, Index))
            Velocity += RandomVector() * (RandomFloat() * 0.9f);
        // Close to a player a push away works against the pull above, so the fly hovers around
        // instead of settling. At 30 units its strength is 0.15.
        if (player != nullptr && distance < 60.0f)
            Velocity += toPlayer * ((1.0f - distance * distance / 3600.0f) * -0.2f);
        if (IsHitByTear(0.5f, false, 0.0f) || IsBurnedOrCut(2.0f))
        {
            // The fly is not removed here. Once m_dead is set, later updates take the falling
            // branch below until the stain is left.
            Die();
            SpawnSplat(Position - Vector2(0.0f, 16.0f), 0.3f);
            m_sprite.Stop();
        }
    }
    else if (AnmLayerState* body = m_sprite.GetLayer(0))
    {
        // Sinks while it circles, then leaves a small stain.
        body->Offset.Y += 0.25f;
        // The angle advances 15 degrees per frame, a full circle in 24 frames, and the parity of
        // Index picks the direction. The step is 3 units at an offset of 16 above or below zero
        // and shrinks to nothing at zero.
        const float phi = static_cast<float>(CurrentStepFacts().FrameCount) * 15.0f * (Index % 2 == 0 ? -1.0f : 1.0f);
        Position += Vector2(std::cos(phi * kDegrees), std::sin(phi * kDegrees)) * (3.0f * std::fabs(body->Offset.Y) / 16.0f);
        Friction *= 0.8f;
        if (body->Offset.Y > 16.0f)
        {
            LeaveStain(0.1f);
            return false;
        }
    }
    else
    {
        // Without a body layer there is no offset to sink, so the stain comes at once.
        LeaveStain(0.1f);
        return false;
    }
    // TargetPosition still holds the position from the previous update, so this shows which way
    // the fly has moved. It has to be read before it is overwritten below.
    m_sprite.FlipX = Position.X < TargetPosition.X;
    Position = ClampIntoRoom(Position, 2.0f);
    TargetPosition = Position;
    return true;
}

bool Entity_Effect::UpdateWorm()
{
    static constexpr float kSpeeds[] = {0.2f, 0.1f, 0.05f};
    static constexpr const char* kAnimations[] = {"WormHori", "MaggotHori", "LeechHori"};
    // The clamp keeps the index inside both three-entry tables; a SubType of 7 is handled as 2.
    const int32_t kind = std::clamp(SubType, 0, 2);
    const float speed = kSpeeds[kind];
    // The heading wobbles more during a run than at rest.
    const float width = State < 1 ? 5.0f : 20.0f;
    Rotation = WrapDegrees(Rotation + RandomFloat() * width - width / 2.0f);
    m_sprite.Rotation = Rotation;
    // A negative PositionOffset.Y means that the worm is still in the air. It falls until the
    // offset is capped at 0, and meanwhile faces along its Velocity and is slowed less than on the
    // ground.
    if (PositionOffset.Y < 0.0f)
    {
        FallingSpeed = FallingSpeed * 0.9f + FallingAcceleration;
        PositionOffset.Y = std::min(PositionOffset.Y + FallingSpeed, 0.0f);
        Rotation = Velocity.GetAngleDegrees();
        Friction *= 0.9f;
        // The shadow shrinks as the worm comes down: 0.035 at 10 units up, and the full 0.07 from
        // 20 units upwards.
        ShadowSize = std::min(PositionOffset.Y / -20.0f * 0.07f, 0.07f);
    }
    else
    {
        Friction *= 0.5f;
        ShadowSize = 0.0f;
    }
    KeepOffWalls(0.05f);
    WanderAndRun(speed, speed, 30, 10);
    float distance = 0.0f;
    if (const Entity* player = NearestPlayer(Position, distance); player != nullptr && distance < 100.0f && Chance(3))
    {
        // Unlike the insect, the worm only turns a fifth of the way from the player per scare and
        // pushes along its own heading, so it curves away. At 50 units the push is three times
        // speed.
        Rotation = TurnTowards(Rotation, (Position - player->Position).GetAngleDegrees(), 0.2f);
        StepAlongHeading((1.0f - distance * distance / 10000.0f) * speed * 4.0f);
        State = 30 + static_cast<int32_t>(Random() % 100);
    }
    PushOutOfGrid();
    if (m_dead || IsSquashed() || IsHitByTear(5.0f, true, 0.0f))
    {
        LeaveStain(0.3f);
        return false;
    }
    if (Velocity.LengthSquared() > 1.0f)
        PlayIfPresent(kAnimations[kind], false);
    else
        m_sprite.Stop();
    return true;
}

bool Entity_Effect::UpdateWalkingFly()
{
    float distance = 0.0f;
    const Entity* player = NearestPlayer(Position, distance);
    // m_height goes from 0 on the floor to -20 in full flight. Over that range the shadow grows
    // from 0.5 to 1.5 while its alpha drops from 0.9 to 0.1.
    const auto scaleShadow = [this] {
        if (AnmLayerState* shadow = m_sprite.GetLayer(1))
        {
            shadow->Scale = Vector2(1.0f, 1.0f) * (m_height / -20.0f + 0.5f);
            shadow->Color.SetA((1.0f - m_height / -20.0f) * 0.8f + 0.1f);
        }
    };
    Friction *= 0.8f;
    if (SubType == WalkingFlyInFlight)
    {
        SetRenderLayer(kRenderLayerSorted);
        if (m_height > -20.0f)
        {
            m_height -= 1.0f;
            scaleShadow();
        }
        Rotation = TurnTowards(Rotation, Rotation + RandomFloat() * 50.0f - 25.0f, 0.4f);
        KeepOffWalls(0.05f);
        StepAlongHeading(0.4f + RandomFloat() * 0.4f);
        if (player != nullptr && distance < 100.0f && Chance(2))
        {
            Rotation = TurnTowards(Rotation, (Position - player->Position).GetAngleDegrees(), 0.2f);
            StepAlongHeading((1.0f - distance * distance / 10000.0f) * 1.5f);
        }
        else if (Chance(100))
        {
            const RoomGrid* grid = CurrentStepFacts().Grid;
            // Landing is only allowed over a free cell. The switch changes the mode alone; the
            // on-foot branch brings the fly down over the next updates.
            if (grid == nullptr || grid->GetGridCollision(grid->GetGridIndex(Position)) == GridCollisionClass::None)
                SubType = WalkingFlyOnFoot;
        }
        PlayIfPresent("FlyHori", false);
        if (IsHitByTear(5.0f, false, 0.0f) || IsBurnedOrCut(3.0f))
        {
            Die();
            m_sprite.Stop();
        }
    }
    else
    {
        // Still descending after the switch to on foot, one unit per update. State is cleared on
        // touchdown so that an old run count does not carry over.
        if (m_height < 0.0f)
        {
            PlayIfPresent("FlyHori", false);
            m_height = std::min(m_height + 1.0f, 0.0f);
            if (m_height == 0.0f)
                State = 0;
            scaleShadow();
        }
        else
        {
            PlayIfPresent("WalkHori", false);
            SetRenderLayer(kRenderLayerTop);
        }
        // A moving player nearby scares the fly up one time in three, while one standing still
        // does so only one time in 120.
        if (player != nullptr && distance < 70.0f && Chance(3) &&
            (player->Velocity.LengthSquared() > 0.1f || Chance(40)))
            SubType = WalkingFlyInFlight;
        const float width = State < 1 ? 10.0f : 30.0f;
        Rotation = WrapDegrees(Rotation + RandomFloat() * width - width / 2.0f);
        KeepOffWalls(0.05f);
        WanderAndRun(0.1f, 0.05f, 40, 10);
        PushOutOfGrid();
        if (IsSquashed() || IsHitByTear(5.0f, true, 0.0f))
            Die();
    }
    if (m_dead)
    {
        // A fly on the ground leaves a stain on the floor. One in the air bursts at its drawn
        // height, so the splat is offset by m_height.
        if (SubType == WalkingFlyOnFoot && m_height == 0.0f)
            LeaveStain(1.0f);
        else
        {
            SpawnSplat(Position + Vector2(0.0f, m_height), 0.4f);
            Remove();
        }
        return false;
    }
    // Height and heading are applied to the body layer only, so Position stays on the floor for
    // the distance tests and the shadow is not lifted.
    if (AnmLayerState* body = m_sprite.GetLayer(0))
    {
        body->Rotation = Rotation;
        body->Offset.Y = m_height;
    }
    else if (m_sprite.Loaded)
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_sprite.Filename.c_str(), 0);
    return true;
}

// Depth d runs from 40 at the room's edge to 0 inside the wall; distance s walks the loop.
Vector2 Entity_Effect::WallLoopPoint(Vector2& loop, bool& depthClamped) const
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const Vector2 topLeft = grid != nullptr ? grid->GetTopLeftPos() : Vector2(60.0f, 140.0f);
    const Vector2 bottomRight = grid != nullptr ? grid->GetBottomRightPos() : Vector2(580.0f, 420.0f);
    const float width = bottomRight.X - topLeft.X;
    const float height = bottomRight.Y - topLeft.Y;
    const float perimeter = 2.0f * (width + height);
    const float depth = std::clamp(loop.X, -10.0f, 40.0f);
    depthClamped = depth != loop.X;
    float s = std::fmod(loop.Y, perimeter);
    if (s < 0.0f)
        s += perimeter;
    loop = Vector2(depth, s);
    // How far the loop lies outside the room's edge: 0 at depth 40, 50 at depth -10.
    const float out = 40.0f * (1.0f - depth / 40.0f);
    const float left = topLeft.X - out;
    const float right = bottomRight.X + out;
    const float top = topLeft.Y - out;
    const float bottom = bottomRight.Y + out;
    // The loop starts at the bottom left and goes up, right along the top, down, and back along
    // the bottom. Each part is scaled from the room's own side length, so the corners meet at any
    // depth. With the default corners the sides are 280 and 520: a distance of 300 at depth 40 is
    // 20 along the top, at (80, 140).
    if (s < height)
        return Vector2(left, bottom + (top - bottom) * (s / height));
    s -= height;
    if (s < width)
        return Vector2(left + (right - left) * (s / width), top);
    s -= width;
    if (s < height)
        return Vector2(right, top + (bottom - top) * (s / height));
    s -= height;
    return Vector2(right + (left - right) * (s / width), bottom);
}

bool Entity_Effect::UpdateWallCrawler()
{
    SetRenderLayer(kRenderLayerFloor);
    RenderZOffset = 5000;
    // A zero TargetPosition means that no start was given, so a random one is chosen. Distances
    // beyond the loop's length are wrapped by WallLoopPoint.
    if (GetFrameCount() == 0 && TargetPosition == Vector2())
        TargetPosition = Vector2(RandomFloat() * 40.0f, RandomFloat() * 2000.0f);
    // Position is computed from the loop on each update, so leftover velocity must not move the
    // crawler as well.
    Velocity = Vector2();
    Rotation = WrapDegrees(Rotation + RandomFloat() * 50.0f - 25.0f);
    const Vector2 before = TargetPosition;
    // This heading lies in loop space: its cosine changes the depth and its sine the distance
    // along the wall.
    const Vector2 heading(std::cos(Rotation * kDegrees), std::sin(Rotation * kDegrees));
    if (State < 1)
    {
        if (Chance(30))
            State = 15 + static_cast<int32_t>(Random() % 120);
        else if (Chance(5))
            TargetPosition += heading * RandomFloat();
    }
    else
    {
        TargetPosition += heading * (1.0f + RandomFloat());
        --State;
    }
    // Saved before WallLoopPoint clamps it, because the sign tells which limit was crossed.
    const float unclampedDepth = TargetPosition.X;
    bool clamped = false;
    Position = WallLoopPoint(TargetPosition, clamped);
    // Turns by a fifth of 90 degrees, 18, towards running along the wall. Past the room's edge at
    // depth 42, a heading of 30 becomes 48; past the deep limit a heading of 150 becomes 132.
    if (clamped)
        Rotation = TurnTowards(Rotation, Rotation + ((unclampedDepth > 0.0f) == (Rotation > 0.0f) ? 90.0f : -90.0f), 0.2f);
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid != nullptr && grid->GetGridCollision(grid->GetGridIndex(Position)) == GridCollisionClass::Wall &&
        grid->GetGridIndex(Position) >= 0)
    {
        const bool farther = TargetPosition.Y > before.Y;
        const bool plus = (farther && Rotation > 90.0f) || (!farther && Rotation < -90.0f);
        Rotation = TurnTowards(Rotation, Rotation + (plus ? 90.0f : -90.0f), 0.2f);
        // The step is undone when it ends in a wall cell. If the old place is blocked too, the
        // distance moves on by 2, which takes effect in the next update and keeps the crawler from
        // sticking.
        TargetPosition = before;
        Position = WallLoopPoint(TargetPosition, clamped);
        if (grid->GetGridCollision(grid->GetGridIndex(Position)) == GridCollisionClass::Wall)
            TargetPosition.Y += 2.0f;
    }
    if (m_dead || IsHitByTear(1.0f, true, 0.0f))
    {
        LeaveStain(1.0f);
        return false;
    }
    return true;
}

// State above 1 means descending or resting, 1 means take off now, and 0 means flying. A zero
// TargetPosition means that there is no goal yet.
bool Entity_Effect::UpdateGnat()
{
    float distance = 0.0f;
    const Entity* player = NearestPlayer(Position, distance);
    const bool fleeing = player != nullptr && distance < 100.0f && player->Velocity.LengthSquared() > 1.0f;
    if (fleeing)
        State = 1;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (State > 1)
    {
        // No resting over an obstacle: 2 is lowered to 1 below, so the next update takes the
        // flying branch and picks a goal at once.
        if (grid != nullptr && grid->GetGridCollision(grid->GetGridIndex(Position)) != GridCollisionClass::None)
            State = 2;
        PositionOffset.Y = std::min(PositionOffset.Y + 1.0f, 0.0f);
        if (PositionOffset.Y >= 0.0f)
        {
            Friction *= 0.1f;
            m_sprite.Stop();
            if (Chance(10))
                ShowRandomFrame(nullptr);
        }
        --State;
    }
    else
    {
        PlayIfPresent("Idle", false);
        if (TargetPosition == Vector2())
        {
            // State 1, left by a scare or by the end of a rest, skips the wait for a goal.
            // Otherwise the gnat may also settle for 50 to 199 updates.
            if (Chance(50) || State == 1)
            {
                TargetPosition = grid != nullptr ? grid->GetRandomPosition(0.0f) : Position;
                State = 0;
            }
            else if (Chance(40))
                State = 50 + static_cast<int32_t>(Random() % 150);
        }
        else
        {
            const Vector2 pull = TargetPosition - Position;
            if (fleeing)
            {
                Velocity += (Position - player->Position).Resized(0.08f + RandomFloat() * 0.4f);
                if (ClampIntoRoom(Position, 0.0f) != Position)
                    Velocity += pull.Resized(0.1f + RandomFloat() * 0.3f);
            }
            else
                Velocity += pull.Resized(0.05f + RandomFloat() * 0.2f);
            if (EntityList* list = ActiveRoom().RoomEntities())
                for (const Entity* other : list->QueryType(EntEffect, EffectGnat, -1, false, false))
                {
                    const float d = other->Position.Distance(Position);
                    // Neighbours draw their goals together, which makes a loose swarm. A gnat 50
                    // units away pulls this goal 3.75 percent of the way, and the break limits it
                    // to one neighbour per update.
                    if (d < 100.0f && Chance(30) && other->TargetPosition != Vector2())
                    {
                        const Vector2 goal = ClampIntoRoom(other->Position + RandomVector() * (RandomFloat() * 50.0f), 0.0f);
                        TargetPosition.Lerp(goal, (1.0f - d * d / 10000.0f) * 0.05f);
                        break;
                    }
                }
        }
        // The goal is dropped when it is near or the gnat is flying away from it, but only one
        // time in 30, so the gnat lingers there.
        if (TargetPosition != Vector2() && Chance(30) &&
            (Position.Distance(TargetPosition) < 20.0f || Velocity.Dot(TargetPosition - Position) < 0.0f))
            TargetPosition = Vector2();
        if (Chance(20))
            m_height = -1.0f - RandomFloat() * 30.0f;
        const float rise = 0.01f + RandomFloat() * 0.07f;
        // m_height is the height aimed for and PositionOffset.Y the one drawn. The clamp limits
        // the change per update, so a new height is reached gradually.
        PositionOffset.Y += std::clamp(m_height - PositionOffset.Y, -rise, rise);
        ShadowSize = 0.03f;
        if (TargetPosition != Vector2())
            m_sprite.Rotation = TurnTowards(m_sprite.Rotation, Velocity.GetAngleDegrees() + 90.0f, 0.1f);
        if (IsHitByTear(3.0f, false, 0.0f) || IsBurnedOrCut(2.0f))
        {
            SpawnSplat(Position + Vector2(0.0f, m_height), 0.4f);
            m_sprite.Stop();
            Remove();
            return false;
        }
    }
    Position = ClampIntoRoom(Position, 0.0f);
    Friction *= 0.95f;
    return true;
}
