#include "Filesys/ArchiveScrambler.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
// The 512-bit intrinsics start from a self-initialised "undefined" value that some
// compilers take for an uninitialised read.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

#include "Filesys/ArchiveFormat.h"

namespace ZIRK::Filesys {

namespace AF = ArchiveFormat;

namespace {

// For every value of a state's selector bits, the right shift that brings each decoded
// byte's source byte down (the identity where no permutation is selected).
struct ByteShifts
{
    uint8_t Shift[4];
};

constexpr std::array<ByteShifts, AF::kScramblerSelectorMask + 1> MakeShiftTable()
{
    std::array<ByteShifts, AF::kScramblerSelectorMask + 1> table{};
    for (ByteShifts& entry : table)
        entry = ByteShifts{{0, 8, 16, 24}};
    for (uint32_t i = 0; i < AF::kScramblerSelectorCount; ++i)
    {
        for (uint32_t k = 0; k < 4; ++k)
            table[AF::kScramblerSelectors[i]].Shift[k] = static_cast<uint8_t>(8 * AF::kScramblerPermutations[i][k]);
    }
    return table;
}

constexpr std::array<ByteShifts, AF::kScramblerSelectorMask + 1> kShiftTable = MakeShiftTable();

constexpr uint32_t XorshiftStep(uint32_t state)
{
    state ^= state << AF::kScramblerShiftA;
    state ^= state >> AF::kScramblerShiftB;
    state ^= state << AF::kScramblerShiftC;
    return state;
}

// from and to may be the same place: each word is read before it is written.
void DescrambleWords(const uint8_t* from, uint8_t* to, uint32_t bytes, uint32_t& state)
{
    for (uint32_t offset = 0; offset + 4 <= bytes; offset += 4)
    {
        const uint32_t value = AF::ReadU32(from + offset) ^ state;
        const uint8_t* shift = kShiftTable[state & AF::kScramblerSelectorMask].Shift;
        AF::WriteU32(to + offset, (value >> shift[0] & 0xFFu) | (value >> shift[1] & 0xFFu) << 8 |
                                      (value >> shift[2] & 0xFFu) << 16 | (value >> shift[3] & 0xFFu) << 24);
        state = XorshiftStep(state);
    }
}

// The vector paths cut a super-block of words into segments that descramble side by side.
// The states do not depend on the data and xorshift is linear over GF(2), so a segment's
// first state is its predecessor's after a jump of one segment, and each segment's first
// state in the next super-block is its own after a jump of one super-block. Registers of
// segment states step in several independent chains, which hides the xorshift latency.
constexpr uint32_t kSegmentWords = 32;
constexpr uint32_t kSegments = ArchiveScrambler::kSegmentStarts;
constexpr uint32_t kSuperBlockWords = kSegmentWords * kSegments;
constexpr uint32_t kSuperBlockBytes = 4 * kSuperBlockWords;

// A jump of some number of steps, one table per state byte: an entry is where that byte's
// bits alone land, and a state lands on the XOR of its four bytes' entries.
using JumpTable = std::array<std::array<uint32_t, 256>, 4>;

constexpr JumpTable MakeJumpTable(const std::array<uint32_t, 32>& landing)
{
    JumpTable table{};
    for (uint32_t byte = 0; byte < 4; ++byte)
    {
        for (uint32_t value = 0; value < 256; ++value)
        {
            for (uint32_t bit = 0; bit < 8; ++bit)
                if ((value >> bit & 1u) != 0)
                    table[byte][value] ^= landing[8 * byte + bit];
        }
    }
    return table;
}

constexpr uint32_t Jump(const JumpTable& table, uint32_t state)
{
    return table[0][state & 0xFFu] ^ table[1][state >> 8 & 0xFFu] ^ table[2][state >> 16 & 0xFFu] ^
           table[3][state >> 24];
}

constexpr JumpTable MakeSegmentJump()
{
    std::array<uint32_t, 32> landing{};
    for (uint32_t bit = 0; bit < 32; ++bit)
    {
        landing[bit] = 1u << bit;
        for (uint32_t i = 0; i < kSegmentWords; ++i)
            landing[bit] = XorshiftStep(landing[bit]);
    }
    return MakeJumpTable(landing);
}

constexpr JumpTable kSegmentJump = MakeSegmentJump();

constexpr std::array<uint32_t, 32> MakeSuperBlockLanding()
{
    std::array<uint32_t, 32> landing{};
    for (uint32_t bit = 0; bit < 32; ++bit)
    {
        landing[bit] = 1u << bit;
        for (uint32_t i = 0; i < kSegments; ++i)
            landing[bit] = Jump(kSegmentJump, landing[bit]);
    }
    return landing;
}

constexpr JumpTable kSuperBlockJump = MakeJumpTable(MakeSuperBlockLanding());

// The super-block jump again, one table per state nibble: sixteen entries fill a 512-bit
// register, so one lane permute looks up sixteen states.
using NibbleJumpTable = std::array<std::array<uint32_t, 16>, 8>;

constexpr NibbleJumpTable MakeSuperBlockNibbleJump()
{
    const std::array<uint32_t, 32> landing = MakeSuperBlockLanding();
    NibbleJumpTable table{};
    for (uint32_t nibble = 0; nibble < 8; ++nibble)
    {
        for (uint32_t value = 0; value < 16; ++value)
        {
            for (uint32_t bit = 0; bit < 4; ++bit)
                if ((value >> bit & 1u) != 0)
                    table[nibble][value] ^= landing[4 * nibble + bit];
        }
    }
    return table;
}

alignas(64) constexpr NibbleJumpTable kSuperBlockNibbleJump = MakeSuperBlockNibbleJump();

// The first super-block's segment starts, one jump after another. A serial chain of jumps,
// so the starts left by the call before are reused when they fit the state.
void FirstStarts(uint32_t state, uint32_t* starts)
{
    if (starts[0] == state)
        return;
    for (uint32_t segment = 0; segment < kSegments; ++segment)
    {
        starts[segment] = state;
        state = Jump(kSegmentJump, state);
    }
}

// The next super-block's segment starts: independent jumps, no chain. The 256-bit path
// keeps these scalar: its rounds fill the vector ports, and vector jumps gained it nothing.
void NextStarts(const uint32_t* starts, uint32_t* next)
{
    for (uint32_t segment = 0; segment < kSegments; ++segment)
        next[segment] = Jump(kSuperBlockJump, starts[segment]);
}

// Byte i: 1 + the permutation selector value i picks, 0 where it picks none.
constexpr std::array<uint8_t, 16> MakeChoiceTable()
{
    std::array<uint8_t, 16> table{};
    for (uint32_t i = 0; i < AF::kScramblerSelectorCount; ++i)
        table[AF::kScramblerSelectors[i]] = static_cast<uint8_t>(i + 1);
    return table;
}

// Word i: the byte shuffle of choice i within one word (choice 0 keeps the bytes).
constexpr std::array<uint32_t, 4> MakeShuffleTable()
{
    std::array<uint32_t, 4> table{0x03020100u, 0, 0, 0};
    for (uint32_t i = 0; i < AF::kScramblerSelectorCount; ++i)
    {
        for (uint32_t k = 0; k < 4; ++k)
            table[i + 1] |= static_cast<uint32_t>(AF::kScramblerPermutations[i][k]) << (8 * k);
    }
    return table;
}

constexpr std::array<uint8_t, 16> kChoice = MakeChoiceTable();
constexpr std::array<uint32_t, 4> kShuffle = MakeShuffleTable();

#if defined(__x86_64__)

// Both vector paths work in rounds: a round descrambles the next few words of every
// segment with states stepped in the round before, and meanwhile steps the states for
// the round after, so that the chains run beside the work on the data.

#define ZIRK_AVX2 __attribute__((target("avx2")))

namespace Avx2 {

constexpr uint32_t kLanes = 8;
constexpr uint32_t kChains = kSegments / kLanes;
constexpr uint32_t kRounds = kSegmentWords / kLanes;

// Rows[c][t] lane j: the state of word kLanes * round + t of segment kLanes * c + j.
using Rows = __m256i[kChains][kLanes];

struct Tables
{
    __m256i LowNibble;
    __m256i Choice;
    __m256i Shuffle;
    __m256i WordOffsets;
};

ZIRK_AVX2 Tables MakeTables()
{
    Tables tables;
    tables.LowNibble = _mm256_set1_epi32(AF::kScramblerSelectorMask);
    tables.Choice = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kChoice.data())));
    tables.Shuffle = _mm256_setr_epi32(static_cast<int>(kShuffle[0]), static_cast<int>(kShuffle[1]),
                                       static_cast<int>(kShuffle[2]), static_cast<int>(kShuffle[3]), 0, 0, 0, 0);
    tables.WordOffsets = _mm256_setr_epi32(0, 0x04040404, 0x08080808, 0x0C0C0C0C, 0, 0x04040404, 0x08080808,
                                           0x0C0C0C0C);
    return tables;
}

ZIRK_AVX2 inline __m256i Step(__m256i state)
{
    state = _mm256_xor_si256(state, _mm256_slli_epi32(state, AF::kScramblerShiftA));
    state = _mm256_xor_si256(state, _mm256_srli_epi32(state, AF::kScramblerShiftB));
    return _mm256_xor_si256(state, _mm256_slli_epi32(state, AF::kScramblerShiftC));
}

// rows[t] lane j becomes rows[j] lane t.
ZIRK_AVX2 inline void Transpose(__m256i* rows)
{
    __m256i pairs[8];
#pragma GCC unroll 4
    for (int i = 0; i < 8; i += 2)
    {
        pairs[i] = _mm256_unpacklo_epi32(rows[i], rows[i + 1]);
        pairs[i + 1] = _mm256_unpackhi_epi32(rows[i], rows[i + 1]);
    }
    __m256i quads[8];
#pragma GCC unroll 2
    for (int i = 0; i < 8; i += 4)
    {
        quads[i] = _mm256_unpacklo_epi64(pairs[i], pairs[i + 2]);
        quads[i + 1] = _mm256_unpackhi_epi64(pairs[i], pairs[i + 2]);
        quads[i + 2] = _mm256_unpacklo_epi64(pairs[i + 1], pairs[i + 3]);
        quads[i + 3] = _mm256_unpackhi_epi64(pairs[i + 1], pairs[i + 3]);
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
    {
        rows[i] = _mm256_permute2x128_si256(quads[i], quads[i + 4], 0x20);
        rows[i + 4] = _mm256_permute2x128_si256(quads[i], quads[i + 4], 0x31);
    }
}

// Eight words with their eight states: XOR, then each word's byte shuffle picked by its
// state's selector bits.
ZIRK_AVX2 inline void DescrambleVector(const uint8_t* from, uint8_t* to, __m256i states, const Tables& tables)
{
    const __m256i value = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), states);
    const __m256i choice = _mm256_shuffle_epi8(tables.Choice, _mm256_and_si256(states, tables.LowNibble));
    const __m256i shuffle =
        _mm256_or_si256(_mm256_permutevar8x32_epi32(tables.Shuffle, choice), tables.WordOffsets);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_shuffle_epi8(value, shuffle));
}

ZIRK_AVX2 inline void StepChains(Rows& rows, __m256i* chains)
{
#pragma GCC unroll 8
    for (uint32_t t = 0; t < kLanes; ++t)
    {
#pragma GCC unroll 8
        for (uint32_t c = 0; c < kChains; ++c)
        {
            rows[c][t] = chains[c];
            chains[c] = Step(chains[c]);
        }
    }
}

// from and to point at the round's first word of segment 0; one chain step per vector.
ZIRK_AVX2 inline void Round(const uint8_t* from, uint8_t* to, Rows& rows, Rows& next, __m256i* chains,
                            const Tables& tables)
{
#pragma GCC unroll 8
    for (uint32_t c = 0; c < kChains; ++c)
    {
        Transpose(rows[c]);
#pragma GCC unroll 8
        for (uint32_t j = 0; j < kLanes; ++j)
        {
            const uint32_t k = kLanes * c + j;
            DescrambleVector(from + 4 * kSegmentWords * k, to + 4 * kSegmentWords * k, rows[c][j], tables);
            next[k % kChains][k / kChains] = chains[k % kChains];
            chains[k % kChains] = Step(chains[k % kChains]);
        }
    }
}

ZIRK_AVX2 void LoadChains(const uint32_t* starts, __m256i* chains)
{
#pragma GCC unroll 8
    for (uint32_t c = 0; c < kChains; ++c)
        chains[c] = _mm256_load_si256(reinterpret_cast<const __m256i*>(starts + kLanes * c));
}

// Whole super-blocks from the segment starts in carried; leaves there those of the next one.
ZIRK_AVX2 void DescrambleSuperBlocks(const uint8_t* from, uint8_t* to, uint32_t superBlocks, uint32_t* carried)
{
    const Tables tables = MakeTables();
    alignas(32) uint32_t starts[2][kSegments];
    std::memcpy(starts[0], carried, sizeof(starts[0]));
    Rows rows[2];
    __m256i chains[kChains];
    LoadChains(starts[0], chains);
    StepChains(rows[0], chains);
    uint32_t parity = 0;
    for (uint32_t block = 0; block < superBlocks; ++block, from += kSuperBlockBytes, to += kSuperBlockBytes)
    {
        NextStarts(starts[block % 2], starts[(block + 1) % 2]);
        for (uint32_t round = 0; round < kRounds; ++round, parity ^= 1)
        {
            // The last round steps the next super-block's first states.
            if (round + 1 == kRounds)
                LoadChains(starts[(block + 1) % 2], chains);
            Round(from + 4 * kLanes * round, to + 4 * kLanes * round, rows[parity], rows[parity ^ 1], chains, tables);
        }
    }
    std::memcpy(carried, starts[superBlocks % 2], sizeof(starts[0]));
}

} // namespace Avx2

#define ZIRK_AVX512 __attribute__((target("avx512f,avx512bw")))

namespace Avx512 {

constexpr uint32_t kLanes = 16;
constexpr uint32_t kChains = kSegments / kLanes;
constexpr uint32_t kRounds = kSegmentWords / kLanes;

using Rows = __m512i[kChains][kLanes];

struct Tables
{
    __m512i Shuffle;
    __m512i WordOffsets;
};

// Shuffle: word i is the byte shuffle that selector value i picks; 16 entries, so the
// state itself indexes it.
ZIRK_AVX512 Tables MakeTables()
{
    alignas(64) uint32_t shuffle[16];
    alignas(64) uint32_t offsets[16];
    for (uint32_t i = 0; i < 16; ++i)
    {
        shuffle[i] = kShuffle[kChoice[i]];
        offsets[i] = 0x04040404u * (i % 4);
    }
    return Tables{_mm512_load_si512(shuffle), _mm512_load_si512(offsets)};
}

ZIRK_AVX512 inline __m512i Step(__m512i state)
{
    state = _mm512_xor_si512(state, _mm512_slli_epi32(state, AF::kScramblerShiftA));
    state = _mm512_xor_si512(state, _mm512_srli_epi32(state, AF::kScramblerShiftB));
    return _mm512_xor_si512(state, _mm512_slli_epi32(state, AF::kScramblerShiftC));
}

// rows[t] lane j becomes rows[j] lane t: dwords, then pairs, within 128-bit blocks, then
// the blocks themselves.
ZIRK_AVX512 inline void Transpose(__m512i* rows)
{
    __m512i pairs[16];
#pragma GCC unroll 8
    for (int i = 0; i < 16; i += 2)
    {
        pairs[i] = _mm512_unpacklo_epi32(rows[i], rows[i + 1]);
        pairs[i + 1] = _mm512_unpackhi_epi32(rows[i], rows[i + 1]);
    }
    __m512i quads[16];
#pragma GCC unroll 4
    for (int i = 0; i < 16; i += 4)
    {
        quads[i] = _mm512_unpacklo_epi64(pairs[i], pairs[i + 2]);
        quads[i + 1] = _mm512_unpackhi_epi64(pairs[i], pairs[i + 2]);
        quads[i + 2] = _mm512_unpacklo_epi64(pairs[i + 1], pairs[i + 3]);
        quads[i + 3] = _mm512_unpackhi_epi64(pairs[i + 1], pairs[i + 3]);
    }
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c)
    {
        const __m512i low0 = _mm512_shuffle_i32x4(quads[c], quads[4 + c], 0x44);
        const __m512i high0 = _mm512_shuffle_i32x4(quads[c], quads[4 + c], 0xEE);
        const __m512i low1 = _mm512_shuffle_i32x4(quads[8 + c], quads[12 + c], 0x44);
        const __m512i high1 = _mm512_shuffle_i32x4(quads[8 + c], quads[12 + c], 0xEE);
        rows[c] = _mm512_shuffle_i32x4(low0, low1, 0x88);
        rows[4 + c] = _mm512_shuffle_i32x4(low0, low1, 0xDD);
        rows[8 + c] = _mm512_shuffle_i32x4(high0, high1, 0x88);
        rows[12 + c] = _mm512_shuffle_i32x4(high0, high1, 0xDD);
    }
}

// The lanes of the vector at at whose words end by end.
ZIRK_AVX512 inline __mmask16 LanesBefore(const uint8_t* at, const uint8_t* end)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(at);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end);
    const uintptr_t words = first < last ? (last - first) / 4 : 0;
    return static_cast<__mmask16>((1u << (words < kLanes ? words : kLanes)) - 1);
}

// kPartial: only the words written before end (an address in to's buffer) are loaded and stored.
template <bool kPartial>
ZIRK_AVX512 inline void DescrambleVector(const uint8_t* from, uint8_t* to, __m512i states, const Tables& tables,
                                         const uint8_t* end)
{
    const __mmask16 lanes = kPartial ? LanesBefore(to, end) : static_cast<__mmask16>(0xFFFF);
    const __m512i data = kPartial ? _mm512_maskz_loadu_epi32(lanes, from) : _mm512_loadu_si512(from);
    const __m512i value = _mm512_xor_si512(data, states);
    const __m512i shuffle =
        _mm512_or_si512(_mm512_permutexvar_epi32(states, tables.Shuffle), tables.WordOffsets);
    const __m512i words = _mm512_shuffle_epi8(value, shuffle);
    if constexpr (kPartial)
        _mm512_mask_storeu_epi32(to, lanes, words);
    else
        _mm512_storeu_si512(to, words);
}

ZIRK_AVX512 inline void StepChains(Rows& rows, __m512i* chains)
{
#pragma GCC unroll 16
    for (uint32_t t = 0; t < kLanes; ++t)
    {
#pragma GCC unroll 4
        for (uint32_t c = 0; c < kChains; ++c)
        {
            rows[c][t] = chains[c];
            chains[c] = Step(chains[c]);
        }
    }
}

template <bool kPartial>
ZIRK_AVX512 inline void Round(const uint8_t* from, uint8_t* to, Rows& rows, Rows& next, __m512i* chains,
                              const Tables& tables, const uint8_t* end)
{
#pragma GCC unroll 4
    for (uint32_t c = 0; c < kChains; ++c)
    {
        Transpose(rows[c]);
#pragma GCC unroll 16
        for (uint32_t j = 0; j < kLanes; ++j)
        {
            const uint32_t k = kLanes * c + j;
            DescrambleVector<kPartial>(from + 4 * kSegmentWords * k, to + 4 * kSegmentWords * k, rows[c][j], tables,
                                       end);
            next[k % kChains][k / kChains] = chains[k % kChains];
            chains[k % kChains] = Step(chains[k % kChains]);
        }
    }
}

ZIRK_AVX512 void LoadChains(const uint32_t* starts, __m512i* chains)
{
#pragma GCC unroll 4
    for (uint32_t c = 0; c < kChains; ++c)
        chains[c] = _mm512_load_si512(starts + kLanes * c);
}

// The next super-block's segment starts, sixteen jumps at a time: the permute reads only
// the low four bits of each lane's index, so shifting the states picks the nibble.
ZIRK_AVX512 void NextStarts(const uint32_t* starts, uint32_t* next)
{
#pragma GCC unroll 4
    for (uint32_t c = 0; c < kChains; ++c)
    {
        const __m512i states = _mm512_load_si512(starts + kLanes * c);
        __m512i landed = _mm512_permutexvar_epi32(states, _mm512_load_si512(kSuperBlockNibbleJump[0].data()));
#pragma GCC unroll 7
        for (uint32_t nibble = 1; nibble < kSuperBlockNibbleJump.size(); ++nibble)
        {
            const __m512i table = _mm512_load_si512(kSuperBlockNibbleJump[nibble].data());
            landed = _mm512_xor_si512(landed, _mm512_permutexvar_epi32(_mm512_srli_epi32(states, 4 * nibble), table));
        }
        _mm512_store_si512(next + kLanes * c, landed);
    }
}

// Whole super-blocks, then tailWords (under a super-block) of one more, from the segment
// starts in carried; leaves there those of the super-block after the last one begun, and
// returns the state after the last word.
ZIRK_AVX512 uint32_t DescrambleSuperBlocks(const uint8_t* from, uint8_t* to, uint32_t superBlocks, uint32_t tailWords,
                                           uint32_t* carried)
{
    const Tables tables = MakeTables();
    alignas(64) uint32_t starts[2][kSegments];
    std::memcpy(starts[0], carried, sizeof(starts[0]));
    Rows rows[2];
    __m512i chains[kChains];
    LoadChains(starts[0], chains);
    StepChains(rows[0], chains);
    const uint8_t* end = to + kSuperBlockBytes * superBlocks + 4 * tailWords;
    const uint32_t blocks = superBlocks + (tailWords > 0 ? 1 : 0);
    uint32_t parity = 0;
    for (uint32_t block = 0; block < blocks; ++block, from += kSuperBlockBytes, to += kSuperBlockBytes)
    {
        NextStarts(starts[block % 2], starts[(block + 1) % 2]);
        for (uint32_t round = 0; round < kRounds; ++round, parity ^= 1)
        {
            if (round + 1 == kRounds)
                LoadChains(starts[(block + 1) % 2], chains);
            const uint32_t at = 4 * kLanes * round;
            if (block < superBlocks)
                Round<false>(from + at, to + at, rows[parity], rows[parity ^ 1], chains, tables, end);
            else
                Round<true>(from + at, to + at, rows[parity], rows[parity ^ 1], chains, tables, end);
        }
    }
    std::memcpy(carried, starts[blocks % 2], sizeof(starts[0]));
    if (tailWords == 0)
        return carried[0];
    uint32_t state = starts[superBlocks % 2][tailWords / kSegmentWords];
    for (uint32_t i = 0; i < tailWords % kSegmentWords; ++i)
        state = XorshiftStep(state);
    return state;
}

} // namespace Avx512

#endif

// The buffer was usually just filled by a read, and a system call may leave the address
// translations cold: asking for every page up front lets their walks overlap instead of
// stalling the segments one page at a time.
void WarmPages(const uint8_t* from, uint8_t* to, uint32_t bytes)
{
    constexpr uint32_t kPageBytes = 4096;
    for (uint32_t offset = 0; offset < bytes; offset += kPageBytes)
    {
        __builtin_prefetch(from + offset);
        __builtin_prefetch(to + offset, 1);
    }
    for (const JumpTable* table : {&kSegmentJump, &kSuperBlockJump})
        for (uint32_t offset = 0; offset < sizeof(JumpTable); offset += kPageBytes)
            __builtin_prefetch(reinterpret_cast<const uint8_t*>(table) + offset);
}

// Whole super-blocks; returns the state after them. starts holds the segment starts of
// the first super-block once they are worked out, and is left with those of the next.
uint32_t DescrambleSuperBlocks(ArchiveScrambler::Path path, const uint8_t* from, uint8_t* to, uint32_t superBlocks,
                               uint32_t state, uint32_t* starts)
{
    WarmPages(from, to, superBlocks * kSuperBlockBytes);
    FirstStarts(state, starts);
#if defined(__x86_64__)
    if (path == ArchiveScrambler::Path::Avx512)
        return Avx512::DescrambleSuperBlocks(from, to, superBlocks, 0, starts);
    if (path == ArchiveScrambler::Path::Avx2)
    {
        Avx2::DescrambleSuperBlocks(from, to, superBlocks, starts);
        return starts[0];
    }
#endif
    DescrambleWords(from, to, superBlocks * kSuperBlockBytes, state);
    return state;
}

#if defined(__x86_64__)
// A short tail costs less word by word than as a whole masked super-block.
constexpr uint32_t kMaskedTailMinWords = kSuperBlockWords / 8;

// The 512-bit path stores whole cache lines when its output starts on one: the words before
// the first line boundary go one by one, and what is left after the whole super-blocks
// goes as one more with the lanes past the end masked off. Returns the bytes done.
uint32_t DescrambleFromLine(const uint8_t* from, uint8_t* to, uint32_t bytes, uint32_t& state, uint32_t* starts)
{
    const uint32_t head = static_cast<uint32_t>((64 - reinterpret_cast<uintptr_t>(to) % 64) % 64);
    if (head % 4 != 0 || bytes < head + kSuperBlockBytes)
    {
        const uint32_t superBlocks = bytes / kSuperBlockBytes;
        if (superBlocks > 0)
            state = DescrambleSuperBlocks(ArchiveScrambler::Path::Avx512, from, to, superBlocks, state, starts);
        return superBlocks * kSuperBlockBytes;
    }
    DescrambleWords(from, to, head, state);
    const uint32_t words = (bytes - head) / 4;
    const uint32_t superBlocks = words / kSuperBlockWords;
    const uint32_t tail = words % kSuperBlockWords >= kMaskedTailMinWords ? words % kSuperBlockWords : 0;
    WarmPages(from + head, to + head, 4 * (superBlocks * kSuperBlockWords + tail));
    FirstStarts(state, starts);
    state = Avx512::DescrambleSuperBlocks(from + head, to + head, superBlocks, tail, starts);
    return head + 4 * (superBlocks * kSuperBlockWords + tail);
}
#endif

ArchiveScrambler::Path WidestPath()
{
    using Path = ArchiveScrambler::Path;
    for (Path path : {Path::Avx512, Path::Avx2})
        if (ArchiveScrambler::Supports(path))
            return path;
    return Path::Scalar;
}

} // namespace

bool ArchiveScrambler::Supports(Path path)
{
#if defined(__x86_64__)
    if (path == Path::Avx512)
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    if (path == Path::Avx2)
        return __builtin_cpu_supports("avx2");
#endif
    return path == Path::Scalar;
}

void ArchiveScrambler::Descramble(uint8_t* data, uint32_t bytes)
{
    Descramble(data, data, bytes);
}

void ArchiveScrambler::Descramble(uint8_t* data, uint32_t bytes, Path path)
{
    Descramble(data, data, bytes, path);
}

void ArchiveScrambler::Descramble(const uint8_t* from, uint8_t* to, uint32_t bytes)
{
    static const Path widest = WidestPath();
    Descramble(from, to, bytes, widest);
}

void ArchiveScrambler::Descramble(const uint8_t* from, uint8_t* to, uint32_t bytes, Path path)
{
    const uint32_t done = DescrambleVectors(from, to, bytes, path);
    DescrambleWords(from + done, to + done, bytes - done, m_state);
}

// Returns the bytes done; the words after them are left to the word loop.
uint32_t ArchiveScrambler::DescrambleVectors(const uint8_t* from, uint8_t* to, uint32_t bytes, Path path)
{
#if defined(__x86_64__)
    if (path == Path::Avx512)
        return DescrambleFromLine(from, to, bytes, m_state, m_starts);
#endif
    const uint32_t superBlocks = path == Path::Scalar ? 0 : bytes / kSuperBlockBytes;
    if (superBlocks > 0)
        m_state = DescrambleSuperBlocks(path, from, to, superBlocks, m_state, m_starts);
    return superBlocks * kSuperBlockBytes;
}

} // namespace ZIRK::Filesys
