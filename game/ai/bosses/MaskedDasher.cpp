// A mask bound to a beating heart: invulnerable while the heart lives, it wanders along the grid
// axes and dashes down a clear row or column at where its target is heading; a hurt heart may
// send it lunging, and once the heart is gone it turns angry, vulnerable and faster. The plain
// bodies that follow a roaming heart move by the same rules.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/MonsterIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateBound = 4;
constexpr int32_t kStateAngry = 9;
constexpr int32_t kModeWander = 0;
constexpr int32_t kModeDash = 1;
constexpr int32_t kModeLunge = 2;
constexpr float kDashPush = 2.0f;
constexpr float kLungePush = 1.6f;
// How far the aim may stand off the row or column line, and how far away at most.
constexpr float kInLine = 20.0f;
constexpr float kDashReach = 200.0f;
constexpr float kWalkStep = 10.0f;
constexpr float kSampleOffset = 5.0f;
// Path values the clear-way walk passes over (an open door, a free cell) or stops at (a wall).
constexpr int32_t kPathPassable = 990;
constexpr int32_t kPathSolid = 1000;
constexpr float kPathCost = 0.3f;
// Charm also stops a dash, besides what keeps the mask from starting one.
constexpr uint64_t kStopsDash = kDisabled | static_cast<uint64_t>(EntityFlag::Charmed);

const char* const kSadPoses[4] = {"SadMaskLeft", "SadMaskRight", "SadMaskUp", "SadMaskDown"};
const char* const kAngryPoses[4] = {"AngryMaskLeft", "AngryMaskRight", "AngryMaskUp", "AngryMaskDown"};
const char* const kPlainPoses[4] = {"Left", "Right", "Up", "Down"};

bool IsMask(const Entity_NPC& npc)
{
    return npc.Type == NpcMaskedDasher;
}

// The centre of the cell holding a position, the column and row held inside the grid.
Vector2 ClampedCellCentre(const Vector2& position)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr || grid->GetSize() <= 0)
        return position;
    return grid->GetGridPosition(grid->GetClampedGridIndex(position));
}

int32_t PathUnder(const Vector2& position)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr || grid->GetSize() <= 0)
        return 0;
    return grid->GetGridPath(grid->GetClampedGridIndex(position));
}

// A guess at where the target will be: its position ahead by up to 16 frames of its velocity.
bool AimPoint(Entity_NPC& npc, Vector2& aim)
{
    const Entity* target = npc.GetPlayerTarget();
    if (target == nullptr)
        return false;
    aim = target->Position + target->Velocity * (16.0f * RandomFloat());
    return true;
}

// A push of the given strength along the axis on which e = from - aim is longer, toward the aim.
Vector2 PushAlongLongerAxis(const Vector2& e, float push)
{
    if (std::fabs(e.X) <= std::fabs(e.Y))
        return Vector2(0.0f, e.Y >= 0.0f ? -push : push);
    return Vector2(e.X >= 0.0f ? -push : push, 0.0f);
}

Entity_NPC* FirstFreeHeart(const Entity_NPC& npc)
{
    const EntityList::EL hearts = npc.QueryNPCsType(NpcMaskHeart, -1);
    for (Entity* entity : hearts)
    {
        auto* heart = Entity_NPC::From(entity);
        if (heart != nullptr && heart->GetChild() == nullptr)
            return heart;
    }
    return nullptr;
}

Entity_NPC* SpawnOwnHeart(Entity_NPC& npc)
{
    const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(npc.Position, 40.0f, false);
    MarkCell(CellAt(spot), kCellStanding);
    return SpawnNpc(NpcMaskHeart, 0, spot, &npc);
}

void BindToHeart(Entity_NPC& npc)
{
    Entity_NPC* heart = FirstFreeHeart(npc);
    if (heart == nullptr)
        heart = SpawnOwnHeart(npc);
    if (heart != nullptr)
    {
        heart->SetChild(&npc);
        npc.SetParent(heart);
        npc.V2.X = heart->HitPoints;
    }
    npc.I1 = kModeWander;
    npc.ResetPathFinderTarget();
    npc.AddEntityFlags(EntityFlag::StatusImmune);
    npc.State = kStateBound;
    npc.SetInvincible(true);
    npc.V1 = npc.Velocity;
}

// A mask without its heart turns angry for good; a body without its heart dies. False when
// the NPC died.
bool OutliveHeart(Entity_NPC& npc)
{
    if (npc.GetParent() != nullptr)
        return true;
    if (!IsMask(npc))
    {
        npc.Kill();
        return false;
    }
    npc.ClearEntityFlags(EntityFlag::StatusImmune);
    npc.SetInvincible(false);
    npc.State = kStateAngry;
    return true;
}

// Each hit on the heart gives the mask an even chance to lunge at where the target is heading.
void LungeWhenHeartHurt(Entity_NPC& npc)
{
    const Entity* heart = npc.GetParent();
    if (!IsMask(npc) || npc.State == kStateAngry || heart == nullptr || heart->HitPoints == npc.V2.X)
        return;
    npc.V2.X = heart->HitPoints;
    if ((Random() & 1u) != 0)
        return;
    Vector2 aim;
    if (!AimPoint(npc, aim))
        return;
    npc.TargetPosition = PushAlongLongerAxis(ClampedCellCentre(npc.Position) - aim, kLungePush);
    npc.I1 = kModeLunge;
}

void ShowPose(Entity_NPC& npc)
{
    int direction = 0;
    if (std::fabs(npc.V1.X) > std::fabs(npc.V1.Y))
        direction = npc.V1.X <= 0.0f ? 0 : 1;
    else
        direction = npc.V1.Y <= 0.0f ? 2 : 3;
    const char* const* poses = kPlainPoses;
    if (IsMask(npc))
        poses = npc.State == kStateAngry ? kAngryPoses : kSadPoses;
    npc.GetSprite().SetFrame(poses[direction], 0.0f);
}

// The way from the cell centre to the aim scores 1, less 0.3 for each sample on a marked cell;
// a solid cell closes it at once.
float ClearWayScore(const Vector2& from, const Vector2& aim)
{
    const Vector2 e = aim - from;
    const float length = e.Length();
    if (length <= 0.0f)
        return 1.0f;
    const Vector2 step = e / length * kWalkStep;
    const Vector2 offsets[4] = {{-kSampleOffset, -kSampleOffset},
                                {kSampleOffset, -kSampleOffset},
                                {-kSampleOffset, kSampleOffset},
                                {kSampleOffset, kSampleOffset}};
    float score = 1.0f;
    Vector2 at = from;
    for (float walked = 0.0f; walked < length; walked += kWalkStep, at += step)
    {
        for (const Vector2& offset : offsets)
        {
            const int32_t value = PathUnder(at + offset);
            if (value == 0 || value == kPathPassable)
                continue;
            if (value >= kPathSolid)
                return -1.0f;
            if (value > 0)
                score -= kPathCost;
        }
    }
    return score;
}

void TryDash(Entity_NPC& npc, const Vector2& centre)
{
    if ((npc.I1 != kModeWander && npc.I1 != kModeLunge) || !npc.IsFrame(4, npc.Index) || npc.HasEntityFlags(kDisabled))
        return;
    Vector2 aim;
    if (!AimPoint(npc, aim))
        return;
    const Vector2 e = centre - aim;
    const bool inLine = std::fabs(e.X) < kInLine || std::fabs(e.Y) < kInLine;
    if (!inLine || e.Length() >= kDashReach || ClearWayScore(centre, aim) <= 0.0f)
        return;
    npc.TargetPosition = PushAlongLongerAxis(e, kDashPush);
    npc.I1 = kModeDash;
}

void StopDash(Entity_NPC& npc)
{
    npc.I1 = kModeWander;
    npc.ResetPathFinderTarget();
    npc.TargetPosition = Vector2();
}

// The dash keeps the mask on its row or column: the cross axis eases 10% a frame to the cell centre.
void DashOn(Entity_NPC& npc, const Vector2& centre)
{
    npc.Friction *= 0.82f;
    if (npc.Friction != 0.0f)
        npc.Velocity += npc.TargetPosition / npc.Friction;
    npc.V1 += npc.TargetPosition * 3.0f;
    if (npc.TargetPosition.X != 0.0f)
        npc.Position.Y = 0.9f * npc.Position.Y + 0.1f * centre.Y;
    else
        npc.Position.X = 0.9f * npc.Position.X + 0.1f * centre.X;
}

void Move(Entity_NPC& npc, const Vector2& centre)
{
    if (npc.I1 != kModeWander)
    {
        if (!npc.CollidesWithGrid() && !npc.HasEntityFlags(kStopsDash))
            DashOn(npc, centre);
        else
            StopDash(npc);
        return;
    }
    const float speed = IsMask(npc) && npc.State == kStateAngry ? 1.5f : 0.85f;
    npc.Pathfinder.MoveRandomlyAxisAligned(speed, false);
    npc.Velocity.X *= 0.85f;
    npc.Velocity.Y *= 0.78f;
}

} // namespace

void AI_Type97(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        BindToHeart(npc);
        return;
    }
    if (!OutliveHeart(npc))
        return;
    LungeWhenHeartHurt(npc);
    ShowPose(npc);
    npc.V1 = (npc.V1 + npc.Velocity) * 0.35f;
    const Vector2 centre = ClampedCellCentre(npc.Position);
    TryDash(npc, centre);
    Move(npc, centre);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcMaskedDasher, &AI_Type97);

} // namespace
