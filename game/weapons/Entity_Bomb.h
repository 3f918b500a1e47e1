#pragma once

#include <cstdint>

#include "entity/Entity.h"
#include "entity/LuaEntityRef.h"

// A bomb: placed by a player, fired as a weapon (a "fetus" bomb), dropped by familiars and
// monsters, or split off another bomb's explosion. Its Flags are a tear-flag word; they choose
// what it does in flight and when it explodes, and which layers of its sprite show.
class Entity_Bomb : public Entity
{
public:
    Entity_Bomb* ToBomb() override { return this; }
    const Entity_Bomb* ToBomb() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_Bomb* From(Entity* entity) { return entity != nullptr ? entity->ToBomb() : nullptr; }
    static const Entity_Bomb* From(const Entity* entity) { return entity != nullptr ? entity->ToBomb() : nullptr; }

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    bool LeavesBloodSplat() const override { return false; }
    bool PrimeSwallowed() override;
    // The fiery kind glows.
    bool GiveLight(const EntityLight::Facts& facts, EntityLight& light) const override;
    // Its flags, damage and size come back with the room.
    bool IsSavedWithRoom(bool roomClear) const override;
    bool WriteSavedFields(SavedEntity& record) override;
    void RestoreSavedFields(const SavedEntity& record, const ZIRK::Math::Vector2& roomTopLeft,
                            const ZIRK::Math::Vector2& roomSize) override;

    // Sets both countdowns of the fuse.
    void SetExplosionCountdown(int32_t frames);
    int32_t GetExplosionCountdown() const { return m_explosionCountdown; }
    int32_t GetExplosionCountdownStart() const { return m_explosionCountdownStart; }
    // Stores the flags and shows the sprite layers they choose.
    void SetFlags(uint64_t flags);
    // Shows the layers of the sprite that belong to Flags and OverlayFlag; the plain kinds
    // (variants 1 to 4) keep the layers their sprite was loaded with.
    void UpdateSpriteLayers();
    // The layers UpdateSpriteLayers shows for a small or big bomb: the base layer, then up to
    // five overlays; -1 fills the unused places. Only the low 32 bits of flags count.
    struct LayerChoice
    {
        int32_t Layers[6] = {-1, -1, -1, -1, -1, -1};
    };
    static LayerChoice ChooseSpriteLayers(uint64_t flags, bool overlay, bool big);
    // Called first thing in every update: a bomb falling into a pit stands its fuse still and
    // leaves once the fall has played.
    void UpdatePitfall();
    void Explode();
    Entity* GetStuckTo() const { return m_stuckTo.GetRef(); }
    // The process-wide count of player bombs that ever took a number.
    static int32_t GetBombCounter();

    float ExplosionDamage = 60.0f;
    // The height is PositionOffset.Y (negative above the floor); this is its speed.
    float HeightVelocity = 0.0f;
    int32_t BounceCount = 0;
    // Players walk through the bomb while this runs.
    int32_t PlayerGraceFrames = 0;
    // Tear flags; code that writes them here calls UpdateSpriteLayers itself.
    uint64_t Flags = 0;
    bool IsFetus = false;
    float RadiusMultiplier = 1.0f;
    // Drawn on the first update of a player's bomb; its parity chooses the orbit direction.
    int32_t BombIndex = 0;
    bool OverlayFlag = false;
    // A copy made by the shot-splitting familiar, never copied again.
    bool IsCopy = false;
    // 0 not falling, 1 falling into a pit (set by whoever swallows the bomb), 2 fallen.
    int32_t PitfallState = 0;

private:
    // Update, by topic (Entity_Bomb_Update.cpp).
    void FirstUpdate();
    void UpdateArc();
    void Bounce();
    void SteerFired();
    void DamageOnContact();
    void Orbit();
    void SteerPlayerBomb();
    // False when the update ended at the fuse (the bomb became a pickup).
    bool UpdateFuse();
    bool IsHeldByRemote() const;
    void UpdateClosing();
    // Explosion (Entity_Bomb_Explosion.cpp).
    void SplitCluster();
    void SplitFired();
    Entity_Bomb* SpawnSplit(int32_t variant, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity,
                            Entity* spawner, uint64_t flags);
    void MakeSmall(Entity_Bomb& child) const;
    // Collision (Entity_Bomb_Collision.cpp).
    bool MeetPlayer(Entity& player);
    bool MeetOther(Entity& other);
    bool NeverCollidesWith(const Entity& other, bool first) const;

    int32_t m_explosionCountdown = 0;
    int32_t m_explosionCountdownStart = 0;
    LuaEntityRef m_stuckTo;
};
