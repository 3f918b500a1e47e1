/*
 * Steers one familiar by its SubType, which holds either the gone marker or a state of the shared
 * room walk. Nearby threats are averaged into one point for the path finder to evade, and the
 * ordinary walk runs after that. Once the gone marker is set, the handler does nothing but keep
 * the familiar hidden.
 */
#include "Math/Random.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/SteeredFamiliarIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "familiars/variants/RoomWalk.h"
#include "grid/GridEntity.h"
#include "roomgrid/RoomGrid.h"

// The fleeing walker: it wanders the room on its own and runs from the enemies, fires, bombs
// and fresh poop around it. In the fearful challenge it stands in for its player and is gone
// for good once the first player dies.
using ZIRK::Math::Vector2;

namespace {

// Shares SubType with the RoomWalk states, so it has to differ from all of them.
constexpr int32_t kGoneSubType = 0xDEAD;
constexpr float kWalkPace = 0.8f;
constexpr float kThreatReach = 50.0f;
constexpr int32_t kLookAroundPoints = 8;
constexpr float kLookAroundStep = 45.0f;
constexpr int32_t kFreshPoopState = 1;
constexpr float kWalkingSpeed = 1.0f;
constexpr float kDamping = 0.8f;

void Vanish(Entity_Familiar& walker)
{
    walker.Visible = false;
    walker.SetEntityCollisionClass(EntityCollisionClass::None);
    walker.SetGridCollisionClass(EntityGridCollisionClass::None);
    walker.Velocity = Vector2();
    walker.Position = Vector2();
}

bool FirstPlayerDiedInFearChallenge()
{
    const Entity* first = Run::Player(0);
    return CurrentStepFacts().Challenge == ChallengeFear && first != nullptr && first->IsDead();
}

// Leaves the walker visible; the next call sees the marker and hides it. The burst needs the real
// position, which Vanish sets to zero.
void Die(Entity_Familiar& walker)
{
    walker.SubType = kGoneSubType;
    ActiveRoom().Spawn(EntEffect, EffectBloodBurst, walker.Position, Vector2(), nullptr, 0, Random());
    Run::PlaySound(SoundGibs, 1.0f, 2, false, 1.0f);
}

// Fireplaces and bombs count without the vulnerable and friendly tests that other entities must
// pass.
bool IsThreat(const Entity& entity)
{
    if (entity.Type == NpcFireplace || entity.Type == EntBomb)
        return true;
    return entity.IsVulnerableEnemy() && !entity.HasEntityFlags(EntityFlag::Friendly);
}

// Adds the centres of the cells of fresh poop among the points around the walker, each cell
// once.
void AddPoopAround(const Entity_Familiar& walker, Vector2& sum, int32_t& count)
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return;
    // Each point adds at most one entry, so eight slots are enough.
    int32_t seen[kLookAroundPoints];
    int32_t seenCount = 0;
    for (int32_t i = 0; i < kLookAroundPoints; ++i)
    {
        const Vector2 point = walker.Position + Vector2::FromAngle(kLookAroundStep * static_cast<float>(i)) *
                                                    kThreatReach;
        const int32_t cell = grid->GetGridIndex(point);
        // A negative cell lies off the grid and is skipped as if already counted.
        bool counted = cell < 0;
        for (int32_t j = 0; j < seenCount && !counted; ++j)
            counted = seen[j] == cell;
        if (counted)
            continue;
        // Noted before the poop test, so a cell without poop is also looked up just once.
        seen[seenCount++] = cell;
        const GridEntity* poop = ActiveRoom().GridEntityInCell(cell);
        if (poop != nullptr && poop->GetType() == GridEntityType::Poop && poop->GetState() == kFreshPoopState)
        {
            sum += grid->GetGridPosition(cell);
            ++count;
        }
    }
}

void FleeThreats(Entity_Familiar& walker)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityList::EL near =
        list->QueryRadius(walker.Position, kThreatReach, static_cast<uint32_t>(EntityPartition::BombOrEnemy));
    // Returns before poop is looked at, so poop shifts the flight point only when the query found
    // something.
    if (near.Count == 0)
        return;
    // A walk under way is dropped along with its path, so the old route does not compete with the
    // evasion.
    if (walker.SubType == RoomWalkWalking)
    {
        walker.SubType = RoomWalkResting;
        walker.PathFinder.Reset();
    }
    Vector2 sum;
    int32_t count = 0;
    for (const Entity* entity : near)
    {
        if (IsThreat(*entity))
        {
            sum += entity->Position;
            ++count;
        }
    }
    AddPoopAround(walker, sum, count);
    // Two threats at (100, 100) and (140, 100) give (120, 100). The test also prevents a division
    // by zero when everything near was harmless.
    if (count > 0)
        walker.PathFinder.EvadeTarget(sum * (1.0f / static_cast<float>(count)));
}

void FleeingWalker(Entity_Familiar& walker)
{
    if (walker.SubType == kGoneSubType)
    {
        Vanish(walker);
        return;
    }
    if (FirstPlayerDiedInFearChallenge())
    {
        Die(walker);
        return;
    }
    // Has to come before the room walk, which then sees the resting state set here.
    FleeThreats(walker);
    RestAndWalkTheRoom(walker, kWalkPace);
    ANM2& sprite = walker.GetSprite();
    if (walker.Velocity.Length() > kWalkingSpeed)
    {
        sprite.Play("Walk", false);
        sprite.FlipX = walker.Velocity.X < 0.0f;
    }
    else
        sprite.Play("Idle", false);
    walker.Visible = true;
    walker.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    walker.SetEntityCollisionClass(EntityCollisionClass::Enemies);
    walker.Friction *= kDamping;
}

// The variable exists for its initialiser, which registers the handler before the program needs
// it.
[[maybe_unused]] const bool kRegistered = FamiliarVariantTable::Register(FamiliarDecoy, &FleeingWalker);

} // namespace
