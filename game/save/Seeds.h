#pragma once

#include <bitset>
#include <cstdint>

// The seeds of the run and its active special-seed effects.
class Seeds
{
public:
    static constexpr int32_t kEffectCount = 128;

    bool HasSeedEffect(int32_t id) const { return id >= 0 && id < kEffectCount && m_Effects.test(static_cast<size_t>(id)); }
    void AddSeedEffect(int32_t id);
    void ClearSeedEffects() { m_Effects.reset(); }

private:
    std::bitset<kEffectCount> m_Effects;
};
