#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "PlayerWorld.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

// A player whose active item step a test can run on its own.
class ActivePlayer : public Entity_Player
{
public:
    ~ActivePlayer() override { ReleaseFamiliarsOf(*this); }
    using Entity_Player::UpdateActiveItemInput;
    using Entity_Player::UpdateShooting;
};

// The run's facts an item use reads, and a record of the sounds and achievements it asks for.
class ActiveRunHost : public RunHost
{
public:
    explicit ActiveRunHost(PlayerManager& players) : m_players(players), m_previous(Run::Install(this)) {}
    ~ActiveRunHost() override { Run::Install(m_previous); }
    ActiveRunHost(const ActiveRunHost&) = delete;
    ActiveRunHost& operator=(const ActiveRunHost&) = delete;

    bool IsPaused() const override { return false; }
    int32_t FrameCount() const override { return Frame; }
    int32_t Stage() const override { return StageNumber; }
    ChallengeStart ChallengeStartRules() const override { return Start; }
    int32_t Challenge() const override { return ChallengeNumber; }
    int32_t NumPlayers() const override { return m_players.GetNumPlayers(); }
    Entity* Player(int32_t index) const override { return m_players.GetPlayer(index); }
    PlayerManager* Players() const override { return &m_players; }
    bool IsAchievementUnlocked(int32_t id) const override
    {
        return std::find(Unlocked.begin(), Unlocked.end(), id) != Unlocked.end();
    }
    bool CanUnlockAchievement(int32_t id) const override { return !IsAchievementUnlocked(id); }
    void UnlockAchievement(int32_t id) override { Unlocked.push_back(id); }
    void PlaySound(int id, float, int, bool, float) override { Sounds.push_back(id); }
    void StopSound(int id) override { Stopped.push_back(id); }
    Music* RunningMusic() const override { return MusicPlayer; }
    bool HasHallucination() const override { return Hallucinating; }
    size_t Played(int id) const { return static_cast<size_t>(std::count(Sounds.begin(), Sounds.end(), id)); }

    int32_t Frame = 0;
    int32_t StageNumber = 1;
    ChallengeStart Start;
    int32_t ChallengeNumber = 0;
    std::vector<int32_t> Unlocked;
    std::vector<int> Sounds;
    std::vector<int> Stopped;
    Music* MusicPlayer = nullptr;
    bool Hallucinating = false;

private:
    PlayerManager& m_players;
    RunHost* m_previous;
};

// The floors' headless run over a small item catalogue made for the active items' tests, its first player
// listed in the run's player manager.
class ActiveItemWorld
{
public:
    static constexpr uint32_t kSeed = 0x5eed1234u;

    explicit ActiveItemWorld(const char* itemsXml) : m_host(m_world.GetFloor().GetPlayerManager())
    {
        m_items.ReadItems("active-items", itemsXml, std::strlen(itemsXml), nullptr);
        m_player = MakePlayer(PlayerMain);
        Players().AddPlayer(m_player.get());
    }
    ~ActiveItemWorld() { Players().RemoveAllPlayers(); }
    ActiveItemWorld(const ActiveItemWorld&) = delete;
    ActiveItemWorld& operator=(const ActiveItemWorld&) = delete;

    std::unique_ptr<ActivePlayer> MakePlayer(int32_t variant)
    {
        auto player = std::make_unique<ActivePlayer>();
        player->SetItemConfig(&m_items);
        player->Init(EntPlayer, variant, 0, kSeed);
        player->EvaluateItems();
        return player;
    }

    ActivePlayer& Player() { return *m_player; }
    PlayerManager& Players() { return m_world.GetFloor().GetPlayerManager(); }
    FloorWorld& GetFloor() { return m_world.GetFloor(); }
    EntityList& List() { return m_world.List(); }
    ActiveRunHost& Host() { return m_host; }
    PlayerWorld& World() { return m_world; }
    size_t Count(int32_t type, int32_t variant, int32_t subtype = -1)
    {
        return List().QueryType(type, variant, subtype, false, false).Count;
    }

private:
    PlayerWorld m_world;
    ActiveRunHost m_host;
    ItemConfig m_items;
    std::unique_ptr<ActivePlayer> m_player;
};
