/*
 * Hands out entities from one pool per class, chosen by the entity type. The constructor gives
 * each pool a label, and Create maps a type to its pool.
 */
#include "app/EntityFactory.h"

#include "System/Log.h"

EntityFactory::EntityFactory()
    : m_Effects("Entity_Effect[1024]")
    , m_Familiars("Entity_Familiar[64]")
    , m_Bombs("Entity_Bomb[64]")
    , m_Projectiles("Entity_Projectile[512]")
    , m_Tears("Entity_Tear[128]")
    , m_Lasers("Entity_Laser[128]")
    , m_Pickups("Entity_Pickup[512]")
    , m_Slots("Entity_Slot[128]")
    , m_NPCs("Entity_NPC[512]")
    , m_Texts("Entity_Text[128]")
    , m_Knives("Entity_Knife[64]")
    , m_Dummies("Entity_Dummy[128]")
{
}

Entity* EntityFactory::Create(int32_t type)
{
    switch (type)
    {
    case EntPlayer:
        // Players have no pool here, so asking for one is logged as an error and gives null.
        Log(LOG_ASSERT, "EntityFactory cannot spawn Entity_Player.\n");
        return nullptr;
    case EntTear:
        return m_Tears.Allocate();
    case EntFamiliar:
        return m_Familiars.Allocate();
    case EntBomb:
        return m_Bombs.Allocate();
    case EntPickup:
        return m_Pickups.Allocate();
    case EntSlot:
        return m_Slots.Allocate();
    case EntLaser:
        return m_Lasers.Allocate();
    case EntKnife:
        return m_Knives.Allocate();
    case EntProjectile:
        return m_Projectiles.Allocate();
    case EntEffect:
        return m_Effects.Allocate();
    case EntText:
        return m_Texts.Allocate();
    // Types not listed above, unknown numbers included, become NPCs, so a new type with its own
    // class needs a case here.
    default:
        return m_NPCs.Allocate();
    }
}
