/*
 * Finds the room's touching entities, first against one another through the cell spaces, then
 * against the room grid. CellsOf turns a collision group into its index in m_cellSpaces, and the
 * partition pairs meet in the fixed order written here. The players are not read from a cell
 * space: they are tested one by one against the cells of four groups.
 */
#include "core/Run.h"
#include "entity/CollisionGroup.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/FirstPlayer.h"

namespace {

using CollisionGroup::CellsOf;

template <class Visit>
void ForEachPlayer(Visit visit)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        visit(Run::Player(i));
}

} // namespace

void EntityList::CollidePartitions()
{
    CellSpace& familiars = *m_cellSpaces[CellsOf(CollisionGroup::Familiars)];
    CellSpace& tears = *m_cellSpaces[CellsOf(CollisionGroup::TearsAndKnives)];
    CellSpace& npcs = *m_cellSpaces[CellsOf(CollisionGroup::BombsAndNPCs)];
    CellSpace& shots = *m_cellSpaces[CellsOf(CollisionGroup::EnemyProjectiles)];
    CellSpace& pickups = *m_cellSpaces[CellsOf(CollisionGroup::PickupsAndSlots)];

    familiars.collide(shots);
    familiars.collide(npcs);
    ForEachPlayer([&](Entity* player) { familiars.CollideEntity(player); });
    tears.collide(npcs);
    npcs.CollideSelf();
    ForEachPlayer([&](Entity* player) { npcs.CollideEntity(player); });
    ForEachPlayer([&](Entity* player) { shots.CollideEntity(player); });
    ForEachPlayer([&](Entity* player) { pickups.CollideEntity(player); });
    pickups.CollideSelf();
    pickups.collide(*m_cellSpaces[CellsOf(CollisionGroup::SplitNPCs)]);
    m_cellSpaces[CellsOf(CollisionGroup::EnemyHittingProjectiles)]->collide(npcs);
    if (FirstPlayer::TearsMeetEnemyProjectiles())
        shots.collide(tears);
}

void EntityList::CollideWithRoomGrid()
{
    // Count is read again on each pass, so an entity appended to m_update by a grid collision
    // still gets its turn.
    for (uint32_t i = 0; i < m_update.Count; ++i)
    {
        if (const Entity* next = m_update.Ahead(i))
            next->PrefetchStepLines();
        m_update.Data[i]->UpdateGridCollision();
    }
}
