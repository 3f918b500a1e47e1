// Two monsters that answer the player's own moves: the mirror walker stands where the player's
// reflection through the room's centre would be and shoots back whenever a player shoots; the
// spike block rests on its cell and slides at a player who lines up with it, until the room is
// won or its pressure plates are pressed.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateWalk = 4;
// Shares its value with kStateWalk, which is harmless to neither routine's logic because the
// walker and the block are different monster types.
constexpr int32_t kStateRest = 4;
constexpr int32_t kStateSlide = 8;
constexpr int32_t kStateRetracted = 16;
// Facings of a player's head.
constexpr int32_t kFacingLeft = 0;
constexpr int32_t kFacingUp = 1;
constexpr int32_t kFacingRight = 2;
constexpr int32_t kFacingDown = 3;
constexpr uint64_t kNoShooting = kFearOrShrink;
// Serves both as the margin kept from the room's edges and as how far off the row or column a
// target may be.
constexpr float kLineWidth = 20.0f;
constexpr float kSlideReach = 200.0f;
constexpr float kHomingSlide = 2.7225f;

// ---- The mirror walker ----

int32_t FireDelayOf(const Entity* entity)
{
    // Anything that is not a player, null included, counts as having no delay, so it can't appear
    // to have fired.
    const auto* player = Entity_Player::From(entity);
    return player != nullptr ? player->Stats.FireDelay : 0;
}

int32_t HeadDirectionOf(const Entity* entity)
{
    const auto* player = Entity_Player::From(entity);
    return player != nullptr ? player->Weapons.HeadDirection : kFacingDown;
}

// The second player, or the first when there is only one.
Entity* SecondPlayer()
{
    // With one player this yields the first, so both sides of a delay comparison are equal and the
    // first player's facing is used.
    Entity* second = Run::NumPlayers() > 1 ? Run::Player(1) : nullptr;
    return second != nullptr ? second : Run::FirstPlayerIfAny();
}

// Which way the walker faces: the shooting player's head mirrored across the room as the
// target stands to the centre.
int32_t MirrorFacing(const Entity_NPC& npc, bool wide)
{
    Entity* first = Run::FirstPlayerIfAny();
    int32_t f = HeadDirectionOf(first);
    bool second = false;
    // The larger fire delay marks the player who shot more recently, and that one's head is
    // followed.
    if (Run::NumPlayers() >= 2 && FireDelayOf(SecondPlayer()) > FireDelayOf(first))
    {
        f = HeadDirectionOf(SecondPlayer());
        second = true;
    }
    const bool vertical = f == kFacingUp || f == kFacingDown;
    // Facings are numbered so that adding 2 modulo 4 gives the opposite one. A player left of the
    // centre looking right (2) makes the walker face left (0), while looking up (1) stays up. The
    // second player's facing is turned in every case, but just once.
    if ((wide && !vertical) || (!wide && vertical) || second)
        f = (f + 2) % 4;
    // Confusion turns the facing round once more, undoing a turn made above.
    if (npc.HasEntityFlags(EntityFlag::Confused))
        f = (f + 2) % 4;
    return f;
}

Vector2 FacingVelocity(int32_t f)
{
    switch (f)
    {
    case kFacingLeft: return Vector2(-10.0f, 0.0f);
    case kFacingUp: return Vector2(0.0f, -10.0f);
    case kFacingRight: return Vector2(10.0f, 0.0f);
    case kFacingDown: return Vector2(0.0f, 10.0f);
    default: return Vector2();
    }
}

void ShootBack(Entity_NPC& npc, int32_t f)
{
    const int32_t firstDelay = FireDelayOf(Run::FirstPlayerIfAny());
    const int32_t secondDelay = FireDelayOf(SecondPlayer());
    // A delay that has risen since the last frame means that player has just fired.
    const bool shot = firstDelay > npc.I1 || secondDelay > npc.I2;
    if (shot && !npc.HasEntityFlags(kNoShooting) && npc.ProjectileCooldown < 1)
    {
        // The walker's velocity was set to minus twice the target's, so a player moving right at 3
        // adds -3.6 to the shot's X.
        const Vector2 velocity = FacingVelocity(f) + npc.Velocity * 0.6f;
        int32_t mode = 0;
        if (npc.Variant == MirrorWalkerFan)
        {
            // The fan variant must wait 30 frames between answers; the other variant can answer
            // each new shot.
            npc.ProjectileCooldown = 30;
            mode = 2;
        }
        npc.FireProjectiles(npc.Position, velocity, mode, Entity_NPC::ProjectileParams());
        // The countdown runs before this method, so ShowHead sees 3, 2 and 1 and holds the firing
        // frame for three frames.
        npc.ProjectileDelay = 3;
    }
    // Stored even when no shot went out, so a player's shot made during the cooldown or under fear
    // isn't answered late.
    npc.I1 = firstDelay;
    npc.I2 = secondDelay;
}

void ShowHead(Entity_NPC& npc, int32_t f)
{
    ANM2& sprite = npc.GetSprite();
    const char* head = f == kFacingDown ? "HeadDown" : (f == kFacingUp ? "HeadUp" : "HeadHori");
    if (sprite.SetOverlayAnimation(head) && sprite.OverlayAnimation.Data != nullptr)
        sprite.OverlayAnimation.SetFrame(npc.ProjectileDelay >= 1 ? 2.0f : 0.0f);
    // Up and down have animations of their own; the sideways one is shared by left and right and
    // needs the flip below.
    if (f == kFacingDown || f == kFacingUp)
        return;
    if (AnmLayerState* layer = sprite.GetLayer(1))
        layer->FlipX = f == kFacingLeft;
    else
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.Filename.c_str(), 1);
}

void PlayWalkSideways(Entity_NPC& npc, bool left)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("WalkHori", false);
    if (AnmLayerState* body = sprite.GetLayer(0))
        body->FlipX = left;
}

void PlayWalkUpDown(Entity_NPC& npc, bool down)
{
    npc.GetSprite().Play(npc.Variant == MirrorWalkerFan ? (down ? "WalkDown" : "WalkUp") : "WalkVert", false);
}

// The body walks the way it moves, or the way it jumped while it stands.
void ShowBody(Entity_NPC& npc, int32_t f)
{
    const Vector2 v = npc.Velocity;
    if (v.Length() >= 1.0f)
    {
        if (std::fabs(v.X) > std::fabs(v.Y))
            PlayWalkSideways(npc, v.X < 0.0f);
        else
            PlayWalkUpDown(npc, v.Y > 0.0f);
        return;
    }
    // TargetPosition holds where the walker stood before this frame's jump, so the difference is
    // the jump itself. It matters when the velocity is too small to show a direction.
    const Vector2 m = npc.Position - npc.TargetPosition;
    if (std::fabs(m.X) < 1.0f && std::fabs(m.Y) < 1.0f)
    {
        const char* still = "WalkVert";
        if (npc.Variant == MirrorWalkerFan)
            still = f == kFacingUp ? "WalkUp" : "WalkDown";
        npc.GetSprite().SetFrame(still, 0.0f);
    }
    else if (std::fabs(m.X) > std::fabs(m.Y))
    {
        PlayWalkSideways(npc, m.X < 0.0f);
    }
    else
    {
        PlayWalkUpDown(npc, m.Y > 0.0f);
    }
}

void SetUpMirror(Entity_NPC& npc)
{
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.ProjectileDelay = 0;
    npc.ProjectileCooldown = 0;
    npc.State = kStateWalk;
    if (npc.Variant != MirrorWalkerFan)
        npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
}

// ---- The spike block ----

void SetUpBlock(Entity_NPC& npc)
{
    npc.AddEntityFlags(EntityFlag::NoBloodSplat | EntityFlag::StatusImmune);
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.State = kStateRest;
    npc.SetInvincible(true);
    // The home spot, towards which RestAtHome pulls the homing variant.
    npc.V1 = CellCentre(CellAt(npc.Position), npc.Position);
    RoomServices& room = ActiveRoom();
    // On the first frame of a room whose plates are already pressed, the block is removed rather
    // than shown retracted.
    if (room.IsRoomInitialized() && room.RoomFrameCount() == 0 && room.RoomPressurePlatesTriggered())
        npc.Remove();
    ColorMod white;
    white.SetColorize(1.0f, 1.0f, 1.0f, 1.0f);
    npc.SplatColor = white;
}

// Variant 1 is pulled back to its home cell; true while it is near enough to slide again.
bool RestAtHome(Entity_NPC& npc)
{
    if (npc.Variant != SpikeBlockHoming)
    {
        npc.Pathfinder.MoveRandomlyAxisAligned(1.0f, false);
        return true;
    }
    // The pull grows with distance and is capped: 10 away gives 1, and from 18 on it stays at 1.8.
    // Below 0.4, which is nearer than 4, the block counts as home.
    const Vector2 e = npc.Position - npc.V1;
    float length = e.Length();
    // Keeps the division below from being zero by zero when the block sits exactly on its home
    // spot.
    if (length == 0.0f)
        length = 0.001f;
    const float s = std::min(length / 10.0f, 1.8f);
    npc.Velocity = npc.Velocity - e * (s / length) / npc.Friction;
    return s < 0.4f;
}

bool MaySlide(Entity_NPC& npc)
{
    // Adding the index to the frame test spreads the checks of several blocks over different
    // frames, and the first 30 frames give the player time to get clear.
    return npc.IsFrame(3, npc.Index) && npc.GetFrameCount() > 30 && !npc.HasEntityFlags(EntityFlag::Confused) &&
           !npc.HasEntityFlags(kFearOrShrink);
}

// Slides at a target lined up along a row or column of its cell, within 200 and in clear sight.
void SightTarget(Entity_NPC& npc, const Vector2& centre)
{
    const Entity* target = npc.GetPlayerTarget();
    const RoomGrid* grid = Grid();
    if (target == nullptr)
        return;
    // The aim leads the player by a random 0 to 16 frames of its movement, so a block may react to
    // where the player is heading.
    Vector2 aim = target->Position + target->Velocity * (RandomFloat() * 16.0f);
    if (grid != nullptr)
        aim = grid->ClampPosition(aim, kLineWidth, kLineWidth, kLineWidth, kLineWidth);
    const Vector2 v = centre - aim;
    const bool lined = std::fabs(v.X) < kLineWidth || std::fabs(v.Y) < kLineWidth;
    if (!lined || !(v.Length() < kSlideReach) || (grid != nullptr && !grid->CheckLine(centre, aim, 0, 0)))
        return;
    // The slide follows the longer axis. With the centre at (200, 200) and the aim at (100, 210),
    // v is (100, -10), so the block goes left with (-1, 0). TargetPosition is a direction here,
    // not a place, and one component is exactly zero, which Slide relies on.
    if (std::fabs(v.Y) < std::fabs(v.X))
        npc.TargetPosition = Vector2(v.X > 0.0f ? -1.0f : 1.0f, 0.0f);
    else
        npc.TargetPosition = Vector2(0.0f, v.Y > 0.0f ? -1.0f : 1.0f);
    npc.State = kStateSlide;
    if (npc.Variant == SpikeBlockHoming)
        npc.TargetPosition *= kHomingSlide;
}

void Rest(Entity_NPC& npc, const Vector2& centre)
{
    // Called ahead of the slide test because it also moves the block, which has to happen on
    // frames when no slide is allowed.
    const bool home = RestAtHome(npc);
    npc.Friction *= 0.8f;
    if (home && MaySlide(npc))
        SightTarget(npc, centre);
}

void Slide(Entity_NPC& npc, const Vector2& centre)
{
    // A slide has no time limit: it lasts until the block touches the grid or an entity, unless
    // the block retracts.
    if (npc.CollidesWithGrid() || npc.HasEntityContact())
    {
        npc.ResetPathFinderTarget();
        npc.State = kStateRest;
        npc.TargetPosition = Vector2();
        return;
    }
    npc.Friction *= 0.8f;
    npc.Velocity += npc.TargetPosition / npc.Friction;
    // The block is eased onto the middle of its row or column while it slides, halving the offset
    // each frame: 8 off becomes 4, then 2.
    if (npc.TargetPosition.X != 0.0f)
    {
        npc.Position.Y = (centre.Y + npc.Position.Y) / 2.0f;
        npc.Velocity.Y *= 0.5f;
    }
    else
    {
        npc.Position.X = (centre.X + npc.Position.X) / 2.0f;
        npc.Velocity.X *= 0.5f;
    }
}

bool ShouldRetract(Entity_NPC& npc)
{
    RoomServices& room = ActiveRoom();
    // Pressed plates retract both variants at once. Failing that, a won room retracts just the
    // non-homing one, after frame 80 and where there are no trigger plates still to be pressed.
    if (room.RoomPressurePlatesTriggered())
        return true;
    return npc.GetAliveEnemyCount() == 0 && room.IsRoomInitialized() && room.RoomFrameCount() > 80 &&
           npc.Variant != SpikeBlockHoming && !room.RoomHasTriggerPlates();
}

void DieAsBlock(Entity_NPC& npc)
{
    MarkLayoutSpawnSpent(npc);
    if (npc.Variant != SpikeBlockHoming)
        Spawn(EntEffect, EffectPoof, npc.Position, Vector2(), &npc, PoofMedium);
}

} // namespace

void AI_Type53(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpMirror(npc);
        return;
    }
    npc.Friction *= 0.75f;
    const Vector2 t = TargetPositionOf(npc);
    const RoomGrid* grid = Grid();
    // Without a grid the target stands in for the centre, and the reflection then falls on the
    // target itself.
    const Vector2 c = grid != nullptr ? grid->GetCenterPos() : t;
    // The 0.65 favours the sideways case: an offset of (70, 100) already counts as wide, since 70
    // exceeds 65.
    const bool wide = std::fabs(t.X - c.X) > 0.65f * std::fabs(t.Y - c.Y);
    const int32_t f = MirrorFacing(npc, wide);
    const Entity* target = npc.GetPlayerTarget();
    // The old position must be saved before the next line overwrites it, as ShowBody compares the
    // two.
    npc.TargetPosition = npc.Position;
    // A point reflection: with the centre at (320, 280) and the target at (200, 240), the walker
    // lands on (440, 320).
    npc.Position = c * 2.0f - t;
    npc.Velocity = target != nullptr ? target->Velocity * -2.0f : Vector2();
    npc.ProjectileCooldown = std::max(npc.ProjectileCooldown - 1, 0);
    npc.ProjectileDelay = std::max(npc.ProjectileDelay - 1, 0);
    ShootBack(npc, f);
    ShowHead(npc, f);
    ShowBody(npc, f);
}

void AI_Type44(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpBlock(npc);
        return;
    }
    // The index has to be refreshed first, so that the centre belongs to the cell the block is on
    // now.
    npc.Pathfinder.UpdateGridIndex();
    const Vector2 centre = CellCentre(npc.Pathfinder.GetGridIndex(), npc.Position);
    if (npc.State == kStateRest)
    {
        Rest(npc, centre);
    }
    else if (npc.State == kStateSlide)
    {
        Slide(npc, centre);
    }
    else if (npc.State == kStateRetracted)
    {
        npc.GetSprite().Play("No-Spikes", false);
        npc.CollisionDamage = 0.0f;
        npc.Friction *= 0.9f;
    }
    // Checked after the state has been handled, so it overrides a slide begun this frame. No
    // branch above leaves the retracted state.
    if (ShouldRetract(npc))
        npc.State = kStateRetracted;
    if (npc.IsDead())
        DieAsBlock(npc);
}

namespace {

// The second registration runs only if the first returns true.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcMirrorWalker, &AI_Type53) &&
                                          NpcRoutineTable::Register(NpcSlidingSpikeBlock, &AI_Type44);

} // namespace
