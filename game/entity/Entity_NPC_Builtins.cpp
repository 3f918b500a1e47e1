/*
 * Launches a spider from a thrower toward a landing point and stores the flight in the NPC's own
 * fields; whoever calls it must cope with a null result when no NPC could be made.
 */
#include "Math/Random.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kStateSpiderFlight = 6;
// The grid path cost left where a thrown spider lands.
constexpr int32_t kGridPathEmbers = 900;

} // namespace

Entity_NPC* Entity_NPC::ThrowSpider(const Vector2& position, Entity* spawner, const Vector2& target, bool big,
                                   float yOffset)
{
    const int32_t type = big ? NpcBigSpider : NpcSpider;
    Vector2 landing = target;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    // A zero target counts as none given, so a free tile near the start is picked instead.
    if (landing == Vector2() && grid != nullptr)
        landing = grid->FindFreeTilePosition(position, 100.0f);
    if (grid != nullptr)
        ActiveRoom().SetGridPathAt(grid->GetGridIndex(landing), kGridPathEmbers);
    Entity* entity = ActiveRoom().Spawn(type, 0, position, Vector2(), spawner, 0, Random());
    auto* spider = Entity_NPC::From(entity);
    if (spider == nullptr)
        return nullptr;
    spider->State = kStateSpiderFlight;
    spider->TargetPosition = landing;
    // Velocity is 4 % of the way to go: a landing 100 units off gives 4.
    spider->Velocity = (landing - spider->Position) * 0.04f;
    spider->V1 = spider->Velocity;
    spider->V2.Y = -8.0f;
    spider->PositionOffset.Y = yOffset;
    spider->m_entityCollisionClass = EntityCollisionClass::None;
    return spider;
}
