#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>

#include "core/Run.h"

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

TEST(RunFactsTest, TheDebugFlagsFillTheFactsWordOneBitPerFlagFromOneToThirtyTwo)
{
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
        Run::Install(nullptr);
        EXPECT_EQ(facts.DebugFlags, c.Word) << std::hex << c.Word;
    }
}

} // namespace
