#pragma once

#include <cstdint>

namespace ZIRK::Filesys {

// The block scrambler of archive entries. One state runs through the whole entry:
// every little-endian word is XORed with it, some words have their bytes permuted
// (chosen by the state's low bits), then the state takes one xorshift step.
class ArchiveScrambler
{
public:
    // Ways to descramble; every one gives the same bytes and leaves the same state.
    enum class Path
    {
        Scalar,
        Avx2,
        Avx512,
    };

    // Segments of the vector paths' super-blocks.
    static constexpr uint32_t kSegmentStarts = 64;

    static bool Supports(Path path);

    void Reset(uint32_t hash2);
    // These work on whole words: bytes is rounded down to a multiple of four.
    // Descramble takes the widest path this processor supports.
    void Descramble(uint8_t* data, uint32_t bytes);
    // path must be supported.
    void Descramble(uint8_t* data, uint32_t bytes, Path path);
    // The same from one buffer into another (which may be the same one, but no other overlap).
    void Descramble(const uint8_t* from, uint8_t* to, uint32_t bytes);
    void Descramble(const uint8_t* from, uint8_t* to, uint32_t bytes, Path path);
    void Scramble(uint8_t* data, uint32_t bytes);

private:
    // Index of the permutation the current state selects, or -1.
    int SelectedPermutation() const;
    uint32_t DescrambleVectors(const uint8_t* from, uint8_t* to, uint32_t bytes, Path path);
    void Step();

    uint32_t m_state = 1;
    // The vector paths' segment starts for a super-block beginning at the state in the first
    // one; a state never reaches 0, so all zeros fit none.
    uint32_t m_starts[kSegmentStarts] = {};
};

} // namespace ZIRK::Filesys
