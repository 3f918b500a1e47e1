// The axis laser shooters: they wander along the grid and, once the player lines up with them,
// fire lasers along that axis (one, two opposite or four in a cross) or throw a copy of
// themselves out and back. The fat kind also blasts a ring at a player who comes close.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Math/Angles.h"
#include "Math/Directions.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/AnmCache.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// A state handler first sees StateFrame 1, not 0: the switch into an attack sets it to 0 and
// AI_Type39 adds one at the end of that same call. The attacks count on this by setting their pose
// at frame 1. They go back to wandering without a reset, since Wander never reads the counter.
constexpr int32_t kStateWander = 4;
constexpr int32_t kStateBelly = 8;
constexpr int32_t kStateLasers = 9;
constexpr int32_t kStateThrow = 10;
constexpr float kDegrees = 57.2957795f;
// Half the width of the band: a player up to 20 to either side of the shooter's row or column
// counts as lined up.
constexpr float kLineWidth = 20.0f;
constexpr float kSightReach = 400.0f;
constexpr int32_t kLaserTimeout = 32;
constexpr float kDepthBehind = -10.0f;
constexpr float kDepthInFront = 3000.0f;
// Frames a boomerang flies out and back.
constexpr int32_t kThrownOutFrames = 21;
// Twice kThrownOutFrames, so the speed factor in FlyBoomerang runs from 1 through 0 at frame 21 to
// -1 at frame 42.
constexpr int32_t kThrownLastFrame = 42;
constexpr const char* kLinkSheet = "gfx/Monsters/Classic/Monster_176_Type265Link.png";
constexpr const char* kLinkLaserSheet = "gfx/Effects/Effect_018_Type265LaserEffects.png";

void LogNoLayer(Entity_NPC& npc, int32_t layer)
{
    Log(LOG_ASSERT, "%s: No layer with Id %d\n", npc.GetSprite().Filename.c_str(), layer);
}

void PreloadSoundsOf(int32_t type, int32_t variant)
{
    EntityConfig* store = GetEntityConfig();
    if (store != nullptr)
        store->PreloadSounds(store->GetEntity(type, variant, 0));
}

// The linked boss's shooters wear its sheet and tint and bleed green.
void WearLinkLook(Entity_NPC& npc)
{
    // The sheet is swapped before LoadGraphics, which loads the new picture. The tint is 120/255
    // for red and 130/255 for green and blue.
    ANM2& sprite = npc.GetSprite();
    sprite.ReplaceSpritesheet(1, kLinkSheet);
    sprite.LoadGraphics();
    if (AnmLayerState* body = sprite.GetLayer(0))
        body->Color.SetTint(0.47058827f, 0.50980395f, 0.50980395f, 1.0f);
    else
        LogNoLayer(npc, 0);
    npc.SplatColor = ColorMod::FromBytes(10, 80, 10, 255, 100, 100, 80);
    PreloadSoundsOf(EntEffect, EffectAttachedLoopAlt);
    g_AnmCache.PreloadImage(kLinkLaserSheet);
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateWander;
    // Children of the rolling boss leave here, so they skip the laser sounds below. The plain kind
    // among them gets its effect sounds from WearLinkLook instead.
    if (npc.SpawnerType == NpcRollingBoss)
    {
        if (npc.Type == NpcAxisLaserShooter && npc.Variant == 0)
            WearLinkLook(npc);
        return;
    }
    PreloadSoundsOf(EntEffect, EffectAttachedLoopAlt);
    PreloadSoundsOf(EntLaser, LaserBeam);
}

bool FiresOpposite(const Entity_NPC& npc)
{
    // The double variant counts for both types, but the cross variant only for
    // NpcAxisLaserShooter. FireLasers repeats that type test before it adds the two side arms.
    return npc.Variant == AxisLaserShooterDouble || (npc.Type == NpcAxisLaserShooter && npc.Variant == AxisLaserShooterCross);
}

// The fat kind draws its two chances; true when it goes on to the axis test.
bool BellyOrGoOn(Entity_NPC& npc, const Vector2& d)
{
    // Both draws are made on each test. If b fails (6 in 7), a alone lets the axis test run, 1
    // time in 10. If b succeeds, a is ignored and the distance decides. A player beyond the
    // blast's reach thus gets the axis test in 6/70 + 10/70 of the calls, about 23 percent.
    const bool a = Random() % 10 == 0;
    const bool b = Random() % 7 == 0;
    if (!b)
        return a;
    // The radius is drawn anew each time, from 70 upward, so a player at middling distance is
    // sometimes blasted and sometimes passed on to the axis test.
    if (d.Length() < RandomFloat() * 130.0f + 70.0f)
    {
        npc.State = kStateBelly;
        npc.StateFrame = 0;
        return false;
    }
    return true;
}

// Starts an attack when the player is in the band of either axis, nearer than 400 and the shooter
// is on screen and not confused. With d = (12, -150) the X offset is under 20 and the length about
// 150, so V1 points straight up. The aim is fixed here: the shot many frames later reads V1, and
// the player can step aside.
void TestAxis(Entity_NPC& npc, const Vector2& d)
{
    const bool lined = std::fabs(d.X) < kLineWidth || std::fabs(d.Y) < kLineWidth;
    if (!lined || !(d.Length() < kSightReach) || npc.HasEntityFlags(EntityFlag::Confused) ||
        !Feedback().IsOnCameraScreen(npc.Position))
        return;
    npc.V1 = SnapToMajorAxis(d);
    npc.StateFrame = 0;
    npc.State = npc.Variant == AxisLaserShooterThrower ? kStateThrow : kStateLasers;
}

void Wander(Entity_NPC& npc, const Vector2& d)
{
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    npc.Pathfinder.MoveRandomlyAxisAligned(0.7f, false);
    // The tests run on one frame in three, shifted by Index so that shooters in the same room
    // don't all test together.
    if (!npc.IsFrame(3, npc.Index))
        return;
    if (npc.Type == NpcBellyLaserShooter && !BellyOrGoOn(npc, d))
        return;
    TestAxis(npc, d);
}

// The ring goes out once, on frame 14, and the double variant adds a boss volley at the player.
// Play runs on each call with false, so the animation carries on instead of starting over.
void BellyAttack(Entity_NPC& npc)
{
    npc.GetSprite().Play("FatAttack", false);
    if (npc.StateFrame == 14)
    {
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 0.0f), 8, Entity_NPC::ProjectileParams());
        if (npc.Variant == AxisLaserShooterDouble)
            npc.FireBossProjectiles(5, TargetPositionOf(npc), 0.0f, Entity_NPC::ProjectileParams());
    }
    else if (npc.StateFrame >= 45)
    {
        npc.State = kStateWander;
    }
}

// The attack pose along the axis: sideways (mirrored to the left), up or down.
void PlayAxisPose(Entity_NPC& npc, const char* horizontal, const char* up, const char* down)
{
    // Relies on V1 having been snapped to an axis: the smallest X left over in a vertical aim
    // would pick the sideways pose. The vertical poses leave FlipX as it was.
    ANM2& sprite = npc.GetSprite();
    if (std::fabs(npc.V1.X) > 0.0f)
    {
        sprite.Play(horizontal, false);
        sprite.FlipX = npc.V1.X < 0.0f;
    }
    else
    {
        sprite.Play(npc.V1.Y < 0.0f ? up : down, false);
    }
}

// The direction is turned into degrees, so (0, -1) gives -90. The depth is set before the first
// Update, which runs at once so the beam doesn't wait for the next frame.
void Shoot(Entity_NPC& npc, const Vector2& at, float dx, float dy, float depth)
{
    Entity_Laser* laser = ShootAngle(LaserBeam, at, std::atan2(dy, dx) * kDegrees, kLaserTimeout, Vector2(0.0f, -20.0f), &npc);
    if (laser == nullptr)
        return;
    laser->DepthOffset = depth;
    laser->Update();
}

void FireLasers(Entity_NPC& npc)
{
    const Vector2 v = npc.V1;
    const Vector2 p = npc.Position;
    // A beam going up is put behind the shooter and one going down or sideways in front. The
    // opposite beam takes the other depth, so an upward shot has its downward partner in front.
    Shoot(npc, Vector2(p.X + 6.0f * v.X, p.Y), v.X, v.Y, v.Y < -0.5f ? kDepthBehind : kDepthInFront);
    if (FiresOpposite(npc))
        Shoot(npc, Vector2(p.X - 6.0f * v.X, p.Y), -v.X, -v.Y, v.Y < -0.5f ? kDepthInFront : kDepthBehind);
    if (npc.Type != NpcAxisLaserShooter || npc.Variant != AxisLaserShooterCross)
        return;
    // The side arms are V1 turned a quarter each way. For V1 = (1, 0) this one goes up, behind the
    // shooter, and the next goes down, in front. With a vertical aim both arms are level and share
    // the depth of the main beam.
    Shoot(npc, Vector2(p.X - 6.0f * v.Y, p.Y), v.Y, -v.X, v.Y < -0.5f || v.X > 0.5f ? kDepthBehind : kDepthInFront);
    Shoot(npc, Vector2(p.X + 6.0f * v.Y, p.Y), -v.Y, v.X, v.Y < -0.5f || v.X < -0.5f ? kDepthBehind : kDepthInFront);
}

void LaserAttack(Entity_NPC& npc)
{
    if (npc.StateFrame == 1)
    {
        // The animation names count from 1 with two digits, so variant 0 plays "Attack01Up" and
        // variant 1 "Attack02Up".
        const unsigned number = static_cast<unsigned>(npc.Variant + 1);
        char up[64];
        char down[64];
        char horizontal[64];
        std::snprintf(up, sizeof(up), "Attack%02uUp", number);
        std::snprintf(down, sizeof(down), "Attack%02uDown", number);
        std::snprintf(horizontal, sizeof(horizontal), "Attack%02uHoriz", number);
        PlayAxisPose(npc, horizontal, up, down);
    }
    else if (npc.StateFrame == 30)
    {
        FireLasers(npc);
    }
    else if (npc.StateFrame >= 80)
    {
        npc.State = kStateWander;
    }
}

void Throw(Entity_NPC& npc)
{
    // Sideways throws leave at 22.4 a frame and vertical ones at 16, so they reach further across
    // the room than up or down it.
    const Vector2 velocity(npc.V1.X * 16.0f * 1.4f, npc.V1.Y * 16.0f);
    Entity* thrown = Spawn(npc.Type, AxisLaserShooterThrown, npc.Position, velocity, &npc, AxisThrownBoomerang);
    auto* copy = Entity_NPC::From(thrown);
    if (copy == nullptr)
        return;
    // In this state the copy's first update goes to SetUpThrown, which keeps the launch velocity
    // as V1. State and parent must therefore be set before the Update below.
    copy->State = Entity_NPC::kStateInit;
    copy->SetParent(&npc);
    if (std::fabs(npc.V1.X) > std::fabs(npc.V1.Y))
        copy->Position.Y += 0.1f;
    copy->Update();
}

void ThrowAttack(Entity_NPC& npc)
{
    // Pose, throw and recovery hang on the frame count alone. A copy thrown at frame 18 is gone by
    // about frame 62, so it is back before the thrower wanders again at 80.
    if (npc.StateFrame == 1)
        PlayAxisPose(npc, "Attack03Horiz", "Attack03Up", "Attack03Down");
    else if (npc.StateFrame == 18)
        Throw(npc);
    else if (npc.StateFrame >= 80)
        npc.State = kStateWander;
}

void SetUpThrown(Entity_NPC& npc)
{
    // The launch velocity is saved because both flights rebuild Velocity from V1 on later frames.
    // Without grid collision the copy passes over rocks and walls, and it doesn't hold the doors
    // shut.
    npc.V1 = npc.Velocity;
    npc.State = kStateWander;
    npc.StateFrame = 0;
    npc.HitPoints = 0.0f;
    npc.MaxHitPoints = 0.0f;
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    npc.SetCanShutDoors(false);
}

// Out along its launch line, slowing to a stop by frame 21, then back to a point 20 short of its
// thrower; without one it speeds back along the line.
void FlyBoomerang(Entity_NPC& npc)
{
    // The factor is 1 at frame 0, 2/3 at frame 7 and 0 at frame 21, then negative for the way
    // back.
    const float a = 1.0f - static_cast<float>(npc.StateFrame) / static_cast<float>(kThrownOutFrames);
    const Entity* parent = npc.GetParent();
    if (parent != nullptr && a < 0.0f)
    {
        const Vector2 g = parent->Position - npc.Position;
        const float length = g.Length();
        // The aim is worked out afresh each frame, so the copy follows a moving thrower. Closer
        // than 20 the factor turns negative and pushes it away: at length 10 it is -1. The length
        // test prevents a division by zero.
        const Vector2 shortOf = length > 0.0f ? g * ((length - 20.0f) / length) : g;
        // The distance left is spread over the frames left, and -a makes the return start gently.
        // At frame 43 the divisor would be 0, hence the lower bound of 1; the copy is removed in
        // that same call.
        npc.Velocity = shortOf / static_cast<float>(std::max(43 - npc.StateFrame, 1)) * -a;
    }
    else
    {
        npc.Velocity = npc.V1 * a;
    }
    if (npc.StateFrame > kThrownLastFrame)
        npc.Remove();
    ++npc.StateFrame;
}

void FlyStraight(Entity_NPC& npc)
{
    // Velocity is restored each frame, so friction or a push can't bend or slow the flight. The
    // negative margin lets it travel past the room's edge before it is removed.
    npc.Velocity = npc.V1;
    const RoomGrid* grid = Grid();
    if (grid != nullptr && !grid->IsPositionInRoom(npc.Position, -80.0f))
        npc.Remove();
}

enum class Facing
{
    Left,
    Up,
    Right,
    Down,
};

Facing FacingOf(const Vector2& motion)
{
    // Equal parts count as vertical, and no motion at all gives Down.
    if (std::fabs(motion.X) > std::fabs(motion.Y))
        return motion.X < 0.0f ? Facing::Left : Facing::Right;
    return motion.Y < 0.0f ? Facing::Up : Facing::Down;
}

// A straight flier turns its picture along its line.
void TurnAlongLine(Entity_NPC& npc, Facing facing)
{
    AnmLayerState* layer = npc.GetSprite().GetLayer(0);
    if (layer == nullptr)
    {
        LogNoLayer(npc, 0);
        return;
    }
    // FlyStraight has just set Velocity to V1, so s is the squared speed and scales both parts
    // without changing the angle. The cases below take off the way the picture already points: V1
    // = (3, 4) gives r of about 53, and the Down picture turns by -37. The left picture is
    // mirrored, so its angle is taken from 180.
    const float s = npc.Velocity.Dot(npc.V1);
    const float r = std::atan2(npc.V1.Y * s, npc.V1.X * s) * kDegrees;
    float turned = r;
    switch (facing)
    {
    case Facing::Up: turned = r + 90.0f; break;
    case Facing::Right: turned = r; break;
    case Facing::Down: turned = r - 90.0f; break;
    case Facing::Left: turned = 180.0f - r; break;
    }
    layer->Rotation = NormalizeAngle(turned);
}

} // namespace

void AI_Type39_Thrown(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpThrown(npc);
        return;
    }
    if (npc.SubType == AxisThrownStraight)
        FlyStraight(npc);
    else
        FlyBoomerang(npc);
    // A boomerang stands nearly still at its turning point. The launch direction stands in there,
    // so the picture doesn't snap to Down for want of motion.
    const Vector2 motion = npc.Velocity.LengthSquared() < 0.001f ? npc.V1 : npc.Velocity;
    const Facing facing = FacingOf(motion);
    ANM2& sprite = npc.GetSprite();
    sprite.FlipX = facing == Facing::Left;
    if (facing == Facing::Up)
        sprite.Play("Up", false);
    else if (facing == Facing::Down)
        sprite.Play("Down", false);
    else
        sprite.Play("Side", false);
    if (npc.SubType == AxisThrownStraight)
        TurnAlongLine(npc, facing);
}

void AI_Type39(Entity_NPC& npc)
{
    // Thrown copies branch off before the set-up and the cell marking: they have their own set-up,
    // and in flight they take up no cell in the grid.
    if (npc.Variant == AxisLaserShooterThrown)
    {
        AI_Type39_Thrown(npc);
        return;
    }
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    MarkCell(CellAt(npc.Position), kCellStanding);
    const Vector2 d = TargetPositionOf(npc) - npc.Position;
    switch (npc.State)
    {
    case kStateWander: Wander(npc, d); break;
    case kStateBelly: BellyAttack(npc); break;
    case kStateLasers: LaserAttack(npc); break;
    case kStateThrow: ThrowAttack(npc); break;
    default: break;
    }
    ++npc.StateFrame;
    npc.Friction *= 0.8f;
}

namespace {

// Registration happens while the program's globals are initialised. The second call is made only
// if the first returned true.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcAxisLaserShooter, &AI_Type39) &&
                                          NpcRoutineTable::Register(NpcBellyLaserShooter, &AI_Type39);

} // namespace
