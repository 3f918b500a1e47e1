#pragma once

#include <cstdint>

#include "app/EntityPool.h"
#include "entity/Entity_Dummy.h"
#include "entity/Entity_NPC.h"
#include "familiars/Entity_Familiar.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "pickups/Entity_Slot.h"
#include "pickups/Entity_Text.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

// Every entity of the game comes from one of these fixed pools; players have none.
class EntityFactory
{
public:
    EntityFactory();
    EntityFactory(const EntityFactory&) = delete;
    EntityFactory& operator=(const EntityFactory&) = delete;

    // An object of the class that serves type, not yet initialised; null for type 1.
    Entity* Create(int32_t type);

    EntityPool<Entity_Effect, 1024>& GetEffects() { return m_Effects; }
    EntityPool<Entity_Familiar, 64>& GetFamiliars() { return m_Familiars; }
    EntityPool<Entity_Bomb, 64>& GetBombs() { return m_Bombs; }
    EntityPool<Entity_Projectile, 512>& GetProjectiles() { return m_Projectiles; }
    EntityPool<Entity_Tear, 128>& GetTears() { return m_Tears; }
    EntityPool<Entity_Laser, 128>& GetLasers() { return m_Lasers; }
    EntityPool<Entity_Pickup, 512>& GetPickups() { return m_Pickups; }
    EntityPool<Entity_Slot, 128>& GetSlots() { return m_Slots; }
    EntityPool<Entity_NPC, 512>& GetNPCs() { return m_NPCs; }
    EntityPool<Entity_Text, 128>& GetTexts() { return m_Texts; }
    EntityPool<Entity_Knife, 64>& GetKnives() { return m_Knives; }
    // Built with the others but never drawn from by Create: for tools and tests.
    EntityPool<Entity_Dummy, 128>& GetDummies() { return m_Dummies; }

private:
    EntityPool<Entity_Effect, 1024> m_Effects;
    EntityPool<Entity_Familiar, 64> m_Familiars;
    EntityPool<Entity_Bomb, 64> m_Bombs;
    EntityPool<Entity_Projectile, 512> m_Projectiles;
    EntityPool<Entity_Tear, 128> m_Tears;
    EntityPool<Entity_Laser, 128> m_Lasers;
    EntityPool<Entity_Pickup, 512> m_Pickups;
    EntityPool<Entity_Slot, 128> m_Slots;
    EntityPool<Entity_NPC, 512> m_NPCs;
    EntityPool<Entity_Text, 128> m_Texts;
    EntityPool<Entity_Knife, 64> m_Knives;
    EntityPool<Entity_Dummy, 128> m_Dummies;
};
