// The scrambler's word state and the scrambling direction, one word at a time: the writer's
// side, which the descrambling paths' tables and vectors need none of.
#include "Filesys/ArchiveScrambler.h"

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
