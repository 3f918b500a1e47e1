/*
 * Holds references to the owner's stats, inventory, actives, costumes and effects, so all of these
 * must outlive it, and answers weapon-kind queries with a range check.
 */
#include "player/PlayerWeapons.h"

#include "player/PlayerView.h"

PlayerWeapons::PlayerWeapons(PlayerView& owner)
    : m_owner(owner), m_stats(owner.GetStats()), m_inventory(owner.GetInventory()),
      m_actives(owner.GetActives()), m_costumes(owner.GetCostumes()), m_effects(owner.GetEffects())
{
}

bool PlayerWeapons::HasWeaponType(int32_t type) const
{
    return type >= 0 && type < kWeaponTypeCount && WeaponTypes[type];
}

Entity_Player& PlayerWeapons::Shooter() const
{
    return *m_owner.ToPlayer();
}
