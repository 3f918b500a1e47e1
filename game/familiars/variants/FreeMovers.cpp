/*
 * Moves familiars that leave the usual follow chain: wanderers, delayed trailers, anchored
 * shooters, circlers, and ones that hide or burst. A handler reads its player and room, then
 * writes the familiar's motion and, where needed, its sprite, collision and attacks. Memory
 * between calls lives in general fields such as SubType, State, Timer and TargetPosition, whose
 * meaning changes with the handler. RegisterAll ties handlers to variants during static
 * initialisation. HitAsSpinner is separate: it answers a contact and uses HitSet to avoid striking
 * the same enemy again.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "Math/Angles.h"
#include "Math/Directions.h"
#include "Math/Random.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/WeaponIds.h"
#include "core/ids/TearFlagIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/VectorDirection.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kBounceDamping = 0.7f;
constexpr float kBounceWallPush = 3.0f;
constexpr float kBouncerDamping = 0.8f;
constexpr float kWanderSpeed = 1.0f;
constexpr int32_t kLongTrailFrames = 60;
constexpr float kAnchorFriction = 0.8f;
// Compared with a squared distance, so the reach is 30.
constexpr float kDrifterReachSquared = 900.0f;
constexpr float kGrowStep = 0.05f;
constexpr float kHiddenBounceSpeed = 10.0f;
constexpr int32_t kAuraInterval = 7;
constexpr float kAuraRadius = 150.0f;
constexpr float kAuraShare = 0.3f;
constexpr int32_t kAuraHitCountdown = 30;
// The square of 100, the distance at which the aura's player counts as near.
constexpr float kAuraBoostReachSquared = 10000.0f;
constexpr float kCirclerTurnShare = 0.3f;
constexpr float kCirclerReach = 50.0f;
constexpr float kCirclerPull = 0.3f;
constexpr float kCirclerFriction = 0.7f;
constexpr int32_t kCirclerLaserInterval = 3;
constexpr float kCirclerLaserShare = 0.1f;
constexpr int32_t kBurstMonsters = 3;
constexpr float kBurstFriction = 0.7f;
constexpr int32_t kBurstAfterDamage = 666;
constexpr int32_t kShortTrailFrames = 30;

// Slows, then pushes each component one unit further from zero, and back off the room's edges.
void BounceWander(Entity_Familiar& familiar)
{
    // By this rule alone a component falls from 10 to 8 to 6.6 and settles near 1 / (1 - 0.7),
    // about 3.33.
    familiar.Velocity *= kBounceDamping;
    // Zero counts as not positive, so a familiar at rest sets off toward negative X and Y.
    familiar.Velocity.X += familiar.Velocity.X > 0.0f ? 1.0f : -1.0f;
    familiar.Velocity.Y += familiar.Velocity.Y > 0.0f ? 1.0f : -1.0f;
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return;
    const Vector2 low = grid->GetTopLeftPos();
    const Vector2 high = grid->GetBottomRightPos();
    // The position is not clamped, so the familiar may overshoot the edge. A settled 3.33 drops to
    // 0.33 on the first call outside and to about -1.77 on the next, which turns it back.
    if (familiar.Position.X > high.X)
        familiar.Velocity.X -= kBounceWallPush;
    else if (familiar.Position.X < low.X)
        familiar.Velocity.X += kBounceWallPush;
    if (familiar.Position.Y > high.Y)
        familiar.Velocity.Y -= kBounceWallPush;
    else if (familiar.Position.Y < low.Y)
        familiar.Velocity.Y += kBounceWallPush;
}

// Does nothing more if the spawn fails. The charm and the door setting are applied before the
// first Update, so that update already runs with them.
void ReleaseCharmedMonster(Entity_Familiar& familiar)
{
    const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(familiar.Position, 40.0f, false);
    Entity* monster =
        ActiveRoom().Spawn(NpcChargingWorm, 0, spot, Vector2(), &familiar, ReleasedWormSubType, Random());
    if (monster == nullptr)
        return;
    monster->AddCharmed(-1);
    if (auto* npc = Entity_NPC::From(monster))
        npc->SetCanShutDoors(false);
    monster->Update();
}

// Walks half a second behind its leader, its walk animation paced by its speed.
void WalkBehind(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    // Without a player the walking set of animations is used.
    const bool flying = player != nullptr && player->IsFlying();
    const char* down = flying ? "FlyDown" : "WalkDown";
    const char* up = flying ? "FlyUp" : "WalkUp";
    const char* side = flying ? "FlyHori" : "WalkHori";
    familiar.MoveDelayed(kShortTrailFrames);
    ANM2& sprite = familiar.GetSprite();
    // Slow walkers freeze on the first frame, while flying ones keep their animation running. The
    // early return leaves the playback speed as the last moving call set it.
    if (familiar.Velocity.LengthSquared() < 1.0f)
    {
        if (flying)
            sprite.Play(down, false);
        else
            sprite.SetFrame(down, 0.0f);
        return;
    }
    const int32_t direction = familiar.GetVelocityDirection();
    // Direction 3 is down and 1 is up; 0 and 2 share the side animation, mirrored for 0.
    sprite.Play(direction == 3 ? down : direction == 1 ? up : side, false);
    sprite.FlipX = direction == 0;
    const float speed = familiar.Velocity.Length() * 0.5f;
    // The pace is 0.5 up to speed 1, climbs to 1 at 2.3, stays there to 6 and reaches 2 at 10. A
    // velocity of length 16 is halved to 8 and gives 1 + 2 * 0.25 = 1.5.
    float pace = speed < 2.3f ? 0.5f + 0.5f * std::clamp((speed - 1.0f) / 1.3f, 0.0f, 1.0f) : 1.0f;
    if (speed > 6.0f)
        pace = 1.0f + std::clamp((speed - 6.0f) * 0.25f, 0.0f, 1.0f);
    sprite.SetPlaybackSpeed(pace);
}

void BounceAndShoot(Entity_Familiar& familiar)
{
    BounceWander(familiar);
    // This second damping lowers the settled speed per axis from about 3.33 to 0.8 / (1 - 0.56),
    // about 1.82.
    familiar.Velocity *= kBouncerDamping;
    familiar.Shoot();
}

// Glides to the player's mirror point through the room's centre and shoots at the player.
void MirrorGuard(Entity_Familiar& familiar)
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    const Entity* player = familiar.GetPlayer();
    if (grid != nullptr && player != nullptr)
    {
        // Doubling the centre and subtracting the player mirrors the point: centre (320, 280) and
        // player (100, 200) give (540, 360).
        const Vector2 centre = (grid->GetTopLeftPos() + grid->GetBottomRightPos()) * 0.5f;
        familiar.FollowPosition(centre * 2.0f - player->Position);
    }
    familiar.Shoot();
}

void WanderDiagonally(Entity_Familiar& familiar)
{
    familiar.MoveDiagonally(kWanderSpeed);
}

// Stays where its player stood when it came, and shoots from there.
void AnchoredShooter(Entity_Familiar& familiar)
{
    familiar.Friction *= kAnchorFriction;
    familiar.Velocity = Vector2();
    familiar.Shoot();
    // State 0 marks the first call, the one time the familiar is moved to its player. Shoot has
    // already run by then, so a shot on that call starts from the old place.
    if (familiar.State == 0)
    {
        if (const Entity* player = familiar.GetPlayer())
            familiar.Position = player->Position;
        // Set even without a player, in which case the familiar stays where it appeared.
        familiar.State = 1;
    }
}

void TrailLong(Entity_Familiar& familiar)
{
    familiar.MoveDelayed(kLongTrailFrames);
}

// Drifts round its player, held within reach of it and apart from the other drifters; grows
// with its subtype.
void Drifter(Entity_Familiar& familiar)
{
    const auto size = static_cast<float>(familiar.SubType + 1);
    // Holds the longest case exactly: five letters, ten digits of an unsigned value and the
    // terminator.
    char name[16];
    std::snprintf(name, sizeof(name), familiar.Velocity.LengthSquared() < 1.0f ? "Float%u" : "Idle%u",
                  static_cast<unsigned>(familiar.SubType + 1));
    familiar.GetSprite().Play(name, false);
    if (const Entity* player = familiar.GetPlayer())
    {
        const float distance = familiar.Position.Distance(player->Position);
        if (distance * distance > kDrifterReachSquared)
        {
            // A negative pull draws the drifter inward, since it scales the direction away from
            // the player. At size 1 and distance 47 it is 2 + 15 - 47 = -30, which adds 2.1 toward
            // the player. The cap of 1.4 limits the outward push that large sizes can get.
            const float pull = std::min(2.0f * size + 15.0f - distance, 1.4f);
            familiar.Velocity += (familiar.Position - player->Position).Normalized() * (pull * 0.07f);
        }
    }
    // Larger drifters keep more of their speed: 0.88 at size 1, 0.92 at size 5. The factor damps
    // only while the size is below 13.
    familiar.Velocity *= 0.87f + 0.01f * size;
    // Size 1 gives a mass of 6 and a damage of 5.
    familiar.Mass = 3.0f * size + 3.0f;
    familiar.CollisionDamage = 2.0f * size + 3.0f;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // The query covers the drifter's own variant and can return the drifter itself, which the test
    // below skips.
    for (Entity* other : list->QueryType(EntFamiliar, familiar.Variant, -1, false, false))
    {
        const float apart = other->Position.Distance(familiar.Position);
        // The push is (20 - apart) * 0.1 along the line between the two: 1 at distance 10, none
        // from 20 on. Two at the same spot are skipped, which avoids dividing by zero. Just this
        // drifter's velocity changes; the other one reacts in its own call.
        if (other != &familiar && apart > 0.0f)
            familiar.Velocity += (familiar.Position - other->Position) * (std::max(0.0f, 20.0f - apart) * 0.1f / apart);
    }
}

constexpr float kPhaseWanderSpeed = 1.3f;
constexpr float kStandingFriction = 0.85f;
constexpr int32_t kAnchorShotInterval = 30;
constexpr float kAnchorShotRange = 150.0f;
// The square of 200, above the query radius of 150, so this start value does not shorten the
// search.
constexpr float kAnchorShotReachSquared = 40000.0f;
constexpr float kAnchorShotSpeed = 5.0f;
constexpr float kAnchorShotDamage = 2.0f;
constexpr int32_t kPulseGridInterval = 7;
constexpr float kPi = 3.14159265f;
constexpr int32_t kSpittingBreeder = 99;
// Besides the vulnerable enemies, the spinner strikes these kinds of NPC.
constexpr int32_t kSpinnerAlsoHits[] = {33, 245, 292};
constexpr float kSpinnerRunShare = 0.1f;
constexpr int32_t kSpinnerHitCountdown = 30;

// The way the player aims: its aim, else straight down.
Vector2 AimOf(const Entity& player)
{
    // A caller with an Entity_Player picks the overload further down instead, so the static type
    // of the argument decides which aiming rule applies.
    const Vector2 aim = player.AimingDirection();
    return aim == Vector2() ? Vector2(0.0f, 1.0f) : aim;
}

// Wanders while the player walks and stands, kept in the room, while it shoots.
void TwoPhaseWanderer(Entity_Familiar& familiar)
{
    ANM2& sprite = familiar.GetSprite();
    const Entity* player = familiar.GetPlayer();
    // Without a player this is false, which keeps the familiar in its wandering phase.
    const bool shooting = player != nullptr && player->ShootDirection() != -1;
    // SubType holds the phase: 0 wanders and any other value stands.
    if (familiar.SubType == 0)
    {
        if (sprite.IsFinished(""))
            sprite.Play("Phase2", false);
        familiar.MoveDiagonally(kPhaseWanderSpeed);
        // The diagonal move has already run in this call, so standing starts with the next one.
        if (shooting)
        {
            familiar.SubType = FamiliarStandingSubType;
            sprite.Play("RevertToPhase1", false);
        }
        return;
    }
    if (sprite.IsFinished(""))
        sprite.Play("Idle", false);
    // The switch back does not return early: friction and the clamp below still apply once before
    // wandering resumes.
    if (!shooting)
    {
        sprite.Play("Phase2Start", false);
        familiar.SubType = 0;
    }
    familiar.Friction *= kStandingFriction;
    // Its own size serves as the margin on all four sides, so its body stays inside as well as its
    // centre.
    if (const RoomGrid* grid = ActiveRoom().CurrentGrid())
        familiar.Position =
            grid->ClampPosition(familiar.Position, familiar.Size, familiar.Size, familiar.Size, familiar.Size);
}

// The nearest enemy within reach of the anchored shooter, or null.
Entity* NearestEnemy(const Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return nullptr;
    Entity* nearest = nullptr;
    float best = kAnchorShotReachSquared;
    for (Entity* enemy :
         list->QueryRadius(familiar.Position, kAnchorShotRange, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        const float distance = enemy->Position.DistanceSquared(familiar.Position);
        // The comparison is strict, so of two enemies at equal distance the first one found is
        // kept.
        if (enemy->IsVulnerableEnemy() && distance < best)
        {
            best = distance;
            nearest = enemy;
        }
    }
    return nearest;
}

// Keeps the place where it appeared and fires at the nearest enemy every 30 frames.
void AnchoredSniper(Entity_Familiar& familiar)
{
    ANM2& sprite = familiar.GetSprite();
    // A zero target stands for not yet set, so the first call stores the place where the familiar
    // appeared.
    if (familiar.TargetPosition == Vector2())
        familiar.TargetPosition = familiar.Position;
    if (sprite.IsFinished(""))
        sprite.Play("Fly", false);
    // The index shifts the firing frame, so several snipers need not shoot together.
    if (familiar.IsFrame(kAnchorShotInterval, familiar.Index))
    {
        if (const Entity* enemy = NearestEnemy(familiar))
        {
            sprite.Play("Attack", true);
            sprite.FlipX = familiar.Position.X > enemy->Position.X;
            // Aims where the enemy will be after one step of its present velocity, then sets the
            // length to 5 whatever the distance.
            const Vector2 velocity = (enemy->Position + enemy->Velocity - familiar.Position).Resized(kAnchorShotSpeed);
            if (auto* tear = Entity_Tear::From(ActiveRoom().Spawn(
                    EntTear, TearBlood, familiar.Position, velocity, &familiar, 0, Random())))
            {
                tear->CollisionDamage = tear->BaseDamage = kAnchorShotDamage;
                const Entity* player = familiar.GetPlayer();
                // The trinket adds seeking and a tint to tears that do not seek yet; the rest keep
                // their colour.
                if (player != nullptr && player->HoldsTrinket(TrinketPurpleShots) &&
                    !tear->HasTearFlag(TearFlagSeekTarget))
                {
                    tear->SetTearFlags(tear->TearFlags | TearFlagBit(TearFlagSeekTarget));
                    tear->SetColor(ColorMod(0.4f, 0.15f, 0.38f, 1.0f, 55.0f / 255.0f, 5.0f / 255.0f, 95.0f / 255.0f),
                                   -1, 255, false, true);
                }
                // Runs once damage, flags and colour are in place, so the first update uses the
                // final values.
                tear->Update();
            }
        }
    }
    ColorMod tint;
    tint.SetTint(0.5f, 0.5f, 1.0f, 1.0f);
    sprite.Color = tint;
    // The velocity is the whole way home, so a shove is taken back instead of adding up over time.
    familiar.Velocity = familiar.TargetPosition - familiar.Position;
    familiar.Friction *= kAnchorFriction;
}

// Swings out and in round the player on the side it aims at, breaking the cells it passes.
void PulsingCircler(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    if (player == nullptr)
        return;
    // The shared frame count drives the swing, so several of these familiars pulse in step.
    const auto frame = static_cast<float>(CurrentStepFacts().FrameCount);
    // The sine repeats every 60 frames and moves the reach between 20 and 120: 70 at frame 0, 120
    // at frame 15 and 20 at frame 45.
    const float reach = 20.0f + 100.0f * std::clamp((std::sin(kPi * frame / 30.0f) + 1.0f) * 0.5f, 0.0f, 1.0f);
    // OrbitAngleOffset keeps the smoothed angle between calls, so a sudden change of aim swings
    // the familiar round over several calls instead of jumping.
    familiar.OrbitAngleOffset = LerpAngle(familiar.OrbitAngleOffset, AimOf(*player).GetAngleDegrees(), 0.4f);
    const float radians = familiar.OrbitAngleOffset * kPi / 180.0f;
    // Replaces the old velocity with 0.8 of the gap to the wanted spot, so no momentum carries
    // over.
    familiar.Velocity =
        (player->Position + Vector2(std::cos(radians), std::sin(radians)) * reach - familiar.Position) * 0.8f;
    familiar.Friction *= 0.7f;
    ANM2& sprite = familiar.GetSprite();
    if (AnmLayerState* layer = sprite.GetLayer(0))
    {
        // Taking off 90 degrees makes the rotation 0 when the familiar is straight below its
        // player.
        layer->Rotation = NormalizeAngle((familiar.Position - player->Position).GetAngleDegrees() - 90.0f);
        layer->FlipX = familiar.GetSpriteRotation() > 1.0f;
    }
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid != nullptr && familiar.IsFrame(kPulseGridInterval, 0))
    {
        const int32_t cell = grid->GetGridIndex(familiar.Position);
        // A negative index means the familiar is off the grid, where there is no cell to hurt.
        if (cell >= 0)
            ActiveRoom().HurtGridInCell(cell, 1);
    }
}

// Hidden after a hit until its timer runs out; then it grows back at its player and bounces.
void HidingBouncer(Entity_Familiar& familiar)
{
    familiar.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    AnmLayerState* layer = familiar.GetSprite().GetLayer(0);
    // A non-zero SubType means hidden. Hiding is applied again on each such call, collision
    // included.
    if (familiar.SubType != 0)
    {
        familiar.SetEntityCollisionClass(EntityCollisionClass::None);
        familiar.Visible = false;
        // Zero is also the start of the growth that follows the hiding.
        if (layer != nullptr)
            layer->Scale = Vector2();
        familiar.Velocity = Vector2();
        // A timer of 3 ends the hiding on the third call. A timer already at 0 is not counted, so
        // it does not bring the familiar back.
        if (familiar.Timer >= 1 && --familiar.Timer == 0)
        {
            familiar.SubType = 0;
            if (const Entity* player = familiar.GetPlayer())
                familiar.Position = player->Position;
        }
        return;
    }
    // A missing layer counts as fully grown, which keeps the branch that writes to the layer away
    // from a null pointer.
    const float grown = layer != nullptr ? layer->Scale.X : 1.0f;
    if (grown < 1.0f)
    {
        // Growth from zero takes about 20 calls. Collision with enemies returns on the call after
        // full size is reached, so a growing familiar cannot touch them.
        const float next = std::min(grown + kGrowStep, 1.0f);
        layer->Scale = Vector2(next, next);
    }
    else
        familiar.SetEntityCollisionClass(EntityCollisionClass::Enemies);
    familiar.Visible = true;
    // Hiding leaves the velocity at zero, so the first call after it picks a fresh random
    // direction here.
    if (familiar.Velocity == Vector2())
        familiar.Velocity = RandomVector() * kHiddenBounceSpeed;
    else
        BounceWander(familiar);
}

// Hurts the enemies round it and raises its player's damage while the two are close.
void DamagingAura(Entity_Familiar& familiar)
{
    auto* player = Entity_Player::From(familiar.GetPlayer());
    EntityList* list = ActiveRoom().RoomEntities();
    // Only the damage waits for the interval and the enemy list; the boost check and the movement
    // below run regardless.
    if (player != nullptr && list != nullptr && familiar.IsFrame(kAuraInterval, familiar.Index))
    {
        const int32_t eye = (Random() & 1u) != 0 ? 1 : -1;
        // Takes 0.3 of the player's current tear damage, worked out for a randomly chosen eye: a
        // tear of 3.5 gives 1.05.
        const float damage = kAuraShare * player->Weapons.GetTearHitParams(WeaponTypeTears, 1.0f, eye).TearDamage;
        for (Entity* enemy :
             list->QueryRadius(familiar.Position, kAuraRadius, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
            if (enemy->IsVulnerableEnemy() && !enemy->HasEntityFlags(EntityFlag::Friendly))
                enemy->TakeDamage(damage, 0, Entity::EntityRef::FromEntity(&familiar), kAuraHitCountdown);
    }
    if (player != nullptr)
    {
        const bool near = familiar.Position.DistanceSquared(player->Position) < kAuraBoostReachSquared;
        // True just when the side changes: near while State is 0, or far while State is 1. This
        // keeps the player's items from being evaluated again on every call.
        if (near == (familiar.State == 0))
        {
            player->AddCacheFlags(CacheDamage);
            player->EvaluateItems();
            familiar.State = near ? 1 : 0;
        }
    }
    familiar.MoveDiagonally(kWanderSpeed);
}

// The aim vector of the player: its aim, else its head's direction, else down.
Vector2 AimOf(const Entity_Player& player)
{
    // Reads the weapons' own aim first. The head's direction is used when that is zero, and down
    // when the head gives no vector either.
    if (player.Weapons.AimDirection != Vector2())
        return player.Weapons.AimDirection;
    const Vector2 head = DirectionToVector(player.Weapons.HeadDirection);
    return head != Vector2() ? head : Vector2(0.0f, 1.0f);
}

// Circles its player on the side it aims at and burns the way there with thin lasers.
void AimingCircler(Entity_Familiar& familiar)
{
    auto* player = Entity_Player::From(familiar.GetPlayer());
    if (player == nullptr)
        return;
    // The smoothed angle is stored in the familiar, and each call moves it by a 0.3 share toward
    // the aim.
    familiar.OrbitAngleOffset =
        LerpAngle(familiar.OrbitAngleOffset, AimOf(*player).GetAngleDegrees(), kCirclerTurnShare);
    const Vector2 spot = player->Position + Vector2::FromAngle(familiar.OrbitAngleOffset) * kCirclerReach;
    // Adds to the velocity like a spring instead of replacing it, so the familiar carries momentum
    // and the friction below calms the swing.
    familiar.Velocity += (spot - familiar.Position) * kCirclerPull;
    familiar.Friction *= kCirclerFriction;
    const Vector2 outward = (familiar.Position - player->Position).Normalized();
    familiar.GetSprite().Rotation = NormalizeAngle(outward.GetAngleDegrees() - 90.0f);
    // Movement and rotation are finished before this return; only the laser waits for its frame.
    if (!familiar.IsFrame(kCirclerLaserInterval, 0))
        return;
    Entity_Laser* laser = player->Weapons.FireTechLaser(familiar.Position, MuzzleSpotFlicker, outward, false, true);
    if (laser == nullptr)
        return;
    laser->PositionOffset = Vector2(0.0f, -10.0f);
    laser->GetSprite().Scale = Vector2(0.8f, 1.0f);
    // The laser is not drawn, yet it still gets its damage and its update below.
    laser->Visible = false;
    // A tenth of the player's hit value for this weapon type replaces the damage the laser was
    // fired with.
    laser->CollisionDamage = kCirclerLaserShare * player->Weapons.GetTearHitParams(WeaponTypeTechLaser, 1.0f, 1).TearDamage;
    laser->SetGridCollisionClass(EntityGridCollisionClass::Walls);
    // Clears the flags the laser was fired with, so the player's tear effects do not carry over to
    // it.
    laser->SetTearFlags(0);
    laser->Update();
}

// Trails half a second behind; once it has taken enough it bursts into charmed monsters.
void TrailingBreeder(Entity_Familiar& familiar)
{
    // SubType 0 trails and any other value means burst. Nothing in this handler sets it back to 0.
    if (familiar.SubType != 0)
    {
        // Visibility doubles as a latch: the first burst call hides the familiar and releases the
        // monsters, and later calls find it hidden and skip this.
        if (familiar.Visible)
        {
            familiar.Visible = false;
            // The low random bit makes it 3 or 4 monsters.
            const int32_t monsters = kBurstMonsters + static_cast<int32_t>(Random() & 1u);
            for (int32_t i = 0; i < monsters; ++i)
                ReleaseCharmedMonster(familiar);
        }
        familiar.Velocity = Vector2();
        // The parent comes before the player, so a familiar in a chain stays with the one ahead of
        // it.
        const Entity* leader = familiar.GetParent() != nullptr ? familiar.GetParent() : familiar.GetPlayer();
        if (leader != nullptr)
            familiar.Position = leader->Position;
        familiar.Friction *= kBurstFriction;
        return;
    }
    WalkBehind(familiar);
    // The test is strict, so 667 is the first value that triggers it. The burst itself happens on
    // the next call.
    if (familiar.State > kBurstAfterDamage)
        familiar.SubType = 1;
}

// Spits at enemies in sight, then trails and bursts as the trailing breeder does.
void SpittingBreeder(Entity_Familiar& familiar)
{
    familiar.UpdateSpitter();
    TrailingBreeder(familiar);
}

bool RegisterAll()
{
    // Bare numbers and named ids are keys of the same table, so a number added here can collide
    // with a named variant.
    bool ok = FamiliarVariantTable::Register(8, &MirrorGuard);
    for (int32_t variant : {13, 76})
        ok = FamiliarVariantTable::Register(variant, &BounceAndShoot) && ok;
    ok = FamiliarVariantTable::Register(17, &WanderDiagonally) && ok;
    ok = FamiliarVariantTable::Register(42, &Drifter) && ok;
    ok = FamiliarVariantTable::Register(78, &AnchoredShooter) && ok;
    ok = FamiliarVariantTable::Register(98, &TrailLong) && ok;
    ok = FamiliarVariantTable::Register(107, &TwoPhaseWanderer) && ok;
    ok = FamiliarVariantTable::Register(115, &AnchoredSniper) && ok;
    ok = FamiliarVariantTable::Register(127, &PulsingCircler) && ok;
    ok = FamiliarVariantTable::Register(FamiliarHidingBouncer, &HidingBouncer) && ok;
    ok = FamiliarVariantTable::Register(FamiliarDamagingAura, &DamagingAura) && ok;
    ok = FamiliarVariantTable::Register(FamiliarAimingCircler, &AimingCircler) && ok;
    ok = FamiliarVariantTable::Register(FamiliarTrailingBreeder, &TrailingBreeder) && ok;
    ok = FamiliarVariantTable::Register(kSpittingBreeder, &SpittingBreeder) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace

// Strikes an enemy the spinner touches, scaling the player's knife damage by the given multiplier
// plus a bonus for running into the blow.
void Entity_Familiar::HitAsSpinner(Entity& other, float multiplier)
{
    const bool npc = other.Type >= EntNpcFirst && other.Type <= EntNpcLast;
    // The extra kinds are struck even when they do not count as vulnerable enemies, but they must
    // still lie in the NPC range.
    const bool struck = other.IsVulnerableEnemy() || std::find(std::begin(kSpinnerAlsoHits), std::end(kSpinnerAlsoHits),
                                                                other.Type) != std::end(kSpinnerAlsoHits);
    // The set is keyed by entity index, so an enemy cannot be struck again until its entry is
    // removed.
    if (!npc || !struck || HitSet.Contains(other.Index))
        return;
    HitSet.Insert(other.Index);
    auto* player = Entity_Player::From(GetPlayer());
    if (player == nullptr)
        return;
    const AnmLayerState* layer = m_sprite.GetLayer(0);
    // Converts degrees to radians for the sine and cosine below. Without a layer the face points
    // along positive X.
    const float turn = layer != nullptr ? layer->Rotation * kPi / 180.0f : 0.0f;
    // The player's run along the spinner's face adds to the blow.
    const float run = std::clamp(
        (player->Velocity.Y * std::sin(turn) + player->Velocity.X * std::cos(turn)) * kSpinnerRunShare, 0.0f, 1.0f);
    const int32_t sign = (Random() & 1) != 0 ? 1 : -1;
    const float tear = player->Weapons.GetTearHitParams(WeaponTypeKnife, 1.0f, sign).TearDamage;
    // With a velocity of (8, 0) and turn 0 the run is 0.8, so a multiplier of 2 and a tear of 3.5
    // give 2.8 * 3.5 = 9.8. The run is held between 0 and 1, so moving backward does not weaken
    // the blow.
    other.TakeDamage((run + multiplier) * tear, 0, EntityRef::FromEntity(this), kSpinnerHitCountdown);
}
