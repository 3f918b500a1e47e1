/*
 * Keeps a short list of outcomes and picks one with a chance in proportion to its weight. Weights
 * are added first, then PickOutcome rolls below their total and walks the running sum; as it works
 * on a copy of the generator, the same generator state and list give the same answer.
 */
#include "ai/WeightedOutcomePicker.h"

#include "System/Log.h"

void WeightedOutcomePicker::AddOutcomeWeight(int32_t outcome, int32_t weight)
{
    for (uint32_t i = 0; i < m_count; ++i)
    {
        Outcome& listed = m_outcomes[i];
        if (listed.Id != outcome)
            continue;
        // Summed in unsigned arithmetic: the 32-bit sum wraps instead of overflowing.
        const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(listed.Weight) + static_cast<uint32_t>(weight));
        listed.Weight = sum < 0 ? 0 : sum;
        return;
    }
    if (m_count >= kCapacity)
    {
        Log(LOG_ASSERT, "WeightedOutcomePicker: no room for outcome %d\n", outcome);
        return;
    }
    m_outcomes[m_count++] = {outcome, weight};
}

int32_t WeightedOutcomePicker::PickOutcome(RNG rng) const
{
    uint32_t total = 0;
    for (uint32_t i = 0; i < m_count; ++i)
        total += static_cast<uint32_t>(m_outcomes[i].Weight);
    const uint32_t draw = rng.Next();
    // Total 0 would make the remainder undefined, hence the guard.
    const uint32_t roll = total == 0 ? 0 : draw % total;
    int32_t running = 0;
    for (uint32_t i = 0; i < m_count; ++i)
    {
        running = static_cast<int32_t>(static_cast<uint32_t>(running) + static_cast<uint32_t>(m_outcomes[i].Weight));
        // With weights 3 and 5 a draw of 13 rolls 5: the sum 3 does not pass it, 8 does, so the
        // second is picked. An outcome of weight 0 never raises the sum and cannot win.
        if (static_cast<int32_t>(roll) < running)
            return m_outcomes[i].Id;
    }
    if (running <= 0)
        Log(LOG_ASSERT, "No weights were added. At least one outcome needs weight.");
    return 0;
}
