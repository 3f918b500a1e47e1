/*
 * Converts text between UTF-8 and UTF-16 in caller-owned buffers. Decoding measures a sequence
 * from its lead byte, checks that it is complete and legal, and only then computes the code point
 * and writes one or two units. Encoding treats each unit separately. Both directions terminate the
 * output on success and on failure.
 */
#include "Graphics/UtfConversion.h"

namespace ZIRK::Graphics {

namespace {

// Trailing bytes announced by a lead byte; 4 and 5 are never legal but are
// still skipped as one sequence when measured.
constexpr uint32_t TrailingBytes(uint8_t lead)
{
    // Tested from the highest mark down, so the first match is the right length. A stray
    // continuation byte yields 0 and is refused later by IsLegalUtf8.
    if (lead >= 0xFC)
        return 5;
    if (lead >= 0xF8)
        return 4;
    if (lead >= 0xF0)
        return 3;
    if (lead >= 0xE0)
        return 2;
    if (lead >= 0xC0)
        return 1;
    return 0;
}

// The lead marks summed with six bits at a time leave this much to take off.
constexpr uint32_t kSequenceOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                          0x03C82080u, 0xFA082080u, 0x82082080u};

constexpr uint32_t kLastBasicPlane = 0xFFFF;
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kFirstSupplementary = 0x10000;
constexpr char16_t kHighSurrogate = 0xD800;
constexpr char16_t kLowSurrogate = 0xDC00;
constexpr char16_t kReplacement = 0xFFFD;

uint32_t DecodeSequence(const uint8_t* bytes, uint32_t trailing)
{
    uint32_t codePoint = 0;
    // The marker bits stay in the sum and are subtracted at the end. For C3 A9, 0xC3 << 6 is
    // 0x30C0, adding 0xA9 gives 0x3169, and taking off 0x3080 leaves 0xE9.
    for (uint32_t i = 0; i < trailing; ++i)
        codePoint = (codePoint + bytes[i]) << 6;
    codePoint += bytes[trailing];
    return codePoint - kSequenceOffsets[trailing];
}

} // namespace

bool IsLegalUtf8(const uint8_t* bytes, int length)
{
    if (length < 1 || length > 4)
        return false;
    for (int i = 2; i < length; ++i)
    {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return false;
    }
    if (length >= 2)
    {
        const uint8_t second = bytes[1];
        if (second < 0x80 || second > 0xBF)
            return false;
        // Some leads narrow the second byte: E0 and F0 exclude overlong forms, ED excludes
        // surrogates, and F4 stops at U+10FFFF.
        switch (bytes[0])
        {
        case 0xE0:
            if (second < 0xA0)
                return false;
            break;
        case 0xED:
            if (second > 0x9F)
                return false;
            break;
        case 0xF0:
            if (second < 0x90)
                return false;
            break;
        case 0xF4:
            if (second > 0x8F)
                return false;
            break;
        default:
            break;
        }
    }
    // Refuses lone continuation bytes, and C0 and C1, which could only encode ASCII in overlong
    // form.
    if (bytes[0] >= 0x80 && bytes[0] < 0xC2)
        return false;
    return bytes[0] <= 0xF4;
}

bool Utf8ToUtf16(const char* source, uint32_t length, char16_t* destination, uint32_t capacity)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(source);
    uint32_t read = 0;
    uint32_t written = 0;
    while (read < length)
    {
        const uint32_t trailing = TrailingBytes(bytes[read]);
        // The length test must come first, since IsLegalUtf8 reads the whole sequence. With two
        // bytes left, a three-byte lead has trailing 2 and is refused.
        if (trailing >= length - read || !IsLegalUtf8(bytes + read, static_cast<int>(trailing + 1)))
        {
            destination[written] = 0;
            return false;
        }
        const uint32_t codePoint = DecodeSequence(bytes + read, trailing);
        // The slot at index capacity is kept for the terminator, so writing the zero there is
        // within the buffer.
        if (written >= capacity)
        {
            destination[written] = 0;
            return false;
        }
        if (codePoint <= kLastBasicPlane)
        {
            destination[written++] = static_cast<char16_t>(codePoint);
        }
        else if (codePoint <= kLastCodePoint)
        {
            // A surrogate pair is written whole or not at all.
            if (capacity - written < 2)
            {
                destination[written] = 0;
                return false;
            }
            // U+1F600 leaves offset 0xF600: the upper ten bits 0x3D give D83D, the lower ten 0x200
            // give DE00.
            const uint32_t offset = codePoint - kFirstSupplementary;
            destination[written++] = static_cast<char16_t>(kHighSurrogate + (offset >> 10));
            destination[written++] = static_cast<char16_t>(kLowSurrogate + (offset & 0x3FF));
        }
        else
        {
            destination[written++] = kReplacement;
        }
        read += trailing + 1;
    }
    destination[written] = 0;
    return true;
}

bool Utf16ToUtf8(const char16_t* source, uint32_t count, char* destination)
{
    auto* out = reinterpret_cast<uint8_t*>(destination);
    uint32_t written = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t unit = source[i];
        // 0x20AC takes three bytes, E2 82 AC. A surrogate half also falls in the three-byte range.
        const uint32_t size = unit < 0x80 ? 1 : (unit < 0x800 ? 2 : 3);
        // Checked before the first byte, so no character is cut in the middle.
        if (written + size > kUtf8ConversionBytes)
        {
            out[written] = 0;
            return false;
        }
        if (size == 1)
        {
            out[written++] = static_cast<uint8_t>(unit);
        }
        else if (size == 2)
        {
            out[written++] = static_cast<uint8_t>(0xC0 | (unit >> 6));
            out[written++] = static_cast<uint8_t>(0x80 | (unit & 0x3F));
        }
        else
        {
            out[written++] = static_cast<uint8_t>(0xE0 | (unit >> 12));
            out[written++] = static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F));
            out[written++] = static_cast<uint8_t>(0x80 | (unit & 0x3F));
        }
    }
    out[written] = 0;
    return true;
}

} // namespace ZIRK::Graphics
