/*
 * Turns a 32-bit key into a stream of words and XORs it over data, so repeating the same calls
 * after the same seeding restores the data. Seed expands the key, SeedWords mixes the expanded
 * words into m_memory, and Refill steps that state to fill m_results. NextWord and Mask share
 * m_cursor and call Refill once the results are used up. Seed first: an unseeded object starts
 * with zero results, which leave data unchanged.
 */
#include "Filesys/ArchiveKeystream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Filesys/ArchiveFormat.h"

namespace ZIRK::Filesys {

namespace {

constexpr uint32_t kGoldenRatio = 0x9E3779B9u;

struct MixState
{
    uint32_t v[8];
};

void Mix(MixState& s)
{
    uint32_t& a = s.v[0];
    uint32_t& b = s.v[1];
    uint32_t& c = s.v[2];
    uint32_t& d = s.v[3];
    uint32_t& e = s.v[4];
    uint32_t& f = s.v[5];
    uint32_t& g = s.v[6];
    uint32_t& h = s.v[7];
    a ^= b << 11; d += a; b += c;
    b ^= c >> 2;  e += b; c += d;
    c ^= d << 8;  f += c; d += e;
    d ^= e >> 16; g += d; e += f;
    e ^= f << 10; h += e; f += g;
    f ^= g >> 4;  a += f; g += h;
    g ^= h << 8;  b += g; h += a;
    h ^= a >> 9;  c += h; a += b;
}

// One output of the 64-bit congruential generator with its permuted 32-bit output.
uint32_t NextSeedWord(uint64_t& state)
{
    const uint64_t old = state;
    state = old * ArchiveFormat::kKeystreamSeedMultiplier + ArchiveFormat::kKeystreamSeedIncrement;
    const uint32_t shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const uint32_t rotation = static_cast<uint32_t>(old >> 59);
    // The mask of 31 keeps a rotation of 0 from shifting left by 32, which is undefined; both
    // halves then equal shifted.
    return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

} // namespace

void ArchiveKeystream::Seed(uint32_t key)
{
    uint64_t state = 0;
    NextSeedWord(state);
    // The step from 0 leaves just the increment in state; the key is added to that, and one more
    // step spreads it before any word is taken.
    state += ((static_cast<uint64_t>(key) << 32) | key) ^ ArchiveFormat::kKeystreamSeedMix;
    NextSeedWord(state);
    uint32_t seed[kWords];
    for (uint32_t& word : seed)
        word = NextSeedWord(state);
    SeedWords(seed);
}

void ArchiveKeystream::SeedWords(const uint32_t* seed)
{
    MixState s;
    for (uint32_t& value : s.v)
        value = kGoldenRatio;
    for (int i = 0; i < 4; ++i)
        Mix(s);
    // The second pass reads what the first wrote, with s carried over, so even the last seed words
    // affect the first memory words.
    const uint32_t* const passes[2] = {seed, m_memory};
    for (const uint32_t* source : passes)
    {
        for (uint32_t i = 0; i < kWords; i += 8)
        {
            for (uint32_t k = 0; k < 8; ++k)
                s.v[k] += source[i + k];
            Mix(s);
            for (uint32_t k = 0; k < 8; ++k)
                m_memory[i + k] = s.v[k];
        }
    }
    m_a = m_b = m_c = 0;
    Refill();
}

// One step of the refill; a arrives already mixed with its shift for this index.
[[gnu::always_inline]] inline void ArchiveKeystream::Step(uint32_t i, uint32_t& a, uint32_t& b)
{
    // Kept because m_memory[i] is overwritten before b needs the old word.
    const uint32_t x = m_memory[i];
    // For i = 130 this is word 2, already rewritten in this refill, so the steps must run in index
    // order.
    a += m_memory[(i + 128) & 0xFF];
    const uint32_t y = m_memory[(x >> 2) & 0xFF] + a + b;
    m_memory[i] = y;
    b = m_memory[(y >> 10) & 0xFF] + x;
    m_results[i] = b;
}

void ArchiveKeystream::Refill()
{
    m_c += 1;
    // Four steps a round, one per shift, with the accumulators in registers.
    uint32_t a = m_a;
    uint32_t b = m_b + m_c;
    for (uint32_t i = 0; i < kWords; i += 4)
    {
        a ^= a << 13;
        Step(i, a, b);
        a ^= a >> 6;
        Step(i + 1, a, b);
        a ^= a << 2;
        Step(i + 2, a, b);
        a ^= a >> 16;
        Step(i + 3, a, b);
    }
    m_a = a;
    m_b = b;
    m_cursor = 0;
}

uint32_t ArchiveKeystream::NextWord()
{
    if (m_cursor == kWords)
        Refill();
    return m_results[m_cursor++];
}

void ArchiveKeystream::Mask(uint8_t* data, uint32_t bytes)
{
    uint32_t offset = 0;
    // Whole words a run of results at a time; the results lie low byte first in memory
    // on a little-endian machine, so they mask eight bytes at once.
    if constexpr (std::endian::native == std::endian::little)
    {
        while (bytes - offset >= 8)
        {
            if (m_cursor == kWords)
                Refill();
            // With 20 bytes left and the cursor at 253, one pair is masked; the cursor is then
            // 255, pairs is 0, and the loop below takes the last 12 bytes, refilling after one
            // word.
            const uint32_t pairs = std::min((bytes - offset) / 8, (kWords - m_cursor) / 2);
            if (pairs == 0)
                break;
            const uint8_t* results = reinterpret_cast<const uint8_t*>(m_results + m_cursor);
            for (uint32_t k = 0; k < pairs * 8; k += 8)
            {
                uint64_t value;
                uint64_t key;
                std::memcpy(&value, data + offset + k, 8);
                std::memcpy(&key, results + k, 8);
                value ^= key;
                std::memcpy(data + offset + k, &value, 8);
            }
            m_cursor += pairs * 2;
            offset += pairs * 8;
        }
    }
    for (; offset < bytes; offset += 4)
    {
        const uint32_t word = NextWord();
        // A short last group still uses up a whole word: masking 5 and then 3 bytes takes three
        // words, while 8 at once take two.
        const uint32_t group = bytes - offset < 4 ? bytes - offset : 4;
        for (uint32_t k = 0; k < group; ++k)
            data[offset + k] ^= static_cast<uint8_t>(word >> (8 * k));
    }
}

} // namespace ZIRK::Filesys
