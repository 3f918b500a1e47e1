// A boss that fans shots along the axis toward the player or summons a pair, and a blob that
// bounces about the room and splits into smaller copies of itself for three generations.
#include <cmath>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/StepFacts.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// States are stored in npc.State. Both monsters share kStateWander, so changing its value touches
// the blob's set-up as well as the lane shooter's switch.
constexpr int32_t kStateWander = 4;
constexpr int32_t kStateShoot = 8;
constexpr int32_t kStateSummon = 13;
constexpr int32_t kDirectionLeft = 0;
constexpr int32_t kDirectionUp = 1;
constexpr int32_t kDirectionRight = 2;
constexpr float kTwoPi = 6.2831853f;
// The blob's Variant: tens digit the generation, units digit the line.
constexpr int32_t kGenerationStep = 10;
constexpr float kLowerHalfTop = 320.0f;

// Type 50.

void LaneShooterWanders(Entity_NPC& npc)
{
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    npc.Pathfinder.MoveRandomlyAxisAligned(1.0f, false);
    if (Random() % 50 != 0)
        return;
    // The increment at the end of AI_Type50 turns this 0 into 1 within the same update, so the
    // chosen attack starts at StateFrame 1, the value both attacks wait for to pick their
    // animation.
    npc.StateFrame = 0;
    // The conditional covers the whole test: a roll of one in three with fewer than three enemies
    // alive gives the summon, and anything else the shot.
    npc.State = Random() % 3 == 0 && AliveEnemies(npc) < 3 ? kStateSummon : kStateShoot;
}

void LaneShooterAims(Entity_NPC& npc, const Vector2& p)
{
    ANM2& sprite = npc.GetSprite();
    sprite.FlipX = false;
    switch (Vector::ToDirection(p))
    {
    case kDirectionLeft:
        MakeCurrent(sprite, "Attack01Hori");
        sprite.FlipX = true;
        break;
    case kDirectionRight:
        MakeCurrent(sprite, "Attack01Hori");
        break;
    case kDirectionUp:
        MakeCurrent(sprite, "Attack01Up");
        break;
    default:
        MakeCurrent(sprite, "Attack01Down");
        break;
    }
    // The aim is frozen here at frame 1 and used at frame 5, so a player who crosses to another
    // side in between is not followed.
    npc.V1 = SnapToMajorAxis(p) * 10.0f;
}

// Runs on StateFrame: aim at 1, fire the stored V1 at 5, hold the pose, and return to wandering at
// 25.
void LaneShooterShoots(Entity_NPC& npc, const Vector2& p)
{
    if (npc.StateFrame == 1)
        LaneShooterAims(npc, p);
    else if (npc.StateFrame == 5)
        npc.FireProjectiles(npc.Position, npc.V1, npc.Variant == BossFormSecond ? 4 : 2, Entity_NPC::ProjectileParams());
    else if (npc.StateFrame > 24)
        npc.State = kStateWander;
}

void LaneShooterSummons(Entity_NPC& npc)
{
    if (npc.StateFrame == 1)
    {
        MakeCurrent(npc.GetSprite(), "Attack02");
        npc.GetSprite().FlipX = false;
    }
    else if (npc.StateFrame == 5)
    {
        npc.PlaySound(SoundMonsterSummon, 1.2f, 2, false, 1.0f);
        const int32_t kind = npc.Variant == BossFormSecond ? static_cast<int32_t>(NpcShootingHopper) : static_cast<int32_t>(NpcHopper);
        // When one enemy is counted alive the pair appears left and right of the boss, 50 units
        // out; with more alive it appears above and below.
        const bool last = AliveEnemies(npc) == 1;
        const Vector2 apart = last ? Vector2(50.0f, 0.0f) : Vector2(0.0f, 50.0f);
        for (const Vector2& near : {npc.Position - apart, npc.Position + apart})
            Spawn(kind, 0, FreeSpotNear(near, 0.0f), Vector2(), &npc);
    }
    else if (npc.StateFrame > 26)
    {
        npc.State = kStateWander;
    }
}

// Type 51.

struct Generation
{
    const char* Walk;
    const char* WideWalk;
    // Multiplies both current and maximum hit points at set-up, so 300 becomes 100 in the second
    // row.
    float HealthFactor;
    // Zero means the shadow size is left as it was.
    float ShadowFactor;
    // Speed added on both axes in an update, before the division by friction.
    float Drift;
};

constexpr Generation kGenerations[] = {
    {"Walk0", "Walk0", 1.0f, 0.0f, 0.25f},
    {"Walk1", "Walk2", 1.0f / 3.0f, 0.0f, 0.35f},
    {"Walk2", "Walk3", 0.25f, 0.8f, 0.45f},
    {"Walk3", "Walk4", 0.2f, 0.6f, 0.35f},
};

// Drops the units digit to find the row: Variant 21 gives 2. The clamp keeps a variant below 0 or
// above 39 inside the four-row table.
const Generation& GenerationOf(const Entity_NPC& npc)
{
    const int32_t g = npc.Variant / kGenerationStep;
    return kGenerations[g < 0 ? 0 : (g > 3 ? 3 : g)];
}

void BlobSetsUp(Entity_NPC& npc)
{
    const Generation& generation = GenerationOf(npc);
    const bool wide = npc.Variant % kGenerationStep == BossFormSecond;
    npc.GetSprite().Play(wide ? generation.WideWalk : generation.Walk, false);
    // The health is scaled in place, not set, so this must run once per blob; a second pass
    // through the initial state would shrink it again.
    npc.HitPoints *= generation.HealthFactor;
    npc.MaxHitPoints *= generation.HealthFactor;
    if (generation.ShadowFactor > 0.0f)
    {
        const EntityConfig::Entity* config = npc.GetConfig();
        if (config != nullptr)
            npc.ShadowSize = config->ShadowSize * generation.ShadowFactor;
    }
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    npc.State = kStateWander;
    // BlobDrifts builds on the signs of the velocity, so this random unit heading decides which
    // diagonal the blob starts along.
    const float a = kTwoPi * RandomFloat();
    npc.Velocity = Vector2(std::cos(a), std::sin(a));
}

// Pieces start 10 units from the parent at speed 4. With o = (10, 0) the first leaves at (4, 0)
// and the second at (-4, 0); the third shares the second's spot but leaves sideways at (0, -4).
void BlobSplits(Entity_NPC& npc)
{
    const int32_t g = npc.Variant / kGenerationStep;
    const int32_t u = npc.Variant % kGenerationStep;
    const float a = kTwoPi * RandomFloat();
    const Vector2 o = Vector2(std::cos(a), std::sin(a)) * 10.0f;
    struct Piece
    {
        Vector2 At;
        Vector2 Velocity;
    };
    Piece pieces[3] = {{npc.Position + o, o * 0.4f}, {npc.Position - o, o * -0.4f}, {npc.Position - o, Vector2(0.4f * o.Y, -0.4f * o.X)}};
    int32_t count = 2;
    // In the second line, generation 0 yields three pieces whatever the random bit, generation 1
    // does so half the time, and later ones yield two.
    if (u == BossFormSecond && g < 1 + static_cast<int32_t>(Random() & 1))
        count = 3;
    for (int32_t i = 0; i < count; ++i)
    {
        Entity* child = ActiveRoom().Spawn(NpcSplittingBlobBoss, u, pieces[i].At, pieces[i].Velocity, &npc, 0,
                                           npc.GetDropRNG().Next());
        if (child == nullptr)
            continue;
        child->ClearEntityFlags(EntityFlag::Appearing);
        // The child is spawned with the bare units digit and gets its generation here, so a 1
        // leaves 11s and an 11 leaves 21s. This has to precede the child's set-up, which reads
        // Variant for its walk and health.
        child->Variant = npc.Variant + kGenerationStep;
        child->Update();
    }
}

// Pushes the blob further along the diagonal it already travels, so a bounce that flips one
// component also flips that push. A feared or shrunk blob gets an extra push away from its target.
void BlobDrifts(Entity_NPC& npc)
{
    const float k = GenerationOf(npc).Drift;
    npc.Velocity += Vector2(SignOf(npc.Velocity.X) * k, SignOf(npc.Velocity.Y) * k) / npc.Friction;
    npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
    if (!IsFearedOrShrunk(npc))
        return;
    const Vector2 q = npc.Position - TargetPositionOf(npc);
    const float length = q.Length();
    // Both values are divisors below; standing exactly on the target leaves no direction to flee
    // in.
    if (length == 0.0f || npc.Friction == 0.0f)
        return;
    // The push fades with distance: full strength at 70 units or nearer, 0.5 at 95, and nothing
    // from 120 on.
    const float s = std::fmin(std::fmax((120.0f - length) * 0.02f, 0.0f), 1.0f);
    npc.Velocity += q * s / length / npc.Friction;
}

} // namespace

void AI_Type50(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWander;
        npc.SplatColor = ColorMod(0.4f, 0.2f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    npc.Friction *= 0.75f;
    const Vector2 p = TargetPositionOf(npc) - npc.Position;
    switch (npc.State)
    {
    case kStateWander:
        LaneShooterWanders(npc);
        break;
    case kStateShoot:
        LaneShooterShoots(npc, p);
        break;
    case kStateSummon:
        LaneShooterSummons(npc);
        break;
    default:
        break;
    }
    // Counting after the switch lets a state that has just been entered with 0 begin at 1. The
    // set-up update returns earlier and is not counted.
    ++npc.StateFrame;
}

void AI_Type51(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        BlobSetsUp(npc);
        return;
    }
    if (npc.IsDead() && npc.Variant < SplittingBlobFinalGeneration)
        BlobSplits(npc);
    // In the open arena the boss keeps to the room's lower part.
    if (CurrentStepFacts().RoomBossID == BossWithoutWalls && npc.Position.Y < kLowerHalfTop)
    {
        // Moving the blob onto the limit as well as flipping its velocity stops the next update
        // from flipping it again: at Y 312 moving -3, it ends at Y 320 moving +3.
        npc.Velocity.Y = -npc.Velocity.Y;
        npc.Position.Y = kLowerHalfTop;
    }
    // Must come before BlobDrifts, which divides its push by this value.
    npc.Friction *= 0.9f;
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        npc.Pathfinder.MoveRandomly(false);
        return;
    }
    BlobDrifts(npc);
}

namespace {

// The bool exists for its initialiser, which registers both routines during static initialisation.
// The && means the second registration runs only if the first returned true.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcLaneShooterBoss, &AI_Type50) &&
                                          NpcRoutineTable::Register(NpcSplittingBlobBoss, &AI_Type51);

} // namespace
