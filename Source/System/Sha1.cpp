/*
 * Computes the SHA-1 digest of a buffer in one call. ComputeSha1 runs the whole 64-byte blocks
 * straight from the input, then ProcessFinalBlocks pads a copy of the remainder and runs it
 * through the same ProcessBlock. The five words of Sha1State chain one block to the next, so
 * blocks must be processed in order.
 */
#include "System/Sha1.h"

#include <bit>
#include <cstring>

namespace {

constexpr size_t kBlockSize = 64;
constexpr size_t kLengthFieldSize = 8;

struct Sha1State
{
    uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
};

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

void WriteBigEndian32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

void ProcessBlock(Sha1State& state, const uint8_t* block)
{
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = ReadBigEndian32(block + 4 * t);
    // Stretches the 16 input words to the 80 the rounds use; each new word needs only earlier
    // ones, so ascending order matters.
    for (int t = 16; t < 80; ++t)
        w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = state.h[0], b = state.h[1], c = state.h[2], d = state.h[3], e = state.h[4];
    for (int t = 0; t < 80; ++t)
    {
        uint32_t f;
        uint32_t k;
        if (t < 20)
        {
            // Each bit of b selects the bit of c (when 1) or of d (when 0).
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        }
        else if (t < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        }
        else if (t < 60)
        {
            // Majority: a bit is set when at least two of b, c and d have it.
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t temp = std::rotl(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = temp;
    }
    // Added to the old state rather than replacing it, which is what chains the blocks.
    state.h[0] += a;
    state.h[1] += b;
    state.h[2] += c;
    state.h[3] += d;
    state.h[4] += e;
}

// The last one or two blocks: the remaining bytes, the 0x80 marker, zeros and the bit length.
void ProcessFinalBlocks(Sha1State& state, const uint8_t* tail, size_t tailLength, uint64_t totalLength)
{
    uint8_t blocks[2 * kBlockSize] = {};
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (tailLength > 0)
        std::memcpy(blocks, tail, tailLength);
    blocks[tailLength] = 0x80;
    // A 55-byte tail needs 55 + 1 + 8 = 64 bytes and fits one block; 56 bytes need 65 and take
    // two.
    const size_t size = tailLength + 1 + kLengthFieldSize <= kBlockSize ? kBlockSize : 2 * kBlockSize;
    const uint64_t bits = totalLength * 8;
    for (size_t i = 0; i < kLengthFieldSize; ++i)
        blocks[size - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    for (size_t offset = 0; offset < size; offset += kBlockSize)
        ProcessBlock(state, blocks + offset);
}

} // namespace

void ComputeSha1(uint8_t digest[kSha1DigestSize], const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    Sha1State state;
    const size_t wholeBlocks = length / kBlockSize;
    for (size_t i = 0; i < wholeBlocks; ++i)
        ProcessBlock(state, bytes + i * kBlockSize);
    // For length 130, two whole blocks cover 128 bytes and 2 remain; for 64 the tail is empty, yet
    // a padding block still follows.
    const size_t done = wholeBlocks * kBlockSize;
    ProcessFinalBlocks(state, bytes + done, length - done, length);
    for (int i = 0; i < 5; ++i)
        WriteBigEndian32(digest + 4 * i, state.h[i]);
}
