// A monster pinned where it appeared that swings at a player beside it, and a flier that hovers
// round a point ahead of the player and now and then dashes at it along a shallow diagonal.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Two per-frame routines are registered here, each dispatching on npc.State after a first call
// that sets the monster up. AI_Type231 keeps pulling its monster back to the spot stored in
// TargetPosition and, for variants other than 0, lets Swing pick the animation and deal the
// damage. AI_Type232 first runs KeepInsideRoom, which may force the hover state, and then Hover or
// Dash. StateFrame is shared by both: it counts up while hovering and down while dashing. V1 holds
// the hover direction and V2 the direction fixed when a dash begins.
constexpr int32_t kStateStand = 3;
constexpr int32_t kStateHover = 4;
constexpr int32_t kStateDash = 8;
constexpr float kTwoPi = 6.28318531f;
// The swing reaches a player level with it (less than 20 above or below) and less than 80 aside.
constexpr float kSwingHeight = 20.0f;
constexpr float kSwingReach = 80.0f;
constexpr int32_t kDashFrames = 20;
// Dashes only along the four shallow diagonals (2, 1)/sqrt 5, within this cosine.
constexpr float kDashCone = 0.98f;
// Facing turns only once the goal lies this far the other way.
constexpr float kFacingSlack = 40.0f;

// Both limits are strict: an offset of (79, -19) is in reach, while (80, 0) is not.
bool WithinSwing(const Vector2& d)
{
    return std::fabs(d.Y) < kSwingHeight && std::fabs(d.X) < kSwingReach;
}

// Reach is tested when a swing is chosen and again on the frame of the "Hit" event, so a player
// who steps away in between takes no damage.
void Swing(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    Entity* target = npc.GetPlayerTarget();
    const Vector2 d = target != nullptr ? target->Position - npc.Position : Vector2();
    if (target != nullptr && WithinSwing(d))
        sprite.Play(d.X > 0.0f ? "SwingRight" : "SwingLeft", sprite.IsFinished(""));
    // The sounds belong to the swing itself and play whether or not anyone is struck.
    if (sprite.IsEventTriggered("Hit"))
    {
        Run::PlaySound(SoundCardDrop, 1.0f, 2, false, 1.0f);
        Run::PlaySound(SoundShotSplat, 1.0f, 2, false, 0.8f);
        if (target != nullptr && WithinSwing(d))
            target->TakeDamage(npc.CollisionDamage, 0, EntityRef::FromEntity(&npc), 30);
    }
    if (sprite.IsFinished(""))
        sprite.Play("Idle", false);
}

// Built from an angle, so the length is 1 and callers can scale it directly.
Vector2 RandomDirection()
{
    const float angle = RandomFloat() * kTwoPi;
    return Vector2(std::cos(angle), std::sin(angle));
}

bool AlongShallowDiagonal(const Vector2& n)
{
    const float inverse = 1.0f / std::sqrt(5.0f);
    const Vector2 diagonals[] = {Vector2(2.0f, 1.0f), Vector2(2.0f, -1.0f), Vector2(-2.0f, 1.0f), Vector2(-2.0f, -1.0f)};
    for (const Vector2& diagonal : diagonals)
    {
        if ((diagonal * inverse).Dot(n) > kDashCone)
            return true;
    }
    return false;
}

void KeepInsideRoom(Entity_NPC& npc, int32_t restart)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    const Vector2 clamped = grid->ClampPosition(npc.Position, 0.0f, 0.0f, 0.0f, 0.0f);
    // Touching the edge breaks off a dash as well as a hover. The state changes before the caller
    // dispatches, so Hover already runs in this same call.
    if (clamped.X != npc.Position.X || clamped.Y != npc.Position.Y)
    {
        npc.StateFrame = restart;
        npc.V1 = RandomDirection();
        npc.State = kStateHover;
    }
    npc.Position = clamped;
}

// Sideways the goal speed stays at 3 in the facing direction, even with the goal straight above,
// so the flier overshoots and turns back after kFacingSlack. This is what makes it circle. With d
// = (30, 40) and FlipX false the goal velocity is (3, 2.4).
void SteerAroundLead(Entity_NPC& npc, const Vector2& lead, float radius)
{
    const Vector2 d = lead + npc.V1 * radius - npc.Position;
    ANM2& sprite = npc.GetSprite();
    if (!sprite.FlipX && d.X < -kFacingSlack)
        sprite.FlipX = true;
    else if (sprite.FlipX && d.X > kFacingSlack)
        sprite.FlipX = false;
    // A zero length would divide by zero below; d.Y is then zero as well, so the fallback gives no
    // vertical speed.
    const float length = d.Length();
    const float side = sprite.FlipX ? -1.0f : 1.0f;
    const Vector2 goal(side * 3.0f, length > 0.0f ? 3.0f * d.Y / length : 3.0f * d.Y);
    // Closes a tenth of the gap per call, which rounds off the turns.
    npc.Velocity += (goal - npc.Velocity) * 0.1f;
}

void Hover(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    // Tested before the increment, so a fresh StateFrame of 0 also draws a new direction.
    if (npc.StateFrame % 20 == 0)
        npc.V1 = RandomDirection();
    npc.StateFrame += 1;
    Entity* target = npc.GetPlayerTarget();
    const Vector2 targetVelocity = target != nullptr ? target->Velocity : Vector2();
    // The circle scales with the distance to the player: 100 away gives a radius of 85.
    const float radius = target != nullptr ? 0.85f * (target->Position - npc.Position).Length() : 0.0f;
    const Vector2 t = npc.CalcTargetPosition(0.0f);
    // Twenty frames of the player's present velocity: moving at (2, 0) puts the lead 40 to the
    // right.
    const Vector2 lead = t + targetVelocity * 20.0f;
    const Vector2 n = UnitOrZero(lead - npc.Position);
    const float distance = (t - npc.Position).Length();
    // The first count that passes is 102, the first multiple of 3 above 100. As a restart value
    // lies between 0 and 29, at least 73 hover calls come before a dash. The distance is measured
    // to the player, but the diagonal test uses the direction to the lead.
    if (npc.StateFrame > 100 && distance > 80.0f && distance < 160.0f && npc.StateFrame % 3 == 0 &&
        (Random() & 1u) == 1u && AlongShallowDiagonal(n))
    {
        npc.PlaySound(SoundSpit, 1.0f, 2, false, 1.0f);
        npc.State = kStateDash;
        npc.StateFrame = kDashFrames;
        npc.V2 = n;
    }
    SteerAroundLead(npc, lead, radius);
}

void Dash(Entity_NPC& npc, int32_t restart)
{
    npc.GetSprite().Play("Dash", false);
    // Friction is lowered first and the push is then divided by it, so a smaller value gives a
    // larger push: 1 becomes 0.6 and the push 3.5 / 0.6 = 5.83. Zero must be skipped.
    npc.Friction *= 0.6f;
    if (npc.Friction != 0.0f)
        npc.Velocity += npc.V2 * 3.5f / npc.Friction;
    npc.StateFrame -= 1;
    if (npc.StateFrame <= 0)
    {
        npc.State = kStateHover;
        npc.StateFrame = restart;
    }
}

} // namespace

void AI_Type231(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateStand;
        npc.TargetPosition = npc.Position;
        return;
    }
    // The velocity is the whole way back, so a monster shoved 5 to the right gets -5.
    npc.Velocity = npc.TargetPosition - npc.Position;
    npc.Friction *= 0.5f;
    if (npc.Variant == 0)
        npc.GetSprite().Play("Idle", false);
    else
        Swing(npc);
}

void AI_Type232(Entity_NPC& npc)
{
    // Drawn on each call, used or not; the random start keeps several fliers from dashing in step.
    const int32_t restart = static_cast<int32_t>(Random() % 30);
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateHover;
        // With grid collision off, KeepInsideRoom is what holds the flier within the room.
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
        npc.PositionOffset = Vector2(0.0f, -20.0f);
        npc.V1 = RandomDirection();
        npc.StateFrame = restart;
        return;
    }
    KeepInsideRoom(npc, restart);
    if (npc.State == kStateHover)
        Hover(npc);
    else if (npc.State == kStateDash)
        Dash(npc, restart);
}

namespace {

// Registration happens as a side effect of initialising this constant. The && chain stops at the
// first Register that returns false.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSwingingAnchor, &AI_Type231) &&
                                          NpcRoutineTable::Register(NpcHoveringDasher, &AI_Type232) &&
                                          NpcRoutineTable::Register(NpcHoveringDasherLarge, &AI_Type232);

} // namespace
