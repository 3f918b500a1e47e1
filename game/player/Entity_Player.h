#pragma once

#include <cstdint>

#include "entity/Entity.h"
#include "player/TemporaryEffects.h"

// A player character. Players come from the PlayerManager, never from an entity pool.
class Entity_Player : public Entity
{
public:
    static constexpr int32_t kActiveSlots = 3;
    static constexpr int32_t kTrinketSlots = 2;
    static constexpr int32_t kCollectibleCount = 1024;

    bool HandleCollision(Entity* other, bool first) override;
    // Players keep to the player rules of the grid; a co-op baby also stays inside the room
    // and bobs.
    void UpdateMovement() override;
    void UpdateGridCollision() override;
    bool IsPlayer() const override { return true; }
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return true; }
    bool StaysOutOfWallsWhenPushed() const override { return true; }
    float GetPushShare() const override;
    bool StaysWithPlayers() const override { return true; }
    // A co-op baby is made for the run alone and deleted once it is gone.
    bool IsOwnedByPersistentList() const override { return Variant == PlayerCoopBaby; }

    // Not built yet: the items the entity model asks about; plain slots that the player's
    // own item handling fills in.
    bool HasCollectible(int32_t collectible) const;
    bool HasTrinket(int32_t trinket) const;
    int32_t GetActiveItem(int32_t slot = 0) const;
    TemporaryEffects& GetEffects() { return m_effects; }
    const TemporaryEffects& GetEffects() const { return m_effects; }
    // Rules the player's items set for the whole room.
    bool ShowsRoomUpsideDown() const;
    // How many times longer the player makes status effects on others last: 1, 2 or 4.
    int32_t StatusDurationFactor() const;
    bool BreaksRocks() const;
    // Curse and challenge room doors let the player through.
    bool OpensSpecialDoors() const;
    bool TearsMeetEnemyProjectiles() const;
    // Spawns count blue flies at the position, aimed at the target. Not built yet: it spawns none.
    void AddBlueFlies(int32_t count, const ZIRK::Math::Vector2& position, Entity* target);

    // Not built yet: the pocket the doors pay from, plain counts without the pickups' rules
    // (caps, hearts, sounds).
    int32_t GetNumKeys() const { return m_keys; }
    void AddKeys(int32_t amount);
    int32_t GetNumCoins() const { return m_coins; }
    void AddCoins(int32_t amount);
    bool HasGoldenKey() const { return m_goldenKey; }
    void AddGoldenKey() { m_goldenKey = true; }
    // True when a key is spent; the golden key opens without spending.
    bool TryUseKey();

    bool ControlsEnabled = true;
    int32_t ActiveItems[kActiveSlots] = {};
    int32_t Trinkets[kTrinketSlots] = {};
    // Per collectible id: positive while the player counts as carrying it.
    int32_t CollectibleNum[kCollectibleCount] = {};
    int32_t ItemState = 0;
    int32_t ZodiacEffect = 0;
    float TearPoisonDamage = 0.0f;

protected:
    // The players' items lengthen the effects on others, not on the players themselves.
    int32_t ScaleStatusDuration(int32_t duration) const override { return duration; }

private:
    TemporaryEffects m_effects;
    int32_t m_keys = 0;
    int32_t m_coins = 0;
    bool m_goldenKey = false;
};
