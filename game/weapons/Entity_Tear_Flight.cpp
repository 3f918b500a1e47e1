/*
 * Runs a tear's frame: Update handles holding and waiting, applies the steps its flags ask for,
 * checks for landing and grid hits, and only then sizes the tear, moves it through the base update
 * and lets it fall. The steps share m_sizeFactor, which is reset at the start and collects size
 * changes, and m_fallValue, the fall speed at the start of the frame. UpdateMovement moves the
 * tear between updates and shifts only its drawn height, leaving Height to Update. Several steps
 * can end the frame early, some because the tear is gone, so their results must be obeyed.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Tear.h"
#include "weapons/Entity_Tear_Outside.h"
#include "weapons/Entity_Tear_Variants.h"

using ZIRK::Math::Vector2;

namespace {

// Heights are negative above the floor, so a greater value is lower: a tear at -4 has landed, one
// at -23 has not.
constexpr float kLandingHeight = -5.0f;
constexpr float kObstacleHeight = -60.0f;
constexpr int32_t kWaitFrames = 90;
constexpr int32_t kBobPhaseFrames = 15;
constexpr float kBobStep = 0.5f;
constexpr float kSlowDownFactor = 0.75f;
constexpr int32_t kFastModeBit = 2;
// The cells round the point of an obstacle hit, in the order they are tried.
constexpr float kObstacleProbe[5][2] = {{0, 0}, {10, 0}, {0, 10}, {-10, 0}, {0, -10}};

bool IsRoomSlowed()
{
    return ActiveRoom().RoomHasSlowDown();
}

ColorMod SlowDownColor()
{
    ColorMod color;
    color.SetTint(1.0f, 1.0f, 1.3f, 1.0f);
    color.SetOffset(40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
    return color;
}

int32_t StrengthFor(float damage)
{
    // Exactly 10 damage still counts as strength 1.
    return damage > 10.0f ? 2 : 1;
}

} // namespace

void Entity_Tear::Update()
{
    m_sizeFactor = 1.0f;
    m_fallValue = FallingSpeed;
    if (GetFrameCount() == 1)
        Run::PlaySound(SoundTearFire, 1.0f, 2, false, 1.0f);
    // A held tear has already run its base update inside UpdateHold, so going on would run it
    // twice.
    if (UpdateHold())
        return;
    UpdateWait();
    if (HasTearFlag(TearFlagCreep))
        UpdatePuddle();
    if (HasTearFlag(TearFlagLinkNearestTear))
        UpdateLinkLaser();
    if (HasTearFlag(TearFlagCarryLaser))
        UpdateCarriedLaser();
    if (HasTearFlag(TearFlagBounceOffFloor) && HasTearFlag(TearFlagGuided))
        UpdateBouncePulse();
    // A false result means PlayEnd removed the tear, and nothing may touch it afterwards. A dead
    // tear that remains goes on through the rest of the frame.
    if (IsDead() && Variant != TearRazor && !PlayEnd())
        return;

    if (HasTearFlag(TearFlagRightAngleTurns))
        UpdateRightAngleTurns();
    if (HasTearFlag(TearFlagCircleOwner) && GetTarget() == nullptr)
        UpdateCircling();
    if (HasTearFlag(TearFlagSeekTarget))
        UpdateSeeking();
    if (HasTearFlag(TearFlagGrowInFlight))
        UpdateGrowth();
    if (HasTearFlag(TearFlagDwindle))
        UpdateDwindling();
    if (HasTearFlag(TearFlagStickAndDetonate) && GetStickTarget() != nullptr && StickTimer > 0)
    {
        const float span = HasTearFlag(TearFlagGuided) ? 15.0f : 90.0f;
        // The tear swells as its timer runs out: with a span of 90, a timer of 90 adds nothing, 45
        // adds 1 and 9 adds 1.8 to the factor.
        m_sizeFactor += 2.0f * (1.0f - static_cast<float>(StickTimer) / span);
    }
    if (HasTearFlag(TearFlagPassObstacles))
        UpdatePassObstacles();
    if (HasTearFlag(TearFlagReturnToOwner))
        UpdateReturnToOwner();
    if (HasTearFlag(TearFlagSideWave))
        UpdateSideWave();
    if (HasTearFlag(TearFlagLoopPath))
        ApplyLoopOffset();
    if (HasTearFlag(TearFlagBroadWave))
        ApplyBroadWaveOffset();
    if (HasTearFlag(TearFlagPullEntities))
        TearOutside::UpdateStrangeAttractor(Position);
    if (HasTearFlag(TearFlagSizeThrob))
        UpdateSizeThrob();
    if (HasTearFlag(TearFlagBounceOffFloor) && Variant != TearExplosive)
        SizeMulti = Vector2(1.0f, 1.5f);
    UpdateOrientation();
    if (GetTearVariantTraits(Variant).ScattersShots && IsFrame(2, 0))
        SpawnTrail();
    if (HasTearFlag(TearFlagHaloAura))
        UpdateHaloAura();
    if (HasTearFlag(TearFlagHoverMergeBurst) && !UpdateHover())
        return;
    if (HasTearFlag(TearFlagRideOwnerBeam) && !HasTearFlag(TearFlagGuided))
        RideOwnerBeam();
    if (HasTearFlag(TearFlagTearsCollide) && !HasTearFlag(TearFlagGuided))
        UpdateTearBounces();

    const bool landed = UpdateLanding();
    // A tear that landed has already had its end triggered, and the grid hits could trigger it a
    // second time in the same frame.
    if (!landed)
    {
        UpdateGridHits();
        if (Variant == TearRazor && !IsDead())
            UpdateWallStick();
    }
    if (HasTearFlag(TearFlagGuided) && !UpdateGuided())
        return;

    // Starting from BaseScale keeps this frame's factor from piling up on the last one. It must
    // follow every step that changes m_sizeFactor and come before ResetSpriteScale, which reads
    // Scale.
    Scale = std::max(BaseScale * m_sizeFactor, 0.01f);
    ResetSpriteScale();
    if (CurrentStepFacts().HasSeedEffect(SeedBlackPlayer))
    {
        const ColorMod black(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        SetColor(black, -1, 255, false, true);
        BaseColor = black;
    }

    Vector2 startPosition;
    RunBaseUpdate(startPosition);
    if (HasTearFlag(TearFlagStickAndDetonate) || HasTearFlag(TearFlagClingAndRepeat))
        UpdateStuck();
    if (HasTearFlag(TearFlagClingAndRepeat))
        UpdateClingHits();
    if (HasTearFlag(TearFlagGuided) && GetParentPlayer() != nullptr && !HasTearFlag(TearFlagWrapAround))
        KeepInsideRoom();
    // Measured after sticking and the room limits have corrected Position, but before
    // UpdateWrapAround, whose change of place is therefore not counted as movement.
    PosDisplacement = Position - startPosition;
    UpdateFalling();
    if (HasTearFlag(TearFlagWrapAround))
        UpdateWrapAround();
    if (IsRoomSlowed())
        SetColor(SlowDownColor(), 2, 255, false, true);
    LuaCallbacks::PostTearUpdate(this);
}

bool Entity_Tear::UpdateHold()
{
    if (HoldTimer <= 0)
        return false;
    --HoldTimer;
    // On the last held frame the tear gets its stored velocity, and false lets the normal update
    // run at once, without a frame of standing still.
    if (HoldTimer == 0)
    {
        Velocity = HoldVelocity;
        return false;
    }
    if (Entity* parent = GetParent())
        Position = parent->Position + HoldOffset;
    Velocity = Vector2();
    // The tear bobs by half a unit per frame and changes direction every 15 frames: timer values
    // 29 to 15 raise it, 14 to 1 lower it.
    Height += (HoldTimer / kBobPhaseFrames) % 2 == 0 ? kBobStep : -kBobStep;
    PositionOffset.Y = GetDrawnOffset(Height);
    Entity::Update();
    return true;
}

void Entity_Tear::UpdateWait()
{
    if (HasTearFlag(TearFlagPauseAndRelaunch))
    {
        WaitFrames = kWaitFrames;
        // The flag is used up here; left set, it would restart the wait on every frame and store a
        // zero velocity over the saved one.
        TearFlags &= ~TearFlagBit(TearFlagPauseAndRelaunch);
        ContinueVelocity = Velocity;
        Velocity = Vector2();
        return;
    }
    if (WaitFrames <= 0)
        return;
    const Entity* owner = GetOwnerPlayer();
    // A ShootDirection of -1 cuts the wait short: 1 drops to 0 just below, so the tear is released
    // in this same call.
    if (owner != nullptr && owner->ShootDirection() == -1)
        WaitFrames = 1;
    --WaitFrames;
    if (WaitFrames == 0)
    {
        // Added rather than assigned, so speed gained during the wait is kept.
        Velocity += ContinueVelocity;
        ContinueVelocity = Vector2();
    }
    // Over a full wait the bob cancels out: the counts from 89 to 0 hold 45 steps up and 45 down.
    // A wait cut short leaves the tear a little higher or lower.
    Height += (WaitFrames / kBobPhaseFrames) % 2 == 0 ? kBobStep : -kBobStep;
    PositionOffset.Y = GetDrawnOffset(Height);
}

void Entity_Tear::UpdateOrientation()
{
    const TearVariantTraits& traits = GetTearVariantTraits(Variant);
    const bool bouncing = HasTearFlag(TearFlagBounceOffFloor);
    if (!traits.Oriented && !bouncing)
        return;
    Vector2 direction = Velocity;
    // A waiting tear faces the way it will fly. The fall is added to Y under the same 0.001 limit
    // at which GetDrawnOffset draws Height unchanged, so the sprite follows the path seen on
    // screen.
    if (WaitFrames > 0)
        direction = ContinueVelocity;
    else if (FallingAcceleration > 0.001f || (bouncing && HasTearFlag(TearFlagGuided)))
        direction = Vector2(Velocity.X, Velocity.Y + m_fallValue);
    m_sprite.SetRotation(direction.GetAngleDegrees() + (traits.TurnedQuarter ? 90.0f : 0.0f));
}

void Entity_Tear::SpawnTrail()
{
    const float r = RandomFloat();
    const Vector2 spread = Vector2::FromAngle(RandomFloat() * 360.0f) * (r * 3.0f * Scale);
    const bool bombTrail = Variant == TearTrailBomb;
    Entity* trail = ActiveRoom().Spawn(EntEffect, bombTrail ? EffectBombTrail : EffectTearTrail, Position,
                                       Velocity * 0.3f + spread, nullptr, 0, Random());
    if (trail == nullptr)
        return;
    if (!bombTrail)
        trail->GetSprite().SetPlaybackSpeed(0.5f + 0.6f * RandomFloat());
    const float size = Scale * (bombTrail ? 0.8f : 0.5f) * (0.6f + 0.6f * RandomFloat());
    trail->GetSprite().SetScale(Vector2(size, size));
    // The trail starts at the tear's drawn height instead of on the ground below it.
    trail->PositionOffset = PositionOffset;
    trail->RenderZOffset = -400;
    CopyColorTo(*trail);
    trail->Update();
}

bool Entity_Tear::UpdateLanding()
{
    const bool bouncing = HasTearFlag(TearFlagBounceOffFloor);
    // A bouncing tear looks one step ahead, so it turns before it sinks through the floor: at -6
    // with speed 2 it would reach -4 and so counts as landing now.
    const bool landing = Height > kLandingHeight || (bouncing && Height + FallingSpeed > kLandingHeight);
    if (!landing || HasTearFlag(TearFlagGuided))
        return false;
    if (Variant == TearRazor && !IsDead())
    {
        Velocity = Vector2();
        m_gridCollisionClass = EntityGridCollisionClass::None;
        m_entityCollisionClass = EntityCollisionClass::None;
        m_sprite.SetRotation(180.0f);
        m_sprite.Play("Stuck", true);
    }
    if (bouncing)
    {
        Height = kLandingHeight;
        // The fall turns into a faster rise: speed 2 becomes -3.2. Height is put at exactly -5,
        // which doesn't pass the strict landing test on its own.
        FallingSpeed *= -1.6f;
        // -5.25 is GetDrawnOffset(-5) without acceleration; with acceleration the height is drawn
        // as it is.
        PositionOffset.Y = FallingAcceleration <= 0.001f ? -5.25f : kLandingHeight;
    }
    DeathFlags |= kDeathFloor;
    Die();
    TriggerImpactEffects();
    TellOwnerOfMiss(true);
    return true;
}

void Entity_Tear::TellOwnerOfMiss(bool clearDeadEye)
{
    Entity* player = GetParentPlayer();
    // Only a direct player parent counts, so a familiar's tear reports no miss.
    // CanTriggerStreakEnd lets a tear opt out as well.
    if (player == nullptr || !CanTriggerStreakEnd)
        return;
    if (clearDeadEye && player->HoldsCollectible(CollectibleFocusCharge))
        TearOutside::ClearDeadEyeCharge(*player);
    TearOutside::TearMissed(*player);
}

void Entity_Tear::HurtGridAt(const Vector2& position, int32_t strength) const
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    ActiveRoom().HurtGridInCell(grid->GetGridIndex(position), strength);
}

bool Entity_Tear::HurtFirstGridAround(const Vector2& position, int32_t strength) const
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return false;
    // The tear's centre can lie just outside the cell it struck, so its own cell is tried first
    // and then points 10 units to each side. The first cell that takes the damage ends the search,
    // which keeps one tear from hurting several.
    for (const auto& probe : kObstacleProbe)
    {
        if (ActiveRoom().HurtGridInCell(grid->GetGridIndex(position + Vector2(probe[0], probe[1])), strength))
            return true;
    }
    return false;
}

void Entity_Tear::UpdateGridHits()
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const bool fastGuided = HasTearFlag(TearFlagGuided) && (SubType & kFastModeBit) != 0;
    if (HasTearFlag(TearFlagGridRebound) || fastGuided)
    {
        m_gridCollisionClass =
            HasTearFlag(TearFlagPassObstacles) ? EntityGridCollisionClass::Walls : EntityGridCollisionClass::NoPits;
        if (!CollidesWithGrid())
            return;
        for (const Vector2& point : GetGridCollisionPoints())
        {
            if (grid != nullptr &&
                ActiveRoom().HurtGridInCell(grid->GetGridIndex(Position - Velocity + point), StrengthFor(CollisionDamage)))
                break;
        }
        // Takes the direction after the hit and the speed from before it, so a rebound costs no
        // speed.
        Velocity = Velocity.Normalized() * GetGridHitVelocity().Length();
        TearFlags &= ~TearFlagBit(TearFlagRideOwnerBeam);
        // After a rebound the tear may hit the same entities again.
        HitIndices.Clear();
        return;
    }
    if (!CollidesWithGrid() || HasTearFlag(TearFlagPassObstacles))
        return;
    if ((HasTearFlag(TearFlagStickAndDetonate) || HasTearFlag(TearFlagClingAndRepeat)) && GetStickTarget() != nullptr)
        return;
    const GridCollisionClass here =
        grid != nullptr ? grid->GetGridCollisionAtPos(Position) : GridCollisionClass::None;
    const int32_t index = grid != nullptr ? grid->GetGridIndex(Position) : -1;
    // Below a height of 60 a grid contact ends the tear, so one at -23 stops and one at -80 passes
    // over. Guided tears and high ones end only when their centre is in a wall or a blocking cell
    // that isn't a pit. A razor always returns here and is left to UpdateWallStick.
    const bool inAir = Height > kObstacleHeight && !HasTearFlag(TearFlagGuided) && Variant != TearRazor;
    const bool blockedHere = here == GridCollisionClass::Wall ||
                             (here == GridCollisionClass::GroundBlocker && grid->GetGridPath(index) != RoomGrid::kGridPathPit);
    if (!inAir && (!blockedHere || Variant == TearRazor))
        return;

    // The reasons are recorded before Die and the impact effects, so code that runs from there can
    // already read them.
    DeathFlags |= kDeathGrid;
    if (here == GridCollisionClass::Wall || here == GridCollisionClass::GroundBlocker)
        DeathFlags |= kDeathWall;
    Die();
    TriggerImpactEffects();
    HurtFirstGridAround(Position, StrengthFor(CollisionDamage));
    const GridEntityType cell = index >= 0 ? ActiveRoom().GridTypeInCell(index) : GridEntityType::Null;
    // Hitting one of these two cell types doesn't count as a miss for the owner.
    const bool softCell = cell == GridEntityType::Poop || cell == GridEntityType::TNT;
    if (!softCell)
        TellOwnerOfMiss(true);
    if (HasTearFlag(TearFlagBreakObstacles) && index >= 0)
        ActiveRoom().DestroyGridAt(index, false);
}

void Entity_Tear::UpdateWallStick()
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    const Vector2 clamped = grid->ClampPosition(Position, -20.0f, -1.0f, -20.0f, -40.0f);
    // A changed position means the razor has passed the allowed area, so it sticks. X is tested
    // before Y, so in a corner the side wall decides the pose.
    if (!(clamped == Position))
    {
        m_sprite.Play("Stuck", true);
        const Vector2 topLeft = grid->GetTopLeftPos();
        const Vector2 bottomRight = grid->GetBottomRightPos();
        if (Position.X < topLeft.X)
        {
            m_sprite.SetRotation(90.0f);
            m_sprite.SetFlipX(true);
        }
        else if (Position.X > bottomRight.X)
            m_sprite.SetRotation(90.0f);
        else if (Position.Y < topLeft.Y)
            m_sprite.SetFlipX(Velocity.X < 0.0f);
        else if (Position.Y > bottomRight.Y)
        {
            m_sprite.SetFlipY(true);
            m_sprite.SetFlipX(Velocity.X > 0.0f);
        }
        // Velocity may be cleared only now, because the flips above read its sign.
        Velocity = Vector2();
        DeathFlags |= kDeathGrid | kDeathWall;
        m_gridCollisionClass = EntityGridCollisionClass::None;
        m_entityCollisionClass = EntityCollisionClass::None;
        Die();
    }
    // Runs for each update of a live razor, stuck just now or still flying, so it breaks what
    // stands in the cells it crosses.
    const int32_t index = grid->GetGridIndex(Position);
    if (index >= 0)
        ActiveRoom().DestroyGridAt(index, false);
}

void Entity_Tear::RunBaseUpdate(Vector2& startPosition)
{
    startPosition = Position;
    const Vector2 velocity = Velocity;
    const bool slowed = IsRoomSlowed();
    if (slowed)
        Velocity *= kSlowDownFactor;
    Entity::Update();
    // Restores the full velocity, less friction, after a move at three quarters of it. Keeping the
    // reduced value would compound the slowdown: 10, 7.5, 5.6 and so on.
    if (slowed)
        Velocity = velocity * Friction;
}

void Entity_Tear::UpdateFalling()
{
    if (WaitFrames > 0 || HasTearFlag(TearFlagGuided) || IsDead() || GetStickTarget() != nullptr)
        return;
    // Such a tear holds its height while it moves and starts to fall once its speed is below 0.1.
    if (HasTearFlag(TearFlagTearsCollide) && Velocity.LengthSquared() >= 0.01f)
        return;
    // Without acceleration the fall speed approaches 1: from 0 it goes 0.1, 0.19, 0.271. A tear
    // starting at -23 then passes -5 on the 27th call. A steady acceleration a raises the limit to
    // 1 + 10a, so 0.1 gives 2.
    FallingSpeed = FallingSpeed * 0.9f + 0.1f;
    const float pace = IsRoomSlowed() ? kSlowDownFactor : 1.0f;
    FallingSpeed += FallingAcceleration * pace;
    Height += FallingSpeed * pace;
    PositionOffset.Y = GetDrawnOffset(Height);
}

void Entity_Tear::UpdateMovement()
{
    if (HoldTimer >= 1)
    {
        if (Entity* parent = GetParent())
            Position = parent->Position + HoldOffset;
        return;
    }
    if (HasTearFlag(TearFlagRideOwnerBeam) && !HasTearFlag(TearFlagGuided))
        RideOwnerBeam();
    if (HasTearFlag(TearFlagLinkNearestTear) && GetLinkLaser() != nullptr && GetLinkPartner() != nullptr)
        AlignLinkLaser();
    if (HasTearFlag(TearFlagGuided))
        MoveGuidedHalfStep();
    else
    {
        if (HasTearFlag(TearFlagLoopPath))
            ApplyLoopOffset();
        else if (HasTearFlag(TearFlagBroadWave))
            ApplyBroadWaveOffset();
        const Vector2 velocity = Velocity;
        const bool slowed = IsRoomSlowed();
        if (slowed)
            Velocity *= kSlowDownFactor;
        Entity::UpdateMovement();
        // The slowdown applies to this move alone; friction is left to RunBaseUpdate.
        Velocity = velocity;
    }
    if (WaitFrames > 0 || HasTearFlag(TearFlagGuided) || IsDead())
        return;
    // Draws the tear half a frame's fall further on; a slowed room takes three quarters of that,
    // 0.375. Height itself stays unchanged, or UpdateFalling would count the same fall again.
    const float fallShare = IsRoomSlowed() ? 0.375f : 0.5f;
    PositionOffset.Y = GetDrawnOffset(Height + FallingSpeed * fallShare);
}
