/*
 * Settles the enemy mark on a death: any other non-friendly kill fails it, and the handle is
 * dropped either way.
 */
#include "entity/Entity.h"
#include "entity/EntityFlag.h"
#include "room/Room.h"

void Room::RecordMarkedKill(const Entity& dead)
{
    if (&dead != m_markedEnemy.Get() && !dead.HasEntityFlags(EntityFlag::Friendly))
        m_markFailed = true;
    m_markedEnemy = EntityHandle();
    if (!m_markFailed)
        m_markedDeathPos = dead.Position;
}
