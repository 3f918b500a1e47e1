#include "Filesys/ArchiveScrambler.h"

#include <array>

#include "Filesys/ArchiveFormat.h"

namespace ZIRK::Filesys {

namespace AF = ArchiveFormat;

void ArchiveScrambler::Reset(uint32_t hash2)
{
    m_state = (hash2 ^ AF::kScramblerConstant) | 1u;
}

int ArchiveScrambler::SelectedPermutation() const
{
    const uint32_t selector = m_state & AF::kScramblerSelectorMask;
    for (uint32_t i = 0; i < AF::kScramblerSelectorCount; ++i)
        if (AF::kScramblerSelectors[i] == selector)
            return static_cast<int>(i);
    return -1;
}

void ArchiveScrambler::Step()
{
    m_state ^= m_state << AF::kScramblerShiftA;
    m_state ^= m_state >> AF::kScramblerShiftB;
    m_state ^= m_state << AF::kScramblerShiftC;
}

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

} // namespace

// Word by word with the state in a register, every word through its table entry so
// that no branch depends on the state.
void ArchiveScrambler::Descramble(uint8_t* data, uint32_t bytes)
{
    uint32_t state = m_state;
    for (uint32_t offset = 0; offset + 4 <= bytes; offset += 4)
    {
        uint8_t* word = data + offset;
        const uint32_t value = AF::ReadU32(word) ^ state;
        const uint8_t* shift = kShiftTable[state & AF::kScramblerSelectorMask].Shift;
        AF::WriteU32(word, (value >> shift[0] & 0xFFu) | (value >> shift[1] & 0xFFu) << 8 |
                               (value >> shift[2] & 0xFFu) << 16 | (value >> shift[3] & 0xFFu) << 24);
        state ^= state << AF::kScramblerShiftA;
        state ^= state >> AF::kScramblerShiftB;
        state ^= state << AF::kScramblerShiftC;
    }
    m_state = state;
}

void ArchiveScrambler::Scramble(uint8_t* data, uint32_t bytes)
{
    for (uint32_t offset = 0; offset + 4 <= bytes; offset += 4)
    {
        uint8_t* word = data + offset;
        const int permutation = SelectedPermutation();
        if (permutation >= 0)
        {
            const uint8_t plain[4] = {word[0], word[1], word[2], word[3]};
            for (int k = 0; k < 4; ++k)
                word[AF::kScramblerPermutations[permutation][k]] = plain[k];
        }
        AF::WriteU32(word, AF::ReadU32(word) ^ m_state);
        Step();
    }
}

} // namespace ZIRK::Filesys
