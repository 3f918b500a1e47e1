// The floor face's brood: the swarm flies that weave along two closed paths about a moving group
// centre, the walking head that chases along the grid path, and the anchored blob that shrinks with
// its health and swells up to shoot.
#include <algorithm>
#include <array>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FloorFaceIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NPCPath.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr float kPi = 3.14159265f;
// The state numbers belong to three separate routines, one per monster, so the fly's flying state
// and the blob's rest state can share the value 3.
constexpr int32_t kStateFlying = 3;
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateRise = 16;
constexpr int32_t kStateRest = 3;
constexpr int32_t kStateSwell = 8;
constexpr int32_t kStateShake = 9;
constexpr int32_t kShapes = 6;
// The radius travels as one byte of I2, so 256 slots per shape cover every value it can hold.
constexpr int32_t kRadii = 256;
constexpr float kFlySpeedLimit = 10.0f;
constexpr float kShrinkSteps = 13.0f;
const char* const kFlySheets[] = {
    "gfx/Monsters/Harrowdeep/Monster_010_Fly_Stage9Boss_1.png",
    "gfx/Monsters/Harrowdeep/Monster_010_Fly_Stage9Boss_2.png",
    "gfx/Monsters/Harrowdeep/Monster_010_Fly_Stage9Boss_3.png",
};

// --- The swarm fly ----------------------------------------------------------------------------

// The paths are built once per shape and radius: the group leader samples two every frame.
const NPCPath& PathOf(int32_t shape, int32_t radius)
{
    // Each entry is built on first use and then kept. The array never resizes, so SteerGroup can
    // hold references to two paths at once.
    static std::array<NPCPath, kShapes * kRadii> paths;
    static std::array<bool, kShapes * kRadii> built{};
    const int32_t s = std::clamp(shape, 1, kShapes);
    const int32_t r = std::clamp(radius, 0, kRadii - 1);
    // Shapes count from 1 and slots from 0: shape 2 with radius 80 lands in slot 256 + 80 = 336.
    // The clamps above keep a stray shape byte such as 0 or 200 inside the table.
    const size_t slot = static_cast<size_t>((s - 1) * kRadii + r);
    if (!built[slot])
    {
        paths[slot] = NPCPath::Build(s, static_cast<float>(r));
        built[slot] = true;
    }
    return paths[slot];
}

// Byte 0 is the lowest. The unsigned cast makes the shift bring in zeros for a negative word;
// index must stay within 0 to 3.
uint8_t ByteOf(int32_t word, int32_t index)
{
    return static_cast<uint8_t>((static_cast<uint32_t>(word) >> (8 * index)) & 0xFFu);
}

// The layout of a fly's I2, from the low byte up: first shape, second shape, radius, homing.
// Shapes 2 and 5 with radius 80 and no homing give 0x00500502. Each byte is widened to unsigned
// before its shift so that a high top byte does not run into a sign bit.
int32_t PackBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b0) | (static_cast<uint32_t>(b1) << 8) |
                                (static_cast<uint32_t>(b2) << 16) | (static_cast<uint32_t>(b3) << 24));
}

int32_t GameFrame()
{
    return CurrentStepFacts().FrameCount;
}

void SetUpFly(Entity_NPC& npc)
{
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    npc.State = kStateFlying;
    ANM2& sprite = npc.GetSprite();
    sprite.ReplaceSpritesheet(0, kFlySheets[Random() % 3]);
    sprite.LoadGraphics();
    // The phase along the path in thousandths of a lap; a random start scatters flies that appear
    // together.
    npc.I1 = static_cast<int32_t>(1000.0f * RandomFloat());
    // Flies set up on the same game frame get the same number and so form one group until
    // AI_Fly_Stage9Boss_SetGroup assigns another.
    npc.GroupIdx = GameFrame();
    const RoomGrid* grid = Grid();
    npc.V1 = grid != nullptr ? grid->GetCenterPos() : npc.Position;
    const auto shapeA = static_cast<uint8_t>(Random() % 6 + 1);
    const auto shapeB = static_cast<uint8_t>(Random() % 6 + 1);
    npc.I2 = PackBytes(shapeA, shapeB, 80, 0);
    // 400 to 599 extra hit points. AI_Fly_Stage9Boss drains 4 per update down to the maximum, so a
    // fly that starts at its maximum and takes no damage sheds them in 100 to 150 updates.
    npc.HitPoints += static_cast<float>(Random() % 200 + 400);
}

// The squash comes after the rotation, so the figure stays flattened along Y while the path turns
// inside it. Swapping the two would make the flattening turn as well.
Vector2 PathPoint(const NPCPath& path, float t, float degrees, const Vector2& centre)
{
    Vector2 p = path.GetPosition(t).Rotated(degrees);
    p.Y *= 0.7f;
    return p + centre;
}

void MoveGroupCentre(Entity_NPC& leader)
{
    leader.V1 += leader.V2;
    if (ByteOf(leader.I2, 3) == 1)
    {
        // Homing bends the drift a tenth of the way towards the target, then restores the old
        // length, so the direction changes but the speed does not. A centre with zero drift stays
        // still even when homing.
        const float s = leader.V2.Length();
        const Vector2 d = UnitOrZero(TargetPositionOf(leader) - leader.V1) * s;
        leader.V2 += (d - leader.V2) * 0.1f;
        leader.V2 = UnitOrZero(leader.V2) * s;
    }
    // Group 1 is pinned to the leader's parent, which overrides the drift just applied; without a
    // parent the centre keeps drifting.
    if (leader.GroupIdx == 1)
    {
        if (Entity_NPC* parent = Entity_NPC::From(leader.GetParent()))
            leader.V1 = parent->Position;
    }
}

// Moves a member's phase two units away from its nearest neighbour's.
void SpreadPhase(Entity_NPC& member, const EntityList::EL& group)
{
    const auto* nearest = Entity_NPC::From(group.FindNearest(&member, member.Position.X, member.Position.Y));
    if (nearest == nullptr)
        return;
    // The sine and cosine wrap the phase gap to the shorter way round. With the neighbour at 990
    // and the member at 10 the raw gap is 980, but it wraps to about -0.13 radians, so the member
    // moves on to 12, away from the neighbour across the lap's end.
    const float raw = static_cast<float>(nearest->I1 - member.I1) * 2.0f * kPi / 1000.0f;
    const float p = std::atan2(std::sin(raw), std::cos(raw));
    if (p > 0.0f)
        member.I1 -= 2;
    else if (p < 0.0f)
        member.I1 += 2;
}

// Run by one fly on behalf of its group: it moves the shared centre, advances each member's phase
// and hands out target positions. Members that receive a target skip this step on their own
// update, which keeps the phases from advancing several times a frame.
void SteerGroup(Entity_NPC& leader)
{
    const EntityList::EL group = leader.QueryNPCsGroup(leader.GroupIdx);
    const int32_t radius = ByteOf(leader.I2, 2);
    const NPCPath& pathA = PathOf(ByteOf(leader.I2, 0), radius);
    const NPCPath& pathB = PathOf(ByteOf(leader.I2, 1), radius);
    MoveGroupCentre(leader);
    const auto frame = static_cast<float>(GameFrame());
    // Before clamping this runs from -0.35 to 1.05 over about 63 frames. The swarm therefore holds
    // the first path for about a third of the cycle, while the sine is below -0.5, and touches the
    // second only near the peak.
    const float blend = std::clamp((std::sin(frame * 0.1f) + 0.5f) * 0.7f, 0.0f, 1.0f);
    const RoomGrid* grid = Grid();
    for (Entity* entity : group)
    {
        // The group query can return other kinds of entity; this check also guards the cast below.
        if (entity->Type != NpcWeavingFly)
            continue;
        auto& member = static_cast<Entity_NPC&>(*entity);
        // Ten thousandths per steering make a lap in about 100 updates, before SpreadPhase's
        // nudges of two.
        member.I1 += 10;
        SpreadPhase(member, group);
        const float t = static_cast<float>(member.I1) * 0.001f;
        const Vector2 a = PathPoint(pathA, t, frame, leader.V1);
        const Vector2 b = PathPoint(pathB, t, frame, leader.V1);
        member.TargetPosition = a + (b - a) * blend;
        // Each member gets the centre and drift, so whichever fly steers next continues from the
        // same place. FlyTowardsTarget also reads the drift from V2.
        member.V1 = leader.V1;
        member.V2 = leader.V2;
        member.I2 = static_cast<int32_t>((static_cast<uint32_t>(member.I2) & 0xFFFFFF00u) | ByteOf(leader.I2, 0));
        if (grid != nullptr && !grid->IsPositionInRoom(member.Position, -200.0f))
            member.Remove();
    }
}

void FlyTowardsTarget(Entity_NPC& npc)
{
    // Closes 30 % of the gap between the current velocity and the wanted one, which is the way to
    // the target plus the group's drift. From rest, with a still group and a target 20 units off,
    // the fly gains 6.
    npc.Velocity += (npc.TargetPosition - npc.Position + npc.V2 - npc.Velocity) * 0.3f;
    if (npc.Velocity.Length() > kFlySpeedLimit)
        npc.Velocity = UnitOrZero(npc.Velocity) * kFlySpeedLimit;
    // The division comes after the cap, so the stored velocity may exceed the limit: friction 1
    // becomes 0.8 and a capped 10 becomes 12.5, whose product with the friction is 10 again. Zero
    // friction skips the division.
    npc.Friction *= 0.8f;
    if (npc.Friction != 0.0f)
        npc.Velocity = npc.Velocity / npc.Friction;
}

// A fly whose collision class is PlayerObjects keeps it until it no longer overlaps its parent, or
// the parent is gone. Flies in another class are left alone.
void LeaveParent(Entity_NPC& npc)
{
    if (npc.GetEntityCollisionClass() != EntityCollisionClass::PlayerObjects)
        return;
    const Entity* parent = npc.GetParent();
    if (parent == nullptr || (parent->Position - npc.Position).Length() > parent->Size + npc.Size)
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
}

// --- The walking head -------------------------------------------------------------------------

void StartWalking(Entity_NPC& npc)
{
    npc.State = kStateWalk;
    npc.StateFrame = 0;
    ANM2& sprite = npc.GetSprite();
    sprite.SetFrame("WalkVert", 0.0f);
    sprite.SetOverlayFrame("Head", 0.0f);
}

void SetUpHead(Entity_NPC& npc)
{
    // Heads present as the room starts walk at once; later ones rise first, without entity
    // collisions until AI_Type297 sees the animation end.
    if (ActiveRoom().RoomFrameCount() == 0)
    {
        StartWalking(npc);
        return;
    }
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.State = kStateRise;
    npc.GetSprite().Play("WalkVertAppear", false);
    npc.GetSprite().PlayOverlay("HeadAppear", false);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
}

void WalkToPlayer(Entity_NPC& npc)
{
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    npc.MoveSpeed = 0.6f;
    if (IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        npc.Friction *= 0.8f;
    }
    else
        npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), 0.6f, kCellStanding, true);
    // The one in 30 chance is drawn only while the path is direct, so a head that has to find its
    // way around stays silent.
    if (npc.Pathfinder.HasDirectPath() && Random() % 30 == 0)
        npc.PlaySound(SoundWalkerGrowl, 1.0f, 120, false, 1.0f);
}

// --- The anchored blob ------------------------------------------------------------------------

void ShowShrink(Entity_NPC& npc)
{
    // V1.Y is the swell, and the larger of swell and health sets the size. At half health and no
    // swell, 13 * 0.5 truncates to 6 and frame 7 shows; frame 0 is the full size. The floor at 0
    // covers a swell above 1, which Swell reaches while the shot plays.
    const float full = std::max(npc.V1.Y, BossHelpers::HealthFraction(npc));
    const float frame = std::max(kShrinkSteps - std::trunc(kShrinkSteps * full), 0.0f);
    npc.GetSprite().SetFrame("Shrink", frame);
}

bool BlobMayAttack(Entity_NPC& npc)
{
    if (npc.Variant != AnchoredBlobShy)
        return true;
    // The more enemies are alive, the rarer the shy blob's attack: with three it is one chance in
    // three, with eight or more none. The test for zero keeps RandomInt from getting an empty
    // range.
    const int32_t alive = BossHelpers::AliveEnemies(npc);
    return alive < 8 && (alive <= 0 || RandomInt(static_cast<uint32_t>(alive)) == 0);
}

void Rest(Entity_NPC& npc)
{
    npc.V1.Y = std::max(npc.V1.Y - 1.0f / kShrinkSteps, 0.0f);
    // On average one decision per 50 updates. A target within 420 units always asks for an attack,
    // a farther one once in six; a refused attack becomes a shake.
    if (Random() % 50 == 0)
    {
        const float distance = (TargetPositionOf(npc) - npc.Position).Length();
        const bool attack = distance < 420.0f || Random() % 6 == 0;
        npc.State = attack && BlobMayAttack(npc) ? kStateSwell : kStateShake;
    }
    ShowShrink(npc);
    // Swell counts its updates here to time the shot, so the count has to start from zero after
    // each rest.
    npc.ProjectileCooldown = 0;
}

void ShootBlob(Entity_NPC& npc)
{
    npc.PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
    Entity_NPC::ProjectileParams params;
    params.Scale = 1.6f;
    params.FallingAccelModifier = -0.12f;
    params.HomingStrength = 1.1f;
    params.Acceleration = 0.01f;
    // The aim point strays up to 40 units from the target in a random direction.
    const Vector2 aim = TargetPositionOf(npc) + BossHelpers::RandomUnit() * (RandomFloat() * 40.0f);
    const int32_t mode = static_cast<int32_t>(Random() & 1u) * 2;
    npc.FireProjectiles(npc.Position, UnitOrZero(aim - npc.Position) * 7.5f, mode, params);
}

// True once swollen.
bool Swell(Entity_NPC& npc)
{
    // Below full size the swell grows two steps per update, here and in the branch, so from zero
    // it takes seven updates against the thirteen Rest needs to undo it.
    npc.V1.Y += 1.0f / kShrinkSteps;
    if (npc.V1.Y < 1.0f)
    {
        npc.V1.Y = std::min(npc.V1.Y + 1.0f / kShrinkSteps, 1.0f);
        ShowShrink(npc);
    }
    if (npc.V1.Y < 1.0f)
        return false;
    npc.GetSprite().Play("Shoot", false);
    // The counter rises on each swollen update but matches once, so a single shot leaves on the
    // eleventh.
    if (npc.ProjectileCooldown++ == 10)
        ShootBlob(npc);
    return true;
}

} // namespace

// Must follow the fly's first update: SetUpFly writes GroupIdx, V1 and I2 itself and would replace
// the values given here.
void AI_Fly_Stage9Boss_SetGroup(Entity_NPC& fly, int32_t group, float centreX, float centreY, float velocityX,
                                float velocityY, uint8_t homing, uint8_t shapeA, uint8_t shapeB, uint8_t radius)
{
    fly.GroupIdx = group;
    fly.V1 = Vector2(centreX, centreY);
    fly.V2 = Vector2(velocityX, velocityY);
    fly.I2 = PackBytes(shapeA, shapeB, radius, homing);
}

void AI_Fly_Stage9Boss(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
        SetUpFly(npc);
    if (npc.HitPoints > npc.MaxHitPoints)
        npc.HitPoints = std::max(npc.HitPoints - 4.0f, npc.MaxHitPoints);
    // A target of exactly (0, 0) means none was handed out this frame, so the first fly of a group
    // to update becomes its leader.
    if (npc.TargetPosition.X == 0.0f && npc.TargetPosition.Y == 0.0f)
        SteerGroup(npc);
    // SteerGroup removes members that strayed too far from the room, and that can include this
    // fly.
    if (!npc.Exists())
        return;
    FlyTowardsTarget(npc);
    if (!npc.GetSprite().IsPlaying("Fly"))
        npc.GetSprite().Play("Fly", false);
    // Clearing the target after use marks the fly as unserved, so steering happens again on the
    // next frame.
    npc.TargetPosition = Vector2();
    LeaveParent(npc);
}

void AI_Type297(Entity_NPC& npc)
{
    CancelHitsFromOwnKind(npc);
    if (npc.State == Entity_NPC::kStateInit)
        SetUpHead(npc);
    if (npc.State == kStateRise)
    {
        if (npc.GetSprite().IsFinished(""))
        {
            StartWalking(npc);
            npc.SetEntityCollisionClass(EntityCollisionClass::All);
        }
        return;
    }
    WalkToPlayer(npc);
}

void AI_Type298(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.V1.X = 0.0f;
        // The spawn position becomes the anchor; the velocity set at the end of each update points
        // from the blob straight back to it.
        npc.TargetPosition = npc.Position;
        npc.ClearEntityFlags(EntityFlag::Appearing);
        npc.State = kStateRest;
        ShowShrink(npc);
    }
    npc.Friction *= 0.8f;
    if (CancelOutsideBlasts(npc) > 0.0f)
        npc.V1.X = 0.0f;
    // The steps run in turn: a rest that turns into a swell or a shake starts it on the same update.
    const bool stunned = IsDisabled(npc);
    if (npc.State == kStateRest && !stunned)
        Rest(npc);
    bool swollen = false;
    // Being stunned does not halt a swell already under way; a stunned blob at rest plays the
    // shake instead.
    if (npc.State == kStateSwell)
        swollen = Swell(npc);
    else if (npc.State != kStateRest || stunned)
        npc.GetSprite().Play("Shake", false);
    // While still swelling the blob may not return to rest, because the finished check refers to
    // the shot only once Swell has started that animation.
    if (npc.State != kStateRest && (npc.State != kStateSwell || swollen) && npc.GetSprite().IsFinished(""))
        npc.State = kStateRest;
    npc.Velocity = npc.TargetPosition - npc.Position;
}

namespace {

// Initialising this constant performs the registrations. The chain stops at the first one that
// returns false.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcWeavingFly, &AI_Fly_Stage9Boss) &&
                                          NpcRoutineTable::Register(NpcHoleRiser, &AI_Type297) &&
                                          NpcRoutineTable::Register(NpcAnchoredBlob, &AI_Type298);

} // namespace
