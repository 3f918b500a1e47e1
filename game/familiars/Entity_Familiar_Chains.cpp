/*
 * Groups one player's familiars into follower chains, delayed chains and orbit layers. Chains are
 * doubly linked through the Parent and Child slots, which both kinds share; a newcomer searches
 * the room's list for a tail, and a leaver joins its two neighbours. Layers keep no links, so a
 * change of membership spaces the whole layer anew. Since the searches match familiars by their
 * current player, a change of owner must leave the old groups first and join the new ones
 * afterwards.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>
#include <numbers>

#include "System/Log.h"
#include "core/ids/FamiliarIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr Vector2 kOrbitDistances[Entity_Familiar::kOrbitLayers] = {
    {25.0f, 20.0f}, {35.0f, 30.0f}, {60.0f, 45.0f}, {110.0f, 90.0f}, {85.0f, 67.5f}};
// Layer 2 has the opposite sign to the others here and in the fast table, so picking the other
// table changes its pace but not its sense of turning.
constexpr float kOrbitSpeeds[Entity_Familiar::kOrbitLayers] = {0.03f, 0.03f, -0.02f, 0.013f, 0.015f};
constexpr float kFastOrbitSpeeds[Entity_Familiar::kOrbitLayers] = {0.06f, 0.045f, -0.03f, 0.02f, 0.02f};
constexpr float kSlowOrbitFactor = 1.0f / 3.0f;
constexpr float kRingSpinnerFactor = 3.0f;

// Keeps table indices in range: -1 becomes 0 and 7 becomes 4.
int32_t ClampLayer(int32_t layer)
{
    return std::clamp(layer, 0, Entity_Familiar::kOrbitLayers - 1);
}

} // namespace

Vector2 Entity_Familiar::GetOrbitDistance(int32_t layer)
{
    return kOrbitDistances[ClampLayer(layer)];
}

// Takes the first flagged familiar of the same player without a child as the tail. If there is
// none, the links stay as they were.
void Entity_Familiar::LinkBehindTail(bool Entity_Familiar::*flag, int32_t variant)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryType(EntFamiliar, variant, -1, false, false))
    {
        Entity_Familiar* other = FromEntity(entity);
        if (other == nullptr || other == this || other->GetChild() != nullptr || !(other->*flag) ||
            other->GetPlayer() != GetPlayer())
            continue;
        SetParent(other);
        other->SetChild(this);
        return;
    }
}

void Entity_Familiar::Unlink(bool Entity_Familiar::*flag)
{
    // The slots are shared, so they are touched only while the flag says that they belong to this
    // chain.
    if (this->*flag)
    {
        Entity* parent = GetParent();
        Entity* child = GetChild();
        // With A-B-C, removing B links A to C; a null child makes the parent the new tail.
        if (parent != nullptr)
            parent->SetChild(child);
        if (child != nullptr)
            child->SetParent(parent);
        SetParent(nullptr);
        SetChild(nullptr);
    }
    this->*flag = false;
}

void Entity_Familiar::AddToFollowers()
{
    const Entity_Familiar* parent = FromEntity(GetParent());
    // The flag alone does not prove membership: a flagged familiar whose parent is gone or belongs
    // to another player is linked again.
    const bool linked = GetParent() != nullptr &&
                        ((parent != nullptr && parent->IsFollower && parent->GetPlayer() == GetPlayer()) ||
                         GetParent() == GetPlayer());
    if (IsFollower && linked)
    {
        Log(LOG_INFO, "[warn] Tried to add familiar %d to followers again!\n", Variant);
        return;
    }
    IsFollower = true;
    // This variant looks for a tail among its own kind only; the others accept any variant.
    LinkBehindTail(&Entity_Familiar::IsFollower, Variant == FamiliarStopper ? FamiliarStopper : -1);
}

void Entity_Familiar::RemoveFromFollowers()
{
    Unlink(&Entity_Familiar::IsFollower);
}

void Entity_Familiar::AddToDelayed()
{
    const Entity_Familiar* parent = FromEntity(GetParent());
    const bool linked = GetParent() != nullptr &&
                        ((parent != nullptr && parent->IsDelayed && parent->GetPlayer() == GetPlayer()) ||
                         GetParent() == GetPlayer());
    if (IsDelayed && linked)
    {
        Log(LOG_INFO, "[warn] Tried to add familiar %d to delayed again!\n", Variant);
        return;
    }
    IsDelayed = true;
    LinkBehindTail(&Entity_Familiar::IsDelayed, -1);
}

void Entity_Familiar::RemoveFromDelayed()
{
    Unlink(&Entity_Familiar::IsDelayed);
}

int32_t Entity_Familiar::RecalculateOrbitOffset(int32_t layer, bool includeSelf)
{
    if (layer < 0)
        return 0;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return 0;
    // At most a pool's worth of familiars, gathered without allocating.
    Entity_Familiar* members[64];
    int32_t count = 0;
    for (Entity* entity : list->QueryType(EntFamiliar, -1, -1, false, false))
    {
        Entity_Familiar* other = FromEntity(entity);
        // This familiar is left out of the scan and appended below on request, so it counts once
        // whether or not the list already holds it.
        if (other != nullptr && other != this && other->Exists() && other->OrbitLayer == layer &&
            other->GetPlayer() == GetPlayer() && count < static_cast<int32_t>(std::size(members)))
            members[count++] = other;
    }
    if (includeSelf && count < static_cast<int32_t>(std::size(members)))
        members[count++] = this;
    const float factor = PlayerHolds(CollectibleSlowOrbits) ? kSlowOrbitFactor : 1.0f;
    const float speed =
        factor * (PlayerHolds(CollectibleFastOrbits) ? kFastOrbitSpeeds : kOrbitSpeeds)[ClampLayer(layer)];
    for (int32_t j = 0; j < count; ++j)
    {
        // Three members get 0, 2π/3 and 4π/3. An empty layer skips the loop, so count is never a
        // zero divisor.
        members[j]->OrbitAngleOffset = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> / count;
        members[j]->OrbitSpeed = members[j]->Variant == FamiliarRingSpinner ? speed * kRingSpinnerFactor : speed;
    }
    return count;
}

void Entity_Familiar::AddToOrbit(int32_t layer)
{
    if (OrbitLayer >= 0)
    {
        // The old layer closes its gap while OrbitLayer still names it.
        RecalculateOrbitOffset(OrbitLayer, false);
        OrbitLayer = -1;
    }
    OrbitLayer = ClampLayer(layer);
    OrbitDistance = GetOrbitDistance(OrbitLayer);
    RecalculateOrbitOffset(OrbitLayer, true);
}

void Entity_Familiar::RemoveFromOrbit()
{
    if (OrbitLayer < 0)
        return;
    RecalculateOrbitOffset(OrbitLayer, false);
    OrbitLayer = -1;
}

void Entity_Familiar::SetPlayer(Entity* player)
{
    const bool follower = IsFollower;
    const bool delayed = IsDelayed;
    // Read before the removals below, which clear IsFollower; a follower is not spaced as an
    // orbiter.
    const bool orbital = !IsFollower && OrbitLayer >= 0 && Exists();
    if (orbital)
        RecalculateOrbitOffset(OrbitLayer, false);
    if (follower)
        RemoveFromFollowers();
    if (delayed)
        RemoveFromDelayed();
    m_player = EntityHandle(player);
    if (orbital)
        RecalculateOrbitOffset(OrbitLayer, true);
    if (follower)
        AddToFollowers();
    if (delayed)
        AddToDelayed();
}
