#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class ColorMod;
class Entity;

// What adds to the room: spawns, texts and particles, and the blasts and clouds that hurt, push
// or charm what stands around a position. Part of the room's services (entity/RoomServices.h);
// every answer here is the neutral one given while no room runs.
class RoomSpawnServices
{
public:
    virtual ~RoomSpawnServices() = default;

    // The only way an entity enters the room; null when the request cannot be served.
    virtual Entity* Spawn(int32_t, int32_t, const ZIRK::Math::Vector2&, const ZIRK::Math::Vector2&, Entity*, int32_t,
                          uint32_t)
    {
        return nullptr;
    }
    // A floating text. text is shown as it is, never read as a format.
    virtual void SpawnText(const ZIRK::Math::Vector2&, const ColorMod&, const char*) {}
    virtual void SpawnParticles(const ZIRK::Math::Vector2&, int32_t, int32_t, float) {}
    // Particles tinted with the colour; a height of 100000 keeps each effect's own height.
    virtual void SpawnColoredParticles(const ZIRK::Math::Vector2&, int32_t, int32_t, float, const ColorMod&, float) {}
    // A random free spot, where the players' per-frame items drop a falling bomb.
    virtual ZIRK::Math::Vector2 RoomRandomSpawnPosition() const { return {}; }
    virtual ZIRK::Math::Vector2 FreePickupSpawnPosition(const ZIRK::Math::Vector2& position, float, bool) const
    {
        return position;
    }

    // An explosion's damage and push around the position, the source itself spared.
    virtual void BombDamageFrom(const ZIRK::Math::Vector2&, float, float, Entity*, uint32_t) {}
    // An explosion without a source: it hurts the entities and breaks the cells around it.
    virtual void BombDamage(const ZIRK::Math::Vector2&, float, float, bool, uint64_t, uint32_t) {}
    // The full explosion every bomb and blast goes through: its damage and push, the crater
    // the room keeps, the blast in the colour and what the tear flags add.
    virtual void BombExplosionEffects(const ZIRK::Math::Vector2&, float, uint64_t, const ColorMod&, Entity*, float,
                                      bool, bool)
    {
    }
    // What a blast's tear flags leave around the position (fires, creep, bursts, drops).
    virtual void BombTearflagEffects(const ZIRK::Math::Vector2&, float, uint64_t, Entity*) {}
    virtual void WholeRoomExplosion() {}
    // Starts the room's shower of seven bombs, one every five frames of the countdown.
    virtual void StartRoomBombRain(int32_t) {}
    // The next of the room's two shockwave slots takes a ring growing from the position.
    virtual void StartRoomShockwave(const ZIRK::Math::Vector2&, float, int32_t, float) {}

    // A poisoning cloud around the position, the source itself spared.
    virtual void FartFrom(const ZIRK::Math::Vector2&, float, Entity*) {}
    // A cloud without a source that poisons the enemies within the radius.
    virtual void Fart(const ZIRK::Math::Vector2&, float, float) {}
    // The area clouds: one pushes what stands around the position away, one charms the enemies.
    virtual void ButterBeanFart(const ZIRK::Math::Vector2&, float, Entity*, bool) {}
    virtual void CharmFart(const ZIRK::Math::Vector2&, float, Entity*) {}
    // Pulls the room's open enemies and free pickups toward the position.
    virtual void UpdateStrangeAttractor(const ZIRK::Math::Vector2&) {}
    // Every enemy shot within the radius of the player turns into one of its tears.
    virtual void TurnShotsIntoTears(Entity*, float) {}
};
