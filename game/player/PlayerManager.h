#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Math/RNG.h"
#include "Math/Vector2.h"

class Entity_Player;
class ItemConfig;
struct PlayerRecord;
struct CoPlayerRecord;

// The players of the run, in joining order: the main player first, then the co-op players.
// It owns the main player it creates; players handed in through AddPlayer stay their
// owner's.
class PlayerManager
{
public:
    static constexpr uint32_t kMaxPlayers = 64;
    static constexpr int32_t kJoinSlots = 4;
    static constexpr int32_t kBabyChoices = 5;

    struct JoinSlot
    {
        int32_t ControllerId = -1;
        int32_t BabySubType = 59;
        int32_t ChoiceIndex = -1;
    };

    PlayerManager();
    ~PlayerManager();
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    // A new run: the main player of the type, initialised from the seed at the start position
    // and added to the room. The item tables come from the running game unless set.
    void Init(int32_t playerType, uint32_t seed);
    void SetItemConfig(const ItemConfig* config) { m_itemConfig = config; }
    // The baby skins offered to joining players this run: five of the unlocked basic babies
    // in an order drawn from the seed.
    void InitBabyChoices(uint32_t seed);
    int32_t GetBabyChoiceCount() const { return m_babyChoiceCount; }
    int32_t GetBabyChoice(int32_t index) const { return m_babyChoices[index]; }

    int32_t GetNumPlayers() const { return static_cast<int32_t>(m_players.size()); }
    // The player at index; the first one for an index out of range; null, after the
    // assertion message, while the list is empty.
    Entity_Player* GetPlayer(int32_t index) const;
    // The player at index, which must be below GetNumPlayers.
    Entity_Player* GetPlayerAt(int32_t index) const { return m_players[static_cast<size_t>(index)]; }
    // The player's place in the list; -1 when it is not in it.
    int32_t GetPlayerIndex(const Entity_Player* player) const;
    int32_t GetFirstPlayerType() const { return m_firstPlayerType; }
    const RNG& GetRNG() const { return m_rng; }
    const RNG& GetBabyRNG() const { return m_babyRng; }
    // A continued run puts the generator back where it was saved.
    void SetRNG(uint32_t seed, uint32_t shiftIdx) { m_rng.SetSeed(seed, shiftIdx); }
    const JoinSlot& GetJoinSlot(int32_t slot) const { return m_joinSlots[slot]; }
    int32_t GetPendingJoins() const { return m_pendingJoins; }

    // False when the list is full or the player is null.
    bool AddPlayer(Entity_Player* player);
    // Takes a player out of the list, the order of the rest kept; it is marked gone and dead.
    void RemovePlayer(Entity_Player* player);
    // The co-op players leave (the room's list deletes them, as it owns them), then the list
    // empties.
    void RemoveAllPlayers();
    // A player leaves with a poof; the main player's leaving ends the run instead.
    void RemoveCoPlayer(Entity_Player* player);

    // The saved run (PlayerManager_RunState.cpp): the first player whole, the others' health,
    // and the co-op baby choices. Restoring expects the players Init has set up.
    void StoreGameState(PlayerRecord& record) const;
    void RestoreGameState(const PlayerRecord& record);
    // Once the saved room is entered: the saved familiars come back around the main player,
    // which then finishes its restore.
    void RestoreFamiliars(const PlayerRecord& record);

    // Once per logic frame: every controller's join and leave presses, then the choosing
    // controllers' picks of a baby skin (PlayerManager_CoOp.cpp).
    void Update();

    // The room hooks of every player, in list order.
    int32_t TriggerRoomClear();
    void TriggerRoomLoad();
    void TriggerNewRoom();

    // Co-op players (PlayerManager_CoOp.cpp). A co-op baby of the subtype, added to the room
    // and the list; null once 64 players play.
    Entity_Player* SpawnCoPlayer(int32_t subtype);
    // A controller's player joins beside the main player, taking a share of its hearts and
    // mirroring its items; null when the main player has too little health to share.
    Entity_Player* HandleCoPlayerJoin(int32_t subtype, int32_t controller);
    // A spot near the position, as far as the search finds from shots and monsters.
    ZIRK::Math::Vector2 FindCoPlayerSpawnPosition(float x, float y) const;

private:
    void ShareHealth(Entity_Player& main, Entity_Player& joined);
    void GiveSoulSlot(Entity_Player& main, Entity_Player& joined, int32_t soulTaken);
    void HandOverFamiliars(Entity_Player& joined);
    void MirrorItems(Entity_Player& main, Entity_Player& joined);
    void GiveBackHealth(Entity_Player& leaving, Entity_Player& main);
    void ReturnCoPlayer(const CoPlayerRecord& saved);
    void ReleaseFamiliars(Entity_Player& leaving, Entity_Player* main);
    bool IsControllerKnown(int32_t controller) const;
    void UpdateController(int32_t controller);
    void LeaveByController(int32_t controller);
    void UpdateJoinSlots();
    bool IsChoiceTaken(int32_t slot, int32_t index) const;
    void StepChoice(int32_t slot, int32_t step);
    void FreeJoinSlot(int32_t slot);

    // Logs the assertion message when the list is empty.
    bool HasPlayers() const;

    RNG m_rng;
    std::vector<Entity_Player*> m_players;
    RNG m_babyRng;
    int32_t m_firstPlayerType = 0;
    JoinSlot m_joinSlots[kJoinSlots];
    int32_t m_pendingJoins = 0;
    int32_t m_babyChoices[kBabyChoices] = {};
    int32_t m_babyChoiceCount = 0;
    std::unique_ptr<Entity_Player> m_mainPlayer;
    const ItemConfig* m_itemConfig = nullptr;
};
