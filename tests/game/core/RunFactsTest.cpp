/*
 * Checks what Run reports about the current game through an installed RunHost. Each test builds a
 * small host that overrides just the queries it needs, installs it, takes one answer from Run and
 * uninstalls it before comparing. The hosts live on the stack while Run refers to them through a
 * global installation, so every Install of a host is paired with Install(nullptr) inside the same
 * loop pass.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>

#include "core/Run.h"
#include "entity/Entity.h"

namespace {

// A host that answers yes for the debug flags it was given.
class FlagHost : public RunHost
{
public:
    explicit FlagHost(std::initializer_list<int32_t> flags) : m_flags(flags) {}
    bool HasDebugFlag(int32_t n) const override { return m_flags.count(n) != 0; }

private:
    std::set<int32_t> m_flags;
};

// A player stand-in: only its address matters.
class Body : public Entity
{
public:
    bool HandleCollision(Entity*, bool) override { return false; }
};

// A host with a number of players, each a body of its own.
class PlayersHost : public RunHost
{
public:
    explicit PlayersHost(int32_t count) : m_count(count) {}
    int32_t NumPlayers() const override { return m_count; }
    Entity* Player(int32_t index) const override
    {
        // The query is const but has to hand out a mutable Entity, hence the cast. The array holds
        // two bodies, so count must not exceed 2.
        return index >= 0 && index < m_count ? const_cast<Body*>(&m_players[index]) : nullptr;
    }
    // Gives the address of the first body even when the count is 0, so a test can tell the
    // expected pointer without asking Player.
    const Entity* First() const { return &m_players[0]; }

private:
    int32_t m_count;
    Body m_players[2];
};

// A host in a given challenge whose rules always add damage.
class ChallengeHost : public RunHost
{
public:
    explicit ChallengeHost(int32_t challenge) : m_challenge(challenge) {}
    int32_t Challenge() const override { return m_challenge; }
    ChallengeStatRules ChallengeRules() const override
    {
        // The rules are handed out for challenge 0 as well, so a zero AddDamage in the facts shows
        // that Run left them aside.
        ChallengeStatRules rules;
        rules.AddDamage = 2.0f;
        return rules;
    }

private:
    int32_t m_challenge;
};

TEST(RunFactsTest, TheDebugFlagsFillTheFactsWordOneBitPerFlagFromOneToThirtyTwo)
{
    // Flag n lands in bit n - 1: flag 10 gives 1 << 9, which is 0x200, and flag 32 gives the top
    // bit.
    const struct
    {
        std::initializer_list<int32_t> Flags;
        uint32_t Word;
    } cases[] = {
        {{}, 0u},
        {{1}, 0x1u},
        {{10}, 0x200u},
        {{32}, 0x80000000u},
        {{0, 33, 64}, 0u}, // outside the word: never asked into it
        {{1, 32, 33}, 0x80000001u},
    };
    for (const auto& c : cases)
    {
        FlagHost host(c.Flags);
        Run::Install(&host);
        const StepFacts facts = Run::Facts();
        // Uninstalling before the check keeps Run from holding a pointer to a host that ends with
        // this pass; the facts are a copy and stay readable.
        Run::Install(nullptr);
        EXPECT_EQ(facts.DebugFlags, c.Word) << std::hex << c.Word;
    }
}

TEST(RunFactsTest, OnlyAChallengeRunTakesItsChallengeRules)
{
    const struct
    {
        int32_t Challenge;
        float AddDamage;
    } cases[] = {{0, 0.0f}, {1, 2.0f}, {45, 2.0f}};
    for (const auto& c : cases)
    {
        ChallengeHost host(c.Challenge);
        Run::Install(&host);
        const StepFacts facts = Run::Facts();
        Run::Install(nullptr);
        EXPECT_EQ(facts.Challenge, c.Challenge);
        EXPECT_FLOAT_EQ(facts.ChallengeRules.AddDamage, c.AddDamage) << "challenge " << c.Challenge;
    }
}

TEST(RunFactsTest, TheFirstPlayerIsThereFromOnePlayerOn)
{
    for (const int32_t count : {0, 1, 2})
    {
        PlayersHost host(count);
        Run::Install(&host);
        const Entity* first = Run::FirstPlayerIfAny();
        Run::Install(nullptr);
        EXPECT_EQ(first, count > 0 ? host.First() : nullptr) << count;
    }
}

} // namespace
