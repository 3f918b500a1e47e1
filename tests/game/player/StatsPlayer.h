#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "player/Entity_Player.h"

// A player outside any room, holding what a test gives it; the first player of the run as far
// as the evaluation knows.
class StatsPlayer : public Entity_Player
{
public:
    StatsPlayer()
    {
        Inventory.PillEffectUses.assign(47, 0);
        Weapons.WeaponTypes[1] = true;
    }

    void Give(int32_t collectible, int32_t copies = 1) { Inventory.CollectibleNum[collectible] += copies; }
    void GiveEffect(int32_t collectible, int32_t copies = 1)
    {
        for (int32_t i = 0; i < copies; ++i)
            GetEffects().AddCollectibleEffect(collectible);
    }
    void GiveTrinket(int32_t trinket) { Inventory.Trinkets[Inventory.Trinkets[0] == 0 ? 0 : 1] = trinket; }
    void MakeBaby(int32_t skin)
    {
        Variant = 1;
        CoOp.BabySkin = skin;
    }
    // Every statistic, or only the flagged ones.
    void Evaluate(uint32_t flags = 0xFFFFFFFFu)
    {
        Stats.CacheFlags = flags;
        EvaluateItems();
    }
};

// Answers the mods' callback after each evaluation step while it lives.
class EvaluationHook
{
public:
    using Handler = std::function<void(Entity_Player*, int32_t)>;
    explicit EvaluationHook(Handler handler)
    {
        s_handler = std::move(handler);
        m_previous = Dispatcher::Install(&Walk);
    }
    ~EvaluationHook()
    {
        // The walk found goes back in, for the tests after this one.
        Dispatcher::Install(m_previous);
        s_handler = nullptr;
    }
    EvaluationHook(const EvaluationHook&) = delete;
    EvaluationHook& operator=(const EvaluationHook&) = delete;

private:
    using Dispatcher = std::remove_const_t<decltype(LuaCallbacks::PostEvaluateItems)>;
    static void Walk(Entity_Player* player, int32_t flag) { s_handler(player, flag); }
    inline static Handler s_handler;
    Dispatcher::Walk m_previous = nullptr;
};

// A run with a challenge and debug flags, that records the achievements it is asked to unlock.
// It stands in for the host found at its start while it lives and puts that one back.
class StatsRunHost : public RunHost
{
public:
    StatsRunHost() : m_previous(Run::Install(this)) {}
    ~StatsRunHost() override { Run::Install(m_previous); }
    StatsRunHost(const StatsRunHost&) = delete;
    StatsRunHost& operator=(const StatsRunHost&) = delete;

    int32_t Challenge() const override { return ChallengeNumber; }
    ChallengeStatRules ChallengeRules() const override { return Rules; }
    bool HasDebugFlag(int32_t n) const override { return n == DebugFlag; }
    void UnlockAchievement(int32_t id) override { Unlocked.push_back(id); }

    int32_t ChallengeNumber = 0;
    ChallengeStatRules Rules;
    int32_t DebugFlag = 0;
    std::vector<int32_t> Unlocked;

private:
    RunHost* m_previous;
};
