// Bosses built from several NPCs of one type that link into a chain when they are set up and
// crawl as one body: the head steers, every other segment replays its parent's trail a few
// entries behind. One build drops poop from its tail and heals the next segment when its head
// dies; one shares a single health pool, dashes at the player and bursts into monsters.
#include <algorithm>
#include <cmath>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/RoomType.h"
#include "core/StepFacts.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"
#include "grid/GridEntity_Poop.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

constexpr int32_t kStateCrawl = 4;
constexpr float kLinkReach = 42.0f;
constexpr uint32_t kDropShiftIdx = 30;
constexpr int32_t kDashRestFrames = 50;
constexpr int32_t kCoastCooldown = 30;
// The trail gains an entry once a segment has moved more than this far, so entries measure
// distance and not time. Following four entries behind thus means roughly 12 units or more along
// the path.
constexpr float kTrailStep = 3.0f;
constexpr float kSnapReach = 10.0f;
constexpr float kCatchUp = 15.0f;
constexpr float kHeadHeal = 25.0f;
constexpr int32_t kCellLimit = 447;
constexpr uint64_t kDashBlockers = EntityFlag::Frozen | EntityFlag::Charmed | EntityFlag::Confused | EntityFlag::Feared |
                                   static_cast<uint64_t>(EntityFlag::Shrunk);

using Row = const char* [4];

// Each row is indexed by direction: left, up, right, down. Left and right share a name, and
// PlayByDirection mirrors the sprite for left.
constexpr Row kHeadWalk = {"WalkHeadHori", "WalkHeadUp", "WalkHeadHori", "WalkHeadDown"};
constexpr Row kHeadDash = {"AttackHeadHori", "AttackHeadUp", "AttackHeadHori", "AttackHeadDown"};
constexpr Row kLooseWalk = {"WalkHori", "WalkUp", "WalkHori", "WalkDown"};
constexpr Row kBodyWalk = {"WalkBodyHori", "WalkBodyUp", "WalkBodyHori", "WalkBodyDown"};
constexpr Row kTailWalk = {"WalkBodyHori", "Butt", "WalkBodyHori", "WalkBodyDown"};

bool IsPoopCrawler(const Entity_NPC& npc)
{
    return npc.Type == NpcSegmentedCrawler;
}

bool IsPooled(const Entity_NPC& npc)
{
    return npc.Type == NpcPooledCrawler;
}

// How many trail entries a segment stays behind its parent. A poop crawler of the second variant
// and third subtype gets 3 + 2 = 5; with another variant it gets 6.
uint32_t TrailOffset(const Entity_NPC& npc)
{
    if (npc.Type == NpcLooseCrawler)
        return 3;
    uint32_t k = npc.Variant == BossFormSecond ? 3 : 4;
    if (IsPoopCrawler(npc) && npc.SubType == BossFormThird)
        k += 2;
    return k;
}

void PlayByDirection(Entity_NPC& npc, const Row& row, int32_t direction)
{
    // A direction outside the table leaves the current animation and flip as they are.
    if (direction < 0 || direction >= kDirectionCount)
        return;
    npc.GetSprite().Play(row[direction], false);
    npc.GetSprite().FlipX = direction == 0;
}

bool IsAncestorOf(const Entity_NPC& ancestor, const Entity_NPC& npc)
{
    for (const Entity* up = npc.GetParent(); up != nullptr; up = up->GetParent())
    {
        if (up == &ancestor)
            return true;
    }
    return false;
}

void LinkToChain(Entity_NPC& npc)
{
    // Goes from the last segment to the first without stopping at a match, so the earliest one in
    // the list that qualifies becomes the parent.
    const EntityList::EL same = npc.QueryNPCsType(npc.Type, -1);
    for (uint32_t i = same.Count; i-- > 0;)
    {
        auto* s = Entity_NPC::From(same.Get(i));
        // A segment that already has a child is passed over, which keeps the chain from branching.
        // So is this segment's own child.
        if (s == nullptr || s == &npc || s->GetParent() == &npc || s->GetChild() != nullptr)
            continue;
        // A descendant of this segment must not become its parent. That would close the chain into
        // a ring, and the loops that follow parents or children to null would never end.
        if ((s->Position - npc.Position).Length() < kLinkReach && !IsAncestorOf(npc, *s))
            npc.SetParent(s);
    }
    // Every segment of the type in the list gets this one's seed, so their drop generators all
    // start from the same state.
    for (Entity* other : same)
    {
        other->InitSeed = npc.InitSeed;
        other->GetDropRNG().SetSeed(npc.InitSeed, kDropShiftIdx);
    }
}

// Adds this segment's full health to the larger of its neighbours' values and writes the sum to
// the whole chain. With 20 health each, the second segment raises the pool to 40 and the third to
// 60, and each segment then holds 60.
void SharePool(Entity_NPC& npc, Entity& parent)
{
    const Entity* child = npc.GetChild();
    const float pooled = std::max(child != nullptr ? child->HitPoints : 0.0f, parent.HitPoints) + npc.MaxHitPoints;
    npc.HitPoints = pooled;
    for (Entity* up = npc.GetParent(); up != nullptr; up = up->GetParent())
        up->HitPoints = pooled;
    for (Entity* down = npc.GetChild(); down != nullptr; down = down->GetChild())
        down->HitPoints = pooled;
}

void SetUp(Entity_NPC& npc)
{
    npc.I1 = 0;
    npc.I2 = 0;
    // Set on every segment, so that losing one does not count as the end of the boss.
    // HeadEndsWithoutBody or BurstChain clears it when the chain is finished.
    npc.AddEntityFlags(EntityFlag::NoKillNotify);
    npc.StateFrame = 0;
    if (!(IsPoopCrawler(npc) && npc.Variant == BossFormSecond))
        npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    LinkToChain(npc);
    if (Entity* parent = npc.GetParent())
    {
        // LinkToChain set just the upward link. This adds the downward one, which also marks the
        // parent as taken for segments set up later.
        parent->SetChild(&npc);
        npc.GetSprite().Play("WalkBodyHori", false);
        if (IsPooled(npc))
            SharePool(npc, *parent);
    }
    else
    {
        npc.GetSprite().Play("WalkHeadDown", false);
        // A segment without a parent acts as the head and gives its own index as group to itself
        // and those linked below it so far.
        for (Entity* down = &npc; down != nullptr; down = down->GetChild())
        {
            if (auto* segment = Entity_NPC::From(down))
                segment->GroupIdx = npc.Index;
        }
    }
    // The trail needs a first entry, because RecordTrail compares each new position with the
    // newest one and records nothing on an empty trail.
    npc.PositionTrail.PushFront(npc.Position);
    npc.VelocityTrail.PushFront(npc.Velocity);
    npc.State = kStateCrawl;
}

void SteerBouncing(Entity_NPC& npc)
{
    // Below a speed of 0.4 a small random push is added, so that the signs taken next give a
    // direction to move in.
    if (npc.Velocity.LengthSquared() < 0.16f)
        npc.Velocity += RandomUnit() * (0.1f / npc.Friction);
    float sx = npc.Velocity.X > 0.0f ? 1.0f : -1.0f;
    float sy = npc.Velocity.Y > 0.0f ? 1.0f : -1.0f;
    if (AnmLayerState* layer = npc.GetSprite().GetLayer(0))
        layer->Rotation = std::abs(npc.Velocity.Y) > std::abs(npc.Velocity.X) ? 0.0f : 15.0f;
    npc.Friction *= 0.85f;
    const Vector2 topLeft = RoomTopLeft();
    const Vector2 bottomRight = RoomBottomRight();
    const float left = topLeft.X + 1.0f;
    const float right = bottomRight.X - 1.0f;
    const float top = CurrentStepFacts().RoomBossID == BossWithoutWalls ? 320.0f : topLeft.Y + 20.0f;
    const float bottom = bottomRight.Y - 10.0f;
    const Vector2 before = npc.Position;
    npc.Position = Vector2(std::clamp(before.X, left, right), std::clamp(before.Y, top, bottom));
    const bool clamped = npc.Position != before;
    // Velocity is turned round only if it still points outwards. A segment already on its way back
    // in would otherwise be sent out again.
    if ((before.X < left && npc.Velocity.X < 0.0f) || (before.X > right && npc.Velocity.X > 0.0f))
        npc.Velocity.X = -npc.Velocity.X;
    if ((before.Y < top && npc.Velocity.Y < 0.0f) || (before.Y > bottom && npc.Velocity.Y > 0.0f))
        npc.Velocity.Y = -npc.Velocity.Y;
    // A bounce may have changed the signs. With the old ones the push below would drive the head
    // back into the wall.
    if (clamped)
    {
        sx = npc.Velocity.X > 0.0f ? 1.0f : -1.0f;
        sy = npc.Velocity.Y > 0.0f ? 1.0f : -1.0f;
    }
    // V1 holds the push along each axis, one of two slopes. It is chosen on the first call and
    // again on about one in ten calls at a wall, which varies the path.
    if (npc.V1 == Vector2() || (clamped && Random() % 10 == 0))
        npc.V1 = (Random() & 1) != 0 ? Vector2(1.8f, 3.0f) : Vector2(3.0f, 1.6f);
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        npc.Friction = 0.95f;
        for (int i = 0; i < 3; ++i)
            npc.Pathfinder.MoveRandomlyBoss(false);
        return;
    }
    npc.Velocity += Vector2(npc.V1.X * sx, npc.V1.Y * sy) / npc.Friction;
    if (!IsFearedOrShrunk(npc))
        return;
    const Vector2 d = npc.Position - TargetPositionOf(npc);
    // The push away from the player fades with distance: none from 160 units on, 1.8 at 100, and
    // capped at 2 below about 93.
    const float s = std::clamp((160.0f - d.Length()) * 0.03f, 0.0f, 2.0f);
    npc.AddVelocity(UnitOrZero(d) * s);
}

void TryDash(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 t = TargetPositionOf(npc);
    // Aims where the player will be up to 16 frames from now, with a fresh random share each time.
    // Without a target it aims at the plain target position.
    const Vector2 p = t + (target != nullptr ? target->Velocity : Vector2()) * (16.0f * RandomFloat());
    const Vector2 d = p - npc.Position;
    const RoomGrid* grid = Grid();
    // A dash needs the aim point within 20 units of the head's row or column and a clear line to
    // it. A missing grid counts as clear.
    if (!(std::abs(d.Y) < 20.0f || std::abs(d.X) < 20.0f) || (grid != nullptr && !grid->CheckLine(npc.Position, p, 0, 0)))
        return;
    npc.PlaySound(SoundCrawlerDash, 1.0f, 2, false, 1.0f);
    // Holds the dash direction along one axis, not a point. SteerAlongGrid multiplies it into the
    // velocity for as long as I1 is 1.
    npc.TargetPosition = SnapToMajorAxis(d);
    npc.StateFrame = 0;
    npc.I1 = 1;
    npc.Pathfinder.ResetMovementTarget();
}

void SteerAlongGrid(Entity_NPC& npc)
{
    if (IsPooled(npc) && npc.I1 != 0)
    {
        // The dash goes on until the head hits the grid or gets one of the blocking conditions.
        // The call that ends it does no other steering.
        if (!npc.CollidesWithGrid() && !npc.HasEntityFlags(kDashBlockers))
        {
            npc.Friction *= 0.9f;
            npc.Velocity += npc.TargetPosition * (3.7f / npc.Friction);
            return;
        }
        npc.I1 = 0;
        npc.TargetPosition = Vector2();
        return;
    }
    npc.Pathfinder.MoveRandomlyAxisAligned(2.0f, false);
    if (!IsPooled(npc) || npc.HasEntityFlags(kDisabled))
        return;
    // From 0, 51 calls pass before the first attempt. A failed attempt leaves the count alone, so
    // TryDash then runs on each call until the player lines up.
    if (npc.StateFrame <= kDashRestFrames)
    {
        ++npc.StateFrame;
        return;
    }
    TryDash(npc);
}

void ShootAhead(Entity_NPC& npc)
{
    // This test comes before the cooldown, so the cooldown also falls on just one call in three.
    if (Random() % 3 != 0)
        return;
    if (npc.ProjectileCooldown > 0)
    {
        --npc.ProjectileCooldown;
        return;
    }
    npc.PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
    // Gives 40 to 59. CrawlAsHead takes off one a call down to 30 while the head coasts, 10 to 29
    // calls; the last 30 go at a third of that rate, about 90 calls.
    npc.ProjectileCooldown = 40 + static_cast<int32_t>(Random() % 20);
    Entity_NPC::ProjectileParams params;
    params.FallingAccelModifier = 0.3f;
    if (npc.Variant == 0)
        params.FallingSpeedModifier = -5.0f;
    npc.FireProjectiles(npc.Position, npc.Velocity.Normalized() * 7.5f, npc.Variant == 0 ? 0 : 2, params);
}

void DigAhead(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    const Vector2 ahead = npc.Velocity.Normalized();
    // Looks one 40-unit cell ahead, and adding 0.5 before the cast rounds to the nearest cell.
    // Moving right from (200, 280) gives 5.5 and 4.5, so column 5 and row 4; in a grid 15 wide
    // that is cell 65.
    const int32_t column = static_cast<int32_t>((npc.Position.X + 40.0f * ahead.X - 40.0f) / 40.0f + 0.5f);
    const int32_t row = static_cast<int32_t>((npc.Position.Y + 40.0f * ahead.Y - 120.0f) / 40.0f + 0.5f);
    if (column < 0 || row < 0 || column >= grid->GetWidth() || row >= grid->GetHeight())
        return;
    const int32_t index = column + row * grid->GetWidth();
    if (index <= kCellLimit && ActiveRoom().GridEntityInCell(index) != nullptr)
        ActiveRoom().HurtGridInCell(index, 1);
}

// A head does not live on alone: it dies once its child is gone or dead.
void HeadEndsWithoutBody(Entity_NPC& npc)
{
    const Entity* child = npc.GetChild();
    if (child == nullptr || child->IsDead())
        npc.Kill();
    const EntityList::EL group = npc.QueryNPCsGroup(npc.GroupIdx);
    for (Entity* member : group)
    {
        // One living member of the group is enough to keep the flag in place.
        if (!member->IsDead())
            return;
    }
    // Just the first of the dead group drops the flag, so the end of the chain is reported by one
    // segment and not by each.
    if (group.Get(0) == &npc)
        npc.ClearEntityFlags(EntityFlag::NoKillNotify);
}

void CrawlAsHead(Entity_NPC& npc)
{
    if (IsPooled(npc))
        EqualiseChain(npc);
    // After a shot the head coasts: it neither steers nor shoots until the cooldown is down to 30.
    if (npc.ProjectileCooldown > kCoastCooldown)
    {
        --npc.ProjectileCooldown;
    }
    else
    {
        if (!IsPooled(npc) && npc.Variant == BossFormSecond)
            SteerBouncing(npc);
        else
            SteerAlongGrid(npc);
        if (IsPoopCrawler(npc) && npc.SubType == BossFormSecond)
            ShootAhead(npc);
    }
    const int32_t direction = npc.GetVelocityDirection();
    if (npc.Type == NpcLooseCrawler)
        PlayByDirection(npc, kLooseWalk, direction);
    else
        PlayByDirection(npc, IsPooled(npc) && npc.I1 != 0 ? kHeadDash : kHeadWalk, direction);
    if (IsPoopCrawler(npc))
        HeadEndsWithoutBody(npc);
    DigAhead(npc);
}

// Moves half the difference across, so 40 and 30 both become 35 and the sum is unchanged. Gaps of
// 1 or less are left alone. Repeated along the chain, this spreads damage over all the segments.
void BalanceWithParent(Entity_NPC& npc, Entity& parent)
{
    const float difference = npc.HitPoints - parent.HitPoints;
    if (std::abs(difference) <= 1.0f)
        return;
    npc.HitPoints -= difference * 0.5f;
    parent.HitPoints += difference * 0.5f;
}

void DropPoop(Entity_NPC& npc)
{
    const StepFacts facts = CurrentStepFacts();
    // A segment without a child is the tail, the one place poop comes from.
    if (npc.GetChild() != nullptr || facts.RoomType == ROOM_CHALLENGE || npc.SubType == BossFormThird)
        return;
    // A tail that was hurt this frame drops poop five times as often, 1 in 20 instead of 1 in 100.
    const uint32_t odds = npc.GetFrameDamage() > 0.0f ? 20 : 100;
    if (Random() % odds != 0)
        return;
    const int32_t cell = CellAt(npc.Position);
    if (cell < 0)
        return;
    const GridEntityType standing = ActiveRoom().GridTypeInCell(cell);
    // Poop may replace an empty cell, old poop, decoration or web; anything else standing there
    // stops the drop.
    if (standing != GridEntityType::Null && standing != GridEntityType::Poop && standing != GridEntityType::Decoration &&
        standing != GridEntityType::Web)
        return;
    if (!ActiveRoom().SpawnGridEntityAt(cell, GridEntityType::Poop, 0, npc.GetDropRNG().Next(), 0))
        return;
    if (auto* poop = dynamic_cast<GridEntity_Poop*>(ActiveRoom().GridEntityInCell(cell)))
        poop->ReduceSpawnRate();
}

Vector2 CrawlAsBody(Entity_NPC& npc, Entity_NPC& parent)
{
    if (IsPoopCrawler(npc) && npc.SubType == BossFormThird)
        BalanceWithParent(npc, parent);
    const uint32_t k = TrailOffset(npc);
    Vector2 v;
    // Until the parent has recorded more than k entries there is nothing to follow, and the
    // segment keeps its place.
    if (parent.PositionTrail.Size() > k)
    {
        const Vector2 p = parent.PositionTrail.At(k);
        v = parent.VelocityTrail.At(k);
        // Close to the trail it takes over the recorded position and velocity exactly. Farther off
        // it closes in by 15 a call: 50 units from a resting point become 35, 20 and 5, and the
        // next call snaps.
        if ((p - npc.Position).Length() < kSnapReach)
        {
            if (npc.Variant == BossFormSecond && p != npc.Position)
            {
                // Tilts the segment by which diagonal it moves along: both axes growing or both
                // shrinking gives 15 degrees, a mixed pair gives -15.
                if (AnmLayerState* layer = npc.GetSprite().GetLayer(0))
                    layer->Rotation = (p.X > npc.Position.X) == (p.Y > npc.Position.Y) ? 15.0f : -15.0f;
            }
            npc.Position = p;
            npc.Velocity = v;
        }
        else
        {
            npc.Position += (p - npc.Position).Normalized() * kCatchUp;
        }
    }
    const int32_t direction = Vector::ToDirection(v);
    if (npc.Type == NpcLooseCrawler)
        PlayByDirection(npc, kLooseWalk, direction);
    else
        PlayByDirection(npc, IsPoopCrawler(npc) && npc.GetChild() == nullptr ? kTailWalk : kBodyWalk, direction);
    if (IsPoopCrawler(npc))
        DropPoop(npc);
    // Returns the velocity taken from the parent's trail. RecordTrail stores it in this segment's
    // own trail, and so a turn by the head is passed down the chain.
    return v;
}

void RecordTrail(Entity_NPC& npc, const Vector2& direction)
{
    if (npc.PositionTrail.IsEmpty())
    {
        Log(LOG_ASSERT, "Type19: PositionTrail is empty");
        return;
    }
    // A segment that barely moves adds nothing, so those behind it stop as well instead of closing
    // up on it.
    if ((npc.Position - npc.PositionTrail.At(0)).Length() > kTrailStep)
    {
        npc.PositionTrail.PushFront(npc.Position);
        npc.VelocityTrail.PushFront(direction);
    }
}

// Kills the whole chain and spawns monsters in its place. Whichever segment dies first runs it, so
// it walks both down and up from there.
void BurstChain(Entity_NPC& npc)
{
    constexpr int32_t kMaxSegments = 32;
    Vector2 positions[kMaxSegments];
    int32_t count = 0;
    positions[count++] = npc.Position;
    npc.I2 = 1;
    auto take = [&](Entity* segment) {
        auto* part = Entity_NPC::From(segment);
        if (part == nullptr)
            return;
        // Marked before Kill, so that when Dies runs for this segment it does not burst the chain
        // a second time.
        part->I2 = 1;
        part->Kill();
        // Segments beyond the 32nd are still killed; just their positions are not kept.
        if (count < kMaxSegments)
            positions[count++] = part->Position;
    };
    for (Entity* down = npc.GetChild(); down != nullptr; down = down->GetChild())
        take(down);
    for (Entity* up = npc.GetParent(); up != nullptr; up = up->GetParent())
        take(up);
    // Shuffles the positions, so the monsters appear at random segments and no spot is used twice.
    for (int32_t i = count - 1; i > 0; --i)
        std::swap(positions[i], positions[Random() % static_cast<uint32_t>(i + 1)]);
    static constexpr int32_t kBurstKinds[3] = {NpcChargingWorm, NpcShootingWorm, NpcWorm};
    // Two to five monsters, but no more than there are positions. One whose spot is blocked is
    // left out and not moved elsewhere.
    const int32_t n = 2 + static_cast<int32_t>(Random() & 3);
    for (int32_t i = 0; i < n && i < count; ++i)
    {
        if (CollisionAt(positions[i]) == 0)
            Spawn(kBurstKinds[Random() % 3], 0, positions[i], Vector2(), &npc);
    }
    npc.ClearEntityFlags(EntityFlag::NoKillNotify);
}

void Dies(Entity_NPC& npc)
{
    Entity* child = npc.GetChild();
    // The next segment gains 25 health, up to its maximum: at 10 of 22 it ends at 22. The third
    // subtype gets none; its segments already even out their health in CrawlAsBody.
    if (IsPoopCrawler(npc) && npc.GetParent() == nullptr && child != nullptr && child->HitPoints > 0.0f &&
        npc.SubType != BossFormThird)
        child->HitPoints = std::min(child->MaxHitPoints, child->HitPoints + kHeadHeal);
    if (IsPooled(npc) && npc.I2 == 0)
        BurstChain(npc);
    if (!IsPoopCrawler(npc) || npc.Variant != BossFormSecond)
        return;
    if (npc.SubType == BossFormSecond && CollisionAt(npc.Position) == 0)
        Spawn(NpcChargingWorm, 0, npc.Position, Vector2(), &npc);
    else if (npc.SubType == BossFormThird)
        Spawn(NpcBouncingBurster, 0, npc.Position, Vector2(), &npc);
    else if (npc.SubType == BossFormFourth)
        Spawn(EntPickup, PickupCoin, npc.Position, Vector2(), &npc);
}

} // namespace

void AI_Type19(Entity_NPC& npc)
{
    // Tested before everything else, so a dead segment runs its death effects and no longer
    // steers, follows or records a trail.
    if (npc.IsDead())
    {
        Dies(npc);
        return;
    }
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    if (IsPoopCrawler(npc))
    {
        if (npc.SubType == BossFormThird)
            npc.Friction *= 0.96f;
        if (npc.IsFrame(10, npc.Index))
            npc.MakeSplat(0.3f + 0.4f * RandomFloat());
    }
    Vector2 direction = npc.Velocity;
    // Whether a segment leads or follows is decided anew on each call. One that has lost its
    // parent therefore takes over as head, with no further set-up.
    if (Entity_NPC* parent = npc.GetParentNPC())
        direction = CrawlAsBody(npc, *parent);
    else
        CrawlAsHead(npc);
    // Comes after the movement, so the trail holds the place reached in this call. Heads record
    // too, as their first child follows that trail.
    RecordTrail(npc, direction);
    npc.Friction *= 0.8f;
}

namespace {

// Three types share the routine, which tells them apart by Type. The && stops at the first
// registration that returns false.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSegmentedCrawler, &AI_Type19) &&
                                          NpcRoutineTable::Register(NpcLooseCrawler, &AI_Type19) &&
                                          NpcRoutineTable::Register(NpcPooledCrawler, &AI_Type19);

} // namespace
