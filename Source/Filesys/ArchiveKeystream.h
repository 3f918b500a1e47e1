#pragma once

#include <cstdint>

namespace ZIRK::Filesys {

// The keystream that masks stored deflate chunks: the published public-domain
// generator whose state is 256 memory words and three accumulators, refilled
// 256 result words at a time. Results are used from index 0 upward.
class ArchiveKeystream
{
public:
    static constexpr uint32_t kWords = 256;

    // Expands key into 256 seed words and seeds the generator with them.
    void Seed(uint32_t key);
    // The generator's standard seeded initialisation: two mixing passes over the
    // seed words, then one refill; the cursor starts at result 0.
    void SeedWords(const uint32_t* seed);
    uint32_t NextWord();
    // XORs data in groups of four bytes, one result word a group, low byte first.
    void Mask(uint8_t* data, uint32_t bytes);

private:
    void Refill();
    void Step(uint32_t i, uint32_t& a, uint32_t& b);

    uint32_t m_memory[kWords] = {};
    uint32_t m_results[kWords] = {};
    uint32_t m_a = 0;
    uint32_t m_b = 0;
    uint32_t m_c = 0;
    uint32_t m_cursor = 0;
};

} // namespace ZIRK::Filesys
