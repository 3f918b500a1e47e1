#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kSha1DigestSize = 20;

// SHA-1 of the bytes: 20 bytes, each word big-endian.
void ComputeSha1(uint8_t digest[kSha1DigestSize], const void* data, size_t length);
