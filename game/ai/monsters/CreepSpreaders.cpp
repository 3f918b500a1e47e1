// The creep spreader: it sits where it appeared and grows a carpet of black creep outward from
// its own, keeping its own creep alive while it lives.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "pickups/Entity_Effect.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateSpreading = 3;
constexpr float kTwoPi = 6.2831855f;
// An own creep at or below this timeout is renewed; a grown one stops growing here.
constexpr int32_t kHeldTimeout = 30;
// A grown creep starts at this timeout and swells until it reaches kHeldTimeout + 1.
constexpr int32_t kGrowingTimeout = 45;
constexpr int32_t kStainTimeout = 31;
// No growth while the room holds this many creep marks, whoever made them.
constexpr uint32_t kPoolCapacity = 256;
constexpr int32_t kGrowthTries = 10;
constexpr float kFirstReach = 200.0f;
constexpr float kReachStep = 100.0f;
// A new creep keeps 40 from every creep and touches one of its own within 75.
constexpr float kCrowdedSquared = 1600.0f;
constexpr float kTouchingSquared = 5625.0f;

Entity_Effect* MakeCreep(Entity_NPC& npc, const Vector2& at, int32_t timeout)
{
    Entity* spawned = Spawn(EntEffect, EffectBlackCreep, at, Vector2(), &npc);
    if (spawned == nullptr)
        return nullptr;
    spawned->SetTimeout(timeout);
    spawned->SetParent(&npc);
    spawned->GetSprite().Scale = Vector2(2.0f, 2.0f);
    spawned->Update();
    return Entity_Effect::From(spawned);
}

// The black stain a grown creep leaves as it reaches its full size.
void LeaveStain(Entity_NPC& npc, const Vector2& at)
{
    Entity* stain = Spawn(EntEffect, EffectBloodSplat, at, Vector2(), &npc);
    if (stain == nullptr)
        return;
    const float k = 0.8f + 0.4f * RandomFloat();
    stain->GetSprite().Scale = Vector2(k, k);
    stain->SetColor(ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f), -1, 255, false, true);
    stain->Update();
}

// Renews the own creep that runs low and swells the creep still growing.
void TendOwnCreep(Entity_NPC& npc)
{
    for (Entity* entity : npc.QueryNPCsType(EntEffect, EffectBlackCreep))
    {
        auto* creep = Entity_Effect::From(entity);
        if (creep == nullptr || creep->GetParent() != &npc)
            continue;
        const int32_t timeout = creep->GetTimeout();
        if (timeout <= kHeldTimeout)
        {
            creep->SetTimeout(kHeldTimeout);
            continue;
        }
        const float s = 1.5f * std::clamp((static_cast<float>(timeout) - 45.0f) / -15.0f, 0.0f, 1.0f);
        creep->GetSprite().Scale = Vector2(s, s);
        if (timeout == kStainTimeout)
            LeaveStain(npc, creep->Position);
    }
}

// Whether a new creep may grow at the spot: no creep within 40, one of its own within 75.
bool CanGrowAt(const Entity_NPC& npc, const EntityList::EL& pool, const Vector2& spot)
{
    bool touching = false;
    for (const Entity* creep : pool)
    {
        const float distance = (creep->Position - spot).LengthSquared();
        if (distance < kCrowdedSquared)
            return false;
        if (distance < kTouchingSquared && creep->GetParent() == &npc)
            touching = true;
    }
    return touching;
}

void TryToGrow(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    const EntityList::EL pool = npc.QueryNPCsType(EntEffect, EffectBlackCreep);
    if (grid == nullptr || pool.Count >= kPoolCapacity)
        return;
    npc.I1 = 1 + static_cast<int32_t>(Random() % 10);
    float reach = kFirstReach;
    for (int32_t attempt = 0; attempt < kGrowthTries; ++attempt, reach += kReachStep)
    {
        const float u = RandomFloat();
        const float angle = kTwoPi * RandomFloat();
        // The square crowds the spots toward the spreader.
        const Vector2 spot = npc.Position + Vector2(std::cos(angle), std::sin(angle)) * (u * u * reach);
        if (!grid->IsPositionInRoom(spot, 0.0f) || grid->GetGridCollisionAtPos(spot) != GridCollisionClass::None)
            continue;
        if (!CanGrowAt(npc, pool, spot))
            continue;
        if (Entity_Effect* creep = MakeCreep(npc, spot, kGrowingTimeout))
            creep->GetSprite().Scale = Vector2();
        return;
    }
}

} // namespace

void AI_Type309(Entity_NPC& npc)
{
    MarkCell(CellAt(npc.Position), kCellStanding);
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        npc.State = kStateSpreading;
        npc.TargetPosition = npc.Position;
        npc.I1 = 1 + static_cast<int32_t>(Random() % 10);
        MakeCreep(npc, npc.Position, kHeldTimeout);
        return;
    }
    npc.GetSprite().Play("Spew", false);
    npc.Velocity = npc.TargetPosition - npc.Position;
    TendOwnCreep(npc);
    if (npc.I1 > 0)
        npc.I1 -= 1;
    else
        TryToGrow(npc);
    npc.Friction = 0.8f;
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcCreepSpreader, &AI_Type309);

} // namespace
