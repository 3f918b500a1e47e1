#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "PlayerWorld.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "items/ItemPool.h"
#include "player/PlayerManager.h"

// The world's run host, with a challenge, seed effects, a stage transition and the achievements
// it is asked to unlock set by the test. A world made while it lives runs under it (StandOver).
class ItemRulesRunHost : public RunHost
{
public:
    ItemRulesRunHost() : m_found(Run::Install(this)), m_outer(s_live) { s_live = this; }
    ~ItemRulesRunHost() override
    {
        Run::Install(m_found);
        s_live = m_outer;
    }
    ItemRulesRunHost(const ItemRulesRunHost&) = delete;
    ItemRulesRunHost& operator=(const ItemRulesRunHost&) = delete;

    bool HasGame() const override { return Found().HasGame(); }
    int32_t FrameCount() const override { return Frame; }
    int32_t Stage() const override { return Found().Stage(); }
    int32_t StageType() const override { return Found().StageType(); }
    bool IsPaused() const override { return false; }
    int32_t Difficulty() const override { return Found().Difficulty(); }
    int32_t NumPlayers() const override { return Found().NumPlayers(); }
    Entity* Player(int32_t index) const override { return Found().Player(index); }
    PlayerManager* Players() const override { return Found().Players(); }
    const ItemConfig* ItemConfiguration() const override { return Found().ItemConfiguration(); }
    void PlaySound(int id, float, int, bool, float) override { Sounds.push_back(id); }

    int32_t Challenge() const override { return ChallengeNumber; }
    bool HasSeedEffect(int32_t id) const override { return id == SeedEffect; }
    bool HasAnySeedEffect() const override { return SeedEffect != 0; }
    bool IsAchievementUnlocked(int32_t id) const override { return id == UnlockedBefore; }
    void UnlockAchievement(int32_t id) override { Unlocked.push_back(id); }
    bool IsStageTransitionRunning() const override { return StageTransition; }
    int32_t VictoryLap() const override { return Lap; }

    // The run's frame count, which the test advances.
    int32_t Frame = 0;
    int32_t ChallengeNumber = 0;
    int32_t SeedEffect = 0;
    int32_t UnlockedBefore = 0;
    bool StageTransition = false;
    int32_t Lap = 0;
    std::vector<int32_t> Unlocked;
    std::vector<int32_t> Sounds;

    // The host living now, if any.
    static ItemRulesRunHost* Live() { return s_live; }
    // Goes back on top of a world's run made after it, answering over that run; gives what it
    // answered over before, for StandDown when the world goes.
    RunHost* StandOver()
    {
        RunHost* const below = m_found;
        m_found = Run::Install(this);
        return below;
    }
    void StandDown(RunHost* below)
    {
        Run::Install(m_found);
        m_found = below;
    }

private:
    const RunHost& Found() const { return m_found != nullptr ? *m_found : m_neutral; }

    RunHost* m_found;
    ItemRulesRunHost* m_outer;
    RunHost m_neutral;
    inline static ItemRulesRunHost* s_live = nullptr;
};

// Records the pills and the per-frame effect updates the mods would hear of while it lives.
class ItemCallbackLog
{
public:
    ItemCallbackLog()
    {
        s_log = this;
        m_previousPill = PillDispatcher::Install(&OnPill);
        m_previousEffect = EffectDispatcher::Install(&OnEffectUpdate);
    }
    ~ItemCallbackLog()
    {
        // The walks found go back in, for the tests after this one.
        PillDispatcher::Install(m_previousPill);
        EffectDispatcher::Install(m_previousEffect);
        s_log = nullptr;
    }
    ItemCallbackLog(const ItemCallbackLog&) = delete;
    ItemCallbackLog& operator=(const ItemCallbackLog&) = delete;

    std::vector<int32_t> Pills;
    int32_t EffectUpdates = 0;
    // Whatever the test wants to note at the moment the effect update is heard.
    std::function<void()> OnEffectUpdateHeard;

private:
    using PillDispatcher = std::remove_const_t<decltype(LuaCallbacks::PostUsePillEffect)>;
    using EffectDispatcher = std::remove_const_t<decltype(LuaCallbacks::PostPlayerEffectUpdate)>;
    static void OnPill(int32_t effect) { s_log->Pills.push_back(effect); }
    static void OnEffectUpdate(Entity_Player*, int32_t)
    {
        ++s_log->EffectUpdates;
        if (s_log->OnEffectUpdateHeard)
            s_log->OnEffectUpdateHeard();
    }
    inline static ItemCallbackLog* s_log = nullptr;
    PillDispatcher::Walk m_previousPill = nullptr;
    EffectDispatcher::Walk m_previousEffect = nullptr;
};

// A player whose per-frame item rules a test can step on their own, noting the cache flags
// each evaluation found.
class RulesPlayer : public Entity_Player
{
public:
    ~RulesPlayer() override { ReleaseFamiliarsOf(*this); }
    void StepEffects() { UpdatePlayerEffects(); }
    // One logic frame of the effects: the temporary effects count down, then the rules run.
    void StepFrame()
    {
        GetEffects().Update();
        UpdatePlayerEffects();
    }
    void EvaluateItems() override
    {
        EvaluatedFlags |= Stats.CacheFlags;
        ++Evaluations;
        Entity_Player::EvaluateItems();
    }

    uint32_t EvaluatedFlags = 0;
    int32_t Evaluations = 0;
};

// The floors' headless run over the bundled content with a small item catalogue of the test's
// and all 47 pill effects, named "Pill 0" to "Pill 46", its first player listed in the run's
// manager.
class ItemRulesWorld
{
public:
    static constexpr uint32_t kSeed = 0x5eed1234u;

    static constexpr const char* kCostumes = R"(<costumes anm2root="gfx/characters/">
  <costume id="6" anm2path="costume_null_06.anm2" type="none" priority="1" />
</costumes>)";

    explicit ItemRulesWorld(const char* itemsXml)
    {
        m_host = ItemRulesRunHost::Live();
        if (m_host != nullptr)
            m_hostBelow = m_host->StandOver();
        m_items.ReadItems("rules-items", itemsXml, std::strlen(itemsXml), nullptr);
        m_items.ReadCostumes("rules-costumes", kCostumes, std::strlen(kCostumes), nullptr);
        std::string pocket = "<pocketitems>";
        for (int32_t id = 0; id < 47; ++id)
            pocket += "<pilleffect id=\"" + std::to_string(id) + "\" name=\"Pill " + std::to_string(id) + "\" />";
        pocket += "</pocketitems>";
        m_items.ReadPocketItems("rules-pocket", pocket.c_str(), pocket.size(), false);
        m_player = MakePlayer(0, 0);
        Players().AddPlayer(m_player.get());
    }
    ~ItemRulesWorld()
    {
        if (m_host != nullptr)
            m_host->StandDown(m_hostBelow);
        Players().RemoveAllPlayers();
    }
    ItemRulesWorld(const ItemRulesWorld&) = delete;
    ItemRulesWorld& operator=(const ItemRulesWorld&) = delete;

    std::unique_ptr<RulesPlayer> MakePlayer(int32_t variant, int32_t subtype)
    {
        auto player = std::make_unique<RulesPlayer>();
        player->SetItemConfig(&m_items);
        player->Init(EntPlayer, variant, subtype, kSeed);
        player->EvaluateItems();
        player->EvaluatedFlags = 0;
        player->Evaluations = 0;
        return player;
    }

    RulesPlayer& Player() { return *m_player; }
    // Red and soul halves together: a hit takes soul hearts first.
    static int32_t Health(const Entity_Player& player) { return player.Health.Hearts + player.Health.SoulHearts; }
    PlayerManager& Players() { return m_world.GetFloor().GetPlayerManager(); }
    FloorWorld& GetFloor() { return m_world.GetFloor(); }
    EntityList& List() { return m_world.List(); }
    size_t Count(int32_t type, int32_t variant, int32_t subtype = -1)
    {
        return List().QueryType(type, variant, subtype, false, false).Count;
    }

private:
    PlayerWorld m_world;
    ItemConfig m_items;
    std::unique_ptr<RulesPlayer> m_player;
    // The test's host made before the world, which stands over the world's run while it lives.
    ItemRulesRunHost* m_host = nullptr;
    RunHost* m_hostBelow = nullptr;
};
