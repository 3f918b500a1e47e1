#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// Bytes a Utf16ToUtf8 destination holds before its terminating zero.
inline constexpr uint32_t kUtf8ConversionBytes = 256;

// Converts length bytes of UTF-8 into UTF-16. The destination holds
// capacity units plus the terminating zero. On an illegal or truncated
// sequence, or when the destination is full, what was converted so far is
// terminated and the result is false.
bool Utf8ToUtf16(const char* source, uint32_t length, char16_t* destination, uint32_t capacity);

// True when the length bytes (1 to 4) form one well-formed UTF-8 sequence:
// no overlong form, no surrogate, nothing above U+10FFFF.
bool IsLegalUtf8(const uint8_t* bytes, int length);

// Encodes count UTF-16 units one by one into UTF-8 (surrogates are not
// paired). The destination holds kUtf8ConversionBytes plus the terminating
// zero; a character that would not fit ends the text before it, with false.
bool Utf16ToUtf8(const char16_t* source, uint32_t count, char* destination);

} // namespace ZIRK::Graphics
