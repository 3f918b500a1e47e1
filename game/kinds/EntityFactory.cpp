/*
 * Chooses the fixed pool for an entity type and hands out one of its slots. Create only routes;
 * Allocate decides which slot is given, and a full pool yields a live entity that it has removed
 * first.
 */
#include "kinds/EntityFactory.h"

#include "System/Log.h"

// The names serve the full-pool warning and are not checked against the template capacities, so
// change both together.
EntityFactory::EntityFactory()
    : m_effects("Entity_Effect[1024]")
    , m_familiars("Entity_Familiar[64]")
    , m_bombs("Entity_Bomb[64]")
    , m_projectiles("Entity_Projectile[512]")
    , m_tears("Entity_Tear[128]")
    , m_lasers("Entity_Laser[128]")
    , m_pickups("Entity_Pickup[512]")
    , m_slots("Entity_Slot[128]")
    , m_npCs("Entity_NPC[512]")
    , m_texts("Entity_Text[128]")
    , m_knives("Entity_Knife[64]")
    , m_dummies("Entity_Dummy[128]")
{
}

Entity* EntityFactory::Create(int32_t type)
{
    switch (type)
    {
    case EntPlayer:
        Log(LOG_ASSERT, "EntityFactory cannot spawn Entity_Player.\n");
        return nullptr;
    case EntTear:
        return m_tears.Allocate();
    case EntFamiliar:
        return m_familiars.Allocate();
    case EntBomb:
        return m_bombs.Allocate();
    case EntPickup:
        return m_pickups.Allocate();
    case EntSlot:
        return m_slots.Allocate();
    case EntLaser:
        return m_lasers.Allocate();
    case EntKnife:
        return m_knives.Allocate();
    case EntProjectile:
        return m_projectiles.Allocate();
    case EntEffect:
        return m_effects.Allocate();
    case EntText:
        return m_texts.Allocate();
    // Any type without a case of its own, unknown numbers included, takes an NPC slot.
    default:
        return m_npCs.Allocate();
    }
}
