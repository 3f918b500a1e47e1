#pragma once

#include <cstdint>
#include <string>

// The 16-byte body of a plain PCM "fmt " chunk.
std::string WavPcmFormat(uint16_t channels, uint32_t rate, uint16_t bitsPerSample);
