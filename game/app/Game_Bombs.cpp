/*
 * Passes bomb blasts and plain blast damage to the current room with their arguments unchanged.
 */
#include "app/Game.h"

#include "room/Room.h"

using ZIRK::Math::Vector2;

// The room that runs owns the blast; the game only hands it on.
void Game::BombExplosionEffects(const Vector2& position, float damage, uint64_t tearFlags, const ColorMod& color,
                                Entity* source, float radiusMultiplier, bool lineCheck, bool damageSource)
{
    // With no current room the blast is dropped, not kept for later.
    if (Room* room = GetRoom())
        room->BombExplosionEffects(position, damage, tearFlags, color, source, radiusMultiplier, lineCheck,
                                   damageSource);
}

void Game::BombDamage(const Vector2& position, float damage, float radius, bool lineCheck, Entity* source,
                      uint64_t tearFlags, uint32_t damageFlags, bool damageSource)
{
    // Unlike the explosion above, the caller gives the radius and the damage flags itself.
    if (Room* room = GetRoom())
        room->Blast(position, damage, radius, lineCheck, source, tearFlags, damageFlags, damageSource);
}
