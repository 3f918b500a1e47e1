#pragma once

#include <cstring>
#include <memory>

#include "PlayerWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

// A player that notes the cache flags each evaluation found.
class RecordingPlayer : public Entity_Player
{
public:
    ~RecordingPlayer() override { ReleaseFamiliarsOf(*this); }
    uint32_t EvaluatedFlags = 0;
    int32_t Evaluations = 0;

    // Evaluates what a new player has pending, so that the notes start from nothing.
    void Settle()
    {
        EvaluateItems();
        EvaluatedFlags = 0;
        Evaluations = 0;
    }

protected:
    void EvaluateItems() override
    {
        EvaluatedFlags |= Stats.CacheFlags;
        ++Evaluations;
        Entity_Player::EvaluateItems();
    }
};

// A small item catalogue made for the holdings' tests, and the first player of the floors' headless
// run over it, listed in the run's player manager.
class PlayerHoldingsWorld
{
public:
    static constexpr uint32_t kSeed = 0x5eed1234u;

    explicit PlayerHoldingsWorld(const char* itemsXml, const char* costumesXml = nullptr)
    {
        m_items.ReadItems("holdings-items", itemsXml, std::strlen(itemsXml), nullptr);
        if (costumesXml != nullptr)
            m_items.ReadCostumes("holdings-costumes", costumesXml, std::strlen(costumesXml), nullptr);
        m_player = MakePlayer(PlayerMain, 0);
        Players().AddPlayer(m_player.get());
    }
    ~PlayerHoldingsWorld() { Players().RemoveAllPlayers(); }
    PlayerHoldingsWorld(const PlayerHoldingsWorld&) = delete;
    PlayerHoldingsWorld& operator=(const PlayerHoldingsWorld&) = delete;

    std::unique_ptr<RecordingPlayer> MakePlayer(int32_t variant, int32_t subtype)
    {
        auto player = std::make_unique<RecordingPlayer>();
        player->SetItemConfig(&m_items);
        player->Init(EntPlayer, variant, subtype, kSeed);
        player->Settle();
        return player;
    }

    RecordingPlayer& Player() { return *m_player; }
    PlayerManager& Players() { return m_world.GetFloor().GetPlayerManager(); }
    FloorWorld& GetFloor() { return m_world.GetFloor(); }
    EntityList& List() { return m_world.List(); }
    const ItemConfig& Items() const { return m_items; }
    // Entities of a type and variant in the room.
    size_t Count(int32_t type, int32_t variant) { return List().QueryType(type, variant, -1, false, false).Count; }

private:
    PlayerWorld m_world;
    ItemConfig m_items;
    std::unique_ptr<RecordingPlayer> m_player;
};
