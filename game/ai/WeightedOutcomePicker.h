#pragma once

#include <array>
#include <cstdint>

#include "Math/RNG.h"

// One seeded choice among integer outcomes with integer weights, built on the spot by a routine
// for each decision. A plain value with room for a fixed number of outcomes.
class WeightedOutcomePicker
{
public:
    static constexpr uint32_t kCapacity = 64;

    // Adds weight to an outcome already listed (its weight never falls below 0), or lists a new
    // one with the weight as given, in the order added.
    void AddOutcomeWeight(int32_t outcome, int32_t weight);
    // Steps its own copy of the generator once and walks the outcomes in the order added; 0 when
    // nothing can be chosen.
    int32_t PickOutcome(RNG rng) const;

    uint32_t GetCount() const { return m_count; }

private:
    struct Outcome
    {
        int32_t Id = 0;
        int32_t Weight = 0;
    };

    std::array<Outcome, kCapacity> m_outcomes{};
    uint32_t m_count = 0;
};
