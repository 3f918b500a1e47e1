/*
 * Drives a shot through each update and the half steps between. Update runs its steps in a fixed
 * order: it releases or holds a frozen shot, takes the base entity step, steers by the bits in
 * ProjectileFlags, then applies falling, collision classes and landing. Velocity, Height,
 * FallingSpeed and ProjectileFlags are shared by these steps, so moving one step changes the path.
 * Height is negative above the floor and grows towards it. A shot that dies is only marked at
 * first; the next Update sees that and calls Pop. Other routines turn a shot into player tears,
 * either off a laser ring or from a bat.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "Graphics/PC/Manager.h"
#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"
#include "weapons/WeaponPlayerCalls.h"

using ZIRK::Math::Vector2;

namespace {

// Rings found beyond this number are left out of the reflection test.
constexpr int32_t kMaxReflectingRings = 16;
// The share of shots in a reflecting ring that come back as the player's tears.
constexpr uint32_t kReflectPercent = 33;

// Shots batted from this height or lower stay on the floor.
constexpr float kLowestBattedShot = -50.0f;
// Indexed by n - 1 in BattedScale for n from 1 to 12, so the table must keep twelve entries.
constexpr float kBattedScales[] = {0.25f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.125f, 1.375f, 1.625f, 1.875f, 2.125f, 2.5f};

// The tear variant an enemy shot becomes when a swing bats it back, by the shot's variant.
int32_t BattedTearVariant(int32_t projectileVariant)
{
    switch (projectileVariant)
    {
    case ProjectileRock:
        return TearBone;
    case ProjectileTear:
        return TearRegular;
    case ProjectileStreak:
        return TearEyeShot;
    default:
        return TearBlood;
    }
}

// Translates the shot's behaviour into tear flags. Flags without a row in the table are dropped,
// so the tear loses that behaviour.
uint64_t BattedTearFlags(const Entity_Projectile& shot)
{
    constexpr struct
    {
        eProjectileFlag From;
        int32_t To;
    } kTurns[] = {{ProjectileHomeOnPlayer, TearFlagSeekTarget},
                  {ProjectileExplosive, TearFlagDetonate},
                  {ProjectileBurstOnDeath, TearFlagCrossSplit},
                  {ProjectileWrapAround, TearFlagWrapAround},
                  {ProjectileShadowed, TearFlagPassObstacles},
                  {ProjectileWiggle, TearFlagSideWave}};
    uint64_t flags = 0;
    for (const auto& turn : kTurns)
        if (shot.HasFlag(turn.From))
            flags |= TearFlagBit(turn.To);
    return flags;
}

// Turns the shot's scale into a step n, cut down to a whole number, and looks up the tear scale.
// Scale 1 gives n = 6 and 1.0; scale 2 gives n = 9 and 1.625; from about 3.34 upwards n passes 12
// and the result is 3.
float BattedScale(float projectileScale)
{
    const int32_t n = static_cast<int32_t>(projectileScale * 3.0f + 3.0f);
    if (n < 1)
        return 0.125f;
    if (n > 12)
        return 3.0f;
    return std::max(kBattedScales[n - 1], 0.01f);
}

// About 1 / 2^32, which brings a 32-bit random number into the range 0 to 1.
constexpr float kRandomUnit = 2.3283064e-10f;
constexpr float kDegreesPerRadian = 57.295776f;
// The landing heights: within 5 of the floor, or touching the grid below 50.
constexpr float kLandHeight = -5.0f;
// Also the limit in SetCollisionByHeight: a shot above this height passes over entities unless it
// has ProjectileHighReach.
constexpr float kHighHeight = -50.0f;
constexpr int32_t kMaxTearAnimation = 13;
// These codes share m_animationCode with the tear sizes, so they must stay above kMaxTearAnimation
// to remain distinct.
constexpr int32_t kMoveCode = 100;
constexpr int32_t kFlickerCode = 200;
constexpr int32_t kSplatterCode = 300;
constexpr int32_t kStreakCode = 400;
constexpr int32_t kSplitDelayFrames = 20;
constexpr float kRepelReach = 80.0f;

void SetBaseColor(Entity& entity, const ColorMod& color)
{
    entity.SetColor(color, -1, 255, false, true);
}

// A non-null colorize must point to four floats. With null, that part stays as the ColorMod
// constructor left it.
ColorMod MakeColor(float r, float g, float b, float a, const float* colorize, float ro, float go, float bo)
{
    ColorMod color;
    color.SetTint(r, g, b, a);
    if (colorize != nullptr)
        color.SetColorize(colorize[0], colorize[1], colorize[2], colorize[3]);
    color.SetOffset(ro, go, bo);
    return color;
}

// The nine colours a wrapping shot flashes through, two frames each.
ColorMod WrapColor(int32_t step)
{
    static const float kColorize[9][4] = {
        {1, 0.33f, 1, 1}, {1, 0.66f, 1, 1}, {1, 1, 1, 1}, {0.66f, 0.66f, 0.66f, 1}, {0.33f, 0.33f, 0.33f, 1},
        {0, 0, 0, 0},     {0.33f, 0, 0.33f, 1}, {0.66f, 0, 0.66f, 1}, {1, 0, 1, 1},
    };
    // Step 5 is plain black without colorize. Its zero row is not read but keeps the later rows at
    // their index.
    if (step == 5)
        return MakeColor(0, 0, 0, 1, nullptr, 0, 0, 0);
    return MakeColor(1, 1, 1, 1, kColorize[step], 0, 0, 0);
}

// Compares squared distances, which order the same way without a square root. Empty player slots
// are skipped, a tie keeps the lower index, and the result is null when there is no player.
Entity* NearestPlayer(const Vector2& position)
{
    Entity* nearest = nullptr;
    float best = 0.0f;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr)
            continue;
        const float distance = (player->Position - position).LengthSquared();
        if (nearest == nullptr || distance < best)
        {
            nearest = player;
            best = distance;
        }
    }
    return nearest;
}

} // namespace

void Entity_Projectile::Update()
{
    // A held shot ends here, so it neither steers nor falls, and the Lua callback at the end does
    // not run for it.
    if (!ReleaseOrHold())
        return;
    PlayVariantAnimation();
    if (m_config != nullptr)
        ShadowSize = m_config->ShadowSize * Scale;
    // Read once so that the base step and Fall agree on it within the same update.
    const bool slowed = IsSlowed();
    UpdateBase(slowed);
    // Covers shots killed by Land or a collision since the last update, as well as those that die
    // in the base step.
    if (IsDead())
    {
        Pop();
        return;
    }
    SteerAndPaint();
    SpawnTrails();
    Wrap();
    Spiral();
    Curve();
    TurnLevelToPlayer();
    // The half step in UpdateMovement calls the same wave with 0.5.
    Wave(1.0f);
    Zigzag();
    if (!ReturnToParent())
        return;
    // Both flags use the same Acceleration, one multiplying and one dividing, so a shot that has
    // both keeps its speed.
    if (HasFlag(ProjectileAccelerating))
        Velocity *= Acceleration;
    if (HasFlag(ProjectileDecelerating))
        Velocity = Velocity / Acceleration;
    SplitInThree();
    // True means the shot has been removed and replaced by a tear, so nothing below may run on it.
    if (ReflectOffLasers())
        return;
    Fall(slowed);
    ChangeOnTimeout();
    SetCollisionByHeight();
    RepelFromPlayer();
    // Land needs the Height that Fall has just set, and MaybeHold follows so that it can skip a
    // shot that Land killed.
    Land();
    MaybeHold();
    LuaCallbacks::PostProjectileUpdate(this);
}

// Returns true when Update should go on. A frozen shot is tested for release only once
// m_freezeCountdown has run out, against a frame interval drawn anew each time from 12 to 18.
bool Entity_Projectile::ReleaseOrHold()
{
    if (HasEntityFlags(EntityFlag::Frozen) && m_freezeCountdown <= 0 &&
        IsFrame(12 + static_cast<int32_t>(Random() % 7), 0))
    {
        ClearEntityFlags(EntityFlag::Frozen);
        const float dx = (Random() & 1) == 0 ? -4.0f : 4.0f;
        const float dy = (Random() & 1) == 0 ? -4.0f : 4.0f;
        const RoomGrid* grid = CurrentStepFacts().Grid;
        // Clamping that changes nothing proves the shot was inside the room. Only then is the
        // nudged position clamped, so a shot already outside is not pulled in.
        const bool inside = grid == nullptr || grid->ClampPosition(Position, 0, 0, 0, 0) == Position;
        Position += Vector2(dx, dy);
        if (inside && grid != nullptr)
            Position = grid->ClampPosition(Position, 0, 0, 0, 0);
        // Gives back the velocity that MaybeHold stored when it froze the shot.
        Velocity = m_heldVelocity;
        m_heldVelocity = Vector2();
    }
    // A dead shot goes on even while frozen, because Update must reach Pop to remove it.
    if (!HasEntityFlags(EntityFlag::Frozen) || IsDead())
        return true;
    // Any velocity left is cut to a tenth each update, while the base entity step keeps running.
    Velocity *= 0.1f;
    Entity::Update();
    return false;
}

// Plays an animation only when m_animationCode changes; otherwise it would be requested again on
// every update. Sizes and the fixed codes share that one field.
void Entity_Projectile::PlayVariantAnimation()
{
    switch (Variant)
    {
    case ProjectileSpit:
    case ProjectileBone:
    case ProjectileTear:
    case ProjectileBlood:
    {
        // Scale 1 gives n = 6 and plays RegularTear6. Scale 4 would give 15 and is capped at 13.
        const int32_t n = std::min(static_cast<int32_t>(Scale * 3.0f + 3.0f), kMaxTearAnimation);
        if (n == m_animationCode)
            return;
        char name[24];
        std::snprintf(name, sizeof(name), "RegularTear%d", n);
        m_sprite.Play(name, false);
        m_animationCode = n;
        return;
    }
    case ProjectileRock:
        if (m_animationCode != kMoveCode)
            m_sprite.Play("Move", false);
        m_animationCode = kMoveCode;
        return;
    case ProjectileGlowing:
        if (m_animationCode != kFlickerCode)
            m_sprite.Play("Flickering", false);
        m_animationCode = kFlickerCode;
        // Set on every update, not just when the animation starts.
        if (AnmLayerState* layer = m_sprite.GetLayer(0))
            layer->BlendMode.SetMode(ZIRK::Graphics::BlendMode::MODE_ADDITIVE,
                                     ZIRK::Graphics::g_GraphicsManager.GetPremultipliedAlpha());
        m_imageBatch = false;
        return;
    case ProjectileSplatter:
        if (m_animationCode != kSplatterCode)
        {
            char name[16];
            // Scale up to 1 picks the small set, and the random part picks one of four numbers.
            // The pick is made once, so later changes of Scale do not alter it.
            std::snprintf(name, sizeof(name), Scale * 3.0f + 3.0f <= 6.0f ? "Small%02u" : "Big%02u",
                          static_cast<unsigned>((Random() & 3) + 1));
            m_sprite.Play(name, false);
        }
        m_animationCode = kSplatterCode;
        return;
    case ProjectileStreak:
        if (m_animationCode != kStreakCode)
            m_sprite.Play("MoveHori", false);
        m_animationCode = kStreakCode;
        // Follows the current heading on each update, as the steering steps may bend the path. A
        // velocity of (0, 1) gives 90 degrees.
        m_sprite.Rotation = std::atan2(Velocity.Y, Velocity.X) * kDegreesPerRadian;
        if (AnmLayerState* layer = m_sprite.GetLayer(0))
            layer->Scale = Vector2(Scale / 2.75f, Scale / 2.75f);
        return;
    default:
        return;
    }
}

// Shots whose parent is friendly are exempt from every slowing source. The challenge cancels only
// the slowing that comes from the room state, not that from the collectibles.
bool Entity_Projectile::IsSlowed() const
{
    const Entity* parent = GetParent();
    if (parent != nullptr && parent->HasEntityFlags(EntityFlag::Friendly))
        return false;
    const StepFacts facts = CurrentStepFacts();
    return FirstPlayer::HasCollectibleEffect(CollectibleSlowTimeA) ||
           FirstPlayer::HasCollectibleEffect(CollectibleSlowTimeB) ||
           (facts.Challenge != ChallengeFastMusic && facts.RoomWatchState == 1);
}

void Entity_Projectile::UpdateBase(bool slowed)
{
    // The slowed velocity lasts for the base step only. A velocity of 10 moves as 7 and is then 10
    // again; without the restore it would shrink by 30 percent each update. Any change the base
    // step makes to Velocity is discarded too.
    const Vector2 kept = Velocity;
    if (slowed)
        Velocity *= 0.7f;
    Entity::Update();
    Velocity = kept;
    const StepFacts facts = CurrentStepFacts();
    // Extra movement on top of the base step, with the challenge taking precedence over the room
    // state. Velocity stays the same, so the speed-up does not build up.
    if (facts.Challenge == ChallengeFastMusic)
        Position += Velocity * 0.75f;
    else if (facts.RoomWatchState == 2)
        Position += Velocity * 0.5f;
}

void Entity_Projectile::SteerAndPaint()
{
    if (HasFlag(ProjectileHomeOnPlayer))
    {
        if (const Entity* player = Run::FirstPlayerIfAny())
        {
            // The range test looks ahead by half the player's velocity, but the pull below aims at
            // where the player is now.
            if ((player->Position + player->Velocity * 0.5f - Position).Length() < 100.0f)
            {
                // The pull and the damping together limit the speed. With HomingStrength 1, each
                // update adds 1.4 and keeps 92 percent, so a shot pulled straight ahead levels off
                // near 16.
                Velocity += (player->Position - Position).Normalized() * (HomingStrength * 1.4f);
                Velocity *= 1.0f - HomingStrength * 0.07999998f;
            }
        }
        // A shot whose red tint is no longer 1 keeps its colour, such as the 0.2 set for shadowed
        // shots below.
        if (m_sprite.Color.Tint[0] == 1.0f)
        {
            static const float kHomingColorize[4] = {0.8f, 0.15f, 1.0f, 1.0f};
            SetBaseColor(*this, MakeColor(1, 1, 1, 1, kHomingColorize, 0.26f, 0.05f, 0.4f));
        }
    }
    // Comes after the homing colour, so a shot with both flags ends up in the shadowed one.
    if (HasFlag(ProjectileShadowed) && SpawnerType != NpcShadowCaster)
    {
        constexpr float kGrey = 175.0f / 255.0f;
        SetBaseColor(*this, MakeColor(0.2f, 0.2f, 0.2f, 0.5f, nullptr, kGrey, kGrey, kGrey));
    }
}

void Entity_Projectile::SpawnTrails()
{
    if (HasFlag(ProjectileCreepTrail) && IsFrame(2, 0))
    {
        // Creep from NpcCreepTrailShooter keeps the timeout it was spawned with.
        if (Entity* creep = ActiveRoom().Spawn(EntEffect, EffectSplash, Position, Vector2(), this, 0, Random());
            creep != nullptr && SpawnerType != NpcCreepTrailShooter)
            creep->SetTimeout(90);
    }
    if (HasFlag(ProjectileCreepPulse) && GetFrameCount() % 20 == 0)
    {
        if (Entity* creep = ActiveRoom().Spawn(EntEffect, EffectPulseCreep, Position, Vector2(), this, 0, Random()))
        {
            creep->Update();
            creep->SetTimeout(180);
        }
    }
}

void Entity_Projectile::Wrap()
{
    if (!HasFlag(ProjectileWrapAround))
        return;
    if (const RoomGrid* grid = CurrentStepFacts().Grid)
        Position = grid->WrapPosition(Position, -100.0f, -100.0f, -100.0f, -100.0f);
    // Index shifts the frame on which a shot repaints. Frame 13 gives step 6, and the cycle starts
    // over after 18 frames.
    if (IsFrame(2, Index))
        SetBaseColor(*this, WrapColor((GetFrameCount() / 2) % 9));
}

// Replaces the shot with three children: two at right angles that curve opposite ways and one
// straight on. From frame 21 the chance is 1 in 30 per update, while shots from NpcHiddenOnAppear
// split at once.
void Entity_Projectile::SplitInThree()
{
    if (!HasFlag(ProjectileSplitInThree) || GetFrameCount() <= kSplitDelayFrames)
        return;
    if (Random() % 30 != 0 && SpawnerType != NpcHiddenOnAppear)
        return;
    const Vector2 v = Velocity;
    const Vector2 directions[3] = {Vector2(-v.Y, v.X), Vector2(v.Y, -v.X), v};
    const eProjectileFlag turns[3] = {ProjectileCurveCounterClockwise, ProjectileCurveClockwise,
                                      ProjectilePulseAlongPath};
    // Ends the chain of splits. Children shrink by 0.667 down to 1, so a shot of scale 2 yields
    // 1.333, then 1; the split at scale 1 clears the flag before the children copy it.
    const bool last = Scale <= 1.0f;
    if (last)
        ProjectileFlags &= ~ProjectileFlag(ProjectileSplitInThree);
    // The three path bits are removed first so that each child carries exactly one of them.
    const uint64_t kept = ProjectileFlags & ~(ProjectileFlag(ProjectileCurveCounterClockwise) |
                                              ProjectileFlag(ProjectileCurveClockwise) |
                                              ProjectileFlag(ProjectilePulseAlongPath));
    for (int i = 0; i < 3; ++i)
    {
        // Directions slower than 5 are sped up: a velocity of (3, 0) has squared length 9, so the
        // straight child leaves at (4.8, 0).
        const Vector2 direction = directions[i].LengthSquared() < 25.0f ? directions[i] * 1.6f : directions[i];
        // Starts one step back along the path. The spawner is null, but its type is copied because
        // later splits and Burst test SpawnerType.
        Entity_Projectile* child = SpawnChild(Position - Velocity, direction, nullptr, true);
        if (child == nullptr)
            continue;
        // Keeps children at least 23 above the floor: -50 becomes -30, while -20 would become -12
        // and is set to -23.
        child->Height = std::min(Height * 0.6f, -23.0f);
        child->Scale = std::max(Scale - 0.667f, 1.0f);
        if (last)
        {
            // A negative falling speed tosses the last generation upwards before it comes down.
            child->FallingAccel = 0.1f;
            child->FallingSpeed = -3.0f;
        }
        else
        {
            child->FallingAccel = FallingAccel;
        }
        child->ProjectileFlags = kept | ProjectileFlag(turns[i]);
        SetBaseColor(*child, m_sprite.Color);
        child->SetParent(GetParent());
        child->Update();
    }
    Kill();
}

namespace {

// The shot comes back as one of the first player's tears, purple, flying the other way.
void ReflectAsTear(Entity_Projectile& projectile, const Entity& ring)
{
    // Picks -1 or 1 at random as the eye the player's shot parameters are read for.
    const int32_t eye = static_cast<int32_t>(Random() & 1u) * 2 - 1;
    const FirstPlayerShot params = FirstPlayerShotOf(WeaponTypeTears, 1.0f, eye);
    auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, TearRegular, projectile.Position,
                                                                projectile.Velocity * -1.0f, &projectile, 0, Random()));
    if (tear == nullptr)
        return;
    tear->SetHeight(projectile.Height);
    tear->FallingSpeed = projectile.FallingSpeed;
    tear->CollisionDamage = params.Damage;
    tear->SetTearFlags(uint64_t{1} << TearFlagSeekTarget);
    tear->Scale = tear->BaseScale = std::max(params.Scale, 0.01f);
    tear->ResetSpriteScale();
    tear->FallingAcceleration = projectile.FallingAccel;
    tear->SetColor(ColorMod(0.4f, 0.15f, 0.38f, 1.0f, 71.0f / 255.0f, 0.0f, 116.0f / 255.0f), -1, 255, false, true);
    // The tear belongs to whatever owns the ring, although the shot is passed as its spawner.
    tear->SetParent(ring.GetParent());
    tear->Update();
}

} // namespace

// Returns true when at least one tear was made. Only rings whose radius reaches past the shot's
// centre count.
bool Entity_Projectile::ReflectOffLasers()
{
    if (m_laserReflectChecked || !FirstPlayer::HasCollectible(CollectibleReflectingRing))
        return false;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return false;
    // Copied first: the tears made below may refill the room's query list.
    std::array<Entity*, kMaxReflectingRings> rings{};
    int32_t count = 0;
    for (Entity* entity : list->QueryType(EntLaser, LaserAuraBeam, LaserSubTypeFollowingRing, true, false))
        if (count < kMaxReflectingRings)
            rings[count++] = entity;
    bool reflected = false;
    for (int32_t i = 0; i < count; ++i)
    {
        const auto* ring = Entity_Laser::From(rings[i]);
        if (ring == nullptr || ring->Radius <= ring->Position.Distance(Position))
            continue;
        // Set before the roll, so a shot that fails it is not tested again on later updates.
        m_laserReflectChecked = true;
        if (Random() % 100 >= kReflectPercent)
            continue;
        // ReflectAsTear still reads position, velocity and height from the shot, so Remove must
        // leave the object readable.
        Remove();
        ReflectAsTear(*this, *ring);
        reflected = true;
    }
    return reflected;
}

// Returns false and leaves the shot alone when it flies 50 or more above the floor. True means the
// shot is gone, even if no tear could be spawned.
bool Entity_Projectile::BatBackAsTear(Entity& owner, const Vector2& velocity)
{
    if (Height <= kLowestBattedShot)
        return false;
    Remove();
    auto* tear = Entity_Tear::From(
        ActiveRoom().Spawn(EntTear, BattedTearVariant(Variant), Position, velocity, &owner, 0, Random()));
    if (tear == nullptr)
        return true;
    tear->SetHeight(Height - 4.0f);
    // The tear begins by rising at 0.5 or faster, whatever the shot's own fall was.
    tear->FallingSpeed = std::min(FallingSpeed, -0.5f);
    tear->FallingAcceleration = FallingAccel;
    // Damage grows with size: a shot of scale 2 gives 7, or 60 when explosive.
    const float damage = Scale * (HasFlag(ProjectileExplosive) ? 30.0f : 3.5f);
    tear->SetCollisionDamage(damage);
    tear->BaseDamage = damage;
    tear->Scale = BattedScale(Scale);
    tear->BaseScale = tear->Scale;
    tear->ResetSpriteScale();
    tear->SetColor(m_sprite.Color, -1, 255, false, true);
    tear->SetTearFlags(BattedTearFlags(*this));
    tear->Update();
    return true;
}

void Entity_Projectile::Fall(bool slowed)
{
    // Speed settles at 1 + 10 * FallingAccel: 1 without acceleration, 2 with 0.1. A start of -3
    // with 0.1 becomes -2.5 after one update.
    FallingSpeed = FallingSpeed * 0.9f + 0.1f + FallingAccel;
    if (slowed && !HasFlag(ProjectileSlowed))
    {
        // The flag makes the halving happen once. Later updates test the flag rather than the
        // argument, so the slower fall goes on after the slowing source ends.
        ProjectileFlags |= ProjectileFlag(ProjectileSlowed);
        Velocity *= 0.5f;
    }
    if (!HasFlag(ProjectileSlowed))
    {
        Height += FallingSpeed * FallGain();
        return;
    }
    Height += FallingSpeed * 0.7f;
    constexpr float kPale = 40.0f / 255.0f;
    SetColor(MakeColor(1, 1, 1.3f, 1, nullptr, kPale, kPale, kPale), 2, 255, false, true);
}

// UpdateMovement repeats these gains, so change both together or the drawn height will jump
// between steps.
float Entity_Projectile::FallGain() const
{
    const StepFacts facts = CurrentStepFacts();
    if (facts.Challenge == ChallengeFastMusic)
        return 1.43f * 1.75f;
    return facts.RoomWatchState == 2 ? 1.43f : 1.0f;
}

void Entity_Projectile::ChangeOnTimeout()
{
    const int32_t frame = GetFrameCount();
    // Fires on each multiple of ChangeTimeout, such as frames 30, 60 and 90 for 30. Values below 1
    // switch it off, which also keeps the modulo from dividing by zero.
    if (ChangeTimeout < 1 || frame <= 0 || frame % ChangeTimeout != 0)
        return;
    if (HasFlag(ProjectileChangeSpeedOnTimeout))
    {
        // Only the speed is replaced and the heading stays. A shot at rest has no heading to
        // scale.
        if (Velocity.Length() > 0.0f)
            Velocity = Velocity.Normalized() * ChangeVelocity;
        const uint64_t repeat =
            ProjectileFlag(ProjectileChangeFlagsOnTimeout) | ProjectileFlag(ProjectileChangeSpeedOnTimeout);
        // The speed change repeats only if the flags waiting in ChangeFlags hold both timeout
        // bits; otherwise it happens once.
        if ((ChangeFlags & repeat) != repeat)
            ProjectileFlags &= ~ProjectileFlag(ProjectileChangeSpeedOnTimeout);
    }
    // Swapping keeps the old set for a later timeout. It must come last, since the speed step
    // tests the flags being replaced.
    if (HasFlag(ProjectileChangeFlagsOnTimeout))
        std::swap(ProjectileFlags, ChangeFlags);
}

void Entity_Projectile::SetCollisionByHeight()
{
    if (Type == EntTear)
    {
        // Adds a squared term near the floor: at Height -5, above is 3.5 and the offset is -2.5 -
        // 15 + 12.25 = -5.25.
        const float above = std::max(Height + 8.5f, 0.0f);
        PositionOffset.Y = Height * 0.5f - 15.0f + above * above;
        return;
    }
    PositionOffset.Y = Height;
    if (Height >= kHighHeight)
    {
        m_entityCollisionClass = EntityCollisionClass::All;
        // Any one of these flags lets a low shot pass through the grid.
        const uint64_t passing = ProjectileFlag(ProjectileShadowed) | ProjectileFlag(ProjectileSpiralClockwise) |
                                 ProjectileFlag(ProjectileSpiralCounterClockwise) |
                                 ProjectileFlag(ProjectileIgnoresGrid) | ProjectileFlag(ProjectileWrapAround);
        m_gridCollisionClass =
            (ProjectileFlags & passing) != 0 ? EntityGridCollisionClass::None : EntityGridCollisionClass::Bullet;
    }
    else if (!HasFlag(ProjectileHighReach))
    {
        m_entityCollisionClass = EntityCollisionClass::None;
    }
}

void Entity_Projectile::RepelFromPlayer()
{
    const Entity* player = NearestPlayer(Position);
    if (player == nullptr || !player->HoldsCollectible(CollectibleRepelAura))
        return;
    const Vector2 d = Position - player->Position;
    // Works within 80 of the nearest player, on one update in three on average.
    if (d.LengthSquared() >= kRepelReach * kRepelReach || Random() % 3 != 0)
        return;
    const float r = static_cast<float>(Random()) * kRandomUnit;
    const float distance = d.Length();
    // The push weakens with distance: at 30 with r = 0.5 it is 50 * 0.5 * 0.1 + 0.05 = 2.55 away
    // from the player. The zero test avoids dividing by the distance.
    Velocity += distance == 0.0f ? d : d * (((kRepelReach - distance) * r * 0.1f + 0.05f) / distance);
}

void Entity_Projectile::Land()
{
    // A shot higher than 50 survives touching the grid, which lets it pass over obstacles.
    if (Height > kLandHeight || (m_collidesWithGrid && Height >= kHighHeight))
        Die();
}

void Entity_Projectile::MaybeHold()
{
    if (!FirstPlayer::HasCollectible(CollectibleFreezer))
        return;
    // Luck 0 gives 1 in 67, and luck 17 or more stops at 1 in 50. Negative luck makes it rarer.
    const int32_t odds = std::max(67 - static_cast<int32_t>(FirstPlayer::Luck()), 50);
    if (Random() % static_cast<uint32_t>(odds) != 0 || IsDead())
        return;
    m_heldVelocity = Velocity;
    AddEntityFlags(EntityFlag::Frozen);
    Velocity = Vector2();
}

// Moves the shot between two updates. Height and FallingSpeed are left alone; only the drawn
// offset moves, by half of a fall.
void Entity_Projectile::UpdateMovement()
{
    if (!MoveHalfStep())
        return;
    Wave(0.5f);
    CollideWithGrid(true);
    float gain = 1.0f;
    if (HasFlag(ProjectileSlowed))
    {
        gain = 0.7f;
    }
    else if (CurrentStepFacts().Challenge == ChallengeFastMusic)
    {
        gain = 1.43f * 1.75f;
        // Half of the extra 0.75 that UpdateBase adds for a full step.
        Position += Velocity * (0.75f * 0.5f);
    }
    else if (CurrentStepFacts().RoomWatchState == 2)
    {
        gain = 1.43f;
    }
    PositionOffset.Y = Height + FallingSpeed * 0.5f * gain;
}

// Spawns a shot of the same variant, or returns null, which callers must check. With copySpawner
// the child keeps the spawner type and variant even when the spawner passed is null.
Entity_Projectile* Entity_Projectile::SpawnChild(const Vector2& position, const Vector2& velocity, Entity* spawner,
                                                 bool copySpawner)
{
    auto* child = Entity_Projectile::From(
        ActiveRoom().Spawn(EntProjectile, Variant, position, velocity, spawner, 0, Random()));
    if (child != nullptr && copySpawner)
    {
        child->SpawnerType = SpawnerType;
        child->SpawnerVariant = SpawnerVariant;
    }
    return child;
}
