// The teleporting chasers: they drift at the player and shoot, and as pressure builds (faster
// while lined up with the player, at once when hurt) they vanish and reappear on another free
// cell. The dodging kind fires bursts instead and sidesteps the player's tears.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// AI_Type38 drives both registered types and tells them apart by npc.Type. Move shoots or starts a
// burst and then lets BuildPressure raise V1.X; past one threshold a free cell is sought, past the
// next Vanish takes over and jumps there. TargetPosition holds the chosen cell, and a zero vector
// there means none has been chosen, which the search and both halves of Vanish depend on.
// ProjectileCooldown is the length of a burst, and while it runs the monster neither drifts nor
// sidesteps.
constexpr int32_t kStateMove = 4;
constexpr int32_t kStateVanish = 6;
constexpr int32_t kStateBurst = 8;
constexpr float kPi = 3.14159265f;
constexpr float kSeekPressure = 20.0f;
constexpr float kVanishPressure = 40.0f;
constexpr int32_t kSeekTries = 3;
constexpr int32_t kVanishFrames = 25;
constexpr float kDodgeReach = 100.0f;

// q runs from the candidate point to the player. The near variant wants a ring between 50 and 120.
// The others want distance and no shared row or column: (150, 150) is 212 long and passes, while
// (210, 10) fails because it is nearly level.
bool AcceptsPoint(const Entity_NPC& npc, const Vector2& q)
{
    const float length = q.Length();
    if (npc.Variant == ChaserReappearsNear)
        return length > 50.0f && length < 120.0f;
    return std::fabs(q.X) > 20.0f && std::fabs(q.Y) > 20.0f && length > 200.0f;
}

void SeekReappearance(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    // Three tries per call keep the cost down; a failed search simply resumes next frame, as
    // pressure stays above the threshold. The loop ends as soon as a cell has been stored.
    for (int32_t i = 0; i < kSeekTries && npc.TargetPosition == Vector2(); ++i)
    {
        const float angle = RandomFloat() * 2.0f * kPi;
        // Candidates lie at least 60 from the present position, so the jump is visible.
        const Vector2 p = npc.Position + Vector2(std::cos(angle), std::sin(angle)) * (RandomFloat() * 250.0f + 60.0f);
        if (!AcceptsPoint(npc, TargetPositionOf(npc) - p))
            continue;
        // The negative index must be ruled out before the grid is asked about the cell.
        const int32_t cell = grid->GetGridIndex(p);
        if (cell < 0 || grid->GetGridPath(cell) >= 500 || grid->GetGridCollision(cell) != GridCollisionClass::None)
            continue;
        npc.TargetPosition = grid->GetGridPosition(cell);
    }
}

void BuildPressure(Entity_NPC& npc, const Vector2& d)
{
    // Damage sets the pressure to the seek threshold instead of adding to it, and the small random
    // gain below then carries it over.
    if (npc.GetFrameDamage() > 0.0f)
        npc.V1.X = kSeekPressure;
    // While lined up the gain is at least 1 per call, so from 0 the search starts within 21 calls.
    // Otherwise the small random gain works alone and takes far longer.
    if ((std::fabs(d.X) < 20.0f || std::fabs(d.Y) < 20.0f) && d.Length() < 400.0f)
        npc.V1.X += 1.0f;
    npc.V1.X += RandomFloat() * 0.1f;
    if (npc.V1.X > kSeekPressure)
        SeekReappearance(npc);
    // High pressure alone is not enough: without a cell the monster stays and keeps searching.
    if (npc.V1.X > kVanishPressure && npc.TargetPosition != Vector2())
    {
        npc.State = kStateVanish;
        npc.StateFrame = 0;
        StartAnimation(npc, "Vanish");
        // The shadow goes with the body; Vanish restores it from the entity's config.
        npc.ShadowSize = 0.0f;
    }
}

// The settings are rebuilt on each call, so changes for one variant don't carry over to the next
// monster. "Attack" starts only when FireProjectilesAtTarget reports true.
void ShootLikeAChaser(Entity_NPC& npc)
{
    if (Random() % 10 == 0)
        npc.MakeSplat(RandomFloat() * 0.3f + 0.2f);
    if (ShotLeavesThisFrame(npc))
        Run::PlaySound(SoundChaserShot, 0.85f, 2, false, ChampionPitch(npc));
    Entity_NPC::ShotSettings settings;
    settings.Cooldown = 5;
    settings.Delay = 7;
    settings.Mode = npc.Variant == ChaserReappearsNear ? 2 : 0;
    settings.Params.FallingAccelModifier = -0.05f;
    settings.Params.VelocityMulti = 1.07f;
    if (npc.Variant == ChaserBigShots)
    {
        settings.Params.Scale = 1.5f;
        settings.Params.BulletFlags = 0x1;
    }
    if (npc.FireProjectilesAtTarget(settings, 200.0f))
        StartAnimation(npc, "Attack");
}

void Move(Entity_NPC& npc, const Vector2& d)
{
    // Vanish switches collision off and leaves by changing State alone, so this line is what makes
    // the monster solid to others again.
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    if (npc.Type == NpcDodgingTeleporter)
    {
        // A burst can start once the delay left by the last one has run out, with a chance of 1 in
        // 20 per call. Its length is drawn from 20 to 49.
        if (Random() % 20 == 0 && npc.ProjectileDelay < 1)
        {
            npc.State = kStateBurst;
            npc.ProjectileCooldown = static_cast<int32_t>(Random() % 30) + 20;
        }
        if (npc.ProjectileDelay > 0)
            npc.ProjectileDelay -= 1;
    }
    else
    {
        ShootLikeAChaser(npc);
    }
    if (npc.GetSprite().IsFinished(""))
        npc.GetSprite().Play("Move", false);
    // Runs last, so a vanish decided here replaces a burst chosen above.
    BuildPressure(npc, d);
}

// Works in two halves told apart by TargetPosition. While it is set, the monster waits out
// kVanishFrames and jumps; once cleared, the end of "Vanish2" returns it to kStateMove.
void Vanish(Entity_NPC& npc)
{
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    if (npc.StateFrame >= kVanishFrames && npc.TargetPosition != Vector2())
    {
        const EntityConfig::Entity* config = npc.GetConfig();
        npc.ShadowSize = config != nullptr ? config->ShadowSize : 0.0f;
        StartAnimation(npc, "Vanish2");
        npc.StateFrame = 0;
        // Copy first, clear second: the cleared value is what marks the second half and lets the
        // next search begin.
        npc.Position = npc.TargetPosition;
        npc.TargetPosition = Vector2();
        npc.V1.X = 0.0f;
    }
    else if (npc.GetSprite().IsFinished("") && npc.TargetPosition == Vector2())
    {
        npc.State = kStateMove;
    }
}

void Burst(Entity_NPC& npc)
{
    // Fires on each multiple of ten, zero included. A cooldown of 35 gives shots at 30, 20, 10 and
    // 0, so a burst has three to five shots.
    if (npc.ProjectileCooldown % 10 == 0)
    {
        StartAnimation(npc, "Attack");
        const Entity* target = npc.GetPlayerTarget();
        // Aims where the player will be after five frames. With no player the aim is the monster's
        // own position, so the direction has no length.
        const Vector2 aim = target != nullptr ? target->Position + target->Velocity * 5.0f : npc.Position;
        npc.FireProjectiles(npc.Position, UnitOrZero(aim - npc.Position) * 10.0f, 0, Entity_NPC::ProjectileParams());
    }
    if (npc.ProjectileCooldown < 1)
    {
        npc.State = kStateMove;
        npc.ProjectileDelay = 30;
    }
    else
    {
        npc.ProjectileCooldown -= 1;
    }
}

// The sidestep from one tear flying at it: across the tear's path, on the side it stands.
Vector2 DodgeFrom(const Entity_NPC& npc, const Entity& tear, float weight)
{
    const Vector2 r = npc.Position - tear.Position;
    // Falls from 1 at the tear to 0 at the edge of kDodgeReach; 50 away gives 1 - 0.25 = 0.75.
    const float closeness = 1.0f - r.LengthSquared() / (kDodgeReach * kDodgeReach);
    Vector2 n(tear.Velocity.Y, -tear.Velocity.X);
    // This is the dot product of n and r; a negative one means n points to the far side of the
    // path. A tear flying (10, 0) with r = (30, 5) gives n = (0, -10) and -50, so n is turned to
    // (0, 10).
    if (-tear.Velocity.X * r.Y + r.X * tear.Velocity.Y < 0.0f)
        n = Vector2(-n.X, -n.Y);
    return UnitOrZero(n) * ((2.0f * RandomFloat() + 2.0f) * closeness * weight);
}

void Sidestep(Entity_NPC& npc, const Vector2& d)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // Dodging weakens near the player: at 50 the weight is 0.25, from 100 on it is 1.
    const float weight = std::fmin(d.LengthSquared(), 10000.0f) / 10000.0f;
    Vector2 sum;
    int32_t count = 0;
    for (Entity* tear : list->QueryRadius(npc.Position, kDodgeReach, static_cast<uint32_t>(EntityPartition::TearOrKnife)))
    {
        // A tear that stands still or flies away is ignored.
        if (tear->Velocity.Dot(npc.Position - tear->Position) <= 0.0f)
            continue;
        sum += DodgeFrom(npc, *tear, weight);
        count += 1;
    }
    // The average keeps a cluster of tears from adding up to a huge leap, and the count check
    // avoids dividing by zero.
    if (count > 0)
        npc.Velocity += sum / static_cast<float>(count);
}

} // namespace

void AI_Type38(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.GetSprite().Play("Move", false);
        npc.State = kStateMove;
        return;
    }
    MarkCell(CellAt(npc.Position), kCellStanding);
    npc.Friction *= 0.7f;
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    if (npc.State == kStateMove)
        Move(npc, d);
    // Not an else of the test above: a vanish or burst chosen in Move starts in the same call.
    if (npc.State == kStateVanish)
        Vanish(npc);
    else if (npc.State == kStateBurst)
        Burst(npc);
    if (npc.ProjectileCooldown < 1)
    {
        // The push grows as Friction falls: at 0.7 it is 0.33 / 0.7 = 0.47.
        if (npc.Friction != 0.0f)
            npc.Velocity += UnitOrZero(d) * (0.33f / npc.Friction);
        if (npc.Type == NpcDodgingTeleporter)
            Sidestep(npc, d);
    }
    // Counts in each state, but Vanish is what reads it, so BuildPressure zeroes it on the way in.
    npc.StateFrame += 1;
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcTeleportingChaser, &AI_Type38) &&
                                          NpcRoutineTable::Register(NpcDodgingTeleporter, &AI_Type38);

} // namespace
