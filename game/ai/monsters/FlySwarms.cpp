// Flies that go about in numbers: a ring of flies round a centre that drifts toward the player,
// a lone fly that homes in on where the player is heading, and a swarm of five round a leader.
// The ring flies and the lone fly join a player in the flies' form, and turn into plain flies
// for a player who holds the fly friend.
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PillIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateFly = 4;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kRingSmallest = 40.0f;
constexpr float kRingLargest = 70.0f;
constexpr float kRingBreath = 0.5f;
constexpr int32_t kSwarmFollowers = 4;
constexpr float kSwarmSpacing = 50.0f;
constexpr float kSwarmsApart = 100.0f;
constexpr float kHomingTopSpeed = 8.0f;

// The shared rules of the ring and the lone fly; true when the fly is no longer one of them.
bool JoinsOrBecomesPlainFly(Entity_NPC& npc)
{
    Entity* player = Run::FirstPlayerIfAny();
    if (player == nullptr)
    {
        Log(LOG_ASSERT, "Player Manager must always have at least one player\n");
        return false;
    }
    // A dead fly is not taken over, so a kill does not also hand the player a blue fly.
    if (player->HasPlayerForm(PlayerFormFlies) && !npc.IsDead())
    {
        npc.Remove();
        player->AddBlueFliesAt(1, npc.Position, nullptr);
        return true;
    }
    if (player->HoldsCollectible(CollectibleFlyFriend))
    {
        npc.Morph(NpcDriftFly, 0, 0, -1);
        // The plain fly uses these fields differently: AI_Type13 reads V1 as jitter and V2 as
        // rebound, while here V1.Y can be a radius of 70 and V2 a place in the room. Left in
        // place, they would fling the fly away.
        npc.V1 = Vector2();
        npc.V2 = Vector2();
        return true;
    }
    return false;
}

// For a ring fly TargetPosition is the ring's centre, V1.X its slot angle, V1.Y the radius, V2 the
// slot's place, and I1 is 1 while the ring grows. A fly that is its own parent, or has none,
// leads.
void SetUpRing(Entity_NPC& npc)
{
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    const Entity* parent = npc.GetParent();
    npc.TargetPosition = parent == nullptr || parent == &npc ? npc.Position : parent->TargetPosition;
    npc.I1 = 1;
    npc.V1.Y = kRingSmallest;
    npc.State = kStateFly;
}

// The leader moves the centre toward its target and lets the ring breathe.
void LeadRing(Entity_NPC& npc, const Vector2& d)
{
    const Vector2 step = UnitOrZero(d) * 2.0f;
    // I2 is the distance to keep: within it the centre backs off by the same two units. The
    // distance is measured from the leader, not from the centre.
    const float keep = static_cast<float>(npc.I2);
    if (d.LengthSquared() > keep * keep)
        npc.TargetPosition += step;
    else
        npc.TargetPosition = npc.TargetPosition - step;
    if (npc.I1 == 1)
    {
        // Growing from 40, the radius reaches 70.5 after 61 calls and only then turns round, so
        // both limits are passed by half a step.
        npc.V1.Y += kRingBreath;
        if (npc.V1.Y > kRingLargest)
            npc.I1 = 0;
    }
    else
    {
        npc.V1.Y -= kRingBreath;
        if (npc.V1.Y < kRingSmallest)
            npc.I1 = 1;
    }
}

void FlyInRing(Entity_NPC& npc, int32_t index, int32_t count)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished(""))
        sprite.Play("Fly", false);
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    Entity* parent = npc.GetParent();
    if (parent == nullptr || parent == &npc)
    {
        LeadRing(npc, d);
    }
    else
    {
        // The rest copy centre and radius from the leader, so one fly decides for the whole ring.
        npc.TargetPosition = parent->TargetPosition;
        if (const auto* leader = Entity_NPC::From(parent))
            npc.V1.Y = leader->V1.Y;
    }
    // Without any fly found the slot angle stays as it was.
    if (count > 0)
        npc.V1.X = static_cast<float>(index) * kTwoPi / static_cast<float>(count);
    // A full turn takes about 67 frames; subtracting it below makes the angle run backwards.
    const float turn = static_cast<float>(CurrentStepFacts().FrameCount) * 0.03f * kPi;
    const float a = std::fmod(npc.V1.X - turn, kTwoPi);
    npc.V2 = npc.TargetPosition + Vector2(std::cos(a), std::sin(a)) * npc.V1.Y;
    // More than 10 units off, the fly heads for its slot at speed 6. Nearer, it is put right on it
    // and stopped, as leftover speed would carry it past.
    if ((npc.V2 - npc.Position).LengthSquared() > 100.0f)
    {
        npc.Velocity = UnitOrZero(npc.V2 - npc.Position) * 6.0f;
    }
    else
    {
        npc.Velocity = Vector2();
        npc.Position = npc.V2;
    }
}

void SetUpSwarm(Entity_NPC& npc)
{
    // A fly that has a parent skips the loop, which keeps followers from spawning swarms of their
    // own.
    if (npc.GetParent() == nullptr)
    {
        for (int32_t i = 0; i < kSwarmFollowers; ++i)
        {
            const uint32_t seed = npc.GetDropRNG().Next();
            const float angle = RandomFloat() * kTwoPi;
            const Vector2 at = npc.Position + Vector2(std::cos(angle), std::sin(angle)) * 10.0f;
            Entity* follower = ActiveRoom().Spawn(npc.Type, npc.Variant, at, Vector2(), &npc, npc.SubType, seed);
            if (follower != nullptr)
                follower->SetParent(&npc);
        }
    }
    npc.TargetPosition = npc.Position;
    npc.State = kStateFly;
}

// A dying leader hands the swarm to its first follower.
void HandOverSwarm(Entity_NPC& npc, EntityList& list)
{
    // Runs again while the dead leader is still updated, but after the first pass no fly has it as
    // parent, so a repeat changes nothing.
    const EntityList::EL all = list.QueryType(npc.Type, npc.Variant, -1, true, false);
    Entity* successor = nullptr;
    for (Entity* other : all)
    {
        if (other->GetParent() != &npc)
            continue;
        if (successor == nullptr)
        {
            successor = other;
            // Losing its parent makes this fly the leader. It also needs the centre handed over,
            // because as a follower it read the parent's and left its own unchanged.
            other->SetParent(nullptr);
            other->TargetPosition = npc.TargetPosition;
        }
        else
        {
            other->SetParent(successor);
        }
    }
}

// Pushes every near swarm fly of a later index away, and this one the other way.
void SpaceOut(Entity_NPC& npc, EntityList& list)
{
    const EntityList::EL near = list.QueryRadius(npc.Position, kSwarmSpacing, static_cast<uint32_t>(EntityPartition::BombOrEnemy));
    const bool leads = npc.GetParent() == nullptr;
    for (Entity* other : near)
    {
        // Going by index, a pair is handled once, by the lower of the two, which moves both. The
        // fly itself passes this test but is stopped by the length of 0.
        if (other->Index < npc.Index)
            continue;
        const Vector2 d = npc.Position - other->Position;
        const float length = d.Length();
        if (length > 0.0f)
        {
            // The push is 0.375 at 25 units and fades to nothing at 50.
            const Vector2 push = d * (1.0f - length / kSwarmSpacing) * 0.75f / length;
            npc.Velocity += push;
            other->Velocity = other->Velocity - push;
        }
    }
    if (!leads)
        return;
    for (Entity* other : near)
    {
        if (other == &npc || other->GetParent() != nullptr)
            continue;
        const Vector2 d = npc.TargetPosition - other->TargetPosition;
        const float length = d.Length();
        // At 40 units between the centres this one moves 0.3 away; the other is not touched.
        if (length > 0.0f && length < kSwarmsApart)
            npc.TargetPosition += d * (1.0f - length / kSwarmsApart) * 0.5f / length;
    }
}

void FlyInSwarm(Entity_NPC& npc)
{
    // V1 was worked out in the previous call, so steering takes effect one call late.
    npc.Velocity += npc.V1;
    const Entity* parent = npc.GetParent();
    // Copied before the centre moves, so the leader steers by the old centre in this call.
    Vector2 centre = npc.TargetPosition;
    if (parent == nullptr)
    {
        const Vector2 toward = npc.CalcTargetPosition(0.0f) - npc.TargetPosition;
        // At most 5 units per call, and just the remainder when nearer, so the centre does not
        // overshoot.
        npc.TargetPosition += toward.Length() > 5.0f ? toward.Normalized() * 5.0f : toward;
    }
    else
    {
        centre = parent->TargetPosition;
    }
    const float side = npc.Index % 2 != 0 ? -1.0f : 1.0f;
    // Odd and even indices circle in opposite directions, 5 degrees a frame and 25 degrees apart
    // per index: index 3 at frame 10 gives -50 + 75 = 25 degrees. The last factor turns degrees
    // into radians.
    const float angle = (static_cast<float>(npc.GetFrameCount()) * side * 5.0f + static_cast<float>(npc.Index) * 25.0f) *
                        0.017453292f;
    const float u = 0.8f * RandomFloat();
    // A pull of 3 percent of the gap to the centre, plus a wobble of up to 0.8.
    npc.V1 = (centre - npc.Position) * 0.03f + Vector2(std::cos(angle), std::sin(angle)) * u;
    if (EntityList* list = ActiveRoom().RoomEntities())
        SpaceOut(npc, *list);
    npc.Friction *= 0.8f;
}

void PlayFly(Entity_NPC& npc)
{
    npc.GetSprite().Play("Fly", false);
    npc.GetSprite().FlipX = npc.Velocity.X > 0.0f;
}

} // namespace

void AI_RingOfFlies(Entity_NPC& npc)
{
    // On true the fly has been removed or has changed its type, so the ring's rules must no longer
    // touch it.
    if (JoinsOrBecomesPlainFly(npc))
        return;
    EntityList* list = ActiveRoom().RoomEntities();
    const EntityList::EL ring = list != nullptr ? list->QueryType(NpcRingFly, -1, -1, true, false) : EntityList::EL();
    int32_t count = 0;
    int32_t index = 0;
    for (Entity* fly : ring)
    {
        // The slot number is the count of ring flies listed before this one.
        if (fly == &npc)
            index = count;
        count += 1;
    }
    if (count == 0)
        Log(LOG_ASSERT, "ai_ring_of_flies: NumFlies <= 0\n");
    // The first ring fly listed becomes the parent, even of itself, which is why SetUpRing and
    // FlyInRing compare the parent with the fly. It has to be set before SetUpRing reads it.
    if (npc.GetParent() == nullptr && count > 0)
        npc.SetParent(*ring.begin());
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpRing(npc);
        return;
    }
    if (npc.State == kStateFly)
        FlyInRing(npc, index, count);
}

// Also runs the flies that CoughFly sends out, as those are spawned as NpcHomingFly.
void AI_Type256(Entity_NPC& npc)
{
    if (JoinsOrBecomesPlainFly(npc))
        return;
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.StateFrame = 0;
        npc.State = kStateFly;
        npc.V1.X = RandomFloat() * kTwoPi;
        return;
    }
    if (npc.State == kStateFly)
    {
        npc.V1.X += 0.18849558f;
        if (npc.V1.X >= kTwoPi)
            npc.V1.X -= kTwoPi;
        const Entity* target = npc.GetPlayerTarget();
        const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
        // Aims ahead by the target's velocity times half the distance: a target moving at 4 is led
        // by 200 units from 100 away, but by 20 from 10 away.
        const Vector2 lead = d + (target != nullptr ? target->Velocity : Vector2()) * 2.0f * d.Length() * 0.25f;
        const Vector2 n = UnitOrZero(lead) * 15.0f * 0.9f;
        const Vector2 w(10.0f * std::cos(npc.V1.X * 0.5f) + n.X, 10.0f * std::sin(npc.V1.X) + n.Y);
        // The factors come to 0.0225, so the homing part, 13.5 long, adds about 0.3 per call.
        npc.Velocity += w * 0.75f * 0.9f * 0.033333335f;
        if (npc.Velocity.Length() > kHomingTopSpeed)
            npc.Velocity = npc.Velocity.Normalized() * kHomingTopSpeed;
        npc.Friction *= 0.95f;
    }
    PlayFly(npc);
}

void AI_Type281(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpSwarm(npc);
        PlayFly(npc);
        return;
    }
    EntityList* list = ActiveRoom().RoomEntities();
    // A dead follower needs no successor, since the swarm's centre is kept by the fly without a
    // parent.
    if (npc.IsDead() && npc.GetParent() == nullptr && list != nullptr)
        HandOverSwarm(npc, *list);
    if (npc.State == kStateFly)
        FlyInSwarm(npc);
    PlayFly(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcRingFly, &AI_RingOfFlies) &&
                                          NpcRoutineTable::Register(NpcHomingFly, &AI_Type256) &&
                                          NpcRoutineTable::Register(NpcSwarmFly, &AI_Type281);

} // namespace
