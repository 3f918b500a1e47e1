#pragma once

#include <cstdint>

#include "kinds/EntityPool.h"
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

    EntityPool<Entity_Effect, 1024>& GetEffects() { return m_effects; }
    EntityPool<Entity_Familiar, 64>& GetFamiliars() { return m_familiars; }
    EntityPool<Entity_Bomb, 64>& GetBombs() { return m_bombs; }
    EntityPool<Entity_Projectile, 512>& GetProjectiles() { return m_projectiles; }
    EntityPool<Entity_Tear, 128>& GetTears() { return m_tears; }
    EntityPool<Entity_Laser, 128>& GetLasers() { return m_lasers; }
    EntityPool<Entity_Pickup, 512>& GetPickups() { return m_pickups; }
    EntityPool<Entity_Slot, 128>& GetSlots() { return m_slots; }
    EntityPool<Entity_NPC, 512>& GetNPCs() { return m_npCs; }
    EntityPool<Entity_Text, 128>& GetTexts() { return m_texts; }
    EntityPool<Entity_Knife, 64>& GetKnives() { return m_knives; }
    // Built with the others but never drawn from by Create: for tools and tests.
    EntityPool<Entity_Dummy, 128>& GetDummies() { return m_dummies; }

private:
    EntityPool<Entity_Effect, 1024> m_effects;
    EntityPool<Entity_Familiar, 64> m_familiars;
    EntityPool<Entity_Bomb, 64> m_bombs;
    EntityPool<Entity_Projectile, 512> m_projectiles;
    EntityPool<Entity_Tear, 128> m_tears;
    EntityPool<Entity_Laser, 128> m_lasers;
    EntityPool<Entity_Pickup, 512> m_pickups;
    EntityPool<Entity_Slot, 128> m_slots;
    EntityPool<Entity_NPC, 512> m_npCs;
    EntityPool<Entity_Text, 128> m_texts;
    EntityPool<Entity_Knife, 64> m_knives;
    EntityPool<Entity_Dummy, 128> m_dummies;
};
