// A boss of three NPCs of one type chained head, middle and tail. The head roams the grid,
// charges along an axis at the player, swallows the bombs it runs into and leads the tail to drop
// monsters or poop; the body segments step in the head's footsteps by replaying its trail of
// past positions, and the segments share their damage so that they fall together.
#include <algorithm>
#include <cmath>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/StepFacts.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcColorTable.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// AI_Type28 runs once per step for a segment and branches on I1: index 0 runs the head's state
// machine, 1 and 2 copy a point of their parent's trail. The trail is extended at the end of that
// call, after the segment has moved, so followers read finished positions. State code returns the
// walk set to show, or null when it has chosen its own animation. The head drives the tail by
// writing State and StateFrame through the child links, and StateFrame is the clock shared by
// roaming, charging, dropping and swallowing, so a change of state has to reset it deliberately.
constexpr int32_t kStateRoam = 4;
constexpr int32_t kStateCharge = 8;
constexpr int32_t kStateSpit = 12;
constexpr int32_t kStateDrop = 13;
constexpr int32_t kStateSwallowed = 16;
constexpr int32_t kSegments = 3;
constexpr uint32_t kMostCandidates = 64;
// The diagonal of a 40 unit cell plus one unit of slack, about 57.6, so a diagonal neighbour still
// links.
constexpr float kLinkReach = 40.0f * 1.4142135f + 1.0f;
constexpr float kTrailStep = 2.0f;
constexpr int32_t kBlockedPath = 999;
constexpr int32_t kRoomWithoutPoop = 16;
// One cap serves three counts: red poop in the room, NPCs queried by this boss's spawner type, and
// living enemies before a heart is laid.
constexpr int32_t kDropCap = 5;
constexpr uint64_t kHeadFlag = static_cast<uint64_t>(EntityFlag::NoKillNotify);
constexpr uint64_t kBodyFlag = static_cast<uint64_t>(EntityFlag::NoBossHealthCount);
constexpr uint64_t kAttackBlockers = kDisabled;
// The boss colour that tints the anchors the first kind's subtype drops.
constexpr int32_t kAnchorTint = 9;

// The animations of a walk set: sideways, down, up.
struct WalkSet
{
    const char* Side;
    const char* Down;
    const char* Up;
};

constexpr WalkSet kWalkNormal = {"WalkNormalHori", "WalkNormalDown", "WalkNormalUp"};
constexpr WalkSet kWalkCharge = {"WalkAttack01Hori", "WalkAttack01Down", "WalkAttackUp"};
constexpr WalkSet kWalkDropping = {"WalkType28Hori", "WalkType28Down", "WalkNormalUp"};
constexpr WalkSet kWalkDropped = {"WalkAttack02Hori", "WalkAttack02Down", "WalkAttackUp"};
constexpr WalkSet kWalkSad = {"WalkSadHori", "WalkSadDown", "WalkNormalUp"};
constexpr WalkSet kWalkSpit = {"SpitHori", "SpitDown", "SpitUp"};

struct SegmentLook
{
    const char* Appear;
    float ShadowSize;
    float RenderZOffset;
};

// By segment index; a shadow size below 0 keeps the configured one.
constexpr SegmentLook kSegmentLooks[kSegments] = {
    {"AppearHead", -1.0f, 1500.0f}, {"AppearBody01", 0.34f, 500.0f}, {"AppearBody02", 0.26f, -500.0f}};

// Decides in HoldBomb whether a swallowed bomb is spat at the player or set off inside the head.
bool IsSpitter(const Entity_NPC& npc)
{
    return npc.Variant == 0 && npc.SpawnerType == NpcWeaverBoss;
}

// The walk set's animation for the velocity: sideways when it moves more across than along.
const char* WalkName(Entity_NPC& npc, const WalkSet& set)
{
    // Equal components count as vertical, and a segment standing still gets the upward animation
    // because Y is not above 0. The vertical cases leave FlipX as it was.
    const Vector2 v = npc.Velocity;
    if (std::abs(v.X) > std::abs(v.Y))
    {
        npc.GetSprite().FlipX = v.X < 0.0f;
        return set.Side;
    }
    return v.Y > 0.0f ? set.Down : set.Up;
}

void ShrinkWithHealth(Entity_NPC& npc)
{
    // A maximum of 0 and hit points below 0 both end as a ratio of 0, so the scale runs from 1.05
    // at full health down to 0.7. At half health it is 0.875.
    const float ratio = npc.MaxHitPoints > 0.0f ? npc.HitPoints / npc.MaxHitPoints : 0.0f;
    const float r = ratio > 0.0f ? ratio : 0.0f;
    npc.SetScale(0.7f + 0.35f * r);
    npc.Velocity.X *= 1.1f - 0.14f * r;
}

// Sets both directions together, because bodies follow the parent link while dressing and the drop
// signal walk the child links.
void Link(Entity_NPC& prev, Entity_NPC& next)
{
    next.SetParent(&prev);
    prev.SetChild(&next);
}

// Every free segment of its kind within reach joins the chain behind this one, nearest first;
// the segments still missing are spawned where it stands.
void BuildChain(Entity_NPC& npc)
{
    // The query is expected to return the caller as well, so an empty result is logged; the loops
    // below then find no candidates and segments are spawned instead.
    const EntityList::EL same = npc.QueryNPCsType(npc.Type, npc.Variant);
    if (same.Count == 0)
        Log(LOG_ASSERT, "Type28 cannot find Type28?! - Should at least find myself.\n");
    Entity_NPC* candidates[kMostCandidates] = {};
    uint32_t count = 0;
    for (Entity* entity : same)
    {
        auto* other = Entity_NPC::From(entity);
        if (other != nullptr && other != &npc && other->GetParent() == nullptr && other->GetChild() == nullptr &&
            !other->IsDead() && count < kMostCandidates)
            candidates[count++] = other;
    }
    // Distances are taken from the head, and the stable sort keeps the query order for equal ones.
    std::stable_sort(candidates, candidates + count,
                     [&npc](const Entity_NPC* a, const Entity_NPC* b) { return AI_Type28_CompareDistance(npc, *a, *b); });
    Entity_NPC* prev = &npc;
    int32_t linked = 1;
    for (uint32_t i = 0; i < count && linked < kSegments; ++i)
    {
        // Reach is measured from the last linked segment, not from the head. Candidates in a line
        // at 40 and 80 both join, each 40 from the one before; at 40 and 100 the second is 60
        // away, so the search stops and the tail is spawned.
        if ((candidates[i]->Position - prev->Position).Length() > kLinkReach)
            break;
        Link(*prev, *candidates[i]);
        prev = candidates[i];
        ++linked;
    }
    for (; linked < kSegments; ++linked)
    {
        auto* segment = Entity_NPC::From(ActiveRoom().Spawn(npc.Type, npc.Variant, npc.Position, Vector2(), &npc,
                                                                      npc.SubType, Random()));
        // A failed spawn leaves a shorter chain, which is why the code that walks the links tests
        // them for null.
        if (segment == nullptr)
            break;
        Link(*prev, *segment);
        prev = segment;
    }
}

// Walks from the head along the child links and stores the position in the chain in I1, which
// later picks the routine and the trail depth. It therefore has to run after BuildChain.
void DressSegments(Entity_NPC& head)
{
    Entity* segment = &head;
    for (int32_t k = 0; k < kSegments && segment != nullptr; ++k, segment = segment->GetChild())
    {
        auto* npc = Entity_NPC::From(segment);
        if (npc == nullptr)
            break;
        const SegmentLook& look = kSegmentLooks[k];
        npc->I1 = k;
        npc->GetSprite().Play(look.Appear, false);
        if (look.ShadowSize >= 0.0f)
            npc->ShadowSize = look.ShadowSize;
        npc->RenderZOffset = look.RenderZOffset;
        if (k == 0)
            npc->ClearEntityFlags(kHeadFlag);
        else
            npc->AddEntityFlags(kBodyFlag);
    }
}

void SetUp(Entity_NPC& npc)
{
    // The first unlinked segment to run builds the chain and stays in the init state for that
    // step. On its next call it has a child and passes here into roaming, as do the segments it
    // linked. If no child could be made, the build is tried again.
    if (npc.GetParent() != nullptr || npc.GetChild() != nullptr)
    {
        npc.State = kStateRoam;
        return;
    }
    BuildChain(npc);
    DressSegments(npc);
}

// Only the tail of the tail-bound kind takes hits from outside the chain.
void RefuseOutsideHits(Entity_NPC& npc)
{
    if (npc.Variant != ChainedBossTailHurts || npc.I1 == 2 || !(npc.GetFrameDamage() > 0.0f))
        return;
    const auto& hits = npc.GetPendingDamage();
    // Amounts are set to 0 in place. Hits whose source has the same type and variant keep their
    // amount, so damage coming from the chain itself still counts.
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if (hits[i].Source.Type != npc.Type || hits[i].Source.Variant != npc.Variant)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

// The centre of the cell of a position, as the tail drops there.
bool DropSpot(const Vector2& point, int32_t& cell, Vector2& centre)
{
    // Returning false leaves centre untouched, and the width test keeps the division and remainder
    // below from a width of 0.
    const RoomGrid* grid = Grid();
    if (grid == nullptr || grid->GetWidth() <= 0)
        return false;
    cell = grid->GetGridIndex(point);
    if (cell < 0)
        return false;
    // Cell 0 is centred on (40, 120) and cells are 40 apart. With a width of 15, cell 17 is column
    // 2, row 1, which gives (120, 160).
    centre = Vector2(static_cast<float>(cell % grid->GetWidth()) * 40.0f + 40.0f,
                     static_cast<float>(cell / grid->GetWidth()) * 40.0f + 120.0f);
    return true;
}

void DropPoop(Entity_NPC& tail, int32_t cell)
{
    const GridEntityType standing = ActiveRoom().GridTypeInCell(cell);
    // Decorations and webs count as free ground; another grid entity in the cell stops the drop.
    const bool blocked = ActiveRoom().GridEntityInCell(cell) != nullptr && standing != GridEntityType::Decoration &&
                         standing != GridEntityType::Web;
    if (blocked || CurrentStepFacts().RoomType == kRoomWithoutPoop)
        return;
    ActiveRoom().SpawnGridEntityAt(cell, GridEntityType::Poop, PoopRed, tail.GetDropRNG().Next(), 0);
}

void DropHeart(Entity_NPC& tail, const Vector2& centre)
{
    // The cap is on living enemies as AliveEnemies counts them, not on hearts alone.
    if (AliveEnemies(tail) >= kDropCap)
        return;
    Entity_NPC* heart = SpawnNpc(NpcRoamingHeart, 0, centre, &tail);
    if (heart == nullptr)
        return;
    heart->HitPoints *= 0.7f;
    heart->SetScale(heart->GetScale() * 0.5f);
    heart->SetParent(&tail);
}

void DropMonsters(Entity_NPC& tail, const Vector2& centre)
{
    // The fly is the choice for variants other than 0; variant 0 picks one of two worms by
    // subtype.
    int32_t type = NpcSpittingFly;
    if (tail.Variant == 0)
        type = tail.SubType == ChainedBossDropsShooters ? NpcShootingWorm : NpcChargingWorm;
    // One roll in three spawns an extra monster here under a louder sound. The spawn after the
    // branch happens either way, so the drop is one or two monsters.
    if (Random() % 3 == 0)
    {
        tail.PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
        Spawn(type, 0, centre, Vector2(), &tail);
    }
    else
    {
        tail.PlaySound(SoundMonsterSummon, 0.7f, 2, false, 1.0f);
    }
    Entity* spawned = Spawn(type, 0, centre, Vector2(), &tail);
    // Pushes the monster from the cell centre back towards the tail by a tenth of the distance,
    // over the tail's friction. With the centre 20 to the right and a friction of 1, it gets -2 in
    // X. The guard avoids dividing by 0.
    if (spawned != nullptr && tail.Friction > 0.0f)
        spawned->Velocity = spawned->Velocity - (centre - tail.Position) * (0.1f / tail.Friction);
}

void LayDrop(Entity_NPC& tail)
{
    // Takes the point five back, or the oldest of a shorter trail. An empty trail makes the
    // unsigned subtraction wrap around, so the IsEmpty test below must stay ahead of the call to
    // At.
    const uint32_t age = tail.PositionTrail.Size() > 5 ? 5 : tail.PositionTrail.Size() - 1;
    int32_t cell = -1;
    Vector2 centre;
    if (!tail.PositionTrail.IsEmpty() && DropSpot(tail.PositionTrail.At(age), cell, centre))
    {
        // For the tail-bound variant, subtype 0 lays poop and other subtypes lay a heart. Variant
        // 0 with the anchor subtype lays an anchor, and what remains falls through to monsters.
        if (tail.Variant == ChainedBossTailHurts && tail.SubType == 0)
            DropPoop(tail, cell);
        else if (tail.Variant == ChainedBossTailHurts)
            DropHeart(tail, centre);
        else if (tail.Variant == 0 && tail.SubType == ChainedBossDropsAnchors)
        {
            tail.PlaySound(SoundMonsterSummon, 0.7f, 2, false, 1.0f);
            if (Entity_NPC* anchor = SpawnNpc(NpcRegrowingAnchor, 0, centre, &tail))
            {
                anchor->BaseColor = NpcColorTable::Boss(kAnchorTint);
                anchor->ResetColor();
            }
        }
        else
            DropMonsters(tail, centre);
    }
    // Reached whether or not something was laid, so a blocked cell uses up the drop instead of
    // holding the tail in this state.
    tail.State = kStateRoam;
}

void StepTailDrop(Entity_NPC& tail)
{
    // LeadDrop sets the counter to 0, so the first step here sees 1 and starts the animation, and
    // the fifth lays the drop.
    ++tail.StateFrame;
    if (tail.StateFrame == 1)
    {
        tail.PlaySound(SoundAngryGrunt, 1.0f, 2, false, 1.0f);
        const Entity* parent = tail.GetParent();
        // Points from the tail to the segment ahead; the drop animation faces the opposite way,
        // with PoopUp chosen when the parent is below. Without a parent the zero vector also gives
        // PoopUp.
        const Vector2 d = parent != nullptr ? parent->Position - tail.Position : Vector2();
        if (std::abs(d.X) > std::abs(d.Y))
        {
            Restart(tail.GetSprite(), "PoopSide");
            tail.GetSprite().FlipX = d.X > 0.0f;
        }
        else
            Restart(tail.GetSprite(), d.Y >= 0.0f ? "PoopUp" : "PoopDown");
    }
    if (tail.StateFrame == 5)
        LayDrop(tail);
}

void StepBody(Entity_NPC& npc)
{
    const bool tail = npc.I1 == 2;
    if (tail)
    {
        // The tail waits for its current animation to end, since restarting the walk here would
        // cut off the drop animation.
        if (npc.GetSprite().IsFinished(""))
            npc.GetSprite().Play("WalkBody02", false);
    }
    else
        npc.GetSprite().Play("WalkBody01", false);
    const Entity_NPC* parent = npc.GetParentNPC();
    // A segment that has lost its parent has no trail to follow and dies.
    if (parent == nullptr)
    {
        npc.Kill();
    }
    else
    {
        // Trail points lie 2 units apart, so the middle rides about 30 units behind the head and
        // the tail about 26 behind the middle.
        const uint32_t k = tail ? 13 : 15;
        // Index k needs k + 1 points: 16 for the middle, which is the full trail, and 14 for the
        // tail. Until the parent has laid that many, the segment is not moved here.
        if (parent->PositionTrail.Size() > k)
        {
            npc.Position = parent->PositionTrail.At(k);
            npc.Velocity = Vector2();
            // The segment's own trail is extended later in the step, so its newest point still
            // dates from before this move. If it moved more than one trail step, it is pushed
            // along the parent's path: two points 2 apart times 4 gives a push 8 long.
            if (!npc.PositionTrail.IsEmpty() && (npc.Position - npc.PositionTrail.At(0)).Length() > kTrailStep)
                npc.AddVelocity((parent->PositionTrail.At(k - 1) - parent->PositionTrail.At(k)) * 4.0f);
        }
    }
    if (tail && npc.State == kStateDrop)
        StepTailDrop(npc);
}

// Roams at full health; the tail-bound poop kind flees the player when nearly beaten.
bool Flees(const Entity_NPC& npc)
{
    return npc.Variant == ChainedBossTailHurts && npc.SubType == 0 && npc.HitPoints < 0.3f * npc.MaxHitPoints;
}

const WalkSet* Flee(Entity_NPC& npc)
{
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        for (int i = 0; i < 3; ++i)
            npc.Pathfinder.MoveRandomly(false);
        return &kWalkNormal;
    }
    // Picks the diagonal that the current velocity already leans towards and pushes 2 units on
    // each axis, so the path turns when something else reverses a component. A component of 0
    // counts as negative.
    const float sx = npc.Velocity.X > 0.0f ? 1.0f : -1.0f;
    const float sy = npc.Velocity.Y >= 0.1f ? 1.0f : -1.0f;
    if (npc.Friction > 0.0f)
        npc.Velocity += Vector2(2.0f * sx, 2.0f * sy) / npc.Friction;
    if (IsFearedOrShrunk(npc))
    {
        const Vector2 a = npc.Position - TargetPositionOf(npc);
        // The push away from the target fades with distance: 1.8 at 75 units or nearer, 0.8 at
        // 100, and nothing from 120 on.
        npc.AddVelocity(UnitOrZero(a) * std::clamp((120.0f - a.Length()) * 0.04f, 0.0f, 1.8f));
    }
    return &kWalkNormal;
}

void TryCharge(Entity_NPC& npc)
{
    const float u = RandomFloat();
    const Entity* target = npc.GetPlayerTarget();
    // Leads the target by a random share of 16 steps of its movement, so repeated charges do not
    // aim at the same point.
    const Vector2 lead = target != nullptr ? target->Velocity * (u * 16.0f) : Vector2();
    const Vector2 delta = npc.CalcTargetPosition(0.0f) + lead - npc.Position;
    // The predicted point must lie within 20 units, half a cell, of the head's row or column,
    // because the charge runs along one axis.
    if (!(std::abs(delta.Y) < 20.0f || std::abs(delta.X) < 20.0f))
        return;
    const RoomGrid* grid = Grid();
    if ((grid != nullptr && !grid->CheckLine(npc.Position, npc.Position + delta, 0, 0)) ||
        npc.HasEntityFlags(kAttackBlockers))
        return;
    npc.PlaySound(SoundCrawlerDash, 1.0f, 2, false, 1.0f);
    // V1 carries the direction for the whole charge; Charge does not aim again.
    npc.V1 = SnapToMajorAxis(delta);
    npc.StateFrame = 0;
    npc.State = kStateCharge;
    npc.Pathfinder.ResetMovementTarget();
}

int CountDroppedPoop()
{
    const RoomGrid* grid = Grid();
    int count = 0;
    // Without a grid the loop does not run and the count is 0. Red poop counts whoever laid it.
    for (int cell = 0; grid != nullptr && cell < grid->GetSize(); ++cell)
    {
        const GridEntity* entity = ActiveRoom().GridEntityInCell(cell);
        count += entity != nullptr && entity->GetType() == GridEntityType::Poop && entity->GetVariant() == PoopRed ? 1 : 0;
    }
    return count;
}

void TryDrop(Entity_NPC& npc)
{
    // One chance in a hundred per roaming step, rolled first so that the room is searched only on
    // a hit.
    if (Random() % 100 != 0)
        return;
    const int dropped = npc.Variant == ChainedBossTailHurts
                            ? CountDroppedPoop()
                            : static_cast<int>(npc.QueryNPCsSpawnerType(npc.Type, 0, true).Count);
    if (dropped >= kDropCap)
        return;
    npc.StateFrame = 0;
    npc.State = kStateDrop;
    npc.Pathfinder.ResetMovementTarget();
}

const WalkSet* Roam(Entity_NPC& npc)
{
    // Returning here skips the counter, the charge and the drop, so a fleeing head starts no
    // attack.
    if (Flees(npc))
        return Flee(npc);
    npc.Pathfinder.MoveRandomlyAxisAligned(1.5f, false);
    ++npc.StateFrame;
    // Charge and LeadDrop keep counting on StateFrame. A drop ends at 31, so the first charge can
    // be tried 20 roaming steps later, at 51. From then on it is tried each roaming step until one
    // starts or a drop resets the counter.
    if (npc.StateFrame > 50)
        TryCharge(npc);
    // TryCharge may just have changed the state, and a drop begun now would overwrite that charge.
    if (npc.State == kStateRoam)
        TryDrop(npc);
    return &kWalkNormal;
}

const WalkSet* Charge(Entity_NPC& npc, int32_t probeCell)
{
    ++npc.StateFrame;
    if (!npc.CollidesWithGrid() && PathValueAt(probeCell) != kBlockedPath && !npc.HasEntityFlags(kAttackBlockers) &&
        npc.Friction > 0.0f)
    {
        // Friction is lowered before it divides the push, so from a friction of 1 the factor on V1
        // is 3.7 / 0.9, about 4.1. The friction test above keeps the divisor over 0.
        npc.Friction *= 0.9f;
        npc.Velocity += npc.V1 * (3.7f / npc.Friction);
    }
    else
    {
        npc.State = kStateRoam;
        npc.V1 = Vector2();
    }
    return &kWalkCharge;
}

const WalkSet* LeadDrop(Entity_NPC& npc)
{
    ++npc.StateFrame;
    // The head is five steps into its own animation when it starts the tail, whose counter then
    // runs its own five steps to the drop. A chain without a tail just plays the head's part.
    if (npc.StateFrame == 5)
    {
        if (Entity_NPC* middle = npc.GetChildNPC())
        {
            if (Entity_NPC* tail = middle->GetChildNPC())
            {
                tail->State = kStateDrop;
                tail->StateFrame = 0;
            }
        }
    }
    const WalkSet* set = npc.StateFrame <= 10 ? &kWalkDropping : &kWalkDropped;
    if (npc.StateFrame > 30)
        npc.State = kStateRoam;
    return set;
}

void HoldStill(Entity_NPC& npc, Entity& held)
{
    held.Velocity = Vector2();
    held.Position = npc.Position;
}

void Burp(Entity_NPC& npc)
{
    npc.PlaySound(SoundSlidingSpitterDeath, 0.8f, 2, false, 1.0f);
    npc.State = kStateRoam;
    npc.V1 = Vector2();
}

const WalkSet* HoldBomb(Entity_NPC& npc)
{
    // Tested before the increment, so the sound belongs to the call that finds the counter at 1.
    if (npc.StateFrame == 1)
        npc.PlaySound(SoundChainedSwallow, 1.0f, 2, false, 1.0f);
    ++npc.StateFrame;
    npc.Friction *= 0.6f;
    Entity* held = npc.GetEntityRef();
    // The held entity may be gone before the time is up; the head then returns to roaming at once.
    if (held == nullptr)
    {
        Burp(npc);
        return &kWalkNormal;
    }
    HoldStill(npc, *held);
    if (npc.StateFrame < 37)
    {
        // A spitter leaves on the first call that finds the counter at 10 or more, so it does not
        // reach the detonation at 37. The null result keeps ShowWalk from replacing the spit
        // animation started here.
        if (IsSpitter(npc) && npc.StateFrame >= 10)
        {
            npc.State = kStateSpit;
            npc.GetSprite().Play(WalkName(npc, kWalkSpit), false);
            return nullptr;
        }
        return &kWalkSad;
    }
    if (auto* bomb = Entity_Bomb::From(held))
    {
        // A countdown of 0 followed by a direct Update lets the bomb act on it in this step rather
        // than at its next turn.
        bomb->SetExplosionCountdown(0);
        bomb->Update();
    }
    Burp(npc);
    return &kWalkNormal;
}

void SpitBomb(Entity_NPC& npc, Entity& held)
{
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 t = target != nullptr ? target->Position : npc.Position;
    const Vector2 tv = target != nullptr ? target->Velocity : Vector2();
    // The lead grows with distance: at 200 units it is 20 steps of the target's velocity, so a
    // target moving 2 per step is aimed at 40 ahead. Without a target the aim is the head itself,
    // and the bomb gets no speed.
    const Vector2 aim = t + tv * ((t - npc.Position).Length() * 0.1f);
    const Vector2 v = UnitOrZero(aim - npc.Position) * 20.0f;
    npc.PlaySound(SoundWormShot, 1.2f, 2, false, 1.0f);
    held.Velocity = v;
    held.Position = npc.Position + v;
    if (auto* bomb = held.ToBomb())
    {
        Restart(bomb->GetSprite(), "Pulse");
        // Replaces the 24 that Spit has just set, so the fuse runs from the release.
        bomb->SetExplosionCountdown(18);
        bomb->SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
        bomb->Visible = true;
        bomb->SetParent(&npc);
    }
    // Letting go of the reference stops Spit from pinning the bomb to the head again on the next
    // step.
    npc.SetEntityRef(nullptr);
}

void Spit(Entity_NPC& npc)
{
    if (Entity* held = npc.GetEntityRef())
    {
        HoldStill(npc, *held);
        // Setting the countdown again while the bomb is held keeps it from running out before the
        // animation's Shoot event.
        if (auto* bomb = Entity_Bomb::From(held))
            bomb->SetExplosionCountdown(24);
        if (npc.GetSprite().IsEventTriggered("Shoot"))
            SpitBomb(npc, *held);
    }
    // The end of the animation leaves the state even if the held entity vanished before the event.
    if (npc.GetSprite().IsFinished(""))
    {
        npc.State = kStateRoam;
        npc.V1 = Vector2();
        npc.V2.X = 0.0f;
        npc.I2 = 0;
    }
}

const WalkSet* RunHeadState(Entity_NPC& npc, int32_t probeCell)
{
    switch (npc.State)
    {
    case kStateRoam:
        return Roam(npc);
    case kStateCharge:
        return Charge(npc, probeCell);
    case kStateDrop:
        return LeadDrop(npc);
    case kStateSwallowed:
        return HoldBomb(npc);
    case kStateSpit:
        Spit(npc);
        return nullptr;
    default:
        return &kWalkNormal;
    }
}

// The cell a grid length ahead, which the head bites into and whose path value ends a charge.
int32_t ProbeCell(const Entity_NPC& npc)
{
    // A head standing still has a zero direction and probes its own cell.
    const Vector2 p = npc.Position + UnitOrZero(npc.Velocity) * 40.0f;
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return -1;
    // Adding 0.5 before the cast rounds to the nearest cell centre: X = 130 gives 2.25, then 2.75,
    // hence column 2, whose centre is 120.
    const int32_t column = static_cast<int32_t>((p.X - 40.0f) / 40.0f + 0.5f);
    const int32_t row = static_cast<int32_t>((p.Y - 120.0f) / 40.0f + 0.5f);
    if (column < 0 || row < 0 || column >= grid->GetWidth() || row >= grid->GetHeight())
        return -1;
    return column + row * grid->GetWidth();
}

void ShowWalk(Entity_NPC& npc, const WalkSet* set)
{
    if (set == nullptr)
        return;
    const char* name = WalkName(npc, *set);
    // While a bomb is held the head shows the first frame of its direction's animation, stopped.
    // HoldBomb may already have changed the state, in which case the walk plays normally.
    if (npc.State != kStateSwallowed)
    {
        npc.GetSprite().Play(name, false);
        return;
    }
    npc.GetSprite().Play(name, false);
    npc.GetSprite().SetFrame(name, 0.0f);
    npc.GetSprite().MainAnimation.Playing = false;
    if (Entity_NPC* middle = npc.GetChildNPC())
    {
        // Writing this state over the tail's drop state cancels a drop that has not been laid yet.
        middle->State = kStateSwallowed;
        if (Entity_NPC* tail = middle->GetChildNPC())
            tail->State = kStateSwallowed;
    }
}

void StepHead(Entity_NPC& npc)
{
    EqualiseChain(npc);
    const int32_t probeCell = ProbeCell(npc);
    // The bite is dealt in every head state, before the state code moves the head, and uses the
    // same cell that Charge tests.
    if (probeCell >= 0 && ActiveRoom().GridEntityInCell(probeCell) != nullptr)
        ActiveRoom().HurtGridInCell(probeCell, 1);
    ShowWalk(npc, RunHeadState(npc, probeCell));
    // A head alone cannot go on, so a chain needs at least a middle segment.
    if (npc.GetChild() == nullptr)
        npc.Kill();
}

// The trail keeps the newest 16 points, which holds the deepest point a body segment reads (the 15th).
constexpr uint32_t kTrailPoints = 16;

// Lays points every 2 units along the way the segment went since its newest point.
void RecordTrail(Entity_NPC& npc)
{
    if (npc.PositionTrail.IsEmpty())
        npc.PositionTrail.PushFront(npc.Position);
    const Vector2 newest = npc.PositionTrail.At(0);
    const Vector2 gap = npc.Position - newest;
    const float d = gap.Length();
    // The finite test comes first because casting an infinite or NaN count to an unsigned integer
    // is undefined.
    if (std::isfinite(d) && d > kTrailStep)
    {
        const Vector2 s = gap * (kTrailStep / d);
        // Leaves a rest of more than 0 and at most 2 units for later: a gap of 7 gives 3 points at
        // 2, 4 and 6, and a gap of 6 gives points at 2 and 4.
        const auto steps = static_cast<uint32_t>(std::ceil((d - kTrailStep) / kTrailStep));
        // Only the last pushes of a long jump stay in the trail.
        const uint32_t first = steps > kTrailPoints ? steps - kTrailPoints + 1 : 1;
        // A jump of 20 steps starts at 5, which yields exactly the 16 points that are kept, oldest
        // first so that the newest ends up in front.
        for (uint32_t i = first; i <= steps; ++i)
            npc.PositionTrail.PushFront(newest + s * static_cast<float>(i));
    }
    npc.PositionTrail.KeepNewest(kTrailPoints);
}

// Applied after the state code has divided its pushes by the friction; a smaller factor slows the
// head and body more.
float FrictionFactor(const Entity_NPC& npc)
{
    if (npc.Variant == 0 && npc.SubType == ChainedBossDropsAnchors)
        return 0.75f;
    if (npc.Variant == 0 && npc.SubType == ChainedBossDropsShooters)
        return 0.86f;
    return 0.8f;
}

} // namespace

bool AI_Type28_CompareDistance(const Entity_NPC& head, const Entity_NPC& a, const Entity_NPC& b)
{
    if (&a == &head)
        return true;
    if (&b == &head)
        return false;
    // Equal distances give false both ways, as a sort comparison needs.
    return (a.Position - head.Position).Length() < (b.Position - head.Position).Length();
}

void AI_Type28(Entity_NPC& npc)
{
    if (npc.Variant == ChainedBossShrinking)
        ShrinkWithHealth(npc);
    if (npc.IsDead())
    {
        npc.PlaySound(SoundSlidingSpitterDeath, 0.5f, 2, false, 1.0f);
        // Death passes to both neighbours, and each of them passes it on when its own routine
        // runs, so the loss of one segment brings down the chain.
        if (Entity* child = npc.GetChild())
            child->Kill();
        if (Entity* parent = npc.GetParent())
            parent->Kill();
    }
    // Returns before the trail is touched, so recording begins after the segments have been linked
    // and dressed.
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    RefuseOutsideHits(npc);
    if (npc.I1 == 1 || npc.I1 == 2)
        StepBody(npc);
    else
        StepHead(npc);
    RecordTrail(npc);
    npc.Friction *= FrictionFactor(npc);
}

namespace {

// The variable exists for its initialiser, which registers the routine during static
// initialisation.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSwallower, &AI_Type28);

} // namespace
