#include "core/Run.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"

namespace {

// The partitions by number, as the entity list fills them.
constexpr uint32_t kFamiliars = 0;
constexpr uint32_t kTearsAndKnives = 1;
constexpr uint32_t kBombsAndNPCs = 2;
constexpr uint32_t kEnemyProjectiles = 3;
constexpr uint32_t kPickupsAndSlots = 4;
constexpr uint32_t kEnemyHittingProjectiles = 5;
constexpr uint32_t kSplitNPCs = 6;

template <class Visit>
void ForEachPlayer(Visit visit)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        visit(Run::Player(i));
}

} // namespace

void EntityList::CollidePartitions()
{
    CellSpace& familiars = *m_CellSpaces[kFamiliars];
    CellSpace& tears = *m_CellSpaces[kTearsAndKnives];
    CellSpace& npcs = *m_CellSpaces[kBombsAndNPCs];
    CellSpace& shots = *m_CellSpaces[kEnemyProjectiles];
    CellSpace& pickups = *m_CellSpaces[kPickupsAndSlots];

    familiars.collide(shots);
    familiars.collide(npcs);
    ForEachPlayer([&](Entity* player) { familiars.CollideEntity(player); });
    tears.collide(npcs);
    npcs.CollideSelf();
    ForEachPlayer([&](Entity* player) { npcs.CollideEntity(player); });
    ForEachPlayer([&](Entity* player) { shots.CollideEntity(player); });
    ForEachPlayer([&](Entity* player) { pickups.CollideEntity(player); });
    pickups.CollideSelf();
    pickups.collide(*m_CellSpaces[kSplitNPCs]);
    m_CellSpaces[kEnemyHittingProjectiles]->collide(npcs);
    if (Run::TearsMeetEnemyProjectiles())
        shots.collide(tears);
}

void EntityList::CollideWithRoomGrid()
{
    for (Entity* entity : m_Update)
        entity->UpdateGridCollision();
}
