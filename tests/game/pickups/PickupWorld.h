/*
 * Sets up a headless floor with a player, in which tests spawn pickups and machines and drive them
 * by hand. The run host answers the game's questions about the run from that floor and from public
 * fields that a test may write, and records the sounds and unlocks it is told of. The world owns
 * floor, item table and host, installs the host when built and puts the earlier one back when
 * destroyed. Worlds may therefore nest, provided that they end in the reverse order.
 */
#pragma once

#include <memory>
#include <vector>

#include "EntityFloorWorld.h"
#include "core/Run.h"
#include "items/ItemConfig.h"
#include "pickups/Entity_Pickup.h"
#include "pickups/Entity_Slot.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

// The run facts the pickup tests set: the floor's players and clock, the bundled item tables and
// the sounds played, recorded.
class PickupRunHost : public RunHost
{
public:
    explicit PickupRunHost(FloorWorld& floor) : m_floor(floor) {}

    bool HasGame() const override { return true; }
    bool IsPaused() const override { return false; }
    int32_t FrameCount() const override { return m_floor.GetFrameCount(); }
    int32_t Stage() const override { return StageNumber; }
    int32_t Challenge() const override { return ChallengeId; }
    int32_t NumPlayers() const override { return Manager().GetNumPlayers(); }
    Entity* Player(int32_t index) const override { return Manager().GetPlayer(index); }
    PlayerManager* Players() const override { return &Manager(); }
    const ItemConfig* ItemConfiguration() const override { return Items; }
    // Keeps the ids in the order played; volume, delay and the other arguments are dropped.
    void PlaySound(int id, float, int, bool, float) override { Sounds.push_back(id); }
    bool IsAchievementUnlocked(int32_t) const override { return AchievementsUnlocked; }
    void UnlockAchievement(int32_t id) override { Unlocked.push_back(id); }
    bool HasSeedEffect(int32_t id) const override { return id == SeedEffect; }
    bool HasAnySeedEffect() const override { return SeedEffect != 0; }

    int32_t StageNumber = 1;
    int32_t ChallengeId = 0;
    const ItemConfig* Items = nullptr;
    std::vector<int> Sounds;
    // One switch for all achievements: the id asked for is not looked at.
    bool AchievementsUnlocked = false;
    std::vector<int32_t> Unlocked;
    // Holds a single effect id at a time, with 0 for none.
    int32_t SeedEffect = 0;

private:
    PlayerManager& Manager() const { return m_floor.GetPlayerManager(); }

    FloorWorld& m_floor;
};

// A headless room with the bundled entities and items, a first player standing in it, and the
// run host above installed for the test's length.
class PickupWorld
{
public:
    PickupWorld()
    {
        // The table is loaded and handed to both the host and the player manager before Init
        // creates the player, who may need it from the start.
        m_items.LoadItems("items.xml", nullptr);
        m_host.Items = &m_items;
        m_previousHost = Run::Install(&m_host);
        m_world.GetFloor().GetPlayerManager().SetItemConfig(&m_items);
        m_world.GetFloor().GetPlayerManager().Init(0, 7);
        First().Position = ZIRK::Math::Vector2(100, 400);
    }
    ~PickupWorld()
    {
        // The players go while the item table and this world's host are still in place; after that
        // the earlier host can return.
        m_world.GetFloor().GetPlayerManager().RemoveAllPlayers();
        Run::Install(m_previousHost);
    }
    PickupWorld(const PickupWorld&) = delete;
    PickupWorld& operator=(const PickupWorld&) = delete;

    Entity_Player& First() { return *m_world.GetFloor().GetPlayerManager().GetPlayer(0); }
    EntityFloorWorld& World() { return m_world; }
    FloorWorld& Floor() { return m_world.GetFloor(); }
    PickupRunHost& Host() { return m_host; }
    const ItemConfig& Items() const { return m_items; }

    template <class T = Entity_Pickup>
    T* Spawn(int32_t type, int32_t variant, int32_t subtype, uint32_t seed,
             ZIRK::Math::Vector2 position = ZIRK::Math::Vector2(300, 300))
    {
        // Gives null when nothing was spawned or when the entity is not a T, so callers check the
        // result wherever that can happen.
        return dynamic_cast<T*>(
            m_world.GetFloor().Spawn(type, variant, position, ZIRK::Math::Vector2(), nullptr, subtype, seed));
    }
    Entity_Pickup* Pickup(int32_t variant, int32_t subtype, uint32_t seed = 1)
    {
        return Spawn<Entity_Pickup>(EntPickup, variant, subtype, seed);
    }
    // Pickups of the room other than the one given, still in the room.
    int32_t CountPickups(int32_t variant) const
    {
        int32_t count = 0;
        for (Entity* entity : const_cast<EntityFloorWorld&>(m_world).List().GetRoomList())
            if (entity->Type == EntPickup && entity->Variant == variant && entity->Exists())
                ++count;
        return count;
    }

private:
    // The order matters: the host's initialiser takes the floor from this member, so the world has
    // to be built before the host and outlive it.
    EntityFloorWorld m_world;
    ItemConfig m_items;
    PickupRunHost m_host{m_world.GetFloor()};
    RunHost* m_previousHost = nullptr;
};
