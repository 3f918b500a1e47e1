// The worms: they wander along the grid's rows and columns, climb a raised burrower while it
// stands, charge once the player is lined up with them or stop now and then to shoot.
#include <cmath>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateStop = 3;
constexpr int32_t kStateWander = 4;
constexpr int32_t kStateCharge = 8;
constexpr int32_t kStateShoot = 9;
constexpr int32_t kStateRecover = 16;
// Same number as kStateRecover but no clash: this one is compared with a burrower's State, the
// other with the worm's own.
constexpr int32_t kStateRaised = 16;
constexpr float kLineWidth = 20.0f;
// The square of 200, compared with squared lengths to save a root.
constexpr float kChargeReachSquared = 40000.0f;
constexpr uint64_t kStopsShooting = kDisabled | static_cast<uint64_t>(EntityFlag::Slowed);
constexpr uint64_t kFriendly = static_cast<uint64_t>(EntityFlag::Friendly);
// Serves both as the flags handed to a death blast and as the mask by which CapOwnKindBlasts finds
// explosion damage.
constexpr uint32_t kBlastFlags = 0x4;

// The three-entry tables are indexed by what DirectionOf returns: 0 sideways, 1 up, 2 down. Left
// is the sideways picture mirrored.
const char* const kMoveNames[3] = {"Move Hori", "Move Up", "Move Down"};
const char* const kFastNames[3] = {"Hori", "Up", "Down"};
const char* const kTwoWayMoveNames[3] = {"Move Hori", "Move Vert", "Move Vert"};
const char* const kAttackNames[3] = {"Attack Hori", "Attack Up", "Attack Down"};
const char* const kTwoWayShootNames[3] = {"Attack Hori", "Attack Down", "Attack Down"};
const char* const kAlertNames[3] = {"Alert Hori", "Alert Up", "Alert Down"};
const char* const kRecoverNames[3] = {"Recover Hori", "Recover Up", "Recover Down"};
// The trail charger's tables have four entries in another order, up, down, left, right, because
// its left and right are separate animations.
const char* const kTrailMoveNames[4] = {"WalkVert", "WalkVert", "WalkLeft", "WalkRight"};
const char* const kTrailChargeNames[4] = {"ChargeUp", "ChargeDown", "ChargeLeft", "ChargeRight"};

// What one frame of a worm knows beyond its fields.
struct WormFrame
{
    // The nearest raised burrower in the room, however far off, or null. Climbing becomes true
    // only when the worm is actually on it, so the two must not be used for one another.
    Entity* Climbable = nullptr;
    bool Climbing = false;
    int32_t Direction = 0;
    Vector2 CellCentre;
};

bool IsSlider(const Entity_NPC& npc)
{
    return npc.Type == NpcChargingWorm && npc.Variant == WormVariantThird;
}

// The type tests must agree with DirectionOf. The trail charger's direction can be 3, which would
// read past the end of a three-entry table.
const char* MoveName(const Entity_NPC& npc, int32_t direction)
{
    if (npc.Type == NpcTrailChargerWorm)
        return kTrailMoveNames[direction];
    if (npc.Type == NpcFastChargingWorm)
        return kFastNames[direction];
    return npc.Type == NpcTwoWayShootingWorm ? kTwoWayMoveNames[direction] : kMoveNames[direction];
}

const char* ChargeName(const Entity_NPC& npc, int32_t direction)
{
    if (npc.Type == NpcTrailChargerWorm)
        return kTrailChargeNames[direction];
    return npc.Type == NpcFastChargingWorm ? kFastNames[direction] : kAttackNames[direction];
}

float WanderSpeed(const Entity_NPC& npc)
{
    switch (npc.Type)
    {
    case NpcChargingWorm: return npc.Variant == WormVariantSecond ? 0.54f : 0.6f;
    case NpcShootingWorm: case NpcTwoWayShootingWorm: return 0.72f;
    case NpcFastChargingWorm: return 0.85f;
    case NpcTrailChargerWorm: return 0.6f;
    default: return 0.75f;
    }
}

// Gives the length of V1 during a charge. Charge adds V1 to the velocity each frame, so 1.3 is a
// push; Slide treats V1 as the speed to reach, which is why the slider's value is so much larger,
// 1.3 * 14 = 18.2.
float ChargeFactor(const Entity_NPC& npc)
{
    if (npc.Type == NpcFastChargingWorm)
        return 1.55f;
    if (npc.Type == NpcChargingWorm && npc.Variant == WormVariantSecond)
        return 1.3f * 0.9f;
    if (IsSlider(npc))
        return 1.3f * 14.0f;
    if (npc.Type == NpcTrailChargerWorm && npc.IsBoss() && npc.SubType == WormBossCopies)
        return 1.3f * 1.5f;
    return 1.3f;
}

int32_t ChargeSound(const Entity_NPC& npc)
{
    if (npc.Type == NpcFastChargingWorm)
        return SoundFastWormCharge;
    return npc.Type == NpcTrailChargerWorm ? SoundTrailWormCharge : SoundWormCharge;
}

void ReactToDeath(Entity_NPC& npc)
{
    if (npc.Type == NpcFastChargingWorm && npc.Variant != 0)
    {
        ActiveRoom().BombDamageFrom(npc.Position, 40.0f, 60.0f, &npc, kBlastFlags);
        Spawn(EntEffect, EffectExplosion, npc.Position, Vector2(), nullptr);
    }
    else if (npc.Type == NpcChargingWorm && npc.Variant == WormVariantSecond)
    {
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 0.0f), 7, Entity_NPC::ProjectileParams());
    }
}

// The bombing boss copy takes only five from each blast its own kind set off.
void CapOwnKindBlasts(Entity_NPC& npc)
{
    const auto& records = npc.GetPendingDamage();
    for (size_t k = 0; k < records.size(); ++k)
    {
        // Bombs dropped in LayTrail have the boss as their spawner, so their damage carries its
        // type as SpawnerType. Explosions from other sources keep their full amount.
        if ((records[k].Flags & kBlastFlags) != 0 && records[k].Source.SpawnerType == npc.Type)
            npc.SetPendingDamageAmount(k, 5.0f);
    }
}

Entity* FindClimbable(const Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return nullptr;
    const EntityList::EL all = list->QueryType(NpcClimbableBurrower, -1, -1, true, false);
    Entity* nearest = nullptr;
    float best = 0.0f;
    for (Entity* entity : all)
    {
        const auto* burrower = Entity_NPC::From(entity);
        if (burrower == nullptr || burrower->State != kStateRaised)
            continue;
        const float d = (entity->Position - npc.Position).LengthSquared();
        // The null test lets the first raised burrower in whatever best holds, so starting best at
        // 0 does no harm. On a tie the earlier one stays.
        if (nearest == nullptr || d < best)
        {
            nearest = entity;
            best = d;
        }
    }
    return nearest;
}

// A placed boss copy calls in copies until the room holds half again as many as were placed.
void MultiplyBossCopies(Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityList::EL all = list->QueryType(NpcTrailChargerWorm, WormVariantSecond, -1, false, false);
    int32_t placed = 0;
    for (Entity* entity : all)
        placed += entity->SpawnerType == 0 ? 1 : 0;
    int32_t total = static_cast<int32_t>(all.Count);
    // Half of the placed number, rounded up, is added: 3 placed make 5, 2 make 3. Each placed copy
    // runs this in its own set-up, but total includes the copies already called in, so later ones
    // add only what is still lacking.
    const int32_t wanted = placed + (placed + 1) / 2;
    while (total < wanted)
    {
        const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(npc.Position, 60.0f, true);
        Entity* copy = Spawn(npc.Type, npc.Variant, spot, Vector2(), &npc, npc.SubType);
        // A failed spawn must end the loop, since total would never reach wanted.
        if (copy == nullptr)
            return;
        copy->Update();
        ++total;
    }
}

void SetUp(Entity_NPC& npc)
{
    if (npc.Type == NpcFastChargingWorm && npc.Variant == WormVariantThird)
    {
        if (Entity* fly = Spawn(NpcCornFly, 0, npc.Position, Vector2(), &npc))
            npc.SetParent(fly);
    }
    if (npc.Type == NpcFastChargingWorm)
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    npc.State = kStateWander;
    // The SpawnerType test keeps called-in copies from calling more in turn, as they have a
    // spawner.
    if (npc.Type == NpcTrailChargerWorm && npc.IsBoss() && npc.SpawnerType == 0 && npc.SubType == WormBossCopies &&
        npc.Variant == WormVariantSecond)
        MultiplyBossCopies(npc);
    if (npc.Type == NpcTrailChargerWorm && npc.Variant == WormVariantThird)
        npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.6f, 0.4f, 0.0f);
    if (IsSlider(npc))
        npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
}

// Riding a raised burrower: lifted over it and tilted by where on it the worm sits.
void Climb(Entity_NPC& npc, WormFrame& frame)
{
    ANM2& sprite = npc.GetSprite();
    Entity* hill = frame.Climbable;
    if (hill != nullptr && hill->Size > 0.0f)
    {
        const float dx = hill->Position.X - npc.Position.X;
        // Dividing by 0.6 stretches the vertical distance, so the hill's footprint is an oval 0.6
        // times as high as it is wide. With Size 40 a worm 12 below the middle counts as 20 away.
        const float dy = hill->Position.Y / 0.6f - npc.Position.Y / 0.6f;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < hill->Size)
        {
            frame.Climbing = true;
            npc.RenderZOffset = 1400;
            // The tilt grows toward the sides and fades toward the top and bottom edges. With Size
            // 40, dx 20 and dy 0 it is 0.5 * 35 = 17.5 degrees, before the scaling by the hill's
            // current height.
            float tilt = (1.0f - std::fabs(dy / hill->Size)) * (dx / hill->Size) * 35.0f;
            const AnmFrame* climb = hill->GetSprite().MainAnimation.GetNullFrame("ClimbPos");
            if (climb != nullptr)
            {
                const float ratio = d / hill->Size;
                // The lift is full in the middle and falls to nothing at the rim, so the worm
                // doesn't jump as it gets on or off. Halfway out it is 1 - 0.25, three quarters of
                // the height.
                sprite.Offset = Vector2(0.0f, climb->YPosition * (1.0f - ratio * ratio));
                tilt *= climb->YPosition / 26.0f;
            }
            sprite.Rotation = tilt;
            npc.Friction *= 0.85f;
            return;
        }
    }
    // Off the hill these must be put back, or the lift, draw order and tilt of the last climbing
    // frame would stay.
    sprite.Offset = Vector2();
    npc.RenderZOffset = 0;
    sprite.Rotation = 0.0f;
}

// Turns motion into the index for the name tables, so (-3, 1) gives 2 for the trail charger and 0
// with FlipX for the others. The mirrored picture needs its tilt negated. That is right only
// because Climb writes Rotation afresh earlier in the same frame; otherwise the sign would flip
// back and forth.
int32_t DirectionOf(Entity_NPC& npc, const Vector2& motion)
{
    const bool sideways = std::fabs(motion.X) > std::fabs(motion.Y);
    if (npc.Type == NpcTrailChargerWorm)
    {
        if (sideways)
            return motion.X < 0.0f ? 2 : 3;
        return motion.Y < 0.0f ? 0 : 1;
    }
    if (!sideways)
        return motion.Y < 0.0f ? 1 : 2;
    ANM2& sprite = npc.GetSprite();
    sprite.FlipX = motion.X < 0.0f;
    if (motion.X < 0.0f)
        sprite.Rotation = -sprite.Rotation;
    return 0;
}

bool MayCharge(Entity_NPC& npc)
{
    if (npc.Type != NpcChargingWorm && npc.Type != NpcFastChargingWorm && npc.Type != NpcTrailChargerWorm)
        return false;
    const Entity* target = npc.GetPlayerTarget();
    // A friendly worm doesn't charge a player, but may charge another target. Having no target
    // doesn't forbid it here.
    return !(target != nullptr && target->Type == EntPlayer && npc.HasEntityFlags(kFriendly));
}

void PlayAlert(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // Uses V1 and not the frame's direction, because the charge has just been aimed and may go
    // another way than the worm was walking.
    if (std::fabs(npc.V1.X) > std::fabs(npc.V1.Y))
    {
        sprite.Play(kAlertNames[0], false);
        sprite.FlipX = npc.V1.X < 0.0f;
        if (npc.V1.X < 0.0f)
            sprite.Rotation = -sprite.Rotation;
        return;
    }
    sprite.Play(npc.V1.Y < 0.0f ? kAlertNames[1] : kAlertNames[2], false);
}

// The player lined up on a row or column within reach and in clear view: the charge starts.
void TryCharge(Entity_NPC& npc, const WormFrame& frame)
{
    const bool fast = npc.Type == NpcFastChargingWorm;
    const int32_t lineMode = fast ? 2 : 0;
    Vector2 aim = npc.Position;
    if (frame.Climbable == nullptr)
    {
        // Aims ahead of the target by a random share of 16 frames of its motion: at velocity (4,
        // 0) and r = 0.5 the aim is 32 to the right. Clamping keeps a long lead from landing in or
        // beyond a wall.
        const float r = RandomFloat();
        aim = npc.CalcTargetPosition(0.0f);
        if (const Entity* target = npc.GetPlayerTarget())
            aim += target->Velocity * (r * 16.0f);
        if (const RoomGrid* grid = Grid())
            aim = grid->ClampPosition(aim, kLineWidth, kLineWidth, kLineWidth, kLineWidth);
    }
    // Measured from the cell's centre and not from the worm, since PullOntoLine draws the charge
    // onto that centre's row or column.
    const Vector2 v = aim - frame.CellCentre;
    const bool lined = std::fabs(v.X) < kLineWidth || std::fabs(v.Y) < kLineWidth;
    // The fast worm has no limit on distance and uses its own line mode. With no grid the line
    // counts as clear.
    const bool near = fast || v.LengthSquared() < kChargeReachSquared;
    const RoomGrid* grid = Grid();
    const bool clear = grid == nullptr || grid->CheckLine(frame.CellCentre, aim, lineMode, 0);
    if (!lined || !near || !clear || npc.HasEntityFlags(kDisabled) || frame.Climbing)
        return;
    npc.PlaySound(ChargeSound(npc), 1.0f, 20, false, 1.0f);
    // From here on the direction is fixed; the charge doesn't steer after the player. StateFrame
    // restarts because Slide times its slowing by it.
    npc.V1 = SnapToMajorAxis(v) * ChargeFactor(npc);
    npc.State = kStateCharge;
    npc.StateFrame = 0;
    if (IsSlider(npc))
        PlayAlert(npc);
}

void StartShooting(Entity_NPC& npc, int32_t direction)
{
    npc.State = kStateShoot;
    npc.StateFrame = 0;
    const char* name = npc.Type == NpcTwoWayShootingWorm ? kTwoWayShootNames[direction] : kAttackNames[direction];
    ANM2& sprite = npc.GetSprite();
    sprite.SetAnimation(name);
    // Restarted by hand so the attack begins at its first frame even if that animation was already
    // set.
    sprite.MainAnimation.Restart();
    sprite.MainAnimation.Playing = true;
    // Kept for Shoot, which fires some frames later, when the frame's own direction may have
    // changed.
    npc.I1 = direction;
}

void Wander(Entity_NPC& npc, const WormFrame& frame)
{
    npc.GetSprite().Play(MoveName(npc, frame.Direction), false);
    if (frame.Climbable != nullptr)
    {
        const float speed = WanderSpeed(npc);
        npc.Pathfinder.FindGridPath(frame.Climbable->Position, speed * 1.4f, 0, true);
        // The path may lead diagonally, so the velocity is snapped to its larger axis with its
        // length kept: (3, 4) becomes 5 straight down.
        npc.Velocity = SnapToMajorAxis(npc.Velocity) * npc.Velocity.Length();
    }
    else
    {
        npc.Pathfinder.MoveRandomlyAxisAligned(WanderSpeed(npc), false);
    }
    npc.Friction *= 0.85f;
    npc.Velocity.Y *= 0.9647058f;
    // Checked on one frame in four, shifted by Index so that worms take turns. The return below is
    // harmless to the shooters, as MayCharge is false for them.
    if (MayCharge(npc) && npc.IsFrame(4, npc.Index))
    {
        TryCharge(npc, frame);
        return;
    }
    const bool shooter = npc.Type == NpcShootingWorm || npc.Type == NpcTwoWayShootingWorm;
    // Drawn on each wandering frame, so a shooter stops after 35 frames on average. Being slowed
    // also prevents it, unlike the start of a charge.
    if (shooter && Random() % 35 == 0 && !npc.HasEntityFlags(kStopsShooting))
        StartShooting(npc, frame.Direction);
}

void EndCharge(Entity_NPC& npc)
{
    npc.ResetPathFinderTarget();
    // The trail charger goes through the Stop state, where its variant's attack happens. The
    // others wander again at once.
    if (npc.Type == NpcTrailChargerWorm)
    {
        npc.GetSprite().Play("Stop", false);
        npc.State = kStateStop;
    }
    else
    {
        npc.State = kStateWander;
    }
}

// Keeps the charge on its row or column: pulled toward the cell centre across the travel.
void PullOntoLine(Entity_NPC& npc, const Vector2& centre)
{
    // Moves a tenth of the way each frame, so an offset of 10 becomes 9, then 8.1. The position
    // along the travel is left alone, which keeps the charge's speed.
    if (std::fabs(npc.Velocity.X) >= std::fabs(npc.Velocity.Y))
        npc.Position.Y = centre.Y * 0.1f + npc.Position.Y * 0.9f;
    else
        npc.Position.X = centre.X * 0.1f + npc.Position.X * 0.9f;
}

void Charge(Entity_NPC& npc, const WormFrame& frame)
{
    // Being slowed ends a charge only once the speed is below 3, so a slowed worm that still moves
    // fast goes on.
    const bool slowed = npc.HasEntityFlags(EntityFlag::Slowed) && npc.Velocity.LengthSquared() < 9.0f;
    if (npc.CollidesWithGrid() || npc.HasEntityFlags(kDisabled) || slowed || frame.Climbing)
    {
        EndCharge(npc);
        return;
    }
    npc.Friction *= npc.Type == NpcChargingWorm ? 0.8f : 0.9f;
    npc.AddVelocity(npc.V1);
    PullOntoLine(npc, frame.CellCentre);
    npc.GetSprite().Play(ChargeName(npc, frame.Direction), false);
}

void LeaveSlideMarks(Entity_NPC& npc)
{
    // A splat comes on about one frame in ten. The creep is skipped on every third frame and laid
    // on the other two, which leaves an almost unbroken track.
    if (Random() % 10 == 0)
    {
        if (Entity* splat = npc.MakeSplat(RandomFloat() * 0.5f + 0.2f))
            splat->SetColor(npc.SplatColor, -1, 255, false, true);
    }
    if (npc.IsFrame(3, 0))
        return;
    if (Entity* creep = SpawnEffect(EffectBlackCreep, npc.Position, &npc, 90, 0.8f))
        creep->SetParent(&npc);
}

// The long slide: it rears, then glides, slowing, and bounces back off walls.
void Slide(Entity_NPC& npc, const WormFrame& frame)
{
    ANM2& sprite = npc.GetSprite();
    npc.Friction *= 0.8f;
    if (sprite.IsFinished(""))
        sprite.Play(kAttackNames[frame.Direction], false);
    // The alert must play out first: until a looping animation is on, the worm stays braked and
    // leaves no marks. StateFrame already counts during that time.
    if (!sprite.MainAnimation.IsLooping())
        return;
    // V1 is the speed the slide heads for, so reversing it here makes the velocity below swing
    // round after a hit.
    if (npc.CollidesWithGrid())
        npc.V1 = npc.V1 * -1.0f;
    if (npc.StateFrame > 45 && npc.V1.Length() < 2.0f)
    {
        npc.ResetPathFinderTarget();
        sprite.Play(kRecoverNames[frame.Direction], false);
        npc.State = kStateRecover;
        npc.StateFrame = 0;
    }
    else
    {
        // Cancels the braking from the top of the method, as the slide slows through V1 instead.
        // Velocity closes 80 percent of the gap to V1 per frame: from rest toward 18.2 it reaches
        // 14.56.
        npc.Friction = 1.0f;
        npc.Velocity += (npc.V1 - npc.Velocity) * 0.8f;
        // Rises from 0 at frame 10 to 1 at frame 80 and stays there. At frame 45 it is 0.5, so V1
        // loses 3 percent in that frame, and 6 percent per frame from 80 on.
        const float k = std::fmin(std::fmax((static_cast<float>(npc.StateFrame) - 10.0f) / 70.0f, 0.0f), 1.0f);
        npc.V1 = npc.V1 * (1.0f - 0.06f * k);
        PullOntoLine(npc, frame.CellCentre);
        sprite.Play(kAttackNames[frame.Direction], false);
    }
    LeaveSlideMarks(npc);
}

void Shoot(Entity_NPC& npc)
{
    npc.Friction *= 0.85f;
    if (npc.StateFrame == 8)
    {
        npc.PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
        npc.PlaySound(SoundWormShot, 1.0f, 2, false, 1.0f);
        // DirectionToVector counts left 0, up 1, right 2, down 3, unlike the table index in I1.
        // Sideways is therefore split by FlipX, and 2 stays for facing right.
        int32_t way = 2;
        if (npc.I1 == 0 && npc.GetSprite().FlipX)
            way = 0;
        else if (npc.I1 == 1)
            way = 1;
        else if (npc.I1 == 2)
            way = 3;
        const Vector2 direction = DirectionToVector(way);
        Entity_NPC::ProjectileParams params;
        params.HeightModifier = 14.0f;
        params.FallingSpeedModifier = -0.08f;
        npc.FireProjectiles(npc.Position, direction * 8.0f, 0, params);
        // The two-way worm sends the same shot backward by negating the speed, which is why its up
        // and down attacks can share one animation.
        if (npc.Type == NpcTwoWayShootingWorm)
            npc.FireProjectiles(npc.Position, direction * -8.0f, 0, params);
    }
    else if (npc.StateFrame > 22)
    {
        npc.State = kStateWander;
    }
}

void CallBouncers(Entity_NPC& npc)
{
    // The four go out at 0, 90, 180 and 270 degrees, starting 5 beyond the worm's own edge. A
    // failed spawn skips that direction and the rest still come.
    for (int32_t k = 0; k < 4; ++k)
    {
        const float angle = static_cast<float>(k) * 0.25f * 6.2831853f;
        const Vector2 way(std::cos(angle), std::sin(angle));
        Entity* bouncer = Spawn(NpcBouncyA, WormVariantThird, npc.Position + way * (npc.Size + 5.0f), way * 10.0f, &npc);
        if (bouncer == nullptr)
            continue;
        bouncer->ClearEntityFlags(EntityFlag::Appearing);
        bouncer->AddVelocity(way * 10.0f);
        bouncer->HitPoints = 0.1f;
        bouncer->Update();
    }
    npc.PlaySound(SoundPoopBurst, 0.8f, 10, false, 1.0f);
}

void BurstFlies(Entity_NPC& npc)
{
    // No fly comes 1 time in 3. After the first, another follows only if the new draw is 2, and
    // after the second no draw is high enough. That makes one fly in 4/9 of the cases and two in
    // 2/9. The count rises even if a spawn fails, so the loop ends.
    if (Random() % 3 == 0)
        return;
    // A fresh draw after each fly: at most two come out.
    uint32_t spawned = 0;
    do
    {
        const Vector2 way = RandomVector();
        if (Entity* fly = Spawn(NpcFlyGuard, 0, npc.Position + way * 40.0f, way * 2.0f, &npc))
            fly->ClearEntityFlags(EntityFlag::Appearing);
        ++spawned;
    } while (spawned < Random() % 3);
}

// After a charge the trail charger stops and does what its variant does.
void Stop(Entity_NPC& npc)
{
    npc.Friction *= 0.85f;
    ANM2& sprite = npc.GetSprite();
    // Tied to frame 10 of the Stop animation and not to StateFrame, so a change to that
    // animation's length or speed shifts the attack or drops it.
    if (static_cast<int32_t>(std::floor(sprite.GetFramePosition())) == 10)
    {
        if (npc.Variant == 0)
        {
            npc.PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
            npc.FireProjectiles(npc.Position, Vector2(7.5f, 6.0f), 9, Entity_NPC::ProjectileParams());
        }
        else if (npc.Variant == WormVariantThird)
        {
            // With more than eight enemies alive a fart takes the place of the four bouncers,
            // which keeps repeated charges from filling the room.
            if (npc.GetAliveEnemyCount() > 8)
                ActiveRoom().ButterBeanFart(npc.Position, 120.0f, &npc, true);
            else
                CallBouncers(npc);
        }
        else if (npc.Variant == WormVariantSecond && npc.SubType == 0)
        {
            BurstFlies(npc);
        }
    }
    if (sprite.IsFinished(""))
        npc.State = kStateWander;
}

void LayTrail(Entity_NPC& npc)
{
    // Marks need a speed above 3 and fall on every fifth frame, so a resting or slow worm leaves
    // none.
    if (npc.Velocity.LengthSquared() <= 9.0f || !npc.IsFrame(5, 0))
        return;
    if (Entity* splat = npc.MakeSplat(RandomFloat() * 0.39f + 0.2f))
        splat->SetColor(npc.SplatColor, -1, 255, false, true);
    // Variant 0 leaves its trail whenever it is fast enough, the others only in a charge. The
    // splat above comes before this test and is made either way.
    if (npc.Variant != 0 && npc.State != kStateCharge)
        return;
    if (npc.IsBoss() && npc.SubType != 0)
    {
        // Boss copies of a nonzero subtype lay no creep. The bomber drops a bomb on every third of
        // these marks, frames 15, 30 and so on, and marks the cell as occupied.
        if (npc.SubType != WormBossBomber || !npc.IsFrame(15, 0))
            return;
        if (Entity* bomb = Spawn(EntBomb, BombDropped, npc.Position, Vector2(), &npc))
            bomb->SetEntityCollisionClass(EntityCollisionClass::PlayerOnly);
        MarkCell(CellAt(npc.Position), kCellStanding);
        return;
    }
    const bool slick = npc.Variant == WormVariantThird;
    if (slick && Random() % 3 == 0)
    {
        const float r1 = RandomFloat();
        const float r2 = RandomFloat();
        npc.PlaySound(SoundEffectFart, 0.5f + 0.3f * r1, 2, false, 1.0f + 0.3f * r2);
    }
    Entity* trail = Spawn(EntEffect, slick ? int32_t{EffectSlipperyCreep} : int32_t{EffectSplash}, npc.Position, Vector2(), &npc);
    if (trail == nullptr)
        return;
    trail->GetSprite().Scale = Vector2(1.23f, 1.23f);
    trail->SetRotation(0.0f);
    trail->Update();
    // A champion's trail takes its whole colour. Otherwise the plain splash takes the worm's
    // colour with full alpha, so a faded worm still leaves a visible trail, and the slippery creep
    // keeps its own.
    if (npc.IsChampion())
    {
        trail->SetColor(npc.GetColor(), -1, 255, false, false);
    }
    else if (!slick)
    {
        ColorMod tint = npc.GetColor();
        tint.SetA(1.0f);
        trail->SetColor(tint, -1, 255, false, false);
    }
}

void RunState(Entity_NPC& npc, const WormFrame& frame)
{
    switch (npc.State)
    {
    case kStateWander: Wander(npc, frame); break;
    // Both kinds of charge share this state. The slider ends in kStateRecover, which waits for its
    // animation, while the others leave through EndCharge.
    case kStateCharge:
        if (IsSlider(npc))
            Slide(npc, frame);
        else
            Charge(npc, frame);
        break;
    case kStateShoot: Shoot(npc); break;
    case kStateStop: Stop(npc); break;
    case kStateRecover:
        npc.Friction *= 0.8f;
        if (npc.GetSprite().IsFinished(""))
            npc.State = kStateWander;
        break;
    default: break;
    }
}

} // namespace

// The order matters: Climb must come before DirectionOf, which may negate the tilt it writes, and
// before RunState, where a climbing worm neither starts nor keeps up a charge. The cell centre
// must also be known by then. LayTrail comes last and so sees a state that changed in this frame.
// The set-up call returns early and doesn't count in StateFrame.
void AI_Type21(Entity_NPC& npc)
{
    if (npc.IsDead())
        ReactToDeath(npc);
    if (npc.Type == NpcTrailChargerWorm && npc.IsBoss() && npc.SubType == WormBossBomber)
        CapOwnKindBlasts(npc);
    WormFrame frame;
    frame.Climbable = FindClimbable(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    Climb(npc, frame);
    const int32_t cell = CellAt(npc.Position);
    MarkCell(cell, kCellStanding);
    frame.CellCentre = CellCentre(cell, npc.Position);
    // While the slider rears up or recovers, its velocity is too small to show a direction, so the
    // heading comes from V1.
    const bool byCharge = IsSlider(npc) && (npc.State == kStateCharge || npc.State == kStateRecover);
    frame.Direction = DirectionOf(npc, byCharge ? npc.V1 : npc.Velocity);
    RunState(npc, frame);
    ++npc.StateFrame;
    if (npc.Type == NpcTrailChargerWorm)
        LayTrail(npc);
}

namespace {

// One routine serves six worm types and tells them apart by Type. The chain stops at the first
// registration that returns false, so the types after it would have no routine from here.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcWorm, &AI_Type21) && NpcRoutineTable::Register(NpcChargingWorm, &AI_Type21) &&
    NpcRoutineTable::Register(NpcShootingWorm, &AI_Type21) && NpcRoutineTable::Register(NpcFastChargingWorm, &AI_Type21) &&
    NpcRoutineTable::Register(NpcTrailChargerWorm, &AI_Type21) &&
    NpcRoutineTable::Register(NpcTwoWayShootingWorm, &AI_Type21);

} // namespace
