#pragma once

namespace LuaBind {
class Namespace;
}

// The weapon entities as scripts see them: tears, enemy projectiles, lasers, knives and bombs.
// Each Register creates its class under Entity and adds its members in their fixed order.
namespace LuaWeaponApi {

void RegisterTear(LuaBind::Namespace& global);
void RegisterProjectile(LuaBind::Namespace& global);
void RegisterBomb(LuaBind::Namespace& global);
void RegisterLaser(LuaBind::Namespace& global);
void RegisterKnife(LuaBind::Namespace& global);

} // namespace LuaWeaponApi
